#pragma once
// The packages of the scripted gimmicks, drawn by code: "Set25_01.osb" (the
// slime waiting, warning, spitting and cleaned, and both barriers standing
// and vanishing), "Set28_01.osb" (the wormholes opening, waiting and
// closing), "Set34_01.osb" (their character appearing, croaking, waiting
// and leaving), "Set94_01.osb" (the
// crack's glowing seam) and "Set97_01.osb" (the appearing platform of 2, 5
// and 22 cells rising in, standing and sinking away).
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

// The track lengths the gimmicks' tests count with.
inline constexpr float kPlatformInFrames = 20, kPlatformOutFrames = 16;
inline constexpr float kWormholeOpenFrames = 24, kWormholeCloseFrames = 20;
inline constexpr float kHobbAppearFrames = 20, kHobbCroakFrames = 16, kHobbOutFrames = 20;

qelosbwriter::Package slimeBarrierPackage();
qelosbwriter::Package wormholePackage();
qelosbwriter::Package hobbPackage();
qelosbwriter::Package crackPackage();
qelosbwriter::Package appearingPlatformPackage();
// The files as written, by name.
std::vector<std::pair<std::string, qelosbwriter::Package>> scriptedGimmickPackages();
bool writeScriptedGimmickData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
