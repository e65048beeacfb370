#pragma once
// The package of mid-boss C01, drawn by code: "Mbsc01_01.osb" with the
// sweeping walls of its patterns (side walls for A and B, the front wall of
// C and the two closing walls of D, each plain, burning and erasing), the
// cores with their appearance and attack, the cells that wrap them and the
// water vapour of a burnt wall, and the palette group "Mbsc01_01.osp".
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kMbsC01Package = "Mbsc01_01.osb";
// Lengths of the one-shot tracks, in frames.
inline constexpr float kMbsC01CoreAppearLength = 12.0f;
inline constexpr float kMbsC01CellAppearLength = 12.0f;
inline constexpr float kMbsC01EraseLength = 20.0f;

qelosbwriter::Package mbsC01Package();
bool writeMbsC01Data(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
