#pragma once
// The middle area G-2 with the final boss's arenas (side view, area code
// 0x7000027, "set_g_sub_02.stb"), thirteen screens wide and twelve high:
// in its two bottom screens a floor two tiles deep and a ceiling over it.
// The first arena, three screens with walls at both ends, where the rain's
// radiators turn under the ceiling: a demo slot starts at its west end;
// the trigger box, walk-in mark and camera frame of fight 18 stand before
// the first form, which waits on the floor in the middle screen. A screen
// of rock, then the second arena, two screens between walls with a back
// wall whose colour the background sequences change ("Purple", "Red", "Green", "Blue", "Yellow", "Black" and
// their fades): fight 19's trigger box, walk-in mark and camera frame, and
// the second form on the floor in its middle. Past its east wall, three
// screens of floor where the planet map lands: pad 01 and Start0, and the
// map of G-3 on the floor further east, and past them the rematch arenas
// of the third and the fourth boss, a room apart from the arenas west of
// the wall (the same camera area). High over them, beyond solid rock, the
// second boss waits again on a floor of its own, a third room, reached
// from the landing by an inner door. The set has three layers: the first
// form's, the second form's and the rest's. The final boss's fights do not
// lie here: these arenas are the demo save's slots for trying either form
// at once; the road's fights lie in the final area's map, whose script
// plays their demos (QelDemoMbsO01Stage.h).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/demo/QelDemoBs02Stage.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr uint32_t kBs07StageArea = 0x7000027;
inline constexpr const char kBs07StageSet[] = "set_g_sub_02.stb";
inline constexpr const char kBs07StageScroll[] = "Area_G_Mid2.scb";
inline constexpr const char kBs07StageMap[] = "Area_G_Mid2.mapb";
inline constexpr int32_t kBs07Fight = 18;
// Map pixels, y up: the floor's top, the ceiling's underside, the start,
// the trigger box and walk-in mark, and the form's home (its body's centre).
inline constexpr float kBs07Floor = 32.0f, kBs07Ceiling = 464.0f;
inline constexpr float kBs07StartX = 96.0f, kBs07TriggerX = 480.0f, kBs07WalkInX = 560.0f;
inline constexpr float kBs07HomeX = 880.0f, kBs07HomeY = kBs07Floor + 64.0f;
// The second arena: its walls' inner faces, its start, trigger box, walk-in
// mark and the second form's place.
inline constexpr int32_t kBs07SecondFight = 19;
inline constexpr float kBs07SecondLeft = 1680.0f, kBs07SecondRight = 2480.0f;
inline constexpr float kBs07SecondStartX = 1728.0f, kBs07SecondTriggerX = 1800.0f, kBs07SecondWalkInX = 1860.0f;
inline constexpr float kBs07SecondHomeX = 2080.0f;
// The landing east of the second arena: pad 01 and the start, and the map
// of G-3 (item type 39, kind 2: game flag 284, G-3's appearance).
inline constexpr float kBs07LandingStartX = 2640.0f, kBs07MapItemX = 3056.0f;
inline constexpr int32_t kBs07MapItemType = 39, kBs07MapItemKind = 2;
// East of the landing the third boss's second variant waits again (fight
// 35, G-2's script plays its demos): the floor runs on from the landing into
// its arena, whose back wall takes the room-light sequences "BossLightOff"
// and "BossLightOn"; the trigger box, walk-in mark and camera frame stand
// at the arena's west end, the boss over the middle of its floor, rock
// past its east end.
inline constexpr int32_t kBs07Bs03Fight = 35;
inline constexpr float kBs07Bs03Left = 3744.0f, kBs07Bs03Right = 4320.0f;
inline constexpr float kBs07Bs03TriggerX = 3792.0f, kBs07Bs03WalkInX = 3840.0f, kBs07Bs03BossX = 4032.0f;
// Over a low step east of that arena the fourth boss's other variant
// (fight 28) waits before a wall close right of its heads, as in its own
// marsh: its arena two screens wide, its trigger box, walk-in mark and
// camera frame, rock past the wall.
inline constexpr int32_t kBs07Bs04Fight = 28;
inline constexpr float kBs07StepTop = 96.0f;
inline constexpr float kBs07Bs04Left = 4384.0f, kBs07Bs04Right = 5216.0f, kBs07Bs04EastWallX = 5088.0f;
inline constexpr float kBs07Bs04TriggerX = 4704.0f, kBs07Bs04WalkInX = 4800.0f, kBs07Bs04BossX = 5040.0f;
// The second boss's rematch (fight 26), on a floor far above the rest of
// the map and as high as its first arena's on planet B, which it copies
// from the door west of that arena to the arena's east end: everything
// lies `kBs07GiantShift` west of where it lies there, so that the giant's
// second walk bounds (x 4576 to 5408) end at the map's east edge. The inner
// door pair leads from the landing west of the pad up to the door's place,
// which stands where planet B's door into its top-view room does. The
// giant's doors lead into G-3's map and back (a fight spanning maps), into
// the room of its own there (QelDemoAreaGMid.h).
inline constexpr int32_t kBs07GiantFight = 26;
inline constexpr float kBs07GiantShift = -5824.0f;
inline constexpr float kBs07GiantFloor = kBs02Floor, kBs07GiantSky = float(kBs02StageRows * 16);
// The floor's open stretch between its walls.
inline constexpr float kBs07GiantWest = 3760.0f, kBs07GiantEast = 5392.0f;
inline constexpr float kBs07GiantDoorX = kBs02FieldDoorX + kBs07GiantShift;
inline constexpr float kBs07GiantTriggerX = kBs02TriggerX + kBs07GiantShift;
inline constexpr float kBs07GiantWalkInX = kBs02WalkInX + kBs07GiantShift;
inline constexpr float kBs07GiantBossX = kBs02BossX + kBs07GiantShift;
inline constexpr float kBs07GiantMiddleX = kBs02ArenaMiddleX + kBs07GiantShift;
static_assert(kBs07GiantMiddleX - 416.0f == 4576.0f && kBs07GiantMiddleX + 416.0f == 5408.0f);
// The inner door on the landing, west of the pad.
inline constexpr float kBs07LandingDoorX = 2544.0f;
// The fades of the background sequences, frames per step.
inline constexpr uint16_t kBs07BgFadeStep = 6;
// The second form's back wall, then the colours its sequences give it:
// purple, red, green, blue, yellow and the tired black.
inline constexpr uint32_t kBs07BackColours[7] = {0xFF281838u, 0xFF5A2A80u, 0xFF802020u, 0xFF207838u,
                                                 0xFF203C90u, 0xFF807020u, 0xFF080808u};

// Adds the second form's background sequences to a map whose back-wall
// tile is `back`, with the six colour tiles of kBs07BackColours after it:
// each colour, and for all but the black a fade in from black and a fade
// out to it.
void addBs07BackSequences(qelscroll::Map& m, uint16_t back);

qelscroll::Map bs07StageScroll();
std::vector<qelsetdata::Set> bs07StageSets();
std::vector<qelsetdata::Marker> bs07StageMarkers();
bool writeBs07StageData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
