#pragma once
// The enemies' packages, drawn by code: "Emh01_01.osb", the small top-view
// glider T01 in its three colours (palette animations per variant) with its
// wait, move and attack tracks; "Emv09_01.osb", the side-view charger S09
// with and without its barrier bubble, its sign, charge, recoil and the two
// break tracks, and the barrier's own body track; "Emh02_01.osb", the
// top-view circler T02, a hovering orb whose arrow shows which of its four
// facings plays, with its wait, attack and vanish tracks and its shell;
// "Emh04_01.osb", the shield bearer T04 in eight facings with its sign,
// attack and attack-end tracks, and its hit sequence "Atari" whose "Body"
// and "Shield" nodes play the body and shield rectangles of each facing
// ("Atari_None" for none); "Emh07_01.osb" to "Emh07_03.osb", the turret T07
// in three colours, its wait poses and volley tracks each showing its
// firing axis; "Emh08_01.osb", the gun T08 plain and
// wall-passing, resting and open, with its eye and highlights, and a palette
// of its own for each of its palette animations; "Emh03_01.osb", the turret
// T03 with its wait, blink and sign tracks, its two attack tracks (an arrow
// down the screen for "Front_Attack", up for "Back_Attack") and the row's
// wall block "_Wall". Every body cell carries an attack rectangle (contact
// damage) and a defence rectangle of its size.
#include <cstdint>
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kT01Package = "Emh01_01.osb";
inline constexpr const char* kS09Package = "Emv09_01.osb";
inline constexpr const char* kT02Package = "Emh02_01.osb";
inline constexpr const char* kT04Package = "Emh04_01.osb";
inline constexpr const char* kT07Packages[3] = {"Emh07_01.osb", "Emh07_02.osb", "Emh07_03.osb"};
inline constexpr const char* kT08Package = "Emh08_01.osb";
// T08's palette animations, in order; animation i shows the one colour
// kT08PaletteColour + i.
inline constexpr const char* kT08Palettes[] = {"Burst_Wait",    "Burst_Damage",    "Burst_Critical",
                                               "Burst_Attack",  "Sprinkle_Wait",   "Sprinkle_Damege",
                                               "Sprinkle_Critical", "Sprinkle_Attack"};
inline constexpr uint32_t kT08PaletteColour = 0xFF203040u;
inline constexpr const char* kT03Package = "Emh03_01.osb";
// The lengths of the one-shot tracks.
inline constexpr float kT01AttackLength = 20.0f;
inline constexpr float kS09SignLength = 24.0f;
inline constexpr float kS09BackLength = 16.0f;
inline constexpr float kS09BreakLength = 20.0f;
inline constexpr float kT02AttackLength = 16.0f;
inline constexpr float kT02VanishLength = 20.0f;
inline constexpr float kT04AttackLength = 16.0f;
inline constexpr float kT04AttackBackLength = 20.0f;
inline constexpr float kT07ShotLength = 16.0f;
inline constexpr float kT03BlinkLength = 8.0f;
inline constexpr float kT03AttackLength = 16.0f;

qelosbwriter::Package t01Package();
qelosbwriter::Package s09Package();
qelosbwriter::Package t02Package();
qelosbwriter::Package t04Package();
// Variant 0 to 2: "Emh07_01.osb" to "Emh07_03.osb".
qelosbwriter::Package t07Package(int variant);
qelosbwriter::Package t08Package();
qelosbwriter::Package t03Package();
bool writeEnemyData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
