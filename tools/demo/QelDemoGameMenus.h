#pragma once
// The demo's in-game menus: the map screen's packages (window, room chips,
// parts) drawn by code, the how-to-play pages in real text, the in-game
// menu's entries and help lines, and the words they add to the default
// font.
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/mapb/QelMapbWriter.h"
#include "tools/texttable/QelTextTableWriter.h"

namespace qeldemo {

// The Japanese texts of the in-game menu's tables, for the default font.
std::vector<std::string> gameMenuJapaneseTexts();

// The in-game menu's help lines, added to the info table.
void addMenuInfoLines(qeltexttable::Source& info);
// The first area's side map: rooms on two floors, a door, the retry point,
// an item and two warp points.
qelmapb::Map firstAreaMap();

bool writeGameMenuData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
