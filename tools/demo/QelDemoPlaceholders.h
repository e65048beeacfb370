#pragma once
// Files the road's resource lists name for parts of the game nothing built
// yet shows (the pilots' own pause pages, gimmicks no demo set places, the
// area's mid-area maps, the pilots' sound groups): small stand-ins, so
// every load on the road succeeds and a missing file in the log is always
// a fault.
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"

namespace qeldemo {

// The stand-in packages' names.
std::vector<std::string> placeholderPackageNames();
bool writePlaceholderData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
