#pragma once
// The packages of the first area's two mid-bosses, drawn by code:
// "Mbsa01_01.osb" (the orbiting spinner A01 in its eight stand, spin-up
// and death directions, its spin and mine tracks, and its land mines'
// sensor, body, explosion and flame) and "Mbsa02_01.osb" (the flier A02's
// two track sets, its overlay, and its eggs, bee children and missiles),
// each with its palette group.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kMbsA01Package = "Mbsa01_01.osb";
inline constexpr const char* kMbsA02Package = "Mbsa02_01.osb";
// Lengths of the one-shot tracks, in frames.
inline constexpr float kMbsA01SpinUpLength = 16.0f;
inline constexpr float kMbsA01MineBlastLength = 12.0f;
inline constexpr float kMbsA01BombLength = 20.0f;
inline constexpr float kMbsA02SignLength = 20.0f;
inline constexpr float kMbsA02AttackLength = 24.0f;
inline constexpr float kMbsA02OverlayLength = 10.0f;
inline constexpr float kMbsA02HatchLength = 20.0f;

qelosbwriter::Package mbsA01Package();
qelosbwriter::Package mbsA02Package();
bool writeMidBossAData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
