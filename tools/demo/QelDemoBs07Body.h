#pragma once
// The final boss's first-form package "Bs07_01.osb", drawn by code: the
// form with its entrance (node "body" stepping through twelve cell keys,
// the back wing "L_back" through six), attack, damage and death looks; the rain
// radiators and their lasers, the gales, the gale shells and their small
// shells, and the hidden attack, each cell carrying its hit rectangles. Its
// palette group "Bs07_01.osp" holds "Wait", "Damage" and "Whitefade".
#include <cstdint>
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kBs07FirstPackage = "Bs07_01.osb";
// Track lengths in frames. The entrance's body node changes cell every
// kBs07StartStep frames over twelve keys, the wing every kBs07WingStep over
// six.
inline constexpr float kBs07StartStep = 5.0f, kBs07StartLength = 60.0f, kBs07WingStep = 10.0f;
inline constexpr float kBs07LoopLength = 40.0f, kBs07DeadLength = 60.0f;
inline constexpr float kBs07RainStandbyLength = 20.0f, kBs07RainShootEndLength = 10.0f, kBs07RainEndLength = 20.0f,
                       kBs07BeamEndLength = 10.0f;
inline constexpr float kBs07ShellStartLength = 10.0f, kBs07ShellEndLength = 10.0f;

qelosbwriter::Package bs07FirstPackage();
bool writeBs07FirstData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
