#pragma once
// The demo's message windows and fades: the popup frame with its text
// nodes, the menu cursor's three pieces, the talk window with its portrait
// node, two portraits and the screen fade's wipes. Pictures are drawn by code.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"

namespace qeldemo {

bool writeWindowData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
