#pragma once
// The packages of mid-boss B01, drawn by code: "Mbsb01_01.osb" (the
// ambusher in its wait, move, spear, throw, landing and hit-back tracks
// by four facings and its rush, rush-end, counter-check and strike tracks
// by eight, its death and spear pose, and its bomb, sickle and two leaves)
// with the palette group "Mbsb01_01.osp", and "MapEff_B.osb" with the
// eight bush sprites of its room's border and their shakes.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kMbsB01Package = "Mbsb01_01.osb";
inline constexpr const char* kMbsB01BushPackage = "MapEff_B.osb";
// Lengths of the one-shot tracks, in frames.
inline constexpr float kMbsB01ThrowLength = 12.0f;
inline constexpr float kMbsB01LandingLength = 16.0f;
inline constexpr float kMbsB01DeathLength = 40.0f;
inline constexpr float kMbsB01BombEndLength = 12.0f;
inline constexpr float kMbsB01ShakeLength = 12.0f;

qelosbwriter::Package mbsB01Package();
qelosbwriter::Package mbsB01BushPackage();
bool writeMbsB01Data(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
