#pragma once
// The pilots' and vehicles' effect packages, drawn by code as tinted puffs:
// the second pilot's dimension move "Pl_Lisme_Effect.osb", her vehicle's
// "Pl_Omelle_Effect.osb", the special-attack scenery "Demo_A-Blast.osb",
// the dimension portal "Set28_01.osb" (also the rush generators' gates in
// their three sizes), the top-view first pilot's
// "Pl_Dorran_01.osb" (helmet light, counter mantles, form glows, water
// ripples and the pilot's palettes by name), its counter mark "Counter.osb"
// and its shells "Pl01_Shell_T.osb" (muzzle flashes, charge shells, the
// counter-point shell). Every one-shot track has the length below.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kLismeEffectPackage = "Pl_Lisme_Effect.osb";
inline constexpr const char* kOmelleEffectPackage = "Pl_Omelle_Effect.osb";
inline constexpr const char* kBlastDemoPackage = "Demo_A-Blast.osb";
inline constexpr const char* kPortalPackage = "Set28_01.osb";
inline constexpr const char* kDorranPackage = "Pl_Dorran_01.osb";
inline constexpr const char* kCounterPackage = "Counter.osb";
inline constexpr const char* kTopShellPackage = "Pl01_Shell_T.osb";
// Every one-shot track of these packages plays this many frames.
inline constexpr float kPlayerEffectLength = 20.0f;

// The package of the name, one of the above; an empty package for another.
qelosbwriter::Package playerEffectPackage(const std::string& name);
bool writePlayerEffectData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
