#pragma once
// The body of mid-boss E01 drawn by code: its normal, jump, drift, tail,
// foot and drill tracks with the node "TailPos", the drill overlay's
// tracks, and its shots' tracks (the flower's bud, growth and withering,
// the tail and its joint). The demo's "Mbse01_01.osb" holds it beside the cut-in ally's
// shells; the boss's tests file it alone.
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

// Lengths of the one-shot tracks, in frames.
inline constexpr float kMbsE01LandingLength = 8.0f;
inline constexpr float kMbsE01DriftLength = 12.0f;
inline constexpr float kMbsE01DrillEndLength = 6.0f;
inline constexpr float kMbsE01TurnLength = 10.0f;
inline constexpr float kMbsE01FlowerGrowLength = 16.0f;
inline constexpr float kMbsE01FlowerEndLength = 12.0f;

// With `palette` the package carries its palette group "Mbse01_01.osp";
// the demo's shared package holds none.
qelosbwriter::Package mbsE01Package(bool palette = true);

}  // namespace qeldemo
