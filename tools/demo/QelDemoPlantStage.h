#pragma once
// The demo's third middle stage of area A ("PLANET_A_3", area code
// 0x1000014): the tank lands at the left of one puzzle room three screens
// wide. Right of the landing a seed tube hangs over its floor switch; a
// damaging floor lies between it and two pots; a water switch stands past
// the pots, and its water falls over the first pot, where a planted seed
// grows a tree whose fruit (game flag 302) can be picked. Past that switch
// a second tube hangs over its own switch, its seed drifting west, to be
// shot back into the second pot; a second water switch further east falls
// over that pot and grows the tree whose fruit is flag 303. A placed fruit
// (flag 304) rests at the room's east end.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr uint32_t kPlantStageArea = 0x1000014;
inline constexpr const char kPlantStageSet[] = "set_a_sub_02.stb";
inline constexpr const char kPlantStageScroll[] = "Area_A_Mid3.scb";
inline constexpr const char kPlantStageMap[] = "Area_A_Mid3.mapb";
// Map pixels, y up: the ground's top, the start, the tube over its switch,
// the damaging columns, the pots, the water switch and its marker.
inline constexpr float kPlantGroundY = 32.0f, kPlantStartX = 96.0f;
inline constexpr float kPlantTubeX = 352.0f, kPlantTubeY = 176.0f;
inline constexpr int32_t kPlantDamageFirstColumn = 31, kPlantDamageTiles = 2;
inline constexpr float kPlantPot1X = 576.0f, kPlantPot2X = 704.0f, kPlantPotWidth = 48.0f;
inline constexpr float kPlantWaterX = 600.0f, kPlantWaterY = 208.0f;
inline constexpr float kPlantWaterSwitchX = 832.0f, kPlantFruitX = 1120.0f;
// The second tube over its switch, the second water switch and its marker.
inline constexpr float kPlantTube2X = 944.0f;
inline constexpr float kPlantWater2X = 728.0f, kPlantWaterSwitch2X = 1040.0f;

qelscroll::Map plantStageScroll();
std::vector<qelsetdata::Set> plantStageSets();
std::vector<qelsetdata::Marker> plantStageMarkers();
bool writePlantStageData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
