#pragma once
// The mid-boss F01 and the stage it is met in. Its package "Mbsf01_01.osb",
// drawn by code: the war
// machine's upper body with its guns and the "Jug" seat node, its
// caterpillar, the jug that jumps onto the seat, the drill, the hover shell,
// the axel charge and the boss's small effects, each track with its known
// length; the drill, jug and caterpillar cells carry attack and defence
// rectangles. Its palette group "Mbsf01_01.osp" holds the normal, damage,
// boost and muzzle-flash animations; the shots' tracks are there too.
//
// F01's room is a corridor screen from the start to a doorway in the west
// wall of a closed arena screen with a ceiling, where F01 waits behind the
// fight's trigger box (fight 15), walk-in mark, camera frame and doorway
// shutter; once fight 15 is won the arena stays empty. The fight is placed
// on area F's side map, where the area's script plays its demos (see
// QelDemoAreaFSide.h). Area F's first middle stage ("set_f_sub_00.stb",
// area code 0x6000024), where medium planet F-1 lands, keeps the room's
// shape without the fight, with a pad to take off from and Pellit's booster
// in the arena.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr const char* kMbsF01Package = "Mbsf01_01.osb";
// Lengths of the one-shot tracks, in frames.
inline constexpr float kMbsF01TurnLength = 12.0f;
inline constexpr float kMbsF01CoolDownLength = 40.0f;
inline constexpr float kMbsF01BoostStepLength = 20.0f;
inline constexpr float kMbsF01EffectLength = 12.0f;
inline constexpr float kMbsF01ShotLength = 8.0f;
// Where the seat node sits on the body.
inline constexpr float kMbsF01SeatX = -4.0f, kMbsF01SeatY = 26.0f;

inline constexpr uint32_t kMbsF01StageArea = 0x6000024;
inline constexpr const char kMbsF01StageSet[] = "set_f_sub_00.stb";
inline constexpr const char kMbsF01StageScroll[] = "Area_F_Mid1.scb";
inline constexpr const char kMbsF01StageMap[] = "Area_F_Mid1.mapb";
// Map pixels, y up: the floor's top, the arena's walls (inner faces) and
// ceiling, the doorway's top, the start, the door the demo save resumes
// at, and the boss's place.
inline constexpr float kMbsF01Floor = 16.0f, kMbsF01Ceiling = 224.0f;
inline constexpr float kMbsF01ArenaLeft = 432.0f, kMbsF01ArenaRight = 816.0f;
inline constexpr float kMbsF01DoorTop = 64.0f;
inline constexpr float kMbsF01StartX = 64.0f, kMbsF01DoorX = 384.0f;
inline constexpr float kMbsF01BossX = 736.0f;
inline constexpr int32_t kMbsF01Fight = 15;
// Pellit's booster on the middle stage (item type 42, kind 0: game flag 295).
inline constexpr float kMbsF01BoosterX = 624.0f;
inline constexpr int32_t kMbsF01BoosterType = 42;

qelosbwriter::Package mbsF01Package();
qelscroll::Map mbsF01StageScroll();
std::vector<qelsetdata::Set> mbsF01StageSets();
// Adds the fight's trigger box, walk-in mark, camera frame, shutter and boss
// to a set layer, with the room moved by (dx, dy) from its place on the
// middle stage.
void addMbsF01Fight(qelsetdata::Set& set, float dx, float dy);
std::vector<qelsetdata::Marker> mbsF01StageMarkers();
bool writeMbsF01Data(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
