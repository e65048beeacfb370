#pragma once
// The package of the side-view growing plant S07, drawn by code:
// "Emv07_01.osb" holds the plant in its three sizes (32, 64 and 96 high),
// each standing, ducked into its root and grown a long neck 80 higher,
// with every track of a size under its prefix ("Small_", "Middle_",
// "Large_"). The head carries the attack rectangle, the stem the defence.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kS07Package = "Emv07_01.osb";
// The length of every one-shot track.
inline constexpr float kS07TrackLength = 12.0f;

qelosbwriter::Package s07Package();
bool writeSidePlantData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
