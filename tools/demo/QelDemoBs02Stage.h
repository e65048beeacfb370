#pragma once
// Area B's side stage (0x2000004, "set_b_s00.stb") with the second boss's
// arena, and the one-room top-view map of area B (0x2010005,
// "set_b_t00.stb") that the giant's doors lead to. The stage is the arena's
// floor from x 0 to past its east edge, standing on solid ground at the
// height the area's scripts set the pilot and the giant down at (y 1952);
// the landing pad and the start lie
// two screens west of the arena, whose trigger box, walk-in mark and camera
// frame (boss number 10) start the fight with the giant of the first
// encounter, which gimmick 06's support unit joins. Game flag 6 has to be set for the giant and its trigger to
// stand: it is mid-boss B02's beaten flag. B02's single body waits in the
// top-view room, reached on foot through the stage's door between the pad and
// the arena (the demo save's slot 15 has the flag already).
#include <cstdint>
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/scroll/QelScrollWriter.h"

namespace qeldemo {

// The floor's top; the ground under it is solid to the map's bottom, and 54
// rows of sky stand over it (eleven screens in all).
inline constexpr float kBs02Floor = 1952.0f;
inline constexpr uint32_t kBs02StageColumns = 720, kBs02StageRows = 176;
inline constexpr float kBs02StageStart[2] = {9632.0f, kBs02Floor + 8.0f};
inline constexpr float kBs02TriggerX = 10480.0f, kBs02WalkInX = 10560.0f, kBs02BossX = 10944.0f;
// The middle of the arena, under its camera frame, where a door of the
// giant brings the player back.
inline constexpr float kBs02ArenaMiddleX = 10816.0f;
// The arena's camera frame, 832 wide: from four tiles into the ground up to
// 704 over the floor, so that the floor and a player standing on it stay in
// the view over the ground's edge.
inline constexpr float kBs02FrameBottom = kBs02Floor - 64.0f, kBs02FrameTop = kBs02Floor + 704.0f;
// Gimmick 06, the support unit, waits here for the fight.
inline constexpr float kBs02SupportX = 10600.0f;
// The giant's drop, a life-up (item type 8, kind 1, game flag 328): it lies
// where the end scene sets the pilot down before the corpse, untouchable
// until the scene's item demo releases it.
inline constexpr float kBs02DropX = 10584.0f;
inline constexpr uint8_t kBs02DropType = 8;
inline constexpr int32_t kBs02DropKind = 1;
// The stage's door into the top-view room, east of the pad.
inline constexpr float kBs02FieldDoorX = 9824.0f;
// The top-view room: where the player arrives from the giant's doors, and the
// door to the stage, where the player arrives from the stage's door.
inline constexpr float kBs02RoomArrival[2] = {96.0f, 120.0f};
inline constexpr float kBs02RoomDoor[2] = {320.0f, 120.0f};
// Mid-boss B02's single body (boss number 5) in the room, west of the door.
inline constexpr uint8_t kBs02RoomMidBoss = 5;
inline constexpr float kBs02RoomMidBossHome[2] = {128.0f, 136.0f};
// Zudrel's talks in the room's south-west corner, away from where the
// giant's doors and the stage's door set the pilot down: B-09 (event 21,
// once the giant is beaten) starts the coin quest, B-10 (event 22) repeats
// while coins are missing and B-11 (event 23) takes all eight. The coins
// (item type 40, kinds 0 to 7, game flags 286 to 293) lie in a row along
// the south wall from the door's side westward, shown only while the quest
// runs.
inline constexpr float kBs02RoomZudrelBox[2] = {48.0f, 200.0f};
inline constexpr int32_t kBs02RoomQuestEvent = 21, kBs02RoomCoinsMissingEvent = 22, kBs02RoomCoinsEvent = 23;
inline constexpr int32_t kBs02RoomCoinType = 40, kBs02RoomCoins = 8;
inline constexpr float kBs02RoomCoinY = 200.0f, kBs02RoomFirstCoinX = 320.0f, kBs02RoomCoinStep = 32.0f;

// The maps of medium planets A-1 (item type 33, kind 0), B-1 and B-3 (type
// 34, kinds 0 and 2) and D-4 (type 36, kind 3) side by side on the floor
// west of the pad, short of the third boss's corridor gate.
struct Bs02StageMap {
  float x;
  int32_t type, kind;
};
inline constexpr Bs02StageMap kBs02StageMaps[] = {{9336.0f, 33, 0}, {9344.0f, 34, 0}, {9352.0f, 34, 2}, {9360.0f, 36, 3}};

qelscroll::Map bs02ArenaScroll();
bool writeBs02StageData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
