#pragma once
// Area B's first middle stage (area code 0x2000015, "set_b_sub_00.stb" on
// "Area_B_Mid1.scb"), two screens of side view: from the start a summoning
// wormhole, then three slimes of group 1, on the west wall, on the floor and
// under a low ceiling, guard an upright barrier; behind it set-data
// platforms of the three sizes lead up the east screen's shaft. Pad 01 lies
// under the start, where the tank lands from the planet map and takes off.
// Beside the pad an inner door leads into the rush hall east of the room's
// wall, three screens walled off on their own: a corridor along the floor
// under a gallery of four rush rooms (areas D, E, C and Omega, each with
// its table "gnrt_tbl_D.gtb" and so on) and at the corridor's east end
// area G's room, which seals and opens again with no enemies; over the
// corridor hangs the map of medium planet B-2. The tables
// of areas B and F, whose rooms are top-view, are written here too.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr uint32_t kScriptedRoomArea = 0x2000015;
inline constexpr const char kScriptedRoomSet[] = "set_b_sub_00.stb";
inline constexpr const char kScriptedRoomScroll[] = "Area_B_Mid1.scb";
inline constexpr const char kScriptedRoomMap[] = "Area_B_Mid1.mapb";
// Map pixels, y up: the start, the barrier and the top platform. The
// platforms climb 32 pixels at a time, within a pilot's jump.
inline constexpr float kScriptedRoomStartX = 64.0f, kScriptedRoomFloorY = 32.0f;
inline constexpr float kScriptedRoomBarrierX = 392.0f;
inline constexpr float kScriptedRoomTopPlatformY = 128.0f;

// The rush hall: the inner doors by the pad and at the corridor's west
// end, the gallery's floor row (its rooms stand on it) and the column
// where the last room begins, all from the map's bottom and west edges.
inline constexpr float kRushDoorX[2] = {112.0f, 872.0f};
inline constexpr uint32_t kRushGalleryFloorRow = 8, kRushLastRoomColumn = 117;
inline constexpr float kRushGalleryY = 16.0f * (kRushGalleryFloorRow + 1);
inline constexpr float kRushGalleryRoomWidth = 256.0f;
// One rush room: its kind, its variant (the area's room it plays), its
// centre, its size in tiles (width in the high 16 bits), and its marks:
// the player's and the enemies' prefix with the running digits it uses.
struct RushHallRoom {
  uint32_t kind;
  int32_t variant;
  float x, y;
  int32_t size;
  const char* playerMark;
  const char* enemyPrefix;
  int32_t firstEnemyMark, enemyMarks;
};
inline constexpr int32_t kRushGalleryRoomSize = 16 << 16 | 5;
// A room takes in a player strictly inside its rectangle, so each room's
// rectangle reaches half a tile into the floor it stands on: a pilot
// walking in on the floor is inside it.
inline constexpr RushHallRoom kRushHallRooms[] = {
    {0x600E4, 3, 16.0f * 53 + 128.0f, kRushGalleryY + 32.0f, kRushGalleryRoomSize, "RushPL03", "RushD3", 0, 7},
    {0x600E5, 3, 16.0f * 69 + 128.0f, kRushGalleryY + 32.0f, kRushGalleryRoomSize, "RushPL05", "RushE5", 0, 2},
    {0x600E3, 1, 16.0f * 85 + 128.0f, kRushGalleryY + 32.0f, kRushGalleryRoomSize, "RushPL01", "RushC1", 0, 4},
    {0x600E8, 0, 16.0f * 101 + 128.0f, kRushGalleryY + 32.0f, kRushGalleryRoomSize, "RushPL00", "RushO0", 0, 4},
    // Area G's room: the corridor's east end below the gallery's height.
    {0x600E7, 0, 16.0f * 123, 120.0f, 12 << 16 | 12, nullptr, nullptr, 0, 0},
};
// The platforms in area G's room, from the east wall up toward the gallery.
inline constexpr float kRushPlatformX[3] = {2000.0f, 1944.0f, 1896.0f};
inline constexpr float kRushPlatformY[3] = {64.0f, 96.0f, 128.0f};

// The map of B-2 (item type 34, kind 1) over the corridor a little east of
// its west door, out of reach of a pilot walking under it: he jumps for it.
inline constexpr float kRushHallMapB2[2] = {960.0f, 88.0f};
inline constexpr uint8_t kRushHallMapType = 34;
inline constexpr int32_t kRushHallMapKind = 1;
// A pad 01 on the corridor's floor east of the map, where a pilot in the
// hall calls the tank and takes off.
inline constexpr float kRushHallPadX = 1040.0f;

// The areas' rush tables, B, C, D, E, F and Omega, by file name.
std::vector<std::pair<std::string, std::vector<uint8_t>>> rushHallTables();
bool writeRushHallTables(const QelDataPathContext& ctx, std::string* error);

qelscroll::Map scriptedRoomScroll();
std::vector<qelsetdata::Set> scriptedRoomSets();
std::vector<qelsetdata::Marker> scriptedRoomMarkers();
bool writeScriptedRoomData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
