#pragma once
// The talks of areas B to F ("demo_area_b.tb2" to "demo_area_f.tb2"): a
// line or two under every label their scripts and the space map's script
// play, the receiver's talks of those areas, and the pictures of those
// demos and of who calls (Demo11 to Demo15, Demo20, Demo22, Demo23),
// drawn by code.
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"

namespace qeldemo {

// The Japanese pages of those talks, for the default font's characters.
std::vector<std::string> areaTalkJapaneseTexts();

bool writeAreaTalkData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
