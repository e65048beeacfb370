#pragma once
// Planet E's third middle stage ("set_e_sub_02.stb", area code 0x5000023),
// where the fourth boss is fought: a marsh floor one screen long from the
// start, where the tank lands on pad 01, east into the arena, whose frame
// lies inside the camera limit of the area's script (x 5824 to 6656,
// 2640 to 2160 pixels below the map's top). There the trigger box, walk-in
// mark and camera frame of fight 21 stand, and the boss waits at its home
// point before a wall close right of its heads.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr uint32_t kBs04StageArea = 0x5000023;
inline constexpr const char kBs04StageSet[] = "set_e_sub_02.stb";
inline constexpr const char kBs04StageScroll[] = "Area_E_Mid3.scb";
inline constexpr const char kBs04StageMap[] = "Area_E_Mid3.mapb";
inline constexpr int32_t kBs04Fight = 21;
// The map is 416 tiles wide and 176 high: its top lies at 2816, so the
// camera limit's floor is at 176.
inline constexpr uint32_t kBs04Columns = 416, kBs04Rows = 176;
inline constexpr float kBs04Floor = 176.0f;
inline constexpr float kBs04ArenaLeft = 5824.0f, kBs04ArenaRight = 6656.0f;
inline constexpr float kBs04WestWallX = 5376.0f, kBs04EastWallX = 6528.0f;
inline constexpr float kBs04StartX = 5472.0f, kBs04BossX = 6480.0f;
// How deep the body stands in the floor: its front head then hangs at the
// height of the tank's gun, so that a tank on the floor hits it with its
// level shots.
inline constexpr float kBs04WadeDepth = 24.0f;
// The trigger box, and the mark the fight walks the player to: close enough
// for the view to hold the heads and the body's west side.
inline constexpr float kBs04TriggerX = 6144.0f, kBs04WalkInX = 6240.0f;

qelscroll::Map bs04StageScroll();
std::vector<qelsetdata::Set> bs04StageSets();
std::vector<qelsetdata::Marker> bs04StageMarkers();
bool writeBs04StageData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
