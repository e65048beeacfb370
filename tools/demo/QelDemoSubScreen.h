#pragma once
// The demo's pause sub-screen of the pilot-set-1 pilot: its page, windows,
// monitor and shortcut buttons drawn by code with their titles and names in
// real words, the vehicle package's icon frame, the tracks the sub-screen
// adds to the shared packages, and the help lines of its rows.
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/texttable/QelTextTableWriter.h"

namespace qeldemo {

// The sub-screen's rectangles on the page (centre x, y; width, height), for
// the writer and for the checks that the words stay inside them.
struct SubScreenBox {
  const char* name;
  float x, y, w, h;
};
const std::vector<SubScreenBox>& subScreenBoxes();

// The icon tracks the sub-screen adds to "Icon_Weapon.osb".
std::vector<std::string> subScreenIconTracks();
// The help lines of every row label, in both languages.
void addSubScreenInfoLines(qeltexttable::Source& info);
// The Japanese help lines, for the default font's characters.
std::vector<std::string> subScreenJapaneseTexts();

bool writeSubScreenData(const QelDataPathContext& ctx, std::string* error);
// The guest's parts package: the first set's parts with the slash behind
// the pages.
bool guestPartsPackage(const qelosbwriter::Package& parts, qelosbwriter::Package& out, std::string* error);

}  // namespace qeldemo
