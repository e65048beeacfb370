#include "tools/demo/QelDemoCredits.h"

#include <vector>

#include "engine/core/text/QelHashName.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoAtlas.h"
#include "tools/demo/QelDemoWords.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/texttable/QelTextTableWriter.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr float kScreenW = 416.0f, kScreenH = 240.0f;
// Backdrops are small washes stretched eightfold: the black and the
// thank-you backdrops over the screen, each area's as a band of sky along
// the top, where the rising names end under it.
constexpr uint32_t kWashW = 52, kWashH = 30, kBandH = 8;
constexpr float kBandY = 120.0f - kBandH * 4.0f;
constexpr uint16_t kFadeFrames = 20;

w::Node anchor(const char* name, float x, float y) {
  w::Node n;
  n.name = name;
  n.tracks = {{w::kPosX, {{0, w::kStep, x}, {1, w::kStep, x}}}, {w::kPosY, {{0, w::kStep, y}, {1, w::kStep, y}}}};
  return n;
}

// Stretches the cell's quad eightfold.
void stretch(w::Cell& cell) {
  for (size_t v = 0; v + 4 < cell.vertices.size(); v += 5) {
    cell.vertices[v] *= kScreenW / kWashW;
    cell.vertices[v + 1] *= kScreenH / kWashH;
  }
}

// A vertical wash from `top` to `bottom`.
Texel wash(uint32_t height, uint32_t top, uint32_t bottom) {
  return [=](uint32_t, uint32_t y) {
    const uint32_t t = height > 1 ? y * 255 / (height - 1) : 0;
    uint32_t c = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
      const uint32_t a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
      c |= ((a * (255 - t) + b * t) / 255) << shift;
    }
    return c;
  };
}

void addFades(w::Package& p, const std::vector<const char*>& groups) { paletteFades(p, groups, kFadeFrames); }

struct Area {
  const char* track;
  const char* palette;
  uint32_t from, to;
};
const Area kAreas[] = {
    {"Scr_AreaA_Set", "StaffRoll_SCR01.osp", 0xFF183860u, 0xFF60A0D0u},
    {"Scr_AreaB_Set", "StaffRoll_SCR02.osp", 0xFF204818u, 0xFF80C060u},
    {"Scr_AreaC_Set", "StaffRoll_SCR03.osp", 0xFF583818u, 0xFFD0A060u},
    {"Scr_AreaD_Set", "StaffRoll_SCR04.osp", 0xFF401850u, 0xFFB070D0u},
    {"Scr_AreaE_Set", "StaffRoll_SCR05.osp", 0xFF104848u, 0xFF50C0C0u},
    {"Scr_AreaF_Set", "StaffRoll_SCR06.osp", 0xFF581818u, 0xFFE07050u},
    {"Scr_AreaG_Set", "StaffRoll_SCR07.osp", 0xFF303030u, 0xFFB0B0B8u},
    {"Scr_AreaOmega_Set", "StaffRoll_SCR08.osp", 0xFF080818u, 0xFF5048A0u},
};

w::Package staffRollPackage() {
  w::Package p;
  Atlas a;
  const uint32_t black = a.add(kWashW, kWashH, [](uint32_t, uint32_t) { return 0xFF000000u; });
  std::vector<uint32_t> washes;
  for (const Area& area : kAreas) washes.push_back(a.add(kWashW, kBandH, wash(kBandH, area.to, area.from)));
  a.build(p);
  for (w::Cell& c : p.cells) stretch(c);
  p.tracks.push_back({"BG_Black", 60, {still("bg", black)}});
  for (size_t i = 0; i < std::size(kAreas); ++i)
    p.tracks.push_back({kAreas[i].track, 60, {still("bg", washes[i], 0.0f, kBandY)}});
  // Where the tank and the characters stand, on the ground line.
  p.tracks.push_back({"MA_PL", 10, {anchor("MA_PL", 120.0f, -88.0f)}});
  p.tracks.push_back({"MA_Other", 10, {anchor("MA_Other", 40.0f, -88.0f), anchor("MA_Sorrim", 60.0f, -40.0f)}});
  std::vector<const char*> groups;
  for (const Area& area : kAreas) groups.push_back(area.palette);
  addFades(p, groups);
  return p;
}

// A picture of words on a card, its tracks showing it.
bool wordsPackage(w::Package& p, const char* text, uint32_t size, const std::vector<std::string>& tracks,
                  float length, std::string* error) {
  Words words;
  if (!renderWords(text, size, words, error)) return false;
  Atlas a(512);
  const uint32_t cell = a.add(words.width, words.height, inked(words, 0xFFF8F0E0u, 0xC0201008u));
  a.build(p);
  for (const std::string& t : tracks) p.tracks.push_back({t, length, {still("words", cell)}});
  return true;
}

struct Line {
  const char* ja;
  const char* en;
};
// Written with the characters the default font carries for the menus.
const Line kLines[] = {
    {"キャスト", "Cast"},
    {"コード", "Code"},
    {"デモ", "Demo data"},
    {"画面", "Pictures drawn by code"},
    {"サウンド", "Sound"},
    {"ゲスト", "Guests"},
    {"プレイ", "Thank you for playing"},
};

qeltexttable::Source staffTable() {
  qeltexttable::Source s;
  s.languages = {"ja", "en"};
  std::vector<std::pair<std::string, std::vector<std::string>>> pages;
  for (const Line& l : kLines) pages.push_back({"", {l.ja, l.en}});
  s.sections.push_back(qeltexttable::section("STAFF_000", s.languages, pages));
  return s;
}

}  // namespace

bool writeCreditsData(const QelDataPathContext& ctx, std::string* error) {
  w::Package thanksBackdrop;
  {
    Atlas a;
    a.add(kWashW, kWashH, wash(kWashH, 0xFF304878u, 0xFF101830u));
    a.build(thanksBackdrop);
    stretch(thanksBackdrop.cells[0]);
    thanksBackdrop.tracks.push_back({"Demo35", 60, {still("bg", 0)}});
    addFades(thanksBackdrop, {"Demo35.osp"});
  }
  w::Package thanksPicture, thankScene;
  return wordsPackage(thanksPicture, "Thank you for playing!", 20, {"In", "Out"}, 20, error) &&
         wordsPackage(thankScene, "Thank you!", 28, {"Thank"}, 60, error) &&
         put(ctx, "osb", "StaffRoll.osb", w::writePackage(staffRollPackage()), error) &&
         put(ctx, "osb", "StaffRoll02.osb", w::writePackage(thanksPicture), error) &&
         put(ctx, "osb", "Demo35.osb", w::writePackage(thanksBackdrop), error) &&
         put(ctx, "osb", "Thank.osb", w::writePackage(thankScene), error) &&
         qeltexttable::writeTable(ctx, kStaffRollTable, staffTable(), error);
}

}  // namespace qeldemo
