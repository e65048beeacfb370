#include "tools/demo/QelDemoMenus.h"

#include <cmath>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoAtlas.h"
#include "tools/demo/QelDemoWords.h"
#include "tools/objseq/QelOsbWriter.h"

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
                                {hashName("Dark"), 0xFFFF, {{0, 1}}}}});
}

// A text picture in the atlas; its cell index.
bool addText(Atlas& a, const std::string& text, uint32_t size, uint32_t ink, uint32_t& cell, uint32_t* width,
             std::string* error) {
  Words words;
  if (!renderWords(text, size, words, error)) return false;
  cell = a.add(words.width, words.height, inked(words, ink, 0xC0101018u));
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
  const uint32_t logo = a.add(kLogoW, kLogoH, card(kLogoW, kLogoH, logoColour, 0xFF203060u, 0xFFFFFFFFu));
  uint32_t title = 0;
  if (!addText(a, english ? "Demo Title" : "デモタイトル", 16, 0xFFFFFFFFu, title, nullptr, error)) return false;
  p.tracks.push_back({"TitleLogo", 1, {still("logo", logo, 0, 56), still("name", title, 0, 56)}});
  for (const Entry& e : kEntries) {
    uint32_t cell = 0;
    if (!addText(a, english ? e.en : e.ja, 12, 0xFFF0F0F8u, cell, nullptr, error)) return false;
    const float half = kLineW / 2.0f;
    p.tracks.push_back({e.track, 1, {still("entry", cell), marker("Null01", -half, -8), marker("Null02", half, -8)}});
  }
  const uint32_t line = a.add(kLineW, 2, [](uint32_t, uint32_t) { return 0xFFFFD040u; });
  p.tracks.push_back({"Line_Shitazi", 1, {still("line", line, 0, -8)}});
  // The decide blink: the line goes dark and lit four times.
  w::Node blink = still("line", line, 0, -8);
  blink.tracks.push_back({w::kModA, {}});
  for (int i = 0; i <= 8; ++i) blink.tracks.back().keys.push_back({float(i * 3), w::kStep, i % 2 ? 1.0f : 0.2f});
  blink.tracks.back().keys.push_back({25, w::kStep, 1.0f});
  p.tracks.push_back({"Line_Kettei", 24, {blink}});
  uint32_t ver = 0;
  if (!addText(a, "Ver.", 10, 0xFFD0D8E8u, ver, nullptr, error)) return false;
  p.tracks.push_back({"Ver", 1, {still("ver", ver)}});
  for (char d = '0'; d <= '9'; ++d) {
    uint32_t cell = 0;
    if (!addText(a, std::string(1, d), 10, 0xFFD0D8E8u, cell, nullptr, error)) return false;
    p.tracks.push_back({std::string(1, d), 1, {still("digit", cell)}});
  }
  a.build(p);
  addFades(p, {"Pallet.osp"});
  return true;
}

// The shared parts: the title cursor's wheels.
w::Package partsPackage() {
  Atlas a;
  w::Package p;
  const uint32_t wheel = a.add(9, 9, [](uint32_t x, uint32_t y) -> uint32_t {
    const double dx = double(x) - 4, dy = double(y) - 4, r = std::sqrt(dx * dx + dy * dy);
    if (r > 4.5) return 0u;
    return r > 3 || (std::abs(dx) < 0.5 || std::abs(dy) < 0.5) ? 0xFFFFD040u : 0xFF604010u;
  });
  p.tracks.push_back({"Tire01", 1, {still("wheel", wheel)}});
  a.build(p);
  addFades(p, {"Parts_P.osp"});
  return p;
}

// The wallpaper: a dark diagonal wash over the whole view, drawn from a
// quarter-size picture.
w::Package wallpaperPackage() {
  w::Package p;
  p.textures.push_back(texture(104, 60, [](uint32_t x, uint32_t y) -> uint32_t {
    const bool stripe = (x + y) % 12 < 2;
    const uint32_t shade = 0x18 + (x + y) / 6;
    return 0xFF000000u | (shade << 16) | ((shade + (stripe ? 10 : 0)) << 8) | (shade + 0x20);
  }));
  p.cells.push_back(w::quadCell(416, 240));
  p.tracks.push_back({"Wall01", 1, {still("wall", 0)}});
  addFades(p, {"Wallpaper01_P.osp"});
  return p;
}

}  // namespace

bool writeMenuData(const QelDataPathContext& ctx, std::string* error) {
  w::Package ja, en;
  if (!titlePackage(false, 0xFFE0A040u, ja, error) || !titlePackage(true, 0xFF40A0E0u, en, error)) return false;
  return put(ctx, "osb", "Title.osb", w::writePackage(ja), error) &&
         put(ctx, "osb", "Title_En.osb", w::writePackage(en), error) &&
         put(ctx, "osb", "parts.osb", w::writePackage(partsPackage()), error) &&
         put(ctx, "osb", "Wallpaper01.osb", w::writePackage(wallpaperPackage()), error);
}

}  // namespace qeldemo
