#pragma once
// The first area's top-view dungeon: its object set "set_a_t00.stb" with
// the start marker, the T01s (a group of three that attack in turn, two
// lone gliders and a prey glider) and a sand switch puzzle walling off the
// second room, and above the start, through a gap in its wall, the
// gunners' rooms (a turret row T03 in its walls, shield bearers T04,
// circlers T02, guns T08, turrets T07); the scroll
// map "Area_A_Top.scb" it names and the stage map "Area_A_Top.mapb".
// The first rooms are two rows of two screens of stone floor inside walls,
// with pillars, in the lower left corner of seven screens by 21 of rock.
// From the gunners' first room a passage runs up and then east to the
// first boss's room at the far corner, entered from below through its
// boss doors. The set's fourth layer holds the room's fight: the trigger
// box inside the doors, the walk-in mark, the room's camera frame, the boss
// at its home point and two spiders placed beside it; the "Boss0" marker
// stands on the passage in front of the doors.
// The scroll map carries the "BossDoor_Close" and "BossDoor_Open"
// sequences the fight plays. Pictures are made by code.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

// Where the dungeon is entered (map pixels, y up).
inline constexpr float kTopStartX = 64.0f, kTopStartY = 120.0f;

// The first boss's room: the screen it fills (its lower left corner), the
// doorway in its floor wall (tile columns and rows, from the map's bottom
// row; the fight of code 0 shuts these cells), the point just inside the
// doors where the room is entered, the walk-in mark and the boss's home
// point (map pixels, y up).
inline constexpr float kBossRoomLeft = 2496.0f, kBossRoomBottom = 4800.0f;
inline constexpr int32_t kBossDoorColumns[2] = {168, 169}, kBossDoorRows[2] = {300, 301};
inline constexpr float kBossRoomStartX = kBossRoomLeft + 208.0f, kBossRoomStartY = kBossRoomBottom + 40.0f;
inline constexpr float kBossRoomMarkY = kBossRoomBottom + 96.0f;
inline constexpr float kBossHomeX = kBossRoomLeft + 208.0f, kBossHomeY = kBossRoomBottom + 150.0f;
// The tiles of the doorway: open, and shut by the fight.
inline constexpr uint16_t kBossDoorOpenTile = 4, kBossDoorShutTile = 5;

qelscroll::Map topStageScroll();
std::vector<qelsetdata::Set> topStageSets();
std::vector<qelsetdata::Marker> topStageMarkers();
bool writeTopStageData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
