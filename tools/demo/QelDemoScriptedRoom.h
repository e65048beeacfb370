#pragma once
// Area B's first middle stage (area code 0x2000015, "set_b_sub_00.stb" on
// "Area_B_Mid1.scb"), two screens of side view: from the start a summoning
// wormhole, then three slimes of group 1, on the west wall, on the floor and
// under a low ceiling, guard an upright barrier; behind it set-data
// platforms of the three sizes lead up the east screen's shaft. Pad 01 lies
// under the start, where the tank lands from the planet map and takes off.
#include <string>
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

qelscroll::Map scriptedRoomScroll();
std::vector<qelsetdata::Set> scriptedRoomSets();
std::vector<qelsetdata::Marker> scriptedRoomMarkers();
bool writeScriptedRoomData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
