#pragma once
// The first boss's package "Bs01_01.osb", drawn by code: a large spider seen
// from above in its wait, omen, firing, jump and death frames, with contact
// and defence rectangles on every body frame, the palette group
// "Bs01_01.osp", and the web strand's tracks.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kBs01Package = "Bs01_01.osb";
// The lengths of the one-shot tracks.
inline constexpr float kBs01ReturnLength = 20.0f;
inline constexpr float kBs01LandingLength = 16.0f;

qelosbwriter::Package bs01Package();
bool writeBs01BodyData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
