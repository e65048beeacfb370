#pragma once
// The packages of the side-view gimmicks of area A's middle stage, drawn by
// code: "Set19_01.osb" (the poison water generator spewing, stopping, down
// and restarting, the pool's end and middle tiles poisoned and clean, with
// the palette group "Set19_01.osp"), "Set20_01.osb" (the bedrock's hit
// sprite and the debris parts of the five debris sets), "Set21_01.osb" (the
// flower walker's body and flowers in each of its looks) and "Set22_01.osb"
// (the vehicle fetcher's bloom and walk).
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

// The track lengths the gimmicks' tests count with.
inline constexpr float kGeneratorStopFrames = 20, kGeneratorStartFrames = 24;
inline constexpr float kWalkerExtendFrames = 40, kWalkerLandingFrames = 16, kWalkerBuriedFrames = 32;
inline constexpr float kFetcherBloomFrames = 40;

qelosbwriter::Package poisonGeneratorPackage();
qelosbwriter::Package bedrockPackage();
qelosbwriter::Package flowerWalkerPackage();
qelosbwriter::Package vehicleFetcherPackage();
// The four files as written, by name.
std::vector<std::pair<std::string, qelosbwriter::Package>> sideGimmickPackages();
bool writeSideGimmickData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
