#include "tools/demo/QelDemoMenus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "tools/demo/QelDemoAreaTalks.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoAtlas.h"
#include "tools/demo/QelDemoEvents.h"
#include "tools/demo/QelDemoGameMenus.h"
#include "tools/demo/QelDemoPlanetSelect.h"
#include "tools/demo/QelDemoStoryEnd.h"
#include "tools/demo/QelDemoSubScreen.h"
#include "tools/demo/QelDemoWindows.h"
#include "tools/demo/QelDemoWords.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/texttable/QelTextTableWriter.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// A node that only marks a place.
w::Node marker(const std::string& name, float x, float y) {
  w::Node n;
  n.name = name;
  n.tracks = {{w::kPosX, {{0, w::kStep, x}, {1, w::kStep, x}}}, {w::kPosY, {{0, w::kStep, y}, {1, w::kStep, y}}}};
  return n;
}

// Palette groups whose "In" and "Out" last the menu fade; the demo's
// sprite shader takes no palette, so they time the fades only.
void addFades(w::Package& p, const std::vector<const char*>& groups, uint16_t frames = kMenuFadeFrames) {
  p.paletteRows = 2;
  p.palette.assign(size_t{2} * 256 * 4, 0xFF);
  for (const char* g : groups)
    p.paletteGroups.push_back({hashName(g), 1, 0, 1, {0xFF000000u, 0xFFFFFFFFu},
                               {{hashName("In"), 0xFFFF, {{0, uint16_t(frames - 1)}, {1, 1}}},
                                {hashName("Out"), 0xFFFF, {{1, uint16_t(frames - 1)}, {0, 1}}},
                                {hashName("Wait"), 0xFFFF, {{1, 1}}},
                                {hashName("Dark"), 0xFFFF, {{0, 1}}},
                                {hashName("Delete"), 0xFFFF, {{1, 1}}},
                                {hashName("Delete_Dark"), 0xFFFF, {{0, 1}}}}});
}

// A text picture in the atlas; its cell index. Names and keys, shown alike
// in every language, say so with kSharedWords.
bool addText(Atlas& a, const std::string& text, uint32_t size, uint32_t ink, uint32_t& cell, uint32_t* width,
             std::string* error, const std::string& language = "") {
  Words words;
  if (!renderWords(text, size, words, error)) return false;
  cell = a.addWords(words.width, words.height, inked(words, ink, 0xC0101018u), text, language);
  if (width) *width = words.width;
  return true;
}

// The title: the logo, one entry of real text per item with the cursor
// wheels' anchors at the ends of the line under it, the line and its
// decide blink, the version label and digits.
bool titlePackage(bool english, uint32_t logoColour, w::Package& p, std::string* error) {
  struct Entry {
    const char* track;
    const char* ja;
    const char* en;
  };
  static const Entry kEntries[] = {{"GameStart", "ゲームスタート", "Game Start"},
                                   {"Options", "オプション", "Options"},
                                   {"Controller_Settings", "コントローラー設定", "Controller Settings"},
                                   {"HowToPlay", "遊び方", "How to Play"},
                                   {"Extra", "エクストラ", "Extra"},
                                   {"Quit_Game", "ゲーム終了", "Quit Game"}};
  constexpr uint32_t kLogoW = 192, kLogoH = 64, kLineW = 140;
  Atlas a;
  // The name stands on the card's darker middle.
  const uint32_t logo = a.add(kLogoW, kLogoH, card(kLogoW, kLogoH, logoColour, 0xFF101828u, 0xFFFFFFFFu));
  uint32_t title = 0;
  if (!addText(a, english ? "Demo Title" : "デモタイトル", 16, 0xFFFFFFFFu, title, nullptr, error)) return false;
  p.tracks.push_back({"TitleLogo", 1, {still("logo", logo, 0, 56), still("name", title, 0, 56)}});
  for (const Entry& e : kEntries) {
    uint32_t cell = 0;
    if (!addText(a, english ? e.en : e.ja, 11, 0xFFF0F0F8u, cell, nullptr, error)) return false;
    const float half = kLineW / 2.0f;
    p.tracks.push_back({e.track, 1, {still("entry", cell), marker("Null01", -half, -8), marker("Null02", half, -8)}});
  }
  // The entries stand 16 apart and their words are up to 15 high: the
  // line under the chosen one is one unit thin and touches neither.
  const uint32_t line = a.add(kLineW, 1, [](uint32_t, uint32_t) { return 0xFFFFD040u; });
  p.tracks.push_back({"Line_Shitazi", 1, {still("line", line, 0, -8.5f)}});
  // The decide blink: the line goes dark and lit four times.
  w::Node blink = still("line", line, 0, -8.5f);
  blink.tracks.push_back({w::kModA, {}});
  for (int i = 0; i <= 8; ++i) blink.tracks.back().keys.push_back({float(i * 3), w::kStep, i % 2 ? 1.0f : 0.2f});
  blink.tracks.back().keys.push_back({25, w::kStep, 1.0f});
  p.tracks.push_back({"Line_Kettei", 24, {blink}});
  // The version line: the label, placed 58 in, and the date's digits, 138
  // in and 8 apart, read as one line "Ver. 20191129" that ends well inside
  // the screen: the label's picture stands right of its place and the
  // digits' left of theirs.
  uint32_t ver = 0;
  if (!addText(a, "Ver.", 10, 0xFFF0F4FCu, ver, nullptr, error, kSharedWords)) return false;
  p.tracks.push_back({"Ver", 1, {still("ver", ver, 54, 0)}});
  for (char d = '0'; d <= '9'; ++d) {
    uint32_t cell = 0;
    if (!addText(a, std::string(1, d), 10, 0xFFF0F4FCu, cell, nullptr, error)) return false;
    p.tracks.push_back({std::string(1, d), 1, {still("digit", cell, -8, 0)}});
  }
  a.build(p);
  addFades(p, {"Pallet.osp"});
  return true;
}

// A node showing a bar cell stretched to w x h: a one-unit-wide bar
// starting at (x, y) when horizontal, a unit-square cell scaled otherwise.
w::Node stretched(const std::string& name, uint32_t cell, float x, float y, float sx, float sy) {
  w::Node n = still(name, cell, x, y);
  n.tracks.push_back({w::kScaleX, {{0, w::kStep, sx}, {1, w::kStep, sx}}});
  n.tracks.push_back({w::kScaleY, {{0, w::kStep, sy}, {1, w::kStep, sy}}});
  return n;
}

// A frame of four bars round a w x h box centred on (0, cy).
std::vector<w::Node> frameNodes(uint32_t bar, uint32_t post, float width, float height, float cy = 0) {
  const float hw = width / 2, hh = height / 2;
  return {stretched("top", bar, -hw, cy + hh, width, 1), stretched("bottom", bar, -hw, cy - hh, width, 1),
          stretched("left", post, -hw, cy, 1, height / 2), stretched("right", post, hw, cy, 1, height / 2)};
}

// The shared parts: the title cursor's wheels, the menu screens' frames
// and the calibration panel's shade.
w::Package partsPackage() {
  Atlas a;
  w::Package p;
  const uint32_t bar = a.add(1, 2, [](uint32_t, uint32_t) { return 0xFFB8C8E8u; }, true);
  const uint32_t post = a.add(2, 2, [](uint32_t, uint32_t) { return 0xFFB8C8E8u; });
  const uint32_t shade = a.add(4, 4, [](uint32_t, uint32_t) { return 0xB0080C18u; });
  // The headings stand from y 101 to 115: the option screen's and the game
  // menu's frames keep their top lines below them, the full-screen frame
  // round them.
  p.tracks.push_back({"Frame01", 1, frameNodes(bar, post, 340, 206, -10)});
  p.tracks.push_back({"Frame02", 1, frameNodes(bar, post, 410, 234)});
  // The game menu's frame holds its six rows from y 84, the play time and,
  // at its foot, the help line from y -98; the calibration screen's frame
  // holds its pad and, from y -104, its help line.
  p.tracks.push_back({"Frame03", 1, frameNodes(bar, post, 360, 216, -10)});
  p.tracks.push_back({"Text_Black_01", 1, {stretched("shade", shade, 0, -2, 90, 49)}});
  // The page arrows of the how-to-play screen, and their turn: a blink.
  for (const auto& [track, flip] : {std::pair{"L_Button", true}, std::pair{"R_Button", false}}) {
    const uint32_t arrow = a.add(9, 13, [flip = flip](uint32_t x, uint32_t y) -> uint32_t {
      const uint32_t reach = flip ? 8 - x : x;
      return reach <= (y <= 6 ? y : 12 - y) ? 0xFFFFD040u : 0u;
    });
    const float x = flip ? -196.0f : 196.0f;
    p.tracks.push_back({track, 1, {still("arrow", arrow, x, 0)}});
    w::Node blink = still("arrow", arrow, x, 0);
    blink.tracks.push_back({w::kModA, {{0, w::kStep, 0.3f}, {4, w::kStep, 1.0f}, {8, w::kStep, 1.0f}}});
    p.tracks.push_back({std::string(track) + "_Select", 8, {blink}});
  }
  const uint32_t wheel = a.add(9, 9, [](uint32_t x, uint32_t y) -> uint32_t {
    const double dx = double(x) - 4, dy = double(y) - 4, r = std::sqrt(dx * dx + dy * dy);
    if (r > 4.5) return 0u;
    return r > 3 || (std::abs(dx) < 0.5 || std::abs(dy) < 0.5) ? 0xFFFFD040u : 0xFF604010u;
  });
  // The wheel turns a quarter (its spokes' period) every 6 frames, rolling
  // right; the key after the turn's end closes the loop.
  w::Node tyre = still("wheel", wheel);
  tyre.tracks.push_back({w::kRotZ,
                         {{0, w::kLinear, 0}, {kTyreTurnFrames, w::kLinear, -90 * kDegree}, {kTyreTurnFrames + 1, w::kLinear, -90 * kDegree}},
                         true});
  p.tracks.push_back({"Tire01", kTyreTurnFrames, {tyre}});
  a.build(p);
  addFades(p, {"Parts_P.osp"});
  return p;
}

// Words inked on a clear ground, a cell of the atlas; failures are kept in
// the first error only.
struct Writer {
  Atlas& atlas;
  std::string* error;
  bool ok = true;
  uint32_t words(const std::string& text, uint32_t size, uint32_t ink, const std::string& language = "") {
    uint32_t cell = 0;
    if (ok && !addText(atlas, text, size, ink, cell, nullptr, error, language)) ok = false;
    return cell;
  }
  // A name, or a key: alike in every language.
  uint32_t name(const std::string& text, uint32_t size, uint32_t ink) { return words(text, size, ink, kSharedWords); }
};

// A 12 by 12 pictogram, '#' inked.
using Pictogram = std::array<const char*, 12>;

// The menu screens' headings: every screen reads them from this one package
// whatever the language, so the screens' own headings are pictograms on a
// plate, in no language (the screens name themselves in their title lines
// and pages); the pause pages' headings are the pilots' and vehicles'
// names, alike in every language.
bool headingPackage(w::Package& p, std::string* error) {
  Atlas a(512);
  Writer t{a, error};
  static const std::pair<const char*, Pictogram> emblems[] = {
      {"Options", {"....#..#....", "..#.####.#..", "...######...", ".####..####.", "..##....##..", "####....####",
                   "####....####", "..##....##..", ".####..####.", "...######...", "..#.####.#..", "....#..#...."}},
      {"Extra", {".....##.....", ".....##.....", "....####....", "....####....", "############", ".##########.",
                 "..########..", "...######...", "...######...", "..###..###..", "..##....##..", ".##......##."}},
      {"FileSelection", {"....########", "....#......#", "..########.#", "..#......#.#", "########.#.#", "#......#.#.#",
                         "#......#.#.#", "#......#.###", "#......#.#..", "#......###..", "#......#....", "########...."}},
      {"ControllerSettings", {"............", "..########..", ".##########.", "##.#####..##", "#...###.##.#",
                              "##.#####..##", "############", "############", "####....####", "###......###",
                              ".#........#.", "............"}},
      {"GameMenu", {"............", "##.#########", "##.#########", "............", "............", "##.#########",
                    "##.#########", "............", "............", "##.#########", "##.#########", "............"}},
      {"HowToPlay", {"...######...", "..##....##..", "..##....##..", "........##..", ".......##...", "......##....",
                     ".....##.....", ".....##.....", "............", "............", ".....##.....", ".....##....."}}};
  constexpr uint32_t kPlateW = 64, kPlateH = 14;
  for (const auto& [track, pictogram] : emblems) {
    const Pictogram glyph = pictogram;
    const uint32_t plate = a.add(kPlateW, kPlateH, [glyph](uint32_t x, uint32_t y) -> uint32_t {
      // Cut corners, a light rim, the pictogram in the middle.
      const uint32_t ex = std::min(x, kPlateW - 1 - x), ey = std::min(y, kPlateH - 1 - y);
      if (ex + ey < 3) return 0u;
      if (ex == 0 || ey == 0 || ex + ey == 3) return 0xFFB8C8E8u;
      const int32_t gx = int32_t(x) - int32_t(kPlateW - 12) / 2, gy = int32_t(y) - 1;
      if (gx >= 0 && gx < 12 && gy >= 0 && gy < 12 && glyph[size_t(gy)][gx] == '#') return 0xFFF8F0D0u;
      return 0xFF1C2A48u;
    });
    p.tracks.push_back({track, 1, {still("heading", plate, 0, -12)}});
  }
  const std::pair<const char*, const char*> names[] = {{"Pilot", "Dorran"},      {"Terrun-Vantor", "Vantor"},
                                                       {"Omelle", "Omelle"},     {"Pilot_Skarle", "Skarle"},
                                                       {"G-PibBo", "G-Pibbo"},   {"G-Nimma", "G-Nimma"}};
  for (const auto& [track, name] : names) {
    uint32_t cell = 0;
    if (!addText(a, name, 16, 0xFFF8F0D0u, cell, nullptr, error, kSharedWords)) return false;
    p.tracks.push_back({track, 1, {still("heading", cell, 0, -12)}});
  }
  if (!t.ok) return false;
  a.build(p);
  addFades(p, {"GraphicText02.osp"});
  return true;
}

// The option screen: its window, the anchors of twelve rows (eight, the
// reset row and the back row), the title's place and the row highlight.
w::Package optionPackage() {
  Atlas a;
  w::Package p;
  const uint32_t window = a.add(4, 4, [](uint32_t, uint32_t) { return 0xD0142038u; });
  // The chosen value's row: a dark tint the words stand out from.
  const uint32_t highlight = a.add(1, 14, [](uint32_t, uint32_t) { return 0x503060C0u; }, true);
  // Inside its frame (x -170 to 170, y -113 to 93).
  p.tracks.push_back({"Window01", 1, {stretched("window", window, 0, -9, 84, 50.5f)}});
  p.tracks.push_back({"Cursor_Select", 1, {stretched("select", highlight, 20, -8, 263, 1)}});
  // The title line stands on its node and grows up from it: its two lines
  // (the title and the keys) end below the window's top. The back row's
  // words end above the window's foot.
  std::vector<w::Node> text = {marker("WindowTitle_Null", 0, 60), marker("InitialSetting_Null", -130, -72),
                               marker("Back_Null", -130, -88)};
  std::vector<w::Node> centres = {marker("InitialSetting_Null", -154, -70), marker("Back_Null", -154, -86)};
  for (int i = 0; i < 8; ++i) {
    const std::string n = std::string("0") + std::to_string(i + 1);
    const float y = 50.0f - 16.0f * float(i);
    // The cursor's bar hangs 8 below its node: the centres stand 8 above
    // the row, and the highlight hangs as low.
    text.push_back(marker("l_" + n, -130, y + 6));
    text.push_back(marker("r_" + n, 40, y + 6));
    centres.push_back(marker("c_" + n, -154, y + 8));
  }
  p.tracks.push_back({"Text_Null", 1, text});
  p.tracks.push_back({"Cursor_Null", 1, centres});
  a.build(p);
  addFades(p, {"Option_P.osp"});
  return p;
}

// The calibration screen: a dark backdrop and a game pad whose buttons
// and directions light one at a time.
w::Package calibrationPackage() {
  Atlas a;
  w::Package p;
  const uint32_t back = a.add(4, 4, [](uint32_t x, uint32_t y) { return x + y < 4 ? 0xFF101830u : 0xFF182440u; });
  constexpr uint32_t kPadW = 150, kPadH = 80;
  const uint32_t pad = a.add(kPadW, kPadH, [](uint32_t x, uint32_t y) -> uint32_t {
    const double dx = (double(x) - kPadW / 2.0) / (kPadW / 2.0), dy = (double(y) - kPadH / 2.0) / (kPadH / 2.0);
    const double r = dx * dx * 0.7 + dy * dy;
    if (r > 1) return 0u;
    return r > 0.85 ? 0xFFD0D8E8u : 0xFF404858u;
  });
  const uint32_t lit = a.add(8, 8, [](uint32_t x, uint32_t y) -> uint32_t {
    const int dx = int(x) - 4, dy = int(y) - 4;
    return dx * dx + dy * dy <= 12 ? 0xFFFFD040u : 0u;
  });
  p.tracks.push_back({"BG", 1, {stretched("back", back, 0, 0, 104, 60)}});
  p.tracks.push_back({"Controller", 1, {still("pad", pad, 0, 10)}});
  p.tracks.push_back({"Controller_In", 1, {still("pad", pad, 0, 10)}});
  p.tracks.push_back({"Controller_Out", 1, {still("pad", pad, 0, 10)}});
  struct Light {
    const char* track;
    float x, y;
  };
  // The pad's left stick area, its face buttons and its shoulders; the
  // second and third sets of directions light the sticks.
  const Light lights[] = {{"UP", -44, 22},    {"DOWN", -44, 6},    {"LEFT", -52, 14},  {"RIGHT", -36, 14},
                          {"A", 44, 6},       {"B", 52, 14},       {"X", 36, 14},      {"Y", 44, 22},
                          {"LB", -44, 44},    {"RB", 44, 44},      {"LT", -56, 48},    {"RT", 56, 48},
                          {"LSB", -20, -6},   {"RSB", 20, -6},     {"BACK", -10, 16},  {"START", 10, 16},
                          {"UP2", -20, 2},    {"DOWN2", -20, -14}, {"LEFT2", -28, -6}, {"RIGHT2", -12, -6},
                          {"UP3", 20, 2},     {"DOWN3", 20, -14},  {"LEFT3", 12, -6},  {"RIGHT3", 28, -6}};
  for (const Light& l : lights) p.tracks.push_back({l.track, 1, {still("pad", pad, 0, 10), still("lit", lit, l.x, l.y + 10)}});
  a.build(p);
  addFades(p, {"Calibration.osp"});
  return p;
}

// The wallpaper: a dark ground over the whole view, darker towards its
// foot in bands of 16 units. Plain ground keeps the screens' pictures
// small.
w::Package wallpaperPackage() {
  w::Package p;
  p.textures.push_back(texture(416, 240, [](uint32_t, uint32_t y) -> uint32_t {
    const uint32_t band = y / 16;
    return 0xFF000000u | ((0x22 - band) << 16) | ((0x2C - band) << 8) | (0x4C - band);
  }));
  p.cells.push_back(w::quadCell(416, 240));
  p.tracks.push_back({"Wall01", 1, {still("wall", 0)}});
  addFades(p, {"Wallpaper01_P.osp"});
  return p;
}

// A framed box of the size.
Texel panel(uint32_t width, uint32_t height, uint32_t fill, uint32_t rim) {
  return [=](uint32_t x, uint32_t y) { return x == 0 || y == 0 || x + 1 == width || y + 1 == height ? rim : fill; };
}

// The file select: the window with the nodes that place the data panel's
// sprites (positions from the screen's top-left corner, y growing up), the
// slot rows, the cursors, arrows, buttons and cover, and the panel's
// pictures and words. The list box (x 4 to 108) holds the rows from x 12,
// their cursors, the page arrows and the buttons; the data box (x 110 to
// 410) holds the panel, whose texts start at x 114. The guest's package
// holds its own titles. The screen draws this package in every language:
// its pictures carry numbers, names, keys and pictograms, no words of one
// language (the panel's words come from the save table).
bool dataPackage(bool guest, w::Package& p, std::string* error) {
  Atlas a(512);
  Writer t{a, error};
  const uint32_t ink = 0xFFF0F0F8u, dim = 0xFF8890A0u;
  if (guest) {
    p.tracks.push_back({"StatusTitle_Dorran", 1, {still("title", t.name("Skarle", 12, 0xFFFF90D0u), 150, -36)}});
    p.tracks.push_back({"PilotFace_Dorran", 1, {still("face", a.add(40, 40, card(40, 40, 0xFFE070B0u, 0xFF602040u, 0xFFF0F0F0u)), 136, -68)}});
    p.tracks.push_back({"G-VANTORTitle", 1, {still("title", t.name("G-Pibbo", 10, ink), 372, -36)}});
    if (!t.ok) return false;
    a.build(p);
    addFades(p, {"Data_Pl03.osp"});
    return true;
  }
  std::vector<w::Node> window = {still("list", a.add(104, 156, panel(104, 156, 0xC0101828u, 0xFF6070A0u)), 56, -118),
                                 still("data", a.add(300, 210, panel(300, 210, 0xC0101828u, 0xFF6070A0u)), 260, -124),
                                 marker("Cursor_Data", 12, -56), marker("Life_Hu", 186, -84),
                                 marker("Life_MA", 186, -96), marker("Gun", 250, -84), marker("SP", 250, -96)};
  const char rows[] = "ABCDE";
  for (int r = 0; r < 5; ++r)
    for (int n = 1; n <= 9; ++n)
      window.push_back(marker(std::string("Icon_weapon_") + rows[r] + "0" + std::to_string(n), 196.0f + 16.0f * float(n - 1),
                              -112.0f - 14.0f * float(r)));
  for (int n = 1; n <= 3; ++n) window.push_back(marker(std::string("Icon_Extra0") + std::to_string(n), 352.0f + 16.0f * float(n - 1), -150));
  for (int n = 1; n <= 6; ++n) window.push_back(marker(std::string("Blitz0") + std::to_string(n), 250.0f + 7.0f * float(n - 1), -84));
  p.tracks.push_back({"Window", 1, window});
  const uint32_t cover = a.add(4, 4, [](uint32_t, uint32_t) { return 0xFF000000u; });
  p.tracks.push_back({"Cover", 1, {stretched("cover", cover, 208, -120, 104, 60)}});
  const uint32_t row = a.add(94, 14, panel(94, 14, 0x40FFD040u, 0xFFFFD040u));
  const uint32_t del = a.add(94, 14, panel(94, 14, 0x40FF4040u, 0xFFFF6060u));
  const uint32_t copy = a.add(94, 14, panel(94, 14, 0x4040C0FFu, 0xFF60D0FFu));
  const uint32_t paste = a.add(94, 14, panel(94, 14, 0x6040FF80u, 0xFF60FFA0u));
  const uint32_t icon = a.add(34, 14, panel(34, 14, 0x40FFD040u, 0xFFFFD040u));
  p.tracks.push_back({"Cursor_Data", 1, {still("cursor", row, 47, -2)}});
  p.tracks.push_back({"Cursor_Delete", 1, {still("cursor", del, 47, -2)}});
  p.tracks.push_back({"Cursor_Copy", 1, {still("cursor", copy, 47, -2)}});
  p.tracks.push_back({"Cursor_CopyPaste", 1, {still("cursor", paste, 47, -2)}});
  p.tracks.push_back({"Cursor_Icon", 1, {still("cursor", icon, 17, 0)}});
  // The buttons: copy, two sheets; delete, a bin.
  const auto pictogram = [&](const std::array<const char*, 10>& rows, uint32_t colour) {
    return a.add(12, 10, [rows, colour](uint32_t x, uint32_t y) { return rows[y][x] == '#' ? colour : 0u; });
  };
  const std::array<const char*, 10> copyRows = {"#######.....", "#.....#.....", "#..#######..", "#..#.....#..",
                                                "#..#.....#..", "####.....#..", "...#.....#..", "...#.....#..",
                                                "...#######..", "............"};
  const std::array<const char*, 10> binRows = {"....####....", ".##########.", "............", "..########..",
                                               "..#.#..#.#..", "..#.#..#.#..", "..#.#..#.#..", "..#.#..#.#..",
                                               "..########..", "............"};
  p.tracks.push_back({"Button_Copy", 1, {still("button", pictogram(copyRows, ink), 29, -205)}});
  p.tracks.push_back({"Button_Delete", 1, {still("button", pictogram(binRows, ink), 65, -205)}});
  // The page arrows stand over the list and name their keys, the
  // keyboard's and the pad's shoulder: keys and arrows read alike in every
  // language, and the package is read in every language.
  const uint32_t left = t.name("< Q/L1", 9, 0xFFFFFFFFu), right = t.name("E/R1 >", 9, 0xFFFFFFFFu);
  constexpr float kHintX = 56, kHintY = -30;
  const auto arrow = [&](uint32_t hint, float dx) {
    std::vector<w::Node> nodes = {still("arrow", hint, kHintX, kHintY)};
    // A pressed arrow jumps aside and back.
    if (dx != 0)
      for (w::Node& n : nodes) n.tracks[1].keys = {{0, w::kStep, kHintX + dx}, {6, w::kStep, kHintX}, {8, w::kStep, kHintX}};
    return nodes;
  };
  p.tracks.push_back({"L", 1, arrow(left, 0)});
  p.tracks.push_back({"R", 1, arrow(right, 0)});
  p.tracks.push_back({"L_Select", 8, arrow(left, -3)});
  p.tracks.push_back({"R_Select", 8, arrow(right, 3)});
  // An empty slot shows a dash.
  p.tracks.push_back({"List_NoData", 1, {still("marker", a.add(24, 2, [](uint32_t, uint32_t) { return dim; }), 68, -3)}});
  p.tracks.push_back({"List_Copysource", 1, {still("marker", pictogram(copyRows, 0xFF60D0FFu), 68, -3)}});
  for (int i = 1; i <= 18; ++i) {
    char label[16];
    std::snprintf(label, sizeof label, "%02d", i);
    char track[8];
    std::snprintf(track, sizeof track, "Slot%02d", i);
    p.tracks.push_back({track, 1, {still("label", t.words(label, 12, ink), 18, 0)}});
  }
  p.tracks.push_back({"NoData", 1, {still("empty", a.add(48, 3, [](uint32_t, uint32_t) { return dim; }), 260, -120)}});
  // The area's letter under its picture.
  const char* const areas[] = {"B", "C", "D", "E", "F", "G"};
  for (const char* area : areas)
    p.tracks.push_back({std::string("Area") + area, 1, {still("name", t.name(area, 12, 0xFFFFE080u), 350, -106)}});
  const uint32_t tints[] = {0xFF40A060u, 0xFFC09040u, 0xFF4080C0u, 0xFFA04060u, 0xFF80A0C0u, 0xFF806040u, 0xFF60C0A0u, 0xFF8040C0u};
  const char* const pictures[] = {"A", "B", "C", "D", "E", "F", "G", "O"};
  for (int i = 0; i < 8; ++i)
    p.tracks.push_back({std::string("AreaImage_") + pictures[i], 1,
                        {still("picture", a.add(64, 40, card(64, 40, tints[i], 0xFF101820u, 0xFFE0E8F0u)), 350, -76)}});
  // The pilots and vehicles go by their names.
  p.tracks.push_back({"StatusTitle_Dorran", 1, {still("title", t.name("Dorran", 12, 0xFF80D0FFu), 150, -36)}});
  p.tracks.push_back({"PilotFace_Dorran", 1, {still("face", a.add(40, 40, card(40, 40, 0xFF50A0E0u, 0xFF203060u, 0xFFF0F0F0u)), 136, -68)}});
  p.tracks.push_back({"G-VANTORTitle", 1, {still("title", t.name("G-Vantor", 10, ink), 372, -36)}});
  p.tracks.push_back({"StatusTitle_Lisme_Before", 1, {still("title", t.name("Lisme", 12, 0xFFFFB060u), 150, -36)}});
  p.tracks.push_back({"StatusTitle_Lisme_After", 1, {still("title", t.name("Lisme + Omelle", 12, 0xFFFFB060u), 164, -36)}});
  p.tracks.push_back({"PilotFace_Lisme", 1, {still("face", a.add(40, 40, card(40, 40, 0xFFE0A050u, 0xFF604020u, 0xFFF0F0F0u)), 136, -68)}});
  p.tracks.push_back({"OMELETitle", 1, {still("title", t.name("Omelle", 10, ink), 372, -36)}});
  // The mode markers: unlimited, the destroyer's cross and the clear star.
  p.tracks.push_back({"Info_Unlimited", 1, {still("info", t.name("∞", 12, 0xFF80FF80u), 330, -222)}});
  p.tracks.push_back({"Info_Destroyer", 1, {still("info", t.name("✖", 12, 0xFFFF8080u), 330, -222)}});
  p.tracks.push_back({"Info_Clear", 1, {still("info", t.name("★", 12, 0xFFFFE060u), 386, -222)}});
  if (!t.ok) return false;
  a.build(p);
  addFades(p, {"Data_01.osp"});
  return true;
}

// The words of the file select's panel and of the option screens.
using Texts = std::vector<std::tuple<const char*, const char*, const char*>>;

qeltexttable::Source textTable(const Texts& labels) {
  qeltexttable::Source s;
  s.languages = {"ja", "en"};
  for (const auto& [label, ja, en] : labels) s.sections.push_back(qeltexttable::section(label, s.languages, {{"", {ja, en}}}));
  return s;
}

Texts saveTexts() {
  return Texts({{"AREA_A", "エリアA", "Area A"}, {"AREA_B", "エリアB", "Area B"}, {"AREA_C", "エリアC", "Area C"},
                    {"AREA_D", "エリアD", "Area D"}, {"AREA_E", "エリアE", "Area E"}, {"AREA_F", "エリアF", "Area F"},
                    {"AREA_G", "エリアG", "Area G"}, {"AREA_OMEGA", "最終エリア", "Last Area"},
                    {"SAVEDATA_TIME", "時間", "Time"}, {"SAVEDATA_KEY", "キー", "Keys"}});
}

Texts optionTexts() {
  return Texts({{"CALIBRATION_INFO_SETTING", "パッドのボタンを押して割り当て  Escキーでとばす",
                     "Press a pad button to assign it. Escape skips."},
                    // The title line of the option list and of the extras
                    // names the keys: what is chosen is applied and saved
                    // when the options are left.
                    {"TITLE_OPTIIONS", "オプション\n↑↓・Enter: 選ぶ　Esc: 閉じて反映", "Options\nUp/Down, Enter: choose   Esc: leave and apply"},
                    {"TITLE_EXTRA", "エクストラ\n↑↓・Enter: 選ぶ　Esc: 戻る", "Extra\nUp/Down, Enter: choose   Esc: back"},
                    {"MENU_CONTROLLER_SETTING", "コントローラー設定", "Controller Settings"},
                    {"MENU_KEYBORD_SETTING", "キーボード設定", "Keyboard Settings"},
                    {"MENU_DECIDE_CANCEL", "決定・キャンセル", "Decide / Cancel"},
                    {"MENU_LANGUAGE", "言語", "Language"},
                    {"MENU_DISPLAY_MODE", "表示モード", "Display Mode"},
                    {"MENU_RESOLUTION", "画面サイズ", "Screen Size"},
                    {"MENU_DELETE_ALL_SAVE", "セーブデータを全て削除", "Delete All Saves"},
                    {"MENU_EX_PLAYER_MODE", "ゲストモード", "Guest Mode"},
                    {"MENU_BACK", "戻る", "Back"},
                    {"CONFIRM_TYPE_A", "タイプA", "Type A"},
                    {"CONFIRM_TYPE_B", "タイプB", "Type B"},
                    {"LANGUAGE_JAPANESE", "日本語", "Japanese"},
                    {"LANGUAGE_EHGLISH", "English", "English"},
                    {"DISPLAY_MODE_FULL", "フルスクリーン", "Full Screen"},
                    {"DISPLAY_MODE_WINDOW", "ウィンドウ", "Window"},
                    {"RESOLUTION_SIZE_0", "416 x 240", "416 x 240"},
                    {"RESOLUTION_SIZE_1", "832 x 480", "832 x 480"},
                    {"RESOLUTION_SIZE_2", "1248 x 720", "1248 x 720"},
                    {"RESOLUTION_SIZE_3", "1664 x 960", "1664 x 960"},
                    {"CONFIRM_TYPE_A_TXT", "Aで決定・Bでキャンセル", "A decides, B cancels"},
                    {"CONFIRM_TYPE_B_TXT", "Bで決定・Aでキャンセル", "B decides, A cancels"},
                    {"CONTROLS_JUMP", "ジャンプ", "Jump"},
                    {"CONTROLS_MAIN_ATK", "メイン攻撃", "Main Attack"},
                    {"CONTROLS_SUB_ATK", "サブ攻撃", "Sub Attack"},
                    {"CONTROLS_RIDE", "乗り降り", "Board / Leave"},
                    {"CONTROLS_SEL_WEP", "武器切り替え", "Switch Weapon"},
                    {"CONTROLS_DIR_LOCK", "向き固定", "Lock Direction"},
                    {"CONTROLS_SHORTCUT_1", "ショートカット1", "Shortcut 1"},
                    {"CONTROLS_SHORTCUT_2", "ショートカット2", "Shortcut 2"},
                    {"CONTROLS_PAD_UP", "上", "Up"},
                    {"CONTROLS_PAD_DOWN", "下", "Down"},
                    {"CONTROLS_PAD_LEFT", "左", "Left"},
                    {"CONTROLS_PAD_RIGHT", "右", "Right"},
                    {"CONTROLS_GAME_MENU_SCREEN", "ゲームメニュー", "Game Menu"},
                    {"CONTROLS_WEAPON_SELECT_SCREEN", "ポーズ画面", "Pause Page"},
                    {"CONTROLS_RESET_CONTROL", "初期設定に戻す", "Reset to Defaults"},
                    {"CONTROLS_RELEASE_ANY_KEY", "割り当てるキーを押してください", "Press the key to assign"},
                    {"CONTROLS_BTN_A", "Aボタン", "A Button"},
                    {"CONTROLS_BTN_B", "Bボタン", "B Button"},
                    {"CONTROLS_BTN_X", "Xボタン", "X Button"},
                    {"CONTROLS_BTN_Y", "Yボタン", "Y Button"},
                    {"CONTROLS_BTN_L", "Lボタン", "L Button"},
                    {"CONTROLS_BTN_R", "Rボタン", "R Button"},
                    {"CONTROLS_BTN_ZL", "ZLボタン", "ZL Button"},
                    {"CONTROLS_BTN_ZR", "ZRボタン", "ZR Button"}});
}

// The names of the keyboard keys, the same in both languages.
Texts keyNameTexts() {
  static const std::vector<std::pair<std::string, std::string>> names = [] {
    std::vector<std::pair<std::string, std::string>> n;
    for (char c = 'A'; c <= 'Z'; ++c) n.push_back({std::string("KEY_") + c, std::string(1, c)});
    for (const auto& [label, name] : std::vector<std::pair<const char*, const char*>>{
             {"KEY_ENTER", "Enter"}, {"KEY_LEFT", "Left"}, {"KEY_RIGHT", "Right"}, {"KEY_UP", "Up"},
             {"KEY_DOWN", "Down"}, {"KEY_TAB", "Tab"}, {"KEY_DELETE", "Delete"}, {"KEY_BS", "Backspace"},
             {"KEY_ESC", "Esc"}, {"KEY_SPACE", "Space"}, {"KEY_MOUSE_L", "Left Click"},
             {"KEY_MOUSE_R", "Right Click"}, {"KEY_MOUSE_M", "Middle Click"}, {"KEY_MOUSE_EX1", "Mouse 4"},
             {"KEY_MOUSE_EX2", "Mouse 5"}, {"KEY_SHIFT_L", "Left Shift"}, {"KEY_SHIFT_R", "Right Shift"},
             {"KEY_CONTROL_L", "Left Ctrl"}, {"KEY_CONTROL_R", "Right Ctrl"}, {"KEY_ALT_L", "Left Alt"},
             {"KEY_ALT_R", "Right Alt"}, {"KEY_END", "End"}, {"KEY_HOME", "Home"}})
      n.push_back({label, name});
    for (int i = 1; i <= 12; ++i) n.push_back({std::string("KEY_F") + std::to_string(i), std::string("F") + std::to_string(i)});
    for (int i = 0; i <= 9; ++i) {
      n.push_back({std::string("KEY_") + std::to_string(i), std::to_string(i)});
      n.push_back({std::string("KEY_NUM") + std::to_string(i), "Num " + std::to_string(i)});
    }
    return n;
  }();
  Texts t;
  for (const auto& [label, name] : names) t.push_back({label.c_str(), name.c_str(), name.c_str()});
  return t;
}

Texts optionAndKeyTexts() {
  Texts t = optionTexts();
  for (const auto& k : keyNameTexts()) t.push_back(k);
  return t;
}

bool writeScreens(const QelDataPathContext& ctx, std::string* error) {
  w::Package heading, data, guest;
  if (!headingPackage(heading, error) || !dataPackage(false, data, error) || !dataPackage(true, guest, error))
    return false;
  return put(ctx, "osb", "GraphicText02.osb", w::writePackage(heading), error) &&
         put(ctx, "osb", "Option.osb", w::writePackage(optionPackage()), error) &&
         put(ctx, "osb", "Calibration.osb", w::writePackage(calibrationPackage()), error) &&
         put(ctx, "osb", "Data.osb", w::writePackage(data), error) &&
         put(ctx, "osb", "Data_Pl03.osb", w::writePackage(guest), error) &&
         qeltexttable::writeTable(ctx, "sys_save.tb2", textTable(saveTexts()), error) &&
         qeltexttable::writeTable(ctx, "sys_option.tb2", textTable(optionAndKeyTexts()), error);
}

}  // namespace

std::string menuTableCharacters() {
  std::string out;
  std::vector<std::string> seen;
  std::vector<std::string> japanese;
  for (const Texts& texts : {saveTexts(), optionTexts()})
    for (const auto& [label, jaText, en] : texts) japanese.push_back(jaText);
  for (const std::string& ja : gameMenuJapaneseTexts()) japanese.push_back(ja);
  for (const std::string& ja : stageSelectJapaneseTexts()) japanese.push_back(ja);
  for (const std::string& ja : subScreenJapaneseTexts()) japanese.push_back(ja);
  for (const std::string& ja : windowJapaneseTexts()) japanese.push_back(ja);
  for (const std::string& ja : eventJapaneseTexts()) japanese.push_back(ja);
  for (const std::string& ja : areaTalkJapaneseTexts()) japanese.push_back(ja);
  for (const std::string& ja : storyEndJapaneseTexts()) japanese.push_back(ja);
  for (const std::string& ja : japanese) {
    for (size_t i = 0; i < ja.size();) {
      const unsigned char c = static_cast<unsigned char>(ja[i]);
      const size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      const std::string ch = ja.substr(i, n);
      i += n;
      if (n == 1 || std::find(seen.begin(), seen.end(), ch) != seen.end()) continue;
      seen.push_back(ch);
      out += ch;
    }
  }
  return out;
}

bool writeMenuData(const QelDataPathContext& ctx, std::string* error) {
  w::Package ja, en;
  if (!titlePackage(false, 0xFF805020u, ja, error) || !titlePackage(true, 0xFF205080u, en, error)) return false;
  return put(ctx, "osb", "Title.osb", w::writePackage(ja), error) &&
         put(ctx, "osb", "Title_En.osb", w::writePackage(en), error) &&
         put(ctx, "osb", "parts.osb", w::writePackage(partsPackage()), error) &&
         put(ctx, "osb", "Wallpaper01.osb", w::writePackage(wallpaperPackage()), error) && writeScreens(ctx, error);
}

}  // namespace qeldemo
