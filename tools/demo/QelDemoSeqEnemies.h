#pragma once
// The packages of the top-view enemies drawn through their own sequence
// controller, by code: "Emh09_01.osb", the hopping crawler T09 in two sizes
// (a beetle resting, "L_Wait" / "S_Wait", and kicking, "L_Struggle" /
// "S_Struggle"), with the super mode's palette animations;
// "Emh11_01.osb", the surfacing gunner T11 (standing, sinking
// "Transform", a ripple gliding "Move_Start" / "Move", surfacing
// "Transform_Back" and firing "Attack"). Body cells carry an attack
// rectangle (contact damage) and a defence rectangle. T10's chain segment,
// "Effect_Superion", is the halo of mid-boss D02's package
// (QelDemoMbsD02.h), which it shares.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kT09Package = "Emh09_01.osb";
inline constexpr const char* kT11Package = "Emh11_01.osb";
// The lengths of T11's one-shot tracks.
inline constexpr float kT11TransformLength = 12.0f;
inline constexpr float kT11MoveStartLength = 8.0f;
inline constexpr float kT11AttackLength = 12.0f;

qelosbwriter::Package t09Package();
qelosbwriter::Package t11Package();
bool writeSeqEnemyData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
