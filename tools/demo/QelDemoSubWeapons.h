#pragma once
// The first top-view pilot's sub-weapons and counters, drawn by code as
// tinted puffs: "Pl01_SubWeapon_T.osb" (the grenade, the search and torch
// bombs with their detonations, blast and flames, the two flash shots with
// their fields, the two comets and their shields), the lightning strip of
// "Pl01_Thunder.osb" ("Thunder", "Thunder_End", node "Root"), and the
// counter shots' tracks added to the shells "Pl01_Shell_T.osb" (the two
// bolts in both directions, the strike, the reflector ring and its overlay
// with their end tracks, the bolt's embers).
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kSubWeaponTopPackage = "Pl01_SubWeapon_T.osb";
inline constexpr const char* kThunderPackage = "Pl01_Thunder.osb";
// Frames of every one-shot track here, and of the comet shields (which
// sets a barrier's life).
inline constexpr float kSubWeaponEffectLength = 20.0f;
inline constexpr float kCometShieldLength = 40.0f;
// The sizes of the hit rectangles.
inline constexpr float kBlastSize = 40.0f, kFlashFieldSize = 48.0f, kCometSize = 12.0f, kReflectorSize = 40.0f;

qelosbwriter::Package subWeaponTopPackage();
qelosbwriter::Package thunderPackage();
// The counter shots' tracks, on cells of their own at the package's end.
void addCounterShotTracks(qelosbwriter::Package& p);
bool writeSubWeaponData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
