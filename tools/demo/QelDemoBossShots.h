#pragma once
// The bosses' shot tracks, drawn by code: boss 02's rocks, bomb, flames,
// spikes and railgun bolt (its package "Bs02_01.osb" is written with the
// boss's body); "Bs04_01.osb" boss 04's energy ball, fireball, fire pillars,
// gravity balls and beam segments; "Bs05_01.osb" boss 05's eye shot, rocks
// and laser in its plain and two shield-bent forms; "Set06_01.osb" gimmick
// 06's lobbed shell and its burst. Every harmful shot cell carries an attack
// rectangle naming its record, so the shots hit what they touch. The other
// bosses' bodies add their tracks to the same packages.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kBs02Package = "Bs02_01.osb";
// Lengths of boss 02's one-shot shot tracks, in frames.
inline constexpr float kBs02SpikeIn = 16.0f, kBs02SpikeOut = 16.0f;
inline constexpr float kBs02FlameIn = 12.0f, kBs02FlameOut = 12.0f;
inline constexpr float kBs02Thunder = 24.0f;

inline constexpr const char* kBs04Package = "Bs04_01.osb";
inline constexpr float kBs04PillarIn = 12.0f, kBs04PillarOut = 12.0f;
inline constexpr float kBs04BallEnd = 16.0f, kBs04LineEnd = 8.0f;
inline constexpr const char* kBs05Package = "Bs05_01.osb";
inline constexpr float kBs05ShellEnd = 12.0f, kBs05RockBurst = 16.0f;
inline constexpr float kBs05LaserShoot = 20.0f, kBs05LaserEnd = 16.0f;

inline constexpr const char* kGmk06Package = "Set06_01.osb";
inline constexpr float kGmk06ShellEnd = 12.0f;

qelosbwriter::Package bs02ShotPackage();
qelosbwriter::Package bs04ShotPackage();
qelosbwriter::Package bs05ShotPackage();
qelosbwriter::Package gmk06ShellPackage();
bool writeBossShotData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
