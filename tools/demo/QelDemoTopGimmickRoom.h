#pragma once
// Area B's second middle stage (area code 0x2010016, "set_b_sub_01.stb" on
// "Area_B_Mid2.scb"), one top-view room two screens tall that the first
// pilot walks up from "Start0": two patrol hazards sweep across the way,
// a flame, a thunder and an ice wall close a side passage in the west, a
// block that is on for pilots on foot (a vehicle drives through) stops the
// pilot on the main way with a way round it in the east past a moving
// block, and at the north end a push area carries him into the slow field
// round the exit. The exit is a counted door in the north wall: it opens
// for a pilot in front of it once he holds the room's two counted keys,
// which lie below the flame wall in the side passage and in the east lane. Behind it a third screen holds
// two rush rooms, area B's in the west and area F's third in the east,
// each with its own marks. The pilot resumes a little north of "Start0":
// standing on the marker, the way up takes off to the planet map.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr uint32_t kTopGimmickRoomArea = 0x2010016;
inline constexpr const char kTopGimmickRoomSet[] = "set_b_sub_01.stb";
inline constexpr const char kTopGimmickRoomScroll[] = "Area_B_Mid2.scb";
inline constexpr const char kTopGimmickRoomMap[] = "Area_B_Mid2.mapb";
// Map pixels, y up.
inline constexpr float kTopGimmickRoomStartX = 264.0f, kTopGimmickRoomStartY = 40.0f;
// The three walls' centres along the side passage (x, then y from south).
inline constexpr float kTopGimmickWallX = 64.0f;
inline constexpr float kTopGimmickWallY[3] = {232.0f, 280.0f, 328.0f};
// The block across the main way and the moving block east of it.
inline constexpr float kTopGimmickBlockX = 216.0f, kTopGimmickBlockY = 240.0f;
inline constexpr float kTopGimmickMoverX = 348.0f, kTopGimmickMoverY = 240.0f;
// The push area and the slow field round the exit.
inline constexpr float kTopGimmickPushX = 264.0f, kTopGimmickPushY = 360.0f;
inline constexpr float kTopGimmickSlowX = 264.0f, kTopGimmickSlowY = 424.0f;
// The counted door in the north wall (kind 0x6000A, facing south into the
// room) and the counted keys it asks for (item type 11, kinds 0 and 1).
inline constexpr uint32_t kTopGimmickDoorKind = 0x6000A;
inline constexpr float kTopGimmickDoorX = 264.0f, kTopGimmickDoorY = 464.0f;
inline constexpr int32_t kTopGimmickDoorKeys = 2;
inline constexpr float kTopGimmickKeys[2][2] = {{64.0f, 196.0f}, {304.0f, 300.0f}};
// The rush rooms behind the door: area B's (0x600E2) and area F's third
// (0x600E6, variant 2), each 10 by 8 tiles, their centres.
inline constexpr uint32_t kTopGimmickRushBKind = 0x600E2, kTopGimmickRushFKind = 0x600E6;
inline constexpr int32_t kTopGimmickRushFVariant = 2;
inline constexpr float kTopGimmickRushBX = 104.0f, kTopGimmickRushFX = 312.0f, kTopGimmickRushY = 624.0f;

qelscroll::Map topGimmickRoomScroll();
std::vector<qelsetdata::Set> topGimmickRoomSets();
std::vector<qelsetdata::Marker> topGimmickRoomMarkers();
bool writeTopGimmickRoomData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
