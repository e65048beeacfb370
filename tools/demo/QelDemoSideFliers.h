#pragma once
// The packages of the side-view growths, fliers and the hanger, drawn by
// code: "Emv10_01.osb", the S10 growths (a bud that swells and opens, a
// capsule bud for the item member, a flower), standing on their position;
// "Emv11_01.osb", the Eyelet, a flying eye; "Emv11_02.osb", the Bell
// Bomber, a flying bell whose "ShellPos" node lies under its mouth;
// "Emv13_01.osb", the hanger S13 (a walking machine with a drill), its
// three hanging bells (nodes "BB1" to "BB3") and its drill "DrillShall".
// Every body cell carries an attack rectangle (contact damage) and a
// defence rectangle of its size.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kS10Package = "Emv10_01.osb";
inline constexpr const char* kEyeletPackage = "Emv11_01.osb";
inline constexpr const char* kBellBomberPackage = "Emv11_02.osb";
inline constexpr const char* kS13Package = "Emv13_01.osb";
// The lengths of the one-shot tracks.
inline constexpr float kS10SignLength = 16.0f;
inline constexpr float kS10AttackLength = 12.0f;
inline constexpr float kBellBackLength = 10.0f;
inline constexpr float kS13TrackLength = 16.0f;
inline constexpr float kDrillVanishLength = 12.0f;
// Where the nodes lie, from the body's position.
inline constexpr float kBellShellPosY = -12.0f;
inline constexpr float kS13DrillPosX = 28.0f, kS13DrillPosY = 16.0f;
inline constexpr float kS13BellPos[3][2] = {{-16.0f, 52.0f}, {0.0f, 56.0f}, {16.0f, 52.0f}};

qelosbwriter::Package s10Package();
qelosbwriter::Package eyeletPackage();
qelosbwriter::Package bellBomberPackage();
qelosbwriter::Package s13Package();
bool writeSideFlierData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
