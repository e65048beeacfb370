#include "tools/demo/QelDemoGameMenus.h"

#include "tools/demo/QelDemoSubScreen.h"

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoAtlas.h"
#include "tools/demo/QelDemoLayout.h"
#include "tools/demo/QelDemoSubScreen.h"
#include "tools/demo/QelDemoWords.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;
using namespace layout;
using Texts = std::vector<std::tuple<const char*, const char*, const char*>>;

constexpr uint16_t kOpenFrames = 12;

// The in-game menu's entries, its help lines and the how-to-play pages'
// words, (label, Japanese, English).
Texts menuTexts() {
  return {{"MENU_RESUME_GAME", "ゲームに戻る", "Resume Game"}, {"MENU_HOW_TO_PLAY", "遊び方", "How to Play"},
          {"MENU_RETRY", "リトライ", "Retry"},                 {"MENU_OPTIONS", "オプション", "Options"},
          {"MENU_SAVE", "セーブ", "Save"},                     {"MENU_EXIT_GAME", "ゲーム終了", "Exit Game"}};
}
// Each help line fits the 288 units the line stands still in, so none runs
// out of the menu's frame.
Texts infoTexts() {
  return {{"MENU_RESUME", "ゲームに戻ります", "Back to the game"},
          {"MENU_HOW_TO_PLAY", "操作方法を確認します", "How the controls work"},
          {"MENU_RETRY", "最後のリトライポイントからやり直します", "Start again from the last retry point"},
          {"MENU_OPTIONS", "キーやボタンの設定を変えます", "Change the keys and buttons"},
          {"MENU_SAVE", "セーブします。続きはリトライポイントから", "Save; Continue resumes at the retry point"},
          {"MENU_EXIT", "タイトル画面に戻ります", "Back to the title screen"}};
}

qeltexttable::Source table(const Texts& labels) {
  qeltexttable::Source s;
  s.languages = {"ja", "en"};
  for (const auto& [label, ja, en] : labels) s.sections.push_back(qeltexttable::section(label, s.languages, {{"", {ja, en}}}));
  return s;
}

// A node moving from one place to another over the frames.
w::Node moving(const std::string& name, float x, float y0, float y1, float frames) {
  w::Node n;
  n.name = name;
  n.tracks = {{w::kPosX, {{0, w::kStep, x}, {frames + 1, w::kStep, x}}},
              {w::kPosY, {{0, w::kLinear, y0}, {frames, w::kStep, y1}, {frames + 1, w::kStep, y1}}}};
  return n;
}
w::Node tinted(const std::string& name, float r, float g, float b) {
  w::Node n = marker(name, 0, 0);
  n.tracks.push_back({w::kModR, {{0, w::kStep, r}, {2, w::kStep, r}}});
  n.tracks.push_back({w::kModG, {{0, w::kStep, g}, {2, w::kStep, g}}});
  n.tracks.push_back({w::kModB, {{0, w::kStep, b}, {2, w::kStep, b}}});
  return n;
}

// The marks of the map's rooms that its legend explains.
constexpr uint32_t kParkedVehicleColour = 0xFF80A0FFu, kExtendColour = 0xFF30FF60u, kExtendOmegaColour = 0xFF30C0FFu;

Texel framed(uint32_t w, uint32_t h, uint32_t fill, uint32_t rim) {
  return [=](uint32_t x, uint32_t y) { return x == 0 || y == 0 || x + 1 == w || y + 1 == h ? rim : fill; };
}
Texel disc(uint32_t size, uint32_t c) {
  return [=](uint32_t x, uint32_t y) {
    const float r = float(size) / 2, dx = float(x) + 0.5f - r, dy = float(y) + 0.5f - r;
    return dx * dx + dy * dy <= r * r ? c : 0u;
  };
}

// The room chips, side lines, colour sources and icons of the map. The
// view places a room by its top-left corner (y grows upwards) and an icon
// by the top-left corner of its 6 by 6 slot, so each picture hangs down
// and right from its node's origin.
w::Package chipPackage() {
  Atlas a;
  w::Package p;
  const uint32_t kinds[11] = {0xFF3870C0u, 0xFF30A060u, 0xFFC05050u, 0xFF8060C0u, 0xFF40A0C0u, 0xFFC0A040u,
                              0xFFC06030u, 0xFF6080A0u, 0xFF90C040u, 0xFFA04080u, 0xFF707070u};
  for (int k = 0; k <= 10; ++k) {
    const uint32_t cell = a.add(15, 15, framed(15, 15, kinds[k], 0xFF182030u));
    p.tracks.push_back({"base_" + std::to_string(k), 1, {still("room", cell, 7.5f, -7.5f)}});
  }
  // Side suffixes: 0 left, 2 right, 3 up, 1 down.
  const uint32_t colours[3] = {0xFFF0F0F0u, 0xFFFFD040u, 0xFF40E0FFu};  // closed, a, b
  const char* kinds3[3] = {"c", "a", "b"};
  for (int t = 0; t < 3; ++t) {
    const uint32_t upright = a.add(2, t == 0 ? 16 : 6, solid(colours[t]));
    const uint32_t flat = a.add(t == 0 ? 16 : 6, 2, solid(colours[t]));
    const std::string base = std::string("Line_") + kinds3[t] + "_";
    p.tracks.push_back({base + "0", 1, {still("line", upright, 0, -7.5f)}});
    p.tracks.push_back({base + "2", 1, {still("line", upright, 15, -7.5f)}});
    p.tracks.push_back({base + "3", 1, {still("line", flat, 7.5f, 0)}});
    p.tracks.push_back({base + "1", 1, {still("line", flat, 7.5f, -15)}});
  }
  p.tracks.push_back({"map_disabled", 1, {tinted("Root", 0.35f, 0.38f, 0.45f)}});
  p.tracks.push_back({"map_pl", 1, {tinted("Root", 1.0f, 0.85f, 0.35f)}});
  struct Icon {
    const char* track;
    uint32_t colour;
  };
  const Icon icons[] = {{"icon_door", 0xFFE0E0E0u},       {"icon_dungeon_side", 0xFF9050D0u},
                        {"icon_dungeon_top", 0xFF50B0D0u}, {"icon_warp", 0xFF40FFC0u},
                        {"icon_retrypoint", 0xFFFFFFFFu},  {"icon_boss", 0xFFFF3030u},
                        {"icon_extend", kExtendColour},    {"icon_extend_omega", kExtendOmegaColour},
                        {"icon_item", 0xFFFFE040u},        {"icon_quest", 0xFFFF80C0u},
                        {"icon_Swirl", 0xFFB080FFu},       {"icon_ma", kParkedVehicleColour}};
  for (const Icon& i : icons) p.tracks.push_back({i.track, 1, {still("icon", a.add(6, 6, disc(6, i.colour)), 3, -3)}});
  // The symbol it shows hangs from its own corner too: from this node it
  // is drawn 2 right of and below the mark's centre.
  p.tracks.push_back({"icon_dungeon_other", 1,
                      {still("mark", a.add(6, 6, disc(6, 0xFF9050D0u)), 3, -3), marker("#684ebcde", 2, -2),
                       still("#684ebc51", a.add(2, 2, solid(0xFFFFFFFFu)), 5, -5)}});
  // The map chip the stages place as scenery: a room tile with its frame.
  p.tracks.push_back({"map_0", 1, {still("room", a.add(16, 16, framed(16, 16, kinds[0], 0xFFF0F0F0u)))}});
  a.build(p);
  return p;
}

// Digits and letters of the area names.
constexpr const char* kLetters[] = {"#684ec5ae", "#684ec63b", "#684ec6c8", "#684ec755",
                                    "#684ec7e2", "#684ec86f", "#684ec8fc"};

// The map screen's window: the player marker, the warp cursor, the next
// point, the area plate with its marks and names, the backing and the base
// map with its information.
bool mapPackage(w::Package& p, std::string* error) {
  Atlas a(512);
  Writer t{a, error};
  p.tracks.push_back({"Eff_PL", 1, {still("pl", a.add(6, 6, disc(6, 0xFFFFF060u)))}});
  const uint32_t ring = a.add(16, 16, [](uint32_t x, uint32_t y) {
    const float dx = float(x) - 7.5f, dy = float(y) - 7.5f, r = dx * dx + dy * dy;
    return r <= 64 && r >= 36 ? 0xFF40FFC0u : 0u;
  });
  const uint32_t arrowL = t.words("<", 10, 0xFF40FFC0u), arrowR = t.words(">", 10, 0xFF40FFC0u);
  // The warp cursor stands on a room's top-left corner, the next point on
  // its icon's: both hang down and right from there like the rooms. The
  // player marker is placed on the room's middle.
  p.tracks.push_back({"WarpPoint", 1, {still("ring", ring, 7.5f, -7.5f), still("Arrow_L", arrowL, -6.5f, -7.5f),
                                       still("Arrow_R", arrowR, 21.5f, -7.5f)}});
  p.tracks.push_back({"WarpPoint_Base", 1, {still("base", a.add(16, 16, solid(0x6040FFC0u)), 7.5f, -7.5f)}});
  p.tracks.push_back({"NextPoint", 1, {still("next", a.add(5, 5, disc(5, 0xFFFF6040u)), 2.5f, -2.5f)}});
  // Wide enough for the area keys either side of the longest name.
  const uint32_t plate = a.add(228, 18, framed(228, 18, 0xD0182848u, 0xFFB8C8E8u));
  p.tracks.push_back({"Area", 1, {still("plate", plate), marker("Button_ZL", -96, 0), marker("Button_ZR", 96, 0),
                                  marker("Area", 0, 0)}});
  p.tracks.push_back({"Area_In", kOpenFrames, {moving("Area", 0, 140, 108, kOpenFrames)}});
  p.tracks.push_back({"Area_Out", kOpenFrames, {moving("Area", 0, 108, 140, kOpenFrames)}});
  // The area keys name the keyboard's key and the pad's trigger.
  const uint32_t zl = t.words("U/L2 <", 10, 0xFFF0F0F8u), zr = t.words("> O/R2", 10, 0xFFF0F0F8u);
  p.tracks.push_back({"Button_ZL", 1, {still("mark", zl)}});
  p.tracks.push_back({"Button_ZR", 1, {still("mark", zr)}});
  p.tracks.push_back({"Button_ZL_Select", 8, {growing("mark", zl, 0, 0, 8, false, 0.6f)}});
  p.tracks.push_back({"Button_ZR_Select", 8, {growing("mark", zr, 0, 0, 8, false, 0.6f)}});
  p.tracks.push_back({"#684ec5ae", 1, {marker("name", 0, 0)}});
  // The package is the same in every language: its words stand in both,
  // Japanese first, and read alike in either.
  const auto both = [&](const std::string& ja, const std::string& en, uint32_t size) {
    return t.words(ja + " / " + en, size, 0xFFF8F0D0u, kSharedWords);
  };
  const std::pair<const char*, const char*> names[] = {
      {"FLOSANTE", "惑星A / Planet A"},   {"MONTOJ", "惑星B / Planet B"},   {"SHIPL-229", "艦船 / Ship"},
      {"ASTEROID_g", "小惑星 / Asteroid"}, {"STRANGA", "惑星E / Planet E"},  {"DIVIDO", "惑星F / Planet F"},
      {"PLANADE-G", "惑星G / Planet G"},  {"AREA_omega", "最終エリア / Last Area"}};
  for (const auto& [track, words] : names)
    p.tracks.push_back({track, 1, {still("name", t.words(words, 12, 0xFFF8F0D0u, kSharedWords))}});
  // The floor's number and the group's letter and number follow the name.
  p.tracks.push_back({"DUNGEON_00", 1, {still("name", both("ダンジョン", "Dungeon  B", 12), -7, 0), marker("num_0", 70, 0)}});
  p.tracks.push_back({"ASTEROID_00", 1, {still("name", both("セクター", "Sector", 12), -16, 0),
                                         marker("moji_0", 53, 0), marker("num_0", 63, 0)}});
  for (int d = 0; d <= 9; ++d)
    p.tracks.push_back({"num_" + std::to_string(d), 1, {still("digit", t.words(std::to_string(d), 12, 0xFFF8F0D0u))}});
  for (int g = 0; g < 7; ++g)
    p.tracks.push_back({kLetters[g], 1, {still("letter", t.words(std::string(1, char('A' + g)), 12, 0xFFF8F0D0u))}});
  // The backing fills the view: the stage and the cockpit do not show
  // round the base map, nor behind the area plate above it.
  p.tracks.push_back({"#7363559a", 1, {still("backing", a.add(416, 240, solid(0xFF080C18u)))}});
  // The base map lies behind the map window: an opaque starry field, so
  // the stage does not show through, with the planet in its upper right
  // and the two information lines at the bottom.
  const uint32_t panel = a.add(400, 200, [](uint32_t x, uint32_t y) {
    return (x * 7 + y * 13) % 97 == 0 ? 0xFFC0C8E0u : 0xFF102040u;
  });
  auto baseNodes = [&](float frames, bool closing) {
    std::vector<w::Node> nodes = {growing("panel", panel, 0, 0, frames, closing, 0.0f)};
    nodes.push_back(marker("Planet", 132, 44, frames));
    nodes.push_back(marker("Base_Info_MA", -106, -87, frames));
    nodes.push_back(marker("Base_Info_Ex", 130, -87, frames));
    return nodes;
  };
  p.tracks.push_back({"Base_Map_In", kOpenFrames, baseNodes(kOpenFrames, false)});
  p.tracks.push_back({"Base_Map", 1, baseNodes(1, false)});
  p.tracks.back().nodes[0] = still("panel", panel, 0, 0);
  p.tracks.push_back({"Base_Map_En", 1, p.tracks.back().nodes});
  p.tracks.push_back({"Base_Map_Out", kOpenFrames, baseNodes(kOpenFrames, true)});
  // The two information lines are the map's legend: each mark as the
  // rooms show it (the vehicle left parked, the extras), and what it
  // stands for. They read alike whatever the player is driving.
  struct Legend {
    const char* track;
    const char* words;
    uint32_t colour;
  };
  const Legend info[] = {{"Base_Info_MA_G", "戦車 / Tank", kParkedVehicleColour},
                         {"Base_Info_MA_A", "艦 / Ship", kParkedVehicleColour},
                         {"Base_Info_Ex", "エクストラ / Extras", kExtendColour},
                         {"Base_Info_Ex_Omega", "エクストラ / Extras", kExtendOmegaColour}};
  for (const Legend& l : info) {
    Words words;
    if (!renderWords(l.words, 10, words, error)) return false;
    const float half = float(words.width) / 2;
    p.tracks.push_back({l.track, 1,
                        {still("mark", a.add(6, 6, disc(6, l.colour)), -half - 2, 0),
                         still("info", t.words(l.words, 10, 0xFFD8E0F0u, kSharedWords), 4, 0)}});
  }
  if (!t.ok) return false;
  a.build(p);
  return true;
}

// The map screen's frame, its title bar and the help bar under it, and
// the help line's layout node.
bool partsPackage(w::Package& p, std::string* error) {
  Atlas a(512);
  Writer t{a, error};
  // Round the rooms of the window the view keeps their corners in (x -176
  // to 176, y -64 to 88), which reach 16 further right and down, with a
  // margin of 8 at the sides and 4 at the top, and the base map's two
  // information lines under the rooms, above the help strip (y -96).
  const uint32_t frame = a.add(384, 188, [](uint32_t x, uint32_t y) {
    return x < 2 || y < 2 || x >= 382 || y >= 186 ? 0xFFB8C8E8u : 0u;
  });
  p.tracks.push_back({"Base_02_In", kOpenFrames, {growing("frame", frame, 8, -1, kOpenFrames, false, 0.2f)}});
  p.tracks.push_back({"Base_02_Out", kOpenFrames, {growing("frame", frame, 8, -1, kOpenFrames, true, 0.2f)}});
  // The package is the same in every language: the title stands in both,
  // and so does the map's line in the help strip under it (the pause
  // menu gives the strip no line of its own on the map page), which names
  // the keys that work on the map.
  const uint32_t title = t.words("マップ / Map", 12, 0xFFF8F0D0u, kSharedWords);
  const uint32_t help = t.words("WASD: スクロール   P: 閉じる / WASD: scroll   P: close", 9, 0xFFF0F0F8u, kSharedWords);
  p.tracks.push_back({"Base_Top_2", 1, {still("frame", frame, 8, -1), still("title", title, -140, 80), still("help", help, 0, -104)}});
  // The help strip under the pages: plain, the pause menu's ticker runs on
  // it from "Text_Null" at its left end; the mask caps both ends over the
  // text.
  const uint32_t strip = a.add(376, 16, [](uint32_t, uint32_t y) { return y == 0 || y == 15 ? 0xFF6078A8u : 0xC0101828u; });
  p.tracks.push_back({"Base_Bottom", 1, {still("strip", strip, 0, -104)}});
  p.tracks.push_back({"Base_01_In", kOpenFrames, {growing("strip", strip, 0, -104, kOpenFrames, false, 0.1f)}});
  p.tracks.push_back({"Base_01_Out", kOpenFrames, {growing("strip", strip, 0, -104, kOpenFrames, true, 0.1f)}});
  const uint32_t cap = a.add(6, 16, solid(0xFF6078A8u));
  p.tracks.push_back({"Text_Mask01", 1, {still("left", cap, -187, -104), still("right", cap, 187, -104)}});
  p.tracks.push_back({"Text_Null", 1, {marker("Text_Null", -182, -98)}});
  // The pause sub-screen's page frame and its title bar.
  const uint32_t page = a.add(414, 238, [](uint32_t x, uint32_t y) {
    return x < 2 || y < 2 || x >= 412 || y >= 236 ? 0xFFB8C8E8u : 0u;
  });
  p.tracks.push_back({"Base_01", 1, {still("frame", page)}});
  // Its rule alone: the shortcut label lies under it.
  const uint32_t bar = a.add(410, 20, [](uint32_t, uint32_t y) { return y == 19 ? 0xFFB8C8E8u : 0u; });
  p.tracks.push_back({"Base_Top01_In", 1, {still("top", bar, 0, 108)}});
  // The page buttons at the page's lower corners, either side of the help
  // strip: arrows pointing to the page the key slides to; a press pulses
  // them.
  const auto arrow = [](bool right) {
    return [right](uint32_t x, uint32_t y) {
      const uint32_t reach = y < 10 ? y : 19 - y;  // half-width of the row
      const uint32_t along = right ? x : 9 - x;
      return along <= reach ? 0xFFE8F0FFu : 0u;
    };
  };
  const uint32_t left = a.add(10, 20, arrow(false)), right = a.add(10, 20, arrow(true));
  for (const auto& [side, cell, x] : {std::tuple{"L", left, -198.0f}, std::tuple{"R", right, 198.0f}}) {
    const std::string name = std::string(side) + "_button01";
    p.tracks.push_back({name + "_In", kOpenFrames, {growing("button", cell, x, -104, kOpenFrames)}});
    p.tracks.push_back({name + "_Select", 8, {growing("button", cell, x, -104, 8, false, 1.5f)}});
    p.tracks.push_back({name + "_Out", kOpenFrames, {growing("button", cell, x, -104, kOpenFrames, true)}});
  }
  if (!t.ok) return false;
  a.build(p);
  return true;
}

// The how-to-play pages: a window and one page of real text per track.
// The guest's package holds her own pages in both languages; the extras
// show them inside their frame under their title line, so her window and
// pages stand from y 56 to -108 and 160 either side.
bool howToPlayPackage(w::Package& p, bool english, bool guest, std::string* error) {
  Atlas a(512);
  Writer t{a, error};
  struct Layout {
    uint32_t width, height;
    float y, firstLine, titleStep, lineStep, footer;
  };
  const Layout l = guest ? Layout{320, 164, -26, 40, 30, 22, -92} : Layout{380, 200, -4, 60, 36, 24, -84};
  const uint32_t window = a.add(l.width, l.height, framed(l.width, l.height, 0xE0101830u, 0xFFB8C8E8u));
  p.tracks.push_back({"Window_In", kOpenFrames, {growing("window", window, 0, l.y, kOpenFrames, false, 0.1f)}});
  p.tracks.push_back({"Window_Out", kOpenFrames, {growing("window", window, 0, l.y, kOpenFrames, true, 0.1f)}});
  struct Page {
    const char* track;
    std::vector<std::pair<const char*, const char*>> lines;  // Japanese, English
  };
  const std::vector<Page> pages = {
      {"Dorran_P01", {{"戦車の操作", "Driving the tank"}, {"方向キー (W A S D): 移動", "Direction keys (W A S D): move"},
                      {"ジャンプ (Space): ジャンプ", "Jump (Space): jump"}, {"攻撃 (L): 撃つ", "Attack (L): shoot"}}},
      {"Dorran_P02", {{"武器", "Weapons"}, {"武器切替 (Q) を押し続けるとメニュー", "Hold weapon change (Q) for the menu"},
                      {"方向キーで選び、離して装備", "Pick with the direction keys, release to equip"}}},
      {"Dorran_P03", {{"マップ", "The map"}, {"スタート (P) でマップを開く", "Start (P) opens the map"},
                      {"訪れた部屋が表示されます", "The rooms you have visited are shown"}}},
      {"Dorran_P04", {{"ゲスト", "The guest"}, {"ゲストは専用の武器で戦います", "The guest fights with weapons of its own"}}},
      {"Lisme_P01_01", {{"徒歩の操作", "On foot"}, {"方向キー (W A S D): 移動", "Direction keys (W A S D): move"}}},
      {"Lisme_P02_01", {{"見下ろし面", "Top view"}, {"8方向に移動できます", "Move in eight directions"}}},
      {"Lisme_P02_02", {{"見下ろし面の武器", "Top-view weapons"}, {"攻撃 (L): 撃つ", "Attack (L): shoot"}}},
  };
  const std::vector<Page> guestPages = {
      {"Dorran_P01", {{"スカールの操作", "Playing Skarle"}, {"方向キー (W A S D): 移動", "Direction keys (W A S D): move"},
                      {"ジャンプ (Space): ジャンプ", "Jump (Space): jump"}, {"攻撃 (L): 撃つ", "Attack (L): shoot"}}},
      {"Dorran_P02", {{"スカールの武器", "Her weapons"}, {"武器切替 (Q) を押し続けるとメニュー", "Hold weapon change (Q) for the menu"},
                      {"方向キーで選び、離して装備", "Pick with the direction keys, release"}}},
      {"Dorran_P03", {{"マップ", "The map"}, {"スタート (P) でマップを開く", "Start (P) opens the map"}}},
      {"Dorran_P04", {{"ゲストモード", "Guest mode"}, {"スカールは専用の武器で戦います", "Skarle fights with weapons of her own"},
                      {"ゲームメニュー (Y) で読み返せます", "The game menu (Y) shows these again"}}},
  };
  // Every page tells the keys that work on it, at the window's foot.
  const std::pair<const char*, const char*> keys = {"Q / E: ページ切替   Esc: 戻る", "Q / E: turn the page   Escape: back"};
  const auto pageNodes = [&](const Page& page, bool en) {
    std::vector<w::Node> nodes;
    float y = l.firstLine;
    for (size_t i = 0; i < page.lines.size(); ++i) {
      const char* text = en ? page.lines[i].second : page.lines[i].first;
      nodes.push_back(still("line" + std::to_string(i), t.words(text, i == 0 ? 16 : 12, 0xFFF0F0F8u), 0, y));
      y -= i == 0 ? l.titleStep : l.lineStep;
    }
    nodes.push_back(still("keys", t.words(en ? keys.second : keys.first, 12, 0xFFFFE080u), 0, l.footer));
    return nodes;
  };
  for (const Page& page : guest ? guestPages : pages) {
    p.tracks.push_back({page.track, 1, pageNodes(page, english)});
    // The guest's package carries both languages' pages.
    if (guest) p.tracks.push_back({std::string(page.track) + "_En", 1, pageNodes(page, true)});
  }
  if (!t.ok) return false;
  a.build(p);
  return true;
}

}  // namespace

void addMenuInfoLines(qeltexttable::Source& info) {
  for (const auto& [label, ja, en] : infoTexts()) info.sections.push_back(qeltexttable::section(label, info.languages, {{"", {ja, en}}}));
}

qelmapb::Map firstAreaMap() {
  using qelmapb::cellWord;
  qelmapb::Map m;
  m.width = 5;
  m.height = 1;
  // Sides: left, right, up, down. The corridor's inner doors are open
  // (type 1) but the middle one, which shows as plain until it is passed.
  m.cellWords = {cellWord(0, 1, 0, 0, 0, 1), cellWord(1, 3, 0, 0, 0, 1), cellWord(3, 1, 0, 0, 0, 2),
                 cellWord(1, 1, 0, 0, 0, 2), cellWord(1, 0, 0, 0, 0, 2)};
  m.cellValues = {0, 0, 0, 5, 5};
  // A door, the retry point, two warp points and an item.
  m.icons = {{0, 0, 0, 0, 0, 0}, {0, 0, 5, 0, 0, 1}, {1, 0, 4, 0, 0, 0}, {3, 0, 4, 0, 0, 0}, {2, 0, 9, 0, 0, 0}};
  return m;
}

std::vector<std::string> gameMenuJapaneseTexts() {
  std::vector<std::string> out;
  for (const Texts& texts : {menuTexts(), infoTexts()})
    for (const auto& [label, ja, en] : texts) out.push_back(ja);
  return out;
}

bool writeGameMenuData(const QelDataPathContext& ctx, std::string* error) {
  w::Package map, chips = chipPackage(), parts, pages, pagesEn, guest, guestParts;
  // The map's packages have no second language: their words stand in both.
  if (!mapPackage(map, error) || !partsPackage(parts, error) || !howToPlayPackage(pages, false, false, error) ||
      !howToPlayPackage(pagesEn, true, false, error) || !howToPlayPackage(guest, false, true, error))
    return false;
  // Each pilot set reads the map from its own packages; the guest's lie in
  // the add-on data folder.
  return put(ctx, "osb", "Sub_Map.osb", w::writePackage(map), error) &&
         put(ctx, "osb", "Sub_MapChip.osb", w::writePackage(chips), error) &&
         put(ctx, "osb", "Sub_Map_Pl02.osb", w::writePackage(map), error) &&
         put(ctx, "osb", "Sub_MapChip_Pl02.osb", w::writePackage(chips), error) &&
         put(ctx, "osb", "Addon:1:Sub_Map_Pl03.osb", w::writePackage(map), error) &&
         put(ctx, "osb", "Addon:1:Sub_MapChip_Pl03.osb", w::writePackage(chips), error) &&
         put(ctx, "osb", "Sub_Pl01_Parts.osb", w::writePackage(parts), error) &&
         put(ctx, "osb", "Sub_Pl02_Parts.osb", w::writePackage(parts), error) &&
         guestPartsPackage(parts, guestParts, error) &&
         put(ctx, "osb", "Addon:1:Sub_Pl03_Parts.osb", w::writePackage(guestParts), error) &&
         put(ctx, "osb", "HowToPlay.osb", w::writePackage(pages), error) &&
         put(ctx, "osb", "HowToPlay_En.osb", w::writePackage(pagesEn), error) &&
         put(ctx, "osb", "HowToPlay_Pl03.osb", w::writePackage(guest), error) &&
         qeltexttable::writeTable(ctx, "sys_game_menu.tb2", table(menuTexts()), error);
}

}  // namespace qeldemo
