#pragma once
// The story NPCs' packages, drawn by code: "Demo_Lisme.osb" (the second
// pilot standing, crouching, lying and getting up), "Demo_Hobb.osb"
// (standing and collapsed), "Demo_Pukka.osb" (facing each of four ways, and
// the dragonfly), "Demo_Ostrel.osb" (standing, the gesture and its end) and
// "Set95_01.osb" (the downed machine and its shadow). The one-shot tracks'
// lengths are the constants below.
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr float kNpcChangeFrames = 8, kNpcEmoteEndFrames = 9;
inline constexpr float kCutInShotFrames = 16, kCutInBurstFrames = 20;

// The files as written, by name.
std::vector<std::pair<std::string, qelosbwriter::Package>> npcPackages();
// The cut-in allies' packages: "Mbse01_01.osb" (Oyla's energy shell and its
// detonation) and "Set06_01.osb" (Zudrel's vehicle in its poses, its shell,
// lock-on marker, muzzle flash, exhaust and dust), filed with the others,
// and Pellit's body, caterpillar, hover, fairy missile, smoke and explosion
// by the name "Mbsf01_01.osb", which the stage gimmicks' tracked machine
// holds in the demo's data: for the benchmark and tests, not filed.
std::vector<std::pair<std::string, qelosbwriter::Package>> cutInPackages();
// Files them in the data folder.
bool writeNpcData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
