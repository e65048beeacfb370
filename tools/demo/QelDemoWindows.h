#pragma once
// The demo's message windows and fades: the popup frame with its text
// nodes, the menu cursor's three pieces, the talk window with its portrait
// node, every speaker's portraits and the screen fade's wipes, drawn by code; the
// popup's and the item messages' tables and a two-speaker talk.
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "game/events/record/TextTableImage.h"

namespace qeldemo {

// The popup's frame, centred on the popup's place.
inline constexpr float kPopupWidth = 240.0f;
inline constexpr float kPopupHeight = 80.0f;
// The talk window's frame, centred on the window's place.
inline constexpr float kTalkWindowWidth = 280.0f;
inline constexpr float kTalkWindowHeight = 64.0f;

// The demo talk: its table and label.
inline constexpr const char kDemoTalkTable[] = "txt_demo_talk.tb2";
inline constexpr const char kDemoTalkLabel[] = "DEMO_TALK_00";
TextTable::Source demoTalkTable();

// A page in Japanese and in English.
struct Bilingual {
  std::string ja, en;
};
// A table of the labels with their pages in both languages.
TextTable::Source bilingualTable(const std::vector<std::pair<std::string, std::vector<Bilingual>>>& labels);
// The Japanese pages of a table, appended to `out`.
void appendJapanese(const TextTable::Source& table, std::vector<std::string>& out);
// The Japanese texts of the popup, item and demo talk tables, for the
// default font's characters.
std::vector<std::string> windowJapaneseTexts();

bool writeWindowData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
