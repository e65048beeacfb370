#pragma once
// The arenas of the second area's mid-bosses, maps of their own off the
// road. B01's bush room (top view, area code 0x4010020) is a walled room
// of 368 by 192 pixels inside two screens by two, reached up a corridor
// from the south, whose walls hide the ambusher's run; the boss and its
// bush manager stand at the room's centre. B02's hall (top view, area code
// 0x301001c) is an open walled floor of two screens by two with the beetle
// manager of three clones at its centre. B01's room holds the box of its
// fight, whose start and end demos the default event script runs; B02's
// hall holds none.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr uint32_t kMbsB01Area = 0x4010020;
inline constexpr const char kMbsB01Set[] = "set_d_sub_03.stb";
inline constexpr const char kMbsB01Scroll[] = "Area_D_Mid4.scb";
inline constexpr const char kMbsB01Map[] = "Area_D_Mid4.mapb";
// Map pixels, y up: the corridor's start and the room's centre.
inline constexpr float kMbsB01StartX = 416.0f, kMbsB01StartY = 40.0f;
inline constexpr float kMbsB01HomeX = 416.0f, kMbsB01HomeY = 272.0f;
// The room's open floor round the centre.
inline constexpr float kMbsB01RoomHalfW = 184.0f, kMbsB01RoomHalfH = 96.0f;
// The start, just below the pilot's arrival at the corridor's foot: the
// planet map lands the pilot there, and a walk down from there takes off to
// it. The box of the ambusher's fight at the corridor's top, and its number.
inline constexpr float kMbsB01ExitY = kMbsB01StartY - 4.0f, kMbsB01BoxY = 144.0f;
inline constexpr uint8_t kMbsB01Fight = 2;

inline constexpr uint32_t kMbsB02Area = 0x301001c;
inline constexpr const char kMbsB02Set[] = "set_c_sub_03.stb";
inline constexpr const char kMbsB02Scroll[] = "Area_C_Mid4.scb";
inline constexpr const char kMbsB02Map[] = "Area_C_Mid4.mapb";
inline constexpr float kMbsB02StartX = 416.0f, kMbsB02StartY = 40.0f;
inline constexpr float kMbsB02HomeX = 416.0f, kMbsB02HomeY = 280.0f;
// The manager's variant and clone count selector.
inline constexpr int32_t kMbsB02Variant = 1, kMbsB02Clones = 3;

qelscroll::Map mbsB01ArenaScroll();
std::vector<qelsetdata::Set> mbsB01ArenaSets();
qelscroll::Map mbsB02ArenaScroll();
std::vector<qelsetdata::Set> mbsB02ArenaSets();
bool writeMbsBArenaData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
