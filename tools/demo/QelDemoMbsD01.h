#pragma once
// Mid-boss D01's package "Mbsd01_01.osb", drawn by code: the ship in flight,
// diving, leaving and charged with plasma, its guarding shield, the
// silhouette and jets, its shots (laser glow and beam, striker shot,
// explosion) and its shield minion's body and shield, with the rectangles
// the fight reads: index 0 the body, index 1 the shield (guarding), index 2
// the guard of the plasma charge.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kMbsD01Package = "Mbsd01_01.osb";
// Lengths of the one-shot tracks, in frames.
inline constexpr float kMbsD01EnterLength = 20.0f;
inline constexpr float kMbsD01OutLength = 16.0f;
inline constexpr float kMbsD01EnergyEndLength = 12.0f;
inline constexpr float kMbsD01ShieldLength = 10.0f;
inline constexpr float kMbsD01ShotLength = 6.0f;
inline constexpr float kMbsD01ExplosionLength = 16.0f;
// How far the "Root" node sinks or floats over "Out_Sink" and "Out_Float".
inline constexpr float kMbsD01OutDrop = 16.0f;

qelosbwriter::Package mbsD01Package();
bool writeMbsD01Data(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
