#pragma once
// The stage gimmicks' packages, drawn by code: "Set02_01.osb" (the four rock
// formations, their hit areas, their pieces and the debris), "Set03_01.osb"
// (the crystal blocks of the four shapes with their cores, shades, broken
// bodies, shock wave and shards), "Set11_01.osb" (the burners, their
// ignition, the flame head and its segments, with the palette group
// "Set11_01.osp"), "Set15_01.osb" (the barrier's thirty tracks) and
// "Set18_01.osb" (the push block's stages and debris), "Mbsf01_01.osb" (the
// tracked machine's hull, its tracks standing and driving, and its spark)
// and "Set98_01.osb" and "Set98_02.osb" (the floating platforms of two and
// one cells, whole and cracked, and their debris, in two colours). The
// one-shot tracks' lengths are the constants below.
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

// Frames of the one-shot tracks.
inline constexpr float kCrystalShockFrames = 16;
inline constexpr float kBurnerIgniteFrames = 12, kFlameOnFrames = 6, kFlameOffFrames = 6;
inline constexpr float kBarrierPhaseFrames = 12;
inline constexpr float kPushBlockStageFrames = 20;
inline constexpr float kSparkFrames = 10;

qelosbwriter::Package rockFormationPackage();
qelosbwriter::Package crystalBlockPackage();
qelosbwriter::Package fireShooterPackage();
qelosbwriter::Package barrierPackage();
qelosbwriter::Package pushBlockPackage();
qelosbwriter::Package trackedMachinePackage();
qelosbwriter::Package floatingPlatformPackage(uint32_t rgb, uint32_t rim);
// The files as written, by name.
std::vector<std::pair<std::string, qelosbwriter::Package>> stageGimmickPackages();
// Files them in the data folder.
bool writeStageGimmickData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
