#pragma once
// The second boss's package "Bs02_01.osb" (kBs02Package), drawn by code:
// a giant of boxes (head, two torso blocks, two arms and two legs with
// their feet), every part holding a sub-sequence with its foothold strip,
// the four door frames, the dust, rail-gun and wind effects, the rock
// minion's landed look and the palette group "Bs02_01.osp", merged with
// the shots' tracks. Walking tracks move the planted foot 64 pixels
// between times 70 and 138, so each step carries the giant 64.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/demo/QelDemoBossShots.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

// The lengths of the one-shot tracks the tests wait out.
inline constexpr float kBs02MoveLength = 160.0f, kBs02TurnLength = 40.0f, kBs02FreezeLength = 90.0f,
                       kBs02StartupLength = 90.0f, kBs02DeathLength = 60.0f, kBs02EffectLength = 30.0f,
                       kBs02WaitLength = 60.0f;
inline constexpr float kBs02Step = 64.0f;

// With `withTorso` false the package leaves out "body1" and "body2" (a
// damaged package, for the tests of the missing-node rule).
qelosbwriter::Package bs02Package(bool withTorso = true);
bool writeBs02BodyData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
