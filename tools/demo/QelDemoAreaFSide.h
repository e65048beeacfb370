#pragma once
// Area F's side view (0x600000c, "set_f_s00.stb"): three screens of floor
// two screens high, the landing pad at the west end, the door "Dungeon0"
// into area F's top-view map, and the rock wall at the east end, down whose
// face the crack ("GmkWork94_1") splits when the area's script plays its
// demo (event 48, started by a demo trigger before the wall).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr const char kAreaFSideSet[] = "set_f_s00.stb";
inline constexpr const char kAreaFSideScroll[] = "Area_F_Side.scb";
// Map pixels, y up: the floor's top (one row of rock), the east wall's
// first column (the wall is three thick, to the map's end), the crack's
// place. The seam runs 272 down from the crack's place through rows 16 to 0
// of the wall's two outer columns; the place is 152 above the centre of a
// view held at the map's foot, as high as the crack's set margin lets it be
// made while the player stands on the floor.
inline constexpr float kAreaFSideFloor = 16.0f;
inline constexpr uint32_t kAreaFSideWallColumn = 75;
inline constexpr float kAreaFSideCrack[2] = {1232.0f, 272.0f};
inline constexpr float kAreaFSideTriggerX = 1056.0f;
inline constexpr float kAreaFSideDoorX = 880.0f;
inline constexpr int32_t kAreaFSideCrackEvent = 48;
// The arrival talk's event (F-01) and the map of F-1 (item type 38, kind 0:
// game flag 280, F-1's appearance), west of the door.
inline constexpr int32_t kAreaFSideArrivalEvent = 47;
inline constexpr float kAreaFSideMapItemX = 520.0f;
inline constexpr int32_t kAreaFSideMapItemType = 38;

qelscroll::Map areaFSideScroll();
std::vector<qelsetdata::Set> areaFSideSets();
std::vector<qelsetdata::Marker> areaFSideMarkers();
bool writeAreaFSideData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
