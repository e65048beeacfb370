#pragma once
// Mid-boss D01's package "Mbsd01_01.osb", drawn by code: the ship in flight,
// diving, leaving and charged with plasma, its guarding shield, the
// silhouette and jets, its shots (laser glow and beam, striker shot,
// explosion) and its shield minion's body, shield, shell and thunder column
// with its floor sparks, with the rectangles
// the fight reads: index 0 the body, index 1 the shield (guarding), index 2
// the guard of the plasma charge.
//
// The guardian's stage of area D's sub map ("set_d_sub_srm.stb", area code
// 0x400002c), which the planet map's ambush lands on: pad 01 by the start,
// then two arenas a screen apart, each behind a fight's trigger box with its
// walk-in mark and camera frame, the ship behind the scene over the arena
// and the platform stream across its floor: the first match (fight 11) in
// the first, the rematch (fight 17) in the second.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr const char* kMbsD01Package = "Mbsd01_01.osb";
// Lengths of the one-shot tracks, in frames.
inline constexpr float kMbsD01EnterLength = 20.0f;
inline constexpr float kMbsD01OutLength = 16.0f;
inline constexpr float kMbsD01EnergyEndLength = 12.0f;
inline constexpr float kMbsD01ShieldLength = 10.0f;
inline constexpr float kMbsD01ShotLength = 6.0f;
inline constexpr float kMbsD01ExplosionLength = 16.0f;
inline constexpr float kMbsD01ThunderLength = 30.0f;
// How far the "Root" node sinks or floats over "Out_Sink" and "Out_Float".
inline constexpr float kMbsD01OutDrop = 16.0f;

inline constexpr uint32_t kMbsD01StageArea = 0x400002c;
inline constexpr const char kMbsD01StageSet[] = "set_d_sub_srm.stb";
inline constexpr const char kMbsD01StageScroll[] = "Area_D_Sub_Srm.scb";
inline constexpr const char kMbsD01StageMap[] = "Area_D_Side_Sub.mapb";
// The stage's screens: the start's, arena 1's, the gap, arena 2's and the
// end; the floor's top; where each arena's screen starts.
inline constexpr uint32_t kMbsD01StageScreens = 5;
inline constexpr float kMbsD01Floor = 32.0f;
inline constexpr float kMbsD01ArenaLeft[2] = {416.0f, 1248.0f};
inline constexpr int32_t kMbsD01Fights[2] = {11, 17};

qelosbwriter::Package mbsD01Package();
qelscroll::Map mbsD01StageScroll();
std::vector<qelsetdata::Set> mbsD01StageSets();
bool writeMbsD01Data(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
