#pragma once
// Area C's side stage (0x3000006, "set_c_s00.stb", "Area_C_Side.scb",
// "Area_C_Side.mapb") with the third boss's arena. The landing pad and the
// start lie at the west end; one screen of plain floor leads east into the
// arena, whose trigger box, walk-in mark and camera frame (fight 30) start
// the fight with the boss of the first variant hovering over the middle of
// the arena floor. The arena's back wall takes the scroll's light
// sequences "BossLightOff" and "BossLightOn", which the boss switches.
// Between the pad and the arena the area's two arrival talks wait (events
// 24 and 25) on either side of the door "Dungeon0" down into area C's
// top-view map, mid-boss C01's hall.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr uint32_t kBs03StageArea = 0x3000006;
inline constexpr const char kBs03StageSet[] = "set_c_s00.stb";
inline constexpr const char kBs03StageScroll[] = "Area_C_Side.scb";
inline constexpr const char kBs03StageMap[] = "Area_C_Side.mapb";
inline constexpr int32_t kBs03Fight = 30;
// Map pixels, y up: the floor's top, the start and the pad, the arena's
// west edge and east wall (inner face), the trigger box, the walk-in mark
// and the boss.
inline constexpr float kBs03Floor = 16.0f;
inline constexpr float kBs03StartX = 200.0f, kBs03StartY = 40.0f;
inline constexpr float kBs03ArenaLeft = 640.0f, kBs03ArenaRight = 1216.0f;
inline constexpr float kBs03TriggerX = 688.0f, kBs03WalkInX = 736.0f, kBs03BossX = 928.0f;
// The arrival talks' boxes (four tiles wide) and the door: east of the pad,
// so a landing and a take-off stay clear of them, and west of the plain
// floor the boss's own slot starts on.
inline constexpr int32_t kBs03ArrivalEvent = 24, kBs03DraughtEvent = 25;
inline constexpr float kBs03ArrivalTalkX = 296.0f, kBs03DoorX = 360.0f, kBs03DraughtTalkX = 440.0f;
// The key of warp hole 8 at the stage's west end, behind the pad: item type
// 10, kind 1, game flag 249.
inline constexpr float kBs03KeyX = 56.0f;
inline constexpr int32_t kBs03KeyItemType = 10, kBs03KeyItemKind = 1;

qelscroll::Map bs03StageScroll();
std::vector<qelsetdata::Set> bs03StageSets();
std::vector<qelsetdata::Marker> bs03StageMarkers();
bool writeBs03StageData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
