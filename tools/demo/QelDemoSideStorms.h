#pragma once
// The packages of the side-view storm caller, drawn by code: "Emv06_01.osb"
// holds the caller S06 (a squat spinning top on its feet), its sandstorm
// columns of two to six 16-pixel cells (forming, blowing, blowing away),
// the ice storm columns, the ice block and the three ice splinters. Every
// column carries an attack rectangle of its height; the block has an
// attack and a defence rectangle of its size.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kS06Package = "Emv06_01.osb";
// The lengths of the one-shot tracks.
inline constexpr float kS06SpinEdgeLength = 12.0f;
inline constexpr float kStormFormLength = 10.0f;
inline constexpr float kStormEndLength = 12.0f;
inline constexpr float kIceStormLength = 20.0f;

qelosbwriter::Package s06Package();
bool writeSideStormData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
