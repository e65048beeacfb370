#pragma once
// The top-view eaters' and the tunneller's packages, drawn by code:
// "Emh05_01.osb", the eater T05 (a green mound with one eye socket and a
// mouth) with its blink, attack and swell tracks, its pupil "Eye", its
// tentacle segment and its swarm member "Sub"; "Emh06_01.osb", the eater
// T06 on the same plan in violet, with its straight tentacle segment and
// the bouncing ball "Sub"; "Emh13_01.osb" and "Emh13_02.osb", the
// tunneller T13 in two colours: a dark burrow ("Wait"), rising ("Appear"),
// rearing ("Attack_Sign"), striking with its jaws ("Attack", "Attack_End")
// and sinking back into the ground ("Leaving"). Body cells carry an attack
// rectangle (contact damage) and a defence rectangle of their size.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kT05Package = "Emh05_01.osb";
inline constexpr const char* kT06Package = "Emh06_01.osb";
inline constexpr const char* kT13Packages[2] = {"Emh13_01.osb", "Emh13_02.osb"};
// The lengths of the one-shot tracks.
inline constexpr float kEaterBlinkLength = 8.0f;
inline constexpr float kEaterHardLength = 16.0f;
inline constexpr float kT13AppearLength = 16.0f;
inline constexpr float kT13AttackLength = 12.0f;
inline constexpr float kT13LeavingLength = 16.0f;

qelosbwriter::Package t05Package();
qelosbwriter::Package t06Package();
// Variant 0 or 1: "Emh13_01.osb" or "Emh13_02.osb".
qelosbwriter::Package t13Package(int variant);
bool writeEaterData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
