#pragma once
// The story's end in the demo data: the talk tables of the middle area G,
// the final area and both endings, and the code-drawn pictures their demos
// open.
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"

namespace qeldemo {

bool writeStoryEndData(const QelDataPathContext& ctx, std::string* error);
// The talk tables written, each with its labels in order.
std::vector<std::pair<std::string, std::vector<std::string>>> storyEndTalkLabels();
// The Japanese pages of those talks, for the default font's characters.
std::vector<std::string> storyEndJapaneseTexts();

}  // namespace qeldemo
