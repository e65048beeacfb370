#pragma once
// The first area's rush room: a top-view map of its own, one walled screen.
// Its object set "set_a_rush.stb" holds a common spawner in the middle of
// the room that brings enemies T01, T04 and T08 out of its gate while the
// player stands inside, three at most alive; the scroll map
// "Area_A_Rush.scb" it names carries the "BossDoor_Close" and
// "BossDoor_Open" sequences a sealed rush plays; the stage map is
// "Area_A_Rush.mapb". The spawner's rows are "gnrt_tbl_Common.gtb", written
// by the table tool and stored as it is; the gates are the three sizes of
// the dimension portal's package (QelDemoPlayerEffects.h). Pictures are
// made by code.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr const char* kGnrtCommonTable = "gnrt_tbl_Common.gtb";
// Where the room is entered and where the spawner stands (map pixels, y up),
// its room in tiles, its live limit and its interval in frames.
inline constexpr float kRushRoomStartX = 208.0f, kRushRoomStartY = 32.0f;
inline constexpr float kRushSpawnerX = 208.0f, kRushSpawnerY = 136.0f;
inline constexpr int32_t kRushRoomTilesX = 20, kRushRoomTilesY = 10;
inline constexpr int32_t kRushSpawnerLimit = 3, kRushSpawnerInterval = 90;

// The common spawner's table: group 0, a T01, a T04 and a T08 in turn.
std::vector<uint8_t> gnrtCommonTable();
qelscroll::Map rushRoomScroll();
std::vector<qelsetdata::Set> rushRoomSets();
std::vector<qelsetdata::Marker> rushRoomMarkers();
bool writeRushRoomData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
