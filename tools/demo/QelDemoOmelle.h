#pragma once
// The second pilot set's vehicle, drawn by code: the body "Pl_Omelle_01.osb"
// with its 16 body tracks (the round hull with its cannon at the three aim
// levels, the turnarounds, jumps, landings, the cannon raising and getting
// off) and the body palettes under "Pl_Omelle_01.osp" by the vehicles'
// shared names. Its effects are among the players' (QelDemoPlayerEffects).
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kOmelleBodyPackage = "Pl_Omelle_01.osb";

qelosbwriter::Package omelleBodyPackage();
bool writeOmelleData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
