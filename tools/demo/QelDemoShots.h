#pragma once
// The player shots' packages, drawn by code: "Pl01_Shell_S.osb" with the
// vehicle gun's four levels forward and diagonal, their hit sparks, the
// cluster cartridge and its burst, and the rifle shot of the pilots with its
// puff; "Pl01_SubWeapon_S.osb" with the wave missile, the homing missile,
// the two lock markers, the burn and its embers; "EnemyShell.osb" with the
// four enemy shells, their bursts and the muzzle flash. Every shot cell carries an
// attack rectangle of its size, so the shots hit what they touch.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kShellPackage = "Pl01_Shell_S.osb";
inline constexpr const char* kSubWeaponPackage = "Pl01_SubWeapon_S.osb";
inline constexpr const char* kEnemyShellPackage = "EnemyShell.osb";
// The one-shot tracks (sparks, puffs, the burst, the burn's start and end)
// play this many frames; the shots' own tracks loop.
inline constexpr float kShotSparkLength = 12.0f;

qelosbwriter::Package shellPackage();
qelosbwriter::Package subWeaponPackage();
qelosbwriter::Package enemyShellPackage();
bool writeShotData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
