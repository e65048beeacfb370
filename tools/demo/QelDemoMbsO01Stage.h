#pragma once
// Area Omega's side-view map (area code 0x8000010), the final area, whose
// script plays the arrival and the final boss's demos. The arrival comes
// down on a ledge high in the east, where the rival attacks; a door leads
// down from it to the west end, five screens along one floor, which holds
// mid-boss O01's two
// rooms, one screen each, side by side with a corridor between them: the
// first match (fight 13) in the west room, the rematch (fight 14) in the
// east one. Each room has a pool of water three tiles deep on its floor, a
// low step of the floor that every layout keeps, the second-floor
// platforms, set-18 blocks and items its markers name, and the fight's
// trigger box, walk-in mark and camera frame. The rooms' walls leave a
// doorway at the floor. The demo also files the boss's package.
//
// East of the rooms Hobb waits, and past him a door leads far east to the
// final boss, where the
// script's own places lie, each hall two screens high and five screens up
// over the map's floor rock: the first form's hall with the trigger of its
// waking talk (event 71) and fight 18; east of it, walled off, the second
// form's arena (fight 19), where the finale leaves the pilot, its back wall
// coloured by the form's elements; and under that arena the closed room the
// pilot is set down in once the first form is beaten, whose trigger plays
// the finale (event 72) when the first form's fall has not, and whose door
// leads up to the second form's arena. That arena and the room under it
// are rooms of their own, apart from the rest of the map.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr uint32_t kMbsO01Area = 0x8000010;
inline constexpr const char kMbsO01Set[] = "set_omega_s00.stb";
inline constexpr const char kMbsO01GuestSet[] = "set_skarle_omega_s00.stb";
inline constexpr const char kMbsO01Scroll[] = "Area_O_Side.scb";
inline constexpr const char kMbsO01Map[] = "Area_O_Side.mapb";
// Map pixels, y up. The floor's top, the water line, the start at the
// first room's door and the two rooms' left edges.
inline constexpr float kMbsO01Floor = 32.0f, kMbsO01WaterLine = 80.0f;
inline constexpr float kMbsO01StartX = 360.0f;
// The arrival's ledge, far east and high over the west end, where the
// script's camera looks for the rival: its floor and its open stretch; on
// it the arrival's start, the trigger of the rival's attack (event 68), the
// place Omelle comes down at, the place the second pilot walks to meet
// her (where the camera looks on her coming), the rival's machine's home in
// the air ahead and, at its east end, the door down to the west end, whose partner
// stands by the west end's west wall.
inline constexpr float kOmegaLedgeFloor = 752.0f, kOmegaLedgeCeiling = 992.0f;
inline constexpr float kOmegaLedgeWest = 11232.0f, kOmegaLedgeEast = 12896.0f;
inline constexpr float kOmegaArrivalX = 11272.0f, kOmegaRivalTriggerX = 11416.0f, kOmegaOmelleX = 11352.0f;
inline constexpr float kOmegaMeetX = 11760.0f;
inline constexpr float kOmegaRivalX = 12072.0f, kOmegaRivalY = 864.0f;
inline constexpr float kOmegaLedgeDoorX = 12880.0f, kOmegaWestDoorX = 64.0f;
inline constexpr int32_t kOmegaRivalEvent = 68;
// The guest's own set answers no rival: her way on is the item of type 46
// lying on the ledge between the arrival and the door, whose collection in
// this area opens the warp gate and lets mid-boss O01's rematch take place
// (game flag 305).
inline constexpr uint8_t kOmegaGuestItemType = 46;
inline constexpr float kOmegaGuestItemX = 11640.0f;
// The area's tune before its arrival is seen, in the area's sound group.
inline constexpr uint32_t kOmegaArrivalMusic = 0x82D4EE8Eu;
// The corridor between the rooms is wider than a screen: the rematch's
// trigger lies beyond the reach of the set kinds of its sort (512 pixels
// past the screen's edge) while the camera stands framed on the first
// room, so it is placed only once the first match is won and the fight it
// starts is open; placed earlier, it would find its fight shut and be gone.
inline constexpr float kMbsO01Room1X = 416.0f, kMbsO01Room2X = 1408.0f;
inline constexpr float kMbsO01RoomWidth = 416.0f;
// The large life refill in the corridor between the rooms: its item type
// and where it lies.
inline constexpr uint8_t kMbsO01RefillType = 1;
inline constexpr float kMbsO01RefillX = 1024.0f;
// East of the rooms: the trigger of the meeting with Hobb (event 69), Hobb
// himself and the door beyond him.
inline constexpr float kOmegaHobbTriggerX = 1888.0f, kOmegaHobbX = 1968.0f;
inline constexpr int32_t kOmegaHobbEvent = 69;
inline constexpr float kMbsO01DoorX = 2040.0f;
// The final boss's places, map pixels, y up: the halls' floor, the first
// form's hall (its west wall's inner face, door, talk trigger, fight
// trigger, walk-in mark and the form's home), the room under it where the
// pilot is set down (its floor; the finale's trigger round the script's
// change point) and the second form's arena (its walls' inner faces, the
// fight's trigger round the finale's stand point, its walk-in mark and the
// form's home).
inline constexpr float kOmegaHallFloor = 1216.0f, kOmegaHallCeiling = 1664.0f;
inline constexpr float kOmegaFirstWest = 15600.0f, kOmegaFirstEast = 16848.0f;
inline constexpr float kOmegaFirstDoorX = 15696.0f, kOmegaWakeX = 15920.0f;
// A large life refill on the hall's floor between its door and the waking
// talk's trigger, of the corridor refill's type: the pilot meets the first
// form with the life mid-boss O01's matches took made good.
inline constexpr float kOmegaFirstRefillX = 15896.0f;
inline constexpr float kOmegaFirstTriggerX = 16080.0f, kOmegaFirstWalkInX = 16160.0f;
inline constexpr float kOmegaFirstHomeX = 16464.0f;
inline constexpr int32_t kOmegaWakeEvent = 71, kOmegaFinaleEvent = 72;
inline constexpr float kOmegaChangeFloor = 256.0f, kOmegaChangeCeiling = 528.0f;
inline constexpr float kOmegaChangeWest = 17056.0f, kOmegaChangeEast = 17568.0f;
inline constexpr float kOmegaChangeX = 17185.0f, kOmegaChangeY = 272.0f;
inline constexpr float kOmegaSecondWest = 17056.0f, kOmegaSecondEast = 17872.0f;
inline constexpr float kOmegaStandX = 17262.0f, kOmegaStandY = 1232.0f;
inline constexpr float kOmegaSecondWalkInX = 17330.0f, kOmegaSecondHomeX = 17456.0f;
// The door in the room under the first form's hall, east of the point the
// pilot is set down at; its partner stands at the second form's stand
// point.
inline constexpr float kOmegaBelowDoorX = 17264.0f;

qelscroll::Map mbsO01StageScroll();
std::vector<qelsetdata::Set> mbsO01StageSets();
// The guest's version: the same, with her item on the ledge.
std::vector<qelsetdata::Set> mbsO01GuestStageSets();
std::vector<qelsetdata::Marker> mbsO01StageMarkers();
bool writeMbsO01Data(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
