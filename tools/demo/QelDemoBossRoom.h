#pragma once
// The first boss's room: a top-view map of its own, one walled screen. Its
// object set "set_a_boss01.stb" holds the fight's trigger box at the
// entrance, the walk-in mark and the room's camera frame for fight 0, the
// first boss at its home point and two spiders placed beside it; the
// scroll map "Area_A_Boss01.scb" it names carries the "BossDoor_Close" and
// "BossDoor_Open" sequences the fight plays; the stage map is
// "Area_A_Boss01.mapb". Pictures are made by code.
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

// Where the room is entered, the walk-in mark and the boss's home point
// (map pixels, y up).
inline constexpr float kBossRoomStartX = 208.0f, kBossRoomStartY = 32.0f;
inline constexpr float kBossRoomMarkY = 64.0f;
inline constexpr float kBossHomeX = 208.0f, kBossHomeY = 150.0f;

qelscroll::Map bossRoomScroll();
std::vector<qelsetdata::Set> bossRoomSets();
std::vector<qelsetdata::Marker> bossRoomMarkers();
bool writeBossRoomData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
