#pragma once
// The mid-boss F01's package "Mbsf01_01.osb", drawn by code: the war
// machine's upper body with its guns and the "Jug" seat node, its
// caterpillar, the jug that jumps onto the seat, the drill, the hover shell,
// the axel charge and the boss's small effects, each track with its known
// length; the drill, jug and caterpillar cells carry attack and defence
// rectangles. Its palette group "Mbsf01_01.osp" holds the normal, damage,
// boost and muzzle-flash animations.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kMbsF01Package = "Mbsf01_01.osb";
// Lengths of the one-shot tracks, in frames.
inline constexpr float kMbsF01TurnLength = 12.0f;
inline constexpr float kMbsF01CoolDownLength = 40.0f;
inline constexpr float kMbsF01BoostStepLength = 20.0f;
inline constexpr float kMbsF01EffectLength = 12.0f;
inline constexpr float kMbsF01ShotLength = 8.0f;
// Where the seat node sits on the body.
inline constexpr float kMbsF01SeatX = -4.0f, kMbsF01SeatY = 26.0f;

qelosbwriter::Package mbsF01Package();
bool writeMbsF01Data(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
