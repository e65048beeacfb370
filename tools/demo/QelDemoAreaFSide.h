#pragma once
// Area F's side view (0x600000c, "set_f_s00.stb"; planet F's second pad,
// 0x600002a, lands on the same map at "Start1"): three screens of floor,
// the landing pad at the west end, the door "Dungeon0" into area F's
// top-view map, and the rock wall at the east end, down whose face the
// crack ("GmkWork94_1") splits when the area's script plays its demo (event
// 48, started by a demo trigger before the wall). Beyond the wall, high on
// a rock shelf, the second pad and mid-boss F01's room (fight 15), placed
// where the area's script stands the pilot and Pellit after the fight.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr const char kAreaFSideSet[] = "set_f_s00.stb";
inline constexpr const char kAreaFSideScroll[] = "Area_F_Side.scb";
// The map pages' rooms: one a screen. F-2's map, which has no stage.
inline constexpr const char kAreaFSideMap[] = "Area_F_Side.mapb";
inline constexpr const char kAreaF2Map[] = "Area_F_Mid2.mapb";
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

// The shelf's part: F01's room moved from its middle-stage place, the room's
// floor top on the shelf, and the second pad and its start marker.
inline constexpr float kAreaFSideRoomDx = 2560.0f, kAreaFSideRoomDy = 720.0f;
inline constexpr float kAreaFSideShelf = 736.0f;
inline constexpr float kAreaFSideSecondPadX = 2624.0f;
// The second planet's arrival talk (F-03), where its pad sets the tank down.
inline constexpr int32_t kAreaFSideSecondArrivalEvent = 49;
// After F01 is beaten: Pellit's word on the locked pass (F-08), met on the
// way back from the arena to the pad, and at the arena's east wall, the
// pass itself: shut (F-09) until her booster is found, then the lock gives
// (F-10). The two wall talks share one place; their flags keep one of them.
inline constexpr int32_t kAreaFSidePassWordEvent = 54;
inline constexpr int32_t kAreaFSidePassShutEvent = 55;
inline constexpr int32_t kAreaFSidePassOpenEvent = 56;
inline constexpr float kAreaFSidePassWordX = 2800.0f;
inline constexpr float kAreaFSidePassWallX = 3320.0f;

qelscroll::Map areaFSideScroll();
std::vector<qelsetdata::Set> areaFSideSets();
std::vector<qelsetdata::Marker> areaFSideMarkers();
bool writeAreaFSideData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
