#pragma once
// The first area's top-view dungeon: its object set "set_a_t00.stb" with
// the start marker, two pick-ups in the start room (SEARCH and S-ATTACKER),
// the T01s (a group of three that attack in turn, two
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
// Up the passage a corridor leads east into the eaters' room (T05 with its
// prey, T06 and its ball, the tunneller T13 at its post, its area marker
// "EMH13V10" by the doorway), and above it the pit room, whose crystal
// block drops into the one gap through its wall and fills it.
// The scroll map carries the "BossDoor_Close" and "BossDoor_Open"
// sequences the fight plays, and a rush room beside the passage seals with
// them too: its waves are "gnrt_tbl_A.gtb", written by the table tool and
// stored as it is. East of the passage, below the boss's room, a corridor
// leads to the spinner's hall behind boss doors of its own. Between the
// rush room and the eaters' room a third corridor leads to a room that only
// the guest's set "set_skarle_a_t00.stb" fills with gunners. Pictures are
// made by code.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/mapb/QelMapbWriter.h"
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
// The doorway's middle.
inline constexpr float kBossDoorX = (kBossDoorColumns[0] + 1) * 16.0f;
inline constexpr float kBossRoomStartX = kBossRoomLeft + 208.0f, kBossRoomStartY = kBossRoomBottom + 40.0f;
inline constexpr float kBossRoomMarkY = kBossRoomBottom + 96.0f;
inline constexpr float kBossHomeX = kBossRoomLeft + 208.0f, kBossHomeY = kBossRoomBottom + 150.0f;
// The tiles of the doorway: open, and shut by the fight.
inline constexpr uint16_t kBossDoorOpenTile = 6, kBossDoorShutTile = 5;
// The pit tile the crystal blocks fill.
inline constexpr uint16_t kCrystalPitTile = 4;

// The rush room two screens above the gunners' right room, reached from
// the passage through the hall beside it and a doorway in the room's west
// wall (tile columns and rows, from the map's bottom row, both ends
// included); the generator at the room's centre, its room in tiles (width
// in the high 16 bits), the demo trigger and the common spawner in the
// hall, on the doorway's middle row (map pixels, y up).
inline constexpr uint32_t kRushHallColumns[2] = {12, 25}, kRushHallRows[2] = {49, 57};
inline constexpr uint32_t kRushDoorRows[2] = {52, 54};
inline constexpr uint32_t kRushRoomColumns[2] = {27, 50}, kRushRoomRows[2] = {46, 58};
inline constexpr float kRushRoomX = 624.0f, kRushRoomY = 840.0f;
inline constexpr int32_t kRushRoomSize = 24 << 16 | 13;
inline constexpr float kRushHallY = 856.0f, kRushHallTriggerX = 216.0f, kRushHallSpawnerX = 336.0f;
// The enemies of the room's table: T01, T04 and T08.
inline constexpr int32_t kRushT01 = 0x101, kRushT04 = 0x104, kRushT08 = 0x108;
inline constexpr const char* kGnrtAreaATable = "gnrt_tbl_A.gtb";
// The room's marks: the player's just inside the doorway, then the six
// gates' marks.
struct RushMark {
  const char* name;
  float x, y;
};
inline constexpr RushMark kRushMarks[] = {{"RushPL00", 476, 856}, {"RushA00", 560, 912}, {"RushA01", 560, 768},
                                          {"RushA02", 700, 856},  {"RushA03", 780, 912}, {"RushA04", 780, 768},
                                          {"RushA05", 640, 856}};

// The eaters' room: the screen one across and five up, walled round, off
// the passage through a corridor and a doorway in its west wall (tile
// columns and rows, from the map's bottom row, both ends included), and
// where the room's works stand (map pixels, y up): T05 with two prey T01s, T06 beside a ball T06_2 that
// carries an item, and T13's post with its area line by the doorway.
inline constexpr uint32_t kEaterRoomColumns[2] = {27, 50}, kEaterRoomRows[2] = {76, 88};
inline constexpr uint32_t kEaterHallColumns[2] = {12, 26}, kEaterHallRows[2] = {81, 83};
inline constexpr float kEaterT05[2] = {540.0f, 1360.0f};
inline constexpr float kEaterPrey[2][2] = {{640.0f, 1270.0f}, {600.0f, 1400.0f}};
inline constexpr float kEaterT06[2] = {770.0f, 1380.0f};
inline constexpr float kEaterBall[2] = {700.0f, 1300.0f};
inline constexpr float kEaterT13[2] = {620.0f, 1250.0f};
inline constexpr float kEaterAreaLine[2] = {456.0f, 1320.0f};

// The pit room: the screen one across and seven up, the same way off the
// passage, cut across by a wall whose one gap of two rows is a pit (tile
// columns and rows as above); the crystal block's spawner stands so that
// the block's footprint covers the pit (map pixels, y up).
inline constexpr uint32_t kPitRoomColumns[2] = {27, 50}, kPitRoomRows[2] = {106, 118};
inline constexpr uint32_t kPitHallColumns[2] = {12, 26}, kPitHallRows[2] = {111, 113};
inline constexpr uint32_t kPitColumns[2] = {40, 41}, kPitRows[2] = {111, 112};
inline constexpr float kPitBlock[2] = {16.0f * 41, 16.0f * 111 + 24};

// Three more rooms up the passage, each the same way off it through a
// corridor (tile columns and rows as above). The crawlers' room: roaming
// T09s of both sizes, two ambushers in its north wall released by a trigger
// area inside the doorway, T11s over the pool in its east half, and a demo
// trigger by the doorway whose event (kTopChainEvent of the area's
// script) makes the room's two T10 chains. Above it the patroller's room,
// a burning T15 on patrol, and above that the growers' room, a T14 of each
// placed size beside gimmick-13 blocks of both sprite sets, a top-view
// summon pad by its doorway and scenery pillars and a map chip in its
// corners, and above that the circlers' room.
inline constexpr uint32_t kCrawlerRoomColumns[2] = {27, 50}, kCrawlerRoomRows[2] = {136, 148};
inline constexpr uint32_t kCrawlerHallColumns[2] = {12, 26}, kCrawlerHallRows[2] = {141, 143};
inline constexpr uint32_t kCrawlerPoolColumns[2] = {42, 48}, kCrawlerPoolRows[2] = {138, 146};
inline constexpr float kCrawlerRoomY = 16.0f * 142 + 8, kCrawlerTriggerX = 464.0f;
inline constexpr uint32_t kPatrolRoomColumns[2] = {27, 50}, kPatrolRoomRows[2] = {166, 178};
inline constexpr uint32_t kPatrolHallColumns[2] = {12, 26}, kPatrolHallRows[2] = {171, 173};
inline constexpr float kPatrolRoomY = 16.0f * 172 + 8;
inline constexpr uint32_t kGrowerRoomColumns[2] = {27, 50}, kGrowerRoomRows[2] = {196, 208};
inline constexpr uint32_t kGrowerHallColumns[2] = {12, 26}, kGrowerHallRows[2] = {201, 203};
inline constexpr float kGrowerRoomY = 16.0f * 202 + 8;
// The top-view summon pad just inside the growers' doorway (map pixels).
inline constexpr float kGrowerPadX = 16.0f * 29;
// The circlers' room above the growers' room, at the end of a long
// corridor east off the passage: an endless spawner at its centre feeds
// circlers T02 of its group in from off the screen's edge while the camera
// stays in the room.
inline constexpr uint32_t kCirclerRoomColumns[2] = {60, 83}, kCirclerRoomRows[2] = {226, 238};
inline constexpr uint32_t kCirclerHallColumns[2] = {12, 59}, kCirclerHallRows[2] = {231, 233};
inline constexpr float kCirclerRoomX = 16.0f * 72, kCirclerRoomY = 16.0f * 232 + 8;
inline constexpr int32_t kCirclerGroup = 3;
inline constexpr int32_t kTopChainEvent = 10;

// The spinner's hall: the screens four and five across, eleven and twelve
// up, walled round, with the spinner's ellipse painted on its floor as in
// its own hall. A corridor leaves the passage eastward between the crawlers' and the
// patroller's rooms and turns up to the boss doors in the middle of its floor
// wall (tile columns and rows, from the map's bottom row, both ends
// included). Fight 1 starts in the box inside the doors, walks the player to
// the mark and holds the camera on the hall; the spinner waits at its home
// point, and the "Boss1" marker stands in the corridor below the doors
// (map pixels, y up).
inline constexpr uint32_t kSpinnerHallColumns[2] = {104, 155}, kSpinnerHallRows[2] = {165, 194};
inline constexpr uint32_t kSpinnerDoorColumns[2] = {129, 130}, kSpinnerDoorRows[2] = {165, 166};
inline constexpr uint32_t kSpinnerHallwayRows[2] = {156, 158};
inline constexpr float kSpinnerHallLeft = 16.0f * kSpinnerHallColumns[0];
inline constexpr float kSpinnerHallBottom = 16.0f * kSpinnerHallRows[0];
inline constexpr float kSpinnerDoorX = 16.0f * kSpinnerDoorColumns[1];
inline constexpr float kSpinnerBoxY = kSpinnerHallBottom + 48.0f, kSpinnerMarkY = kSpinnerHallBottom + 64.0f;
inline constexpr float kSpinnerHomeX = kSpinnerHallLeft + 416.0f, kSpinnerHomeY = kSpinnerHallBottom + 256.0f;
inline constexpr float kSpinnerMarkerY = kSpinnerHallBottom - 56.0f;
inline constexpr uint8_t kSpinnerFight = 1;

// The guest's gunners' room: the screen one across and four up, between
// the rush room and the eaters' room, the same way off the passage through
// a corridor (tile columns and rows as above). Only the guest's set fills
// it: three guns that burst at the player, a turret turning from the
// diagonals, each opening its counter window as it attacks, and a shield
// bearer standing guard before them (map pixels, y up).
inline constexpr uint32_t kGuestGunRoomColumns[2] = {27, 50}, kGuestGunRoomRows[2] = {61, 73};
inline constexpr uint32_t kGuestGunHallColumns[2] = {12, 26}, kGuestGunHallRows[2] = {66, 68};
inline constexpr float kGuestGunRoomY = 16.0f * 67 + 8;
// Where a fixture stands the guest: just inside the doorway.
inline constexpr float kGuestGunRoomStart[2] = {472.0f, kGuestGunRoomY};
inline constexpr float kGuestGuns[3][2] = {{700.0f, kGuestGunRoomY + 80}, {700.0f, kGuestGunRoomY - 80},
                                           {780.0f, kGuestGunRoomY}};
inline constexpr float kGuestGunTurret[2] = {620.0f, kGuestGunRoomY + 40};
inline constexpr float kGuestGunGuard[2] = {560.0f, kGuestGunRoomY - 72};
// The guest's set's additions: the gunners' room's works on the second layer.
void addGuestGunRoom(std::vector<qelsetdata::Set>& sets);
// The guest's item set kind, the item type of the Hover and the mode of an
// item the boss's end demo releases.
inline constexpr uint32_t kGuestItemKind = 0x70001;
inline constexpr uint8_t kGuestBossDropType = 30;
inline constexpr int32_t kBossDropMode = 0x10;
// And the first boss's drop, the Hover, on its room's layer.
void addGuestBossDrop(std::vector<qelsetdata::Set>& sets);

qelscroll::Map topStageScroll();
// The dungeon's map page: a cell for every screen that holds more than rock,
// its sides open where the floor runs on into the next.
qelmapb::Map topStageMiniMap();
std::vector<qelsetdata::Set> topStageSets();
// How far east of the start room's middle the entrance's T01 group waits,
// behind the sand wall; and the sets with the group moved that far west,
// into the start room in reach of a pilot at the start, for fixtures that
// fight it there.
inline constexpr float kT01GroupShift = 360.0f;
std::vector<qelsetdata::Set> topStageSetsWithGroupAtStart();
// Writes the sets as the dungeon's set files, the first pilot's and the
// guest's.
bool writeTopStageSets(const QelDataPathContext& ctx, const std::vector<qelsetdata::Set>& sets, std::string* error);
std::vector<qelsetdata::Marker> topStageMarkers();
// The room's table: group 0, its three waves.
std::vector<uint8_t> gnrtAreaATable();
bool writeTopStageData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
