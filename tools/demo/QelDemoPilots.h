#pragma once
// The main characters on foot, drawn by code: "Pl_Dorran_02.osb" and
// "Pl_Lisme_02.osb" with every track of their track tables and their body
// palettes by name.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kDorranBodyPackage = "Pl_Dorran_02.osb";
inline constexpr const char* kLismeBodyPackage = "Pl_Lisme_02.osb";

qelosbwriter::Package dorranBodyPackage();
qelosbwriter::Package lismeBodyPackage();
// Files the two packages in the data folder.
bool writePilotData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
