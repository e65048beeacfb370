#pragma once
// The packages of the first side-view enemies, drawn by code:
// "Emv01_01.osb", the crawler S01 (a shelled bug whose eye shows its
// facing; its sprite turns with its surface); "Emv02_01.osb", the hopping
// shooter S02 with its flower cover, shell and muzzle flash;
// "Emv03_01.osb", the bubble blower S03 whose raised guard carries a guard
// rectangle; "Emv04_01.osb", S04's air pod, ground turret, flower and
// shell; "Emv05_01.osb", the hopping walker S05 and its flower form;
// "Emv12_01.osb", the wheeled shield walker S12 (its bomb is in the enemy
// shell package); "Emv14_01.osb", the mimic S14's HP and SP forms with the
// bubbles they disguise as and trail; "Emv14_03.osb", its retry-point form
// and beam; "Emv15_01.osb", the flier S15 alone and in a group.
// Every body cell carries an attack rectangle (contact damage) and a
// defence rectangle of its size.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kS01Package = "Emv01_01.osb";
inline constexpr const char* kS02Package = "Emv02_01.osb";
inline constexpr const char* kS03Package = "Emv03_01.osb";
inline constexpr const char* kS04Package = "Emv04_01.osb";
inline constexpr const char* kS05Package = "Emv05_01.osb";
inline constexpr const char* kS12Package = "Emv12_01.osb";
inline constexpr const char* kS14Package = "Emv14_01.osb";
inline constexpr const char* kS14RetryPackage = "Emv14_03.osb";
inline constexpr const char* kS15Package = "Emv15_01.osb";
// The lengths of the one-shot tracks.
inline constexpr float kSideShortTrack = 12.0f;
inline constexpr float kSideLongTrack = 20.0f;

qelosbwriter::Package s01Package();
qelosbwriter::Package s02Package();
qelosbwriter::Package s03Package();
qelosbwriter::Package s04Package();
qelosbwriter::Package s05Package();
qelosbwriter::Package s12Package();
qelosbwriter::Package s14Package();
qelosbwriter::Package s14RetryPackage();
qelosbwriter::Package s15Package();
bool writeSideEnemyData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
