#pragma once
// The demo's first stage: the object set of the first area's side view with
// its start markers and four set layers, the scroll map it names, the
// area's stage map, the planet's package, the descent's four packages, the
// area's sound group with the area and take-off music, and the info table
// the stage loads. Pictures and music are made by code.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr uint32_t kAreaMusicCue = 0xf35d06a9u;
inline constexpr uint32_t kTakeOffMusicCue = 0x202ff7dbu;
inline constexpr const char kAreaSoundGroup[] = "Sounds/GROUP_TRV2_AREA_A";
// Where a new game starts in the first area (map pixels, y up).
inline constexpr float kFirstStartX = 96.0f, kFirstStartY = 40.0f;
// The first map's paired Inner doors and its door to the top-view map.
inline constexpr float kInnerDoorX[2] = {160.0f, 760.0f};
inline constexpr float kTopDoorX = 1230.0f;
// The door pair by the wall at the fifth screen's right edge: Inner2 in
// front of the wall, Inner3 on the far side, on the long floor of the two
// screens behind it (map pixels).
inline constexpr float kSequenceDoorX[2] = {2032.0f, 2144.0f};
// The door pair by the wall at the east end of that long floor: Inner10 in
// front of the wall, Inner11 on the far side, in the three screens of the
// growths, the fliers and the hanger (map pixels).
inline constexpr float kFlierDoorX[2] = {2864.0f, 2976.0f};
// The third door pair: Inner12 a little east of Inner11, where the fliers'
// screens begin and nothing of theirs is in view yet, and Inner13 behind
// the wall at their east end, in the two screens of the storm callers, the
// plants and the cell clusters (map pixels).
inline constexpr float kStormDoorX[2] = {3040.0f, 4224.0f};
// The gimmick rooms lie on the seventh row of screens from the bottom; their
// floor's top is at kRoomFloorY. Inner4 and Inner6, on screen 4 between the
// pit and Inner2, lead to Inner5 at room A's left end (the rock formation,
// the fire row, the cuttable barrier and the push block on a ledge) and to
// Inner7 at room B's left end (the tracked machine and the floating
// platforms over a pit).
inline constexpr uint32_t kRoomRow = 6;
inline constexpr float kRoomFloorY = 1472.0f;
inline constexpr float kRoomDoorX[4] = {1920.0f, 48.0f, 1990.0f, 880.0f};
// Inner8, on the storm screens' ground a little east of Inner13, leads to
// Inner9 at the pool room's left end, on its high bank (the room's floor
// top there is kPoolBankY); the room lies on the gimmick rooms' row, east
// of room B.
inline constexpr float kPoolDoorX[2] = {4290.0f, 2128.0f};
inline constexpr float kPoolBankY = kRoomFloorY + 64.0f;
// The story NPCs' room, on the gimmick rooms' row over columns 7 and 8:
// Inner14 on the long floor behind the first wall leads to Inner15 at the
// room's left end, past which the second pilot lies, Hobb stands, the
// dragonfly hovers and Ostrel stands before the downed machine (map pixels).
inline constexpr float kNpcRoomDoorX[2] = {2240.0f, 2960.0f};
inline constexpr float kNpcRoomMachineX = 3640.0f;
// The guest's dash room, on the gimmick rooms' row over columns 9 and 10
// (x 3744 to 4576): Inner16, on the first stage's ground just past the rock
// step, leads to Inner17 near the room's west end; only the guest's set has
// the pair. From the door east: a low step, an idling flower enemy, a low
// ceiling with a one-cell block under its west end, and the wall pair (a
// wall hanging to four tiles over the floor and the room's east wall) a
// diagonal dash bounces between. A second flower stands west of the door.
inline constexpr float kGuestRoomDoorX[2] = {700.0f, 3856.0f};
inline constexpr float kGuestRoomEnemyX[2] = {3784.0f, 4080.0f};
inline constexpr float kGuestRoomStepX = 3744.0f + 14 * 16.0f;

// The first area's scroll map as written: five screens of ground with a
// rock step, a pond and sinking sand, a high ledge with ladders up both its
// faces and breakable blocks of every size high over it, a hill with a slope
// up and a slope down, a low ceiling, a hazard strip and a pit; behind the
// wall at its right end, two screens of long floor on an area of their own,
// behind theirs three screens of hanging walls, a low ceiling and a ledge
// on a third, and behind those two screens of low ceiling and pit floor on
// a fourth; high above, the three gimmick rooms, the story NPCs' room and
// the guest's dash room.
qelscroll::Map stageScroll();
// The first area's four set layers as written.
std::vector<qelsetdata::Set> stageSets();
// The guest's set layers: the first area's, and its dash room's enemies.
std::vector<qelsetdata::Set> guestSets();
bool writeStageData(const QelDataPathContext& ctx, std::string* error);
// A descent picture: one track of 720 frames whose picture slides from y0 to
// y1 and grows from scale0 to scale1 of its size.
qelosbwriter::Package descentPackage(const char* track, uint32_t width, uint32_t height, const Texel& texel, float y0,
                                     float y1, float scale0 = 1.0f, float scale1 = 1.0f);
// A descent's clouds: a still sky under a cloud bank that rises past the
// vehicle over the track's 720 frames.
qelosbwriter::Package descentClouds(const Texel& sky);

}  // namespace qeldemo
