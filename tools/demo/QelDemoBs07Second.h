#pragma once
// The final boss's second-form packages, drawn by code: "Bs07_02.osb" (the
// form's 32 tracks, its charge glow, aura and after-image poses; palette
// group "Bs07_02.osp" with the change, idle and damage palettes of the six
// elements), "Bs07_03.osb" (the shells' 23 tracks and the drill's smoke;
// palette group "Bs07_03.osp") and "Set98_03.osb" (the breakable blocks,
// intact and cracked, and their four debris parts).
#include <cstdint>
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kBs07SecondPackage = "Bs07_02.osb";
inline constexpr const char* kBs07ShellPackage = "Bs07_03.osb";
inline constexpr const char* kSet98BlockPackage = "Set98_03.osb";

// Track lengths in frames. Looping tracks are kBs07SecondLoop long; every
// one-shot track of the form is kBs07SecondStep long except "shot_ground",
// which is shorter than the five frames between two shots.
inline constexpr float kBs07SecondLoop = 40.0f, kBs07SecondStep = 12.0f, kBs07ShotGroundLength = 3.0f;
// The shells' one-shot tracks, the aura's fade and the blocks' crack.
inline constexpr float kBs07SecondEndLength = 8.0f, kBs07ShockLength = 20.0f, kBs07DrillAppearLength = 10.0f;
inline constexpr float kBs07AuraEndLength = 10.0f, kBs07ChargeEffLength = 20.0f, kBs07SmokeLength = 12.0f;
inline constexpr float kSet98CrackLength = 30.0f;

qelosbwriter::Package bs07SecondPackage();
qelosbwriter::Package bs07ShellPackage();
qelosbwriter::Package set98BlockPackage();
bool writeBs07SecondData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
