#pragma once
// The demo's side-view middle stage of area A ("PLANET_A_2", area code
// 0x1000013): six screens the tank drives through from the left. Bedrock
// blocks of several kinds lie in its way, low enough to jump; a pool of
// water has the poison generator on its far bank; a one-tile step stands
// before a ledge too high to climb, with a flower walker waiting before the
// step; the vehicle fetcher waits at the ledge's far end and brings the
// parked tank up once its pilot stands on the ledge.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr uint32_t kMidStageArea = 0x1000013;
inline constexpr const char kMidStageSet[] = "set_a_sub_01.stb";
inline constexpr const char kMidStageScroll[] = "Area_A_Mid2.scb";
inline constexpr const char kMidStageMap[] = "Area_A_Mid2.mapb";
// Map pixels, y up: the start, the ground's top, the generator on the
// pool's right bank, the walker, the step and the ledge.
inline constexpr float kMidStartX = 96.0f, kMidGroundY = 32.0f;
inline constexpr int32_t kMidPoolFirstColumn = 60, kMidPoolTiles = 6;
inline constexpr float kMidGeneratorX = 16.0f * float(kMidPoolFirstColumn + kMidPoolTiles);
inline constexpr float kMidWalkerX = 1440.0f;
inline constexpr int32_t kMidStepColumn = 96, kMidLedgeColumn = 104, kMidLedgeTiles = 6;
inline constexpr float kMidLedgeY = kMidGroundY + 16.0f * float(kMidLedgeTiles);
inline constexpr float kMidFetcherX = 2300.0f, kMidEndX = 2200.0f;

qelscroll::Map midStageScroll();
std::vector<qelsetdata::Set> midStageSets();
std::vector<qelsetdata::Marker> midStageMarkers();
bool writeMidStageData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
