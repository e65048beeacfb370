#pragma once
// The common effects package "Battle.osb", drawn by code: every battle-effect
// track (guard and hit sparks, deaths, flames, frost, vapour, sparks, smoke,
// the bomb, the broken sign, the dash dust in five directions), the seven
// shadows, the status marks of enemies (stars, sparks, flames and their burn
// out, ice, the hyper-stun burst), the purification glow and the attack
// signs. Bursts grow and fade, flames and sparks flicker, dust drifts along
// its direction; the looping tracks (the spark of kind 10, the marks' sparks,
// the glow and the signs) loop their keys.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kBattlePackage = "Battle.osb";

qelosbwriter::Package battlePackage();
// Files it in the data folder.
bool writeBattleData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
