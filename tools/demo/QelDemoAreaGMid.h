#pragma once
// Area G's middle areas before G-4, where rivals are met again.
//
// G-1 (side view, area code 0x7000026): a map four screens by nine, solid
// but for a corridor one screen high in its third row of screens, whose
// floor lies at y 512: pad 01 and the start at its west end, and in its
// east screen mid-boss D01's second fight (variant 1, fight 17) behind its
// trigger box, walk-in mark and camera frame, with the platform stream
// across the floor. The arena lies inside the middle area's camera area
// (x from 1248, y from H - 1920 to H - 1440) and holds the points where the
// second win's end demo stands the pilot (1390, 512) and the ship (1550,
// 576).
//
// G-3 (top view, area code 0x7010028): a map five screens by thirteen of
// solid rock round a walled hall three screens by three, the start in the
// door of its south wall, where mid-boss D02 waits for its second bout
// (fight 27); the hall lies in the middle area's second camera area (x
// 1248 to 1664 round the court, y from H - 1920) and holds the points where the second win's end
// demo stands the pilot (1456, 1552) and the rival (1456, 1632). In its
// south-west corner, walled off from the rest, lies the room the second
// boss's doors on G-2 lead into while that fight runs: one screen, as the
// top-view room on planet B, the pilot set down at Boss1 and its door
// Dungeon1 leading back to the giant.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr uint32_t kAreaG1Area = 0x7000026;
inline constexpr const char kAreaG1Set[] = "set_g_sub_01.stb";
inline constexpr const char kAreaG1Scroll[] = "Area_G_Mid1.scb";
inline constexpr const char kAreaG1Map[] = "Area_G_Mid1.mapb";
inline constexpr uint32_t kAreaG1ScreensAcross = 4, kAreaG1ScreensDown = 9;
// Map pixels, y up: the corridor's floor and ceiling, the start, the
// arena's west edge and the ship's place.
inline constexpr float kAreaG1Floor = 512.0f, kAreaG1Ceiling = 704.0f;
inline constexpr float kAreaG1Start[2] = {200.0f, kAreaG1Floor + 8.0f};
inline constexpr float kAreaG1ArenaLeft = 1248.0f;
inline constexpr float kAreaG1BossX = kAreaG1ArenaLeft + 208.0f, kAreaG1BossY = kAreaG1Floor + 88.0f;
inline constexpr int32_t kAreaG1Fight = 17;

inline constexpr uint32_t kAreaG3Area = 0x7010028;
inline constexpr const char kAreaG3Set[] = "set_g_sub_03.stb";
inline constexpr const char kAreaG3Scroll[] = "Area_G_Mid3.scb";
inline constexpr const char kAreaG3Map[] = "Area_G_Mid3.mapb";
inline constexpr uint32_t kAreaG3ScreensAcross = 5, kAreaG3ScreensDown = 13;
// The hall's lower left corner; in its door the pilot's arrival and, just
// below it where a walk back down stops, the start, where it lands from and
// takes off to the planet map; the duellist's home.
inline constexpr float kAreaG3HallX = 832.0f, kAreaG3HallY = 1104.0f;
inline constexpr float kAreaG3DoorX = 1456.0f, kAreaG3StartY = kAreaG3HallY + 40.0f;
inline constexpr float kAreaG3ExitY = kAreaG3StartY - 4.0f;
inline constexpr float kAreaG3HomeX = 1456.0f, kAreaG3HomeY = 1456.0f;
inline constexpr int32_t kAreaG3Fight = 27;
// The second boss's room in the map's first screen: where its doors set
// the pilot down and the door back.
inline constexpr float kAreaG3GiantRoomArrival[2] = {96.0f, 120.0f};
inline constexpr float kAreaG3GiantRoomDoor[2] = {320.0f, 120.0f};

qelscroll::Map areaG1Scroll();
std::vector<qelsetdata::Set> areaG1Sets();
std::vector<qelsetdata::Marker> areaG1Markers();
qelscroll::Map areaG3Scroll();
std::vector<qelsetdata::Set> areaG3Sets();
std::vector<qelsetdata::Marker> areaG3Markers();
bool writeAreaGMidData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
