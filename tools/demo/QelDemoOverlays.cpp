#include "tools/demo/QelDemoOverlays.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <map>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoAtlas.h"
#include "tools/demo/QelDemoContent.h"
#include "tools/demo/QelDemoWords.h"
#include "tools/demo/QelDemoWriter.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

Texel solid(uint32_t argb) {
  return [=](uint32_t, uint32_t) { return argb; };
}

// A filled box with a rim of `rimWidth` texels.
Texel box(uint32_t width, uint32_t height, uint32_t fill, uint32_t rim, uint32_t rimWidth = 1) {
  return [=](uint32_t x, uint32_t y) {
    return x < rimWidth || y < rimWidth || x + rimWidth >= width || y + rimWidth >= height ? rim : fill;
  };
}

// A disc of the fill with a rim, clear around it.
Texel disc(uint32_t size, uint32_t fill, uint32_t rim) {
  return [=](uint32_t x, uint32_t y) -> uint32_t {
    const double c = (size - 1) / 2.0, dx = x - c, dy = y - c, r = std::sqrt(dx * dx + dy * dy);
    if (r > c) return 0u;
    return r > c - 2 ? rim : fill;
  };
}

// A portrait: a round face with eyes and hair on a framed card.
Texel portrait(uint32_t size, uint32_t skin, uint32_t hair, uint32_t back) {
  return [=](uint32_t x, uint32_t y) -> uint32_t {
    const double dx = double(x) - size / 2.0, dy = double(y) - size / 2.0 - 3;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (x < 2 || y < 2 || x + 2 >= size || y + 2 >= size) return 0xFFF0F0F0u;
    if (r < size * 0.3) {
      const bool eye = std::abs(std::abs(dx) - size * 0.12) < 2 && std::abs(dy + size * 0.05) < 2;
      return eye ? 0xFF202020u : skin;
    }
    if (r < size * 0.4 && dy < 2) return hair;
    return back;
  };
}

// `top` drawn over `base` with its top-left corner at (ox, oy); clear
// texels of `top` leave `base`.
Texel over(const Texel& base, const Texel& top, uint32_t topWidth, uint32_t topHeight, int32_t ox, int32_t oy) {
  return [=](uint32_t x, uint32_t y) -> uint32_t {
    const int32_t tx = int32_t(x) - ox, ty = int32_t(y) - oy;
    if (tx >= 0 && ty >= 0 && tx < int32_t(topWidth) && ty < int32_t(topHeight)) {
      const uint32_t c = top(uint32_t(tx), uint32_t(ty));
      if (c >> 24) return c;
    }
    return base(x, y);
  };
}

// A change of one value slot over [t0, t1], held before and after.
struct Change {
  uint32_t slot;
  float from, to, t0, t1;
};

// A node on a cell at (x, y) whose slots change linearly, a slot's changes
// given in the order of their times; the keys close a frame after the
// length.
w::Node animated(const std::string& name, uint32_t cell, float x, float y, const std::vector<Change>& changes,
                 float length) {
  const float close = length + 1;
  std::map<uint32_t, std::vector<Change>> bySlot;
  for (const Change& c : changes) bySlot[c.slot].push_back(c);
  const auto held = [&](uint32_t slot, float v) {
    if (!bySlot.count(slot)) bySlot[slot] = {{slot, v, v, 0, 0}};
  };
  held(w::kPosX, x);
  held(w::kPosY, y);
  w::Node n;
  n.name = name;
  n.tracks.push_back({w::kCell, {{0, w::kStep, float(cell)}, {close, w::kStep, float(cell)}}});
  for (const auto& [slot, list] : bySlot) {
    std::vector<w::Key> keys;
    if (list.front().t0 > 0) keys.push_back({0, w::kStep, list.front().from});
    for (const Change& c : list) {
      if (!keys.empty() && keys.back().time == c.t0) keys.back().interp = w::kLinear;
      else keys.push_back({c.t0, w::kLinear, c.from});
      if (c.t1 > c.t0) keys.push_back({c.t1, w::kStep, c.to});
    }
    keys.back().interp = w::kStep;
    if (close > keys.back().time) keys.push_back({close, w::kStep, list.back().to});
    n.tracks.push_back({slot, keys});
  }
  return n;
}

// A node that only marks a place (for attachments and owners that read it).
w::Node marker(const std::string& name, float x, float y) {
  w::Node n;
  n.name = name;
  n.tracks = {{w::kPosX, {{0, w::kStep, x}, {1, w::kStep, x}}}, {w::kPosY, {{0, w::kStep, y}, {1, w::kStep, y}}}};
  return n;
}

// A package being drawn: its pictures, its tracks, and the first failure
// of its words.
class Pack {
 public:
  explicit Pack(uint32_t width = Atlas::kWidth) : mAtlas(width) {}

  uint32_t add(uint32_t width, uint32_t height, const Texel& texel) { return mAtlas.add(width, height, texel); }
  // A one-texel bar that the owner stretches along x from its node: to the
  // right, or to the left of it.
  uint32_t bar(uint32_t height, uint32_t argb, bool leftward = false) {
    const uint32_t cell = mAtlas.add(1, height, solid(argb), true);
    if (leftward) mLeftward.push_back(cell);
    return cell;
  }
  // The words as a picture, on `paper` with a margin of `pad`.
  uint32_t words(const std::string& text, uint32_t size, uint32_t ink, uint32_t rim, uint32_t paper = 0,
                 uint32_t pad = 0, uint32_t* width = nullptr, const std::string& language = "") {
    Words wd;
    if (!renderWords(text, size, wd, mError.empty() ? &mError : nullptr)) return mAtlas.add(1, 1, solid(0));
    const uint32_t pw = wd.width + 2 * pad, ph = wd.height + 2 * pad;
    if (width) *width = pw;
    return mAtlas.addWords(pw, ph, over(solid(paper), inked(wd, ink, rim), wd.width, wd.height, int32_t(pad), int32_t(pad)),
                           text, language);
  }
  // The words in strokes a texel wider (each column's ink laid once more a
  // texel to its right), on `paper`.
  uint32_t boldWords(const std::string& text, uint32_t size, uint32_t ink, uint32_t rim, uint32_t paper) {
    Words wd;
    if (!renderWords(text, size, wd, mError.empty() ? &mError : nullptr)) return mAtlas.add(1, 1, solid(0));
    Words bold = wd;
    bold.width = wd.width + 1;
    bold.coverage.assign(size_t{bold.width} * bold.height, 0);
    for (uint32_t y = 0; y < wd.height; ++y)
      for (uint32_t x = 0; x < wd.width; ++x) {
        const uint8_t c = wd.coverage[size_t{y} * wd.width + x];
        for (uint32_t to : {x, x + 1}) {
          uint8_t& b = bold.coverage[size_t{y} * bold.width + to];
          b = std::max(b, c);
        }
      }
    return mAtlas.addWords(bold.width, bold.height,
                           over(solid(paper), inked(bold, ink, rim), bold.width, bold.height, 0, 0), text);
  }
  // Words of a package the game draws in every language: each language's
  // form side by side, the Japanese first, read alike in both.
  uint32_t bilingual(const std::string& japanese, const std::string& english, uint32_t size, uint32_t ink,
                     uint32_t rim) {
    return words(japanese + " / " + english, size, ink, rim, 0, 0, nullptr, kSharedWords);
  }
  // A picture with the words centred on it.
  uint32_t labelled(uint32_t width, uint32_t height, const Texel& base, const std::string& text, uint32_t size,
                    uint32_t ink, uint32_t rim) {
    Words wd;
    if (!renderWords(text, size, wd, mError.empty() ? &mError : nullptr)) return mAtlas.add(width, height, base);
    return mAtlas.addWords(width, height,
                           over(base, inked(wd, ink, rim), wd.width, wd.height, (int32_t(width) - int32_t(wd.width)) / 2,
                                (int32_t(height) - int32_t(wd.height)) / 2),
                           text);
  }
  void track(const std::string& name, float length, std::vector<w::Node> nodes) {
    mPackage.tracks.push_back({name, length, std::move(nodes)});
  }
  // A track of one picture standing still.
  void still1(const std::string& name, uint32_t cell, float x = 0, float y = 0, float length = 1) {
    track(name, length, {still("sprite", cell, x, y)});
  }

  bool build(w::Package& out, std::string* error) {
    if (!mError.empty()) {
      if (error) *error = mError;
      return false;
    }
    mAtlas.build(mPackage);
    for (uint32_t cell : mLeftward) {
      std::vector<float>& v = mPackage.cells[cell].vertices;
      for (size_t i = 0; i < v.size(); i += 5) v[i] -= 1.0f;
    }
    out = std::move(mPackage);
    return true;
  }

 private:
  Atlas mAtlas;
  w::Package mPackage;
  std::vector<uint32_t> mLeftward;
  std::string mError;
};

std::string two(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// ---- The boss gauge ----

struct Plate {
  const char* track;
  const char* name;
  // The Japanese gauge's plate.
  const char* japanese;
};
// One plate per track; the gauge's index 9 shows the plate of 8.
const Plate kPlates[] = {
    {"Bs01_01", "BRAXOR", "ブラクソル"},
    {"Bs02_01", "KALDERA", "カルデラ"},
    {"Bs03_01", "ZEPHYRA", "ゼフィラ"},
    {"Bs03_02", "ZEPHYRA II", "ゼフィラII"},
    {"Bs04_01", "VELMIRA", "ヴェルミラ"},
    {"Bs05_01", "DUNAS", "デュナス"},
    {"Bs06_01", "MACHINA", "マキナ"},
    {"Bs07_01", "NOX", "ノクス"},
    {"Bs07_02", "NOX, TRUE FORM", "ノクス 真の姿"},
    {"Mbs_A01_01", "GATEKEEPER", "ゲートキーパー"},
    {"Mbs_A01_02", "GATEKEEPER+", "ゲートキーパー+"},
    {"Mbs_A02_01", "SKYLANCE", "スカイランス"},
    {"Mbs_A02_02", "SKYLANCE+", "スカイランス+"},
    {"Mbs_B01", "GROTTA", "グロッタ"},
    {"Mbs_B02", "STONEHORN", "ストーンホーン"},
    {"Mbs_C01", "FRIESE", "フリーゼ"},
    {"Mbs_C02", "GLACIA", "グラシア"},
    {"Mbs_D01", "DEEPHULL", "ディープハル"},
    {"Mbs_D02", "THUNDERHULL", "サンダーハル"},
    {"Mbs_E01", "EMBERFIST", "エンバーフィスト"},
    {"Mbs_E02", "CINDERCOIL", "シンダーコイル"},
    {"Mbs_F01", "IRONRAIL", "アイアンレール"},
    {"Mbs_F02_01", "SCISSORA", "シザーラ"},
    {"Mbs_F02_02", "SCISSORA+", "シザーラ+"},
    {"Mbs_O01", "HEPTAMASS", "ヘプタマス"},
};

// The gauge stands at the right edge: the bars grow leftward from just
// above the element's point, 160 texels at full life, with the frame around
// them and the plate above.
bool gaugePackage(bool english, w::Package& out, std::string* error) {
  Pack k;
  // The gauge stands 110 under the view's middle, or 110 over it at the top
  // edge for the giant: the bars' frame round its point, and the plate on
  // its own panel beside the frame on the side toward the view's middle,
  // over it at the bottom edge and under it for the giant, so that both
  // stay on the screen.
  constexpr uint32_t kW = 176, kFrameH = 12, kPlateH = 16;
  // While works are behind the gauge it turns half see-through, and the
  // ground shows through every layer by half: the frame and the plate are
  // opaque and each label stands on a paper of the plate's own colour, so
  // that the ground shows through a quarter under the words, and the words
  // are white in bold strokes, so that the Japanese glyphs' thin strokes
  // still read over a light floor.
  constexpr uint32_t kPlate = 0xFF181014u;
  const uint32_t frame = k.add(kW, kFrameH, [](uint32_t x, uint32_t y) -> uint32_t {
    if (x == 0 || y == 0 || x + 1 == kW || y + 1 == kFrameH) return 0xFFE8E0D0u;
    if (x >= 6 && x <= 170 && y >= 3 && y <= 8) return 0xFF100808u;  // the bars' well
    return kPlate;
  });
  const uint32_t panel = k.add(kW, kPlateH, solid(kPlate));
  const uint32_t damage = k.bar(6, 0xFFF04040u, true);
  const uint32_t life = k.bar(6, 0xFFFFD040u, true);
  const uint32_t label = k.boldWords(english ? "BOSS" : "ボス", 11, kWhite, kBlack, kPlate);
  k.track("Frame", 1, {still("frame", frame, -82, 0)});
  k.still1("Gauge_Damage", damage, 0, 0);
  k.still1("Gauge_Life", life, 0, 0);
  constexpr float kPlateY = (kFrameH + kPlateH) / 2.0f;
  for (const Plate& p : kPlates) {
    const float y = std::string(p.track) == "Bs02_01" ? -kPlateY : kPlateY;
    k.track(p.track, 1,
            {still("panel", panel, -82, y), still("label", label, -148, y),
             still("sprite", k.boldWords(english ? p.name : p.japanese, 12, kWhite, kBlack, kPlate), -64, y)});
  }
  return k.build(out, error);
}

// ---- The boss warning ----

// The red band across the screen: it opens to 28 texels ("_S"), to 60
// ("_L") and closes; the lines at its edges flash. The MA variant is amber.
bool warningFramePackage(w::Package& out, std::string* error) {
  Pack k(512);
  for (bool ma : {false, true}) {
    const std::string s = ma ? "_MA" : "";
    // The amber band is dark enough for the white words over it.
    const uint32_t band = k.add(416, 2, solid(ma ? 0xC0803808u : 0xB0C01010u));
    const uint32_t line = k.add(416, 2, solid(ma ? 0xFFFFC040u : 0xFFFF6060u));
    const auto edges = [&](float fromY, float toY, float length, float alphaFrom, float alphaTo) {
      return std::vector<w::Node>{
          animated("top", line, 0, fromY, {{w::kPosY, fromY, toY, 0, length}, {w::kModA, alphaFrom, alphaTo, 0, length}},
                   length),
          animated("bottom", line, 0, -fromY,
                   {{w::kPosY, -fromY, -toY, 0, length}, {w::kModA, alphaFrom, alphaTo, 0, length}}, length)};
    };
    const auto with = [](std::vector<w::Node> nodes, w::Node first) {
      nodes.insert(nodes.begin(), first);
      return nodes;
    };
    k.track("Open_S" + s, 48, with(edges(0, 15, 8, 0, 1), animated("band", band, 0, 0, {{w::kScaleY, 0, 14, 0, 8}}, 48)));
    k.track("Line_S" + s, 10, with(edges(15, 15, 10, 0, 1), animated("band", band, 0, 0, {{w::kScaleY, 14, 14, 0, 10}}, 10)));
    k.track("Open_L" + s, 8, with(edges(15, 31, 8, 1, 1), animated("band", band, 0, 0, {{w::kScaleY, 14, 30, 0, 8}}, 8)));
    k.track("Line_L" + s, 36, with(edges(31, 31, 36, 0, 1), animated("band", band, 0, 0, {{w::kScaleY, 30, 30, 0, 36}}, 36)));
    k.track("Close_L" + s, 10, with(edges(31, 0, 10, 1, 0), animated("band", band, 0, 0, {{w::kScaleY, 30, 0, 0, 10}}, 10)));
    if (!ma)
      k.track("Zako", kRushFrameFrames,
              with(edges(0, 21, 8, 0, 1), animated("band", band, 0, 0,
                                                   {{w::kScaleY, 0, 20, 0, 8}, {w::kModA, 1, 0, kRushFrameFrames - 10,
                                                                                kRushFrameFrames}},
                                                   kRushFrameFrames)));
  }
  return k.build(out, error);
}

bool warningTextPackage(w::Package& out, std::string* error) {
  Pack k(512);
  // The game reads this package in every language.
  // The call fits the narrow band it opens in: white on the band's red,
  // rimmed with its dark red; the amber call keeps an amber rim.
  k.still1("Warning", k.bilingual("警告", "WARNING", 18, kWhite, 0xFF600000u));
  k.still1("Warning_LA", k.bilingual("警告", "WARNING", 18, kWhite, 0xFF603000u));
  k.still1("Lair", k.bilingual("強敵が行く手を阻む", "A MIGHTY FOE BLOCKS THE WAY", 12, kWhite, kBlack), 0, 20);
  k.still1("Lair_MA", k.bilingual("暴走機械が行く手を阻む", "A ROGUE MACHINE BLOCKS THE WAY", 12, kWhite, kBlack), 0, 20);
  return k.build(out, error);
}

struct WarningName {
  const char* file;
  const char* nickname;
  const char* name;
  // For a package the game reads in every language, the Japanese forms,
  // shown beside the English; null for a package of one language.
  const char* nicknameJa = nullptr;
  const char* nameJa = nullptr;
};
const WarningName kWarningNames[] = {
    // The packages of every language.
    {"Warning_Bs01_01.osb", "The Rust Colossus", "BRAXOR", "錆びた巨像", "ブラクソル"},
    {"Warning_Bs02_01.osb", "Lord of the Deep Shaft", "KALDERA", "深き縦穴の主", "カルデラ"},
    {"Warning_Bs03_02.osb", "The Twin Wing Reborn", "ZEPHYRA II", "甦りし双翼", "ゼフィラII"},
    {"Warning_Bs08_01.osb", "The Ancient Engine", "OMNIGEAR", "太古の機関", "オムニギア"},
    {"Warning_Mbsa01_01.osb", "Sentry Type A", "GATEKEEPER", "哨戒機A型", "ゲートキーパー"},
    {"Warning_Mbsa01_02.osb", "Sentry Type A+", "GATEKEEPER+", "哨戒機A+型", "ゲートキーパー+"},
    {"Warning_Mbsa02_01.osb", "Hover Lancer", "SKYLANCE", "浮遊する槍兵", "スカイランス"},
    {"Warning_Mbsa02_02.osb", "Hover Lancer+", "SKYLANCE+", "浮遊する槍兵+", "スカイランス+"},
    {"Warning_Mbsb02_01.osb", "Rock Beetle", "STONEHORN", "岩の甲虫", "ストーンホーン"},
    {"Warning_Mbsc02_01.osb", "Frost Walker", "GLACIA", "霜を歩む者", "グラシア"},
    {"Warning_Mbsd01_01.osb", "The Sunken Ship", "DEEPHULL", "沈みし船", "ディープハル"},
    {"Warning_Mbsd02_01.osb", "The Storm Ship", "THUNDERHULL", "嵐の船", "サンダーハル"},
    {"Warning_Mbse01_01.osb", "Forge Golem", "EMBERFIST", "鍛冶場の巨人", "エンバーフィスト"},
    {"Warning_Mbse02_01.osb", "Magma Worm", "CINDERCOIL", "溶岩の大蛇", "シンダーコイル"},
    {"Warning_Mbsf01_01.osb", "The War Train", "IRONRAIL", "鉄の戦車列車", "アイアンレール"},
    {"Warning_Mbsf02_01.osb", "Twin Blades", "SCISSORA", "双つの刃", "シザーラ"},
    {"Warning_Mbsf02_02.osb", "Twin Blades+", "SCISSORA+", "双つの刃+", "シザーラ+"},
    {"Warning_Mbso01_01.osb", "Seven Bodies", "HEPTAMASS", "七つの体", "ヘプタマス"},
    // The packages with a text of each language.
    {"Warning_Bs03_01.osb", "双翼の怪鳥", "ゼフィラ"},
    {"Warning_Bs03_01_En.osb", "The Twin Wing", "ZEPHYRA"},
    {"Warning_Bs04_01.osb", "沼の女王", "ヴェルミラ"},
    {"Warning_Bs04_01_En.osb", "Queen of the Marsh", "VELMIRA"},
    {"Warning_Bs05_01.osb", "砂の巨人", "デュナス"},
    {"Warning_Bs05_01_En.osb", "Giant of the Sands", "DUNAS"},
    {"Warning_Bs06_01.osb", "機械仕掛けの神", "マキナ"},
    {"Warning_Bs06_01_En.osb", "The Clockwork God", "MACHINA"},
    {"Warning_Bs07_01.osb", "星を喰らうもの", "ノクス"},
    {"Warning_Bs07_01_En.osb", "The Star Eater", "NOX"},
    {"Warning_Bs07_02.osb", "星を喰らうもの", "ノクス 真の姿"},
    {"Warning_Bs07_02_En.osb", "The Star Eater", "NOX, TRUE FORM"},
    {"Warning_Mbsb01_01.osb", "岩窟の番人", "グロッタ"},
    {"Warning_Mbsb01_01_En.osb", "Warden of the Caves", "GROTTA"},
    {"Warning_Mbsc01_01.osb", "氷の狩人", "フリーゼ"},
    {"Warning_Mbsc01_01_En.osb", "Ice Hunter", "FRIESE"},
};

bool warningNamePackage(const WarningName& n, w::Package& out, std::string* error) {
  Pack k(512);
  k.still1("Nickname", n.nicknameJa ? k.bilingual(n.nicknameJa, n.nickname, 14, kWhite, kBlack)
                                    : k.words(n.nickname, 14, kWhite, kBlack),
           0, -4);
  k.still1("Name", n.nameJa ? k.bilingual(n.nameJa, n.name, 24, kWhite, 0xFF800000u)
                            : k.words(n.name, 24, kWhite, 0xFF800000u),
           0, -6);
  return k.build(out, error);
}

// ---- Button prompts, the caption and the timer ----

bool buttonPackage(w::Package& out, std::string* error) {
  Pack k;
  constexpr uint32_t kS = 20;
  const std::pair<const char*, const char*> glyphs[] = {
      {"Up", "↑"}, {"Down", "↓"}, {"Left", "←"}, {"Right", "→"}, {"A", "A"},   {"B", "B"},
      {"X", "X"},  {"Y", "Y"},    {"L", "L"},    {"R", "R"},     {"ZL", "ZL"}, {"ZR", "ZR"}};
  for (const auto& [track, text] : glyphs)
    k.still1(track, k.labelled(kS, kS, disc(kS, 0xE0303848u, kWhite), text, std::string(text).size() > 1 ? 9 : 12,
                               kWhite, kBlack));
  // The exclamation bubble of kind 12: it pops up, bobs and shrinks away.
  const uint32_t bubble = k.labelled(22, 22, disc(22, 0xF0FFF0C0u, 0xFF603000u), "!", 14, 0xFFD02000u, 0xFFFFF0C0u);
  k.track("Hobb_In", 10, {animated("bubble", bubble, 0, 0, {{w::kScaleX, 0, 1, 0, 10}, {w::kScaleY, 0, 1, 0, 10}}, 10)});
  k.track("Hobb_Loop", 30, {animated("bubble", bubble, 0, 0, {{w::kPosY, 0, 3, 0, 15}, {w::kPosY, 3, 0, 15, 30}}, 30)});
  k.track("Hobb_Out", 10, {animated("bubble", bubble, 0, 0, {{w::kScaleX, 1, 0, 0, 10}, {w::kScaleY, 1, 0, 0, 10}}, 10)});
  return k.build(out, error);
}

bool startPackage(w::Package& out, std::string* error) {
  Pack k(512);
  const uint32_t band = k.add(416, 40, [](uint32_t, uint32_t y) -> uint32_t {
    return y < 2 || y >= 38 ? 0xFFFF60C0u : 0xA0200818u;
  });
  // The game reads this package in every language.
  const uint32_t caption = k.bilingual("出撃", "MISSION START", 28, kWhite, 0xFFC02080u);
  const float end = kStartCaptionFrames;
  k.track("Start", end,
          {animated("band", band, 0, 0, {{w::kScaleY, 0, 1, 0, 10}, {w::kScaleY, 1, 0, end - 10, end}}, end),
           animated("caption", caption, 0, 0,
                    {{w::kPosX, 240, 0, 0, 20}, {w::kModA, 0, 1, 0, 20}, {w::kModA, 1, 0, end - 20, end - 10}}, end)});
  return k.build(out, error);
}

bool timerPackage(w::Package& out, std::string* error) {
  Pack k;
  const uint32_t face = k.add(84, 26, box(84, 26, 0xC0101828u, 0xFFC0D0E0u));
  std::vector<w::Node> base = {still("face", face, 0, 100)};
  for (int i = 0; i < 4; ++i) {
    w::Node n = marker("Time" + std::to_string(i), -27.0f + 18.0f * float(i), 100);
    n.attachObject = "Timer.osb";
    n.attachTrack = "0";
    base.push_back(n);
  }
  k.track("Base", 1, base);
  for (int d = 0; d <= 9; ++d) k.still1(std::to_string(d), k.words(std::to_string(d), 16, kWhite, kBlack));
  return k.build(out, error);
}

// ---- The special attack ----

// The talk window below the panel: it opens on y, waits with its line, and
// its bar grows a step of 12 texels for each of the 17 steps.
bool talkWindowPackage(bool english, w::Package& out, std::string* error) {
  Pack k(512);
  constexpr uint32_t kW = 260, kH = 44;
  const uint32_t window = k.add(kW, kH, box(kW, kH, 0xE0101828u, 0xFFD0D8E8u, 2));
  const uint32_t line = k.words(english ? "Press A again and again!" : "Aボタンを連打せよ！", 12, kWhite, kBlack);
  const uint32_t bar = k.bar(4, 0xFF60E0FFu);
  k.track("MessageWindow_In", kTalkWindowInFrames,
          {animated("window", window, 0, 0, {{w::kScaleY, 0, 1, 0, kTalkWindowInFrames}}, kTalkWindowInFrames)});
  k.track("MessageWindow_Wait", 1, {still("window", window), still("line", line, 0, 7)});
  for (int step = 1; step <= 17; ++step) {
    w::Node n = still("bar", bar, -102, -10);
    n.tracks.push_back({w::kScaleX, {{0, w::kStep, 12.0f * step}, {1, w::kStep, 12.0f * step}}});
    k.track(two(step), 1, {n});
  }
  return k.build(out, error);
}

// The charge panel: a board whose layouts place the window, the A button,
// the two allies, the hand and the red overlay; the window's fill and the
// A gauge run 100 frames, their frame being the percent.
bool chargePanelPackage(w::Package& out, std::string* error) {
  Pack k(512);
  const uint32_t greenBoard = k.add(220, 120, card(220, 120, 0xFF103020u, 0xFF206040u, 0xFF80FFB0u));
  const uint32_t redBoard = k.add(220, 120, card(220, 120, 0xFF301010u, 0xFF602020u, 0xFFFF8080u));
  const uint32_t greenWindow = k.add(120, 20, box(120, 20, 0xE0081810u, 0xFF60F090u, 2));
  const uint32_t redWindow = k.add(120, 20, box(120, 20, 0xE0180808u, 0xFFFF6060u, 2));
  const uint32_t greenFill = k.bar(12, 0xFF40E080u), redFill = k.bar(12, 0xFFFF4040u);
  const uint32_t light = k.add(8, 8, disc(8, 0xFFFFFFC0u, 0xFFFFFF80u));
  const uint32_t aGreen = k.labelled(32, 32, disc(32, 0xFF20A050u, kWhite), "A", 18, kWhite, kBlack);
  const uint32_t aRed = k.labelled(32, 32, disc(32, 0xFFC02020u, kWhite), "A", 18, kWhite, kBlack);
  const uint32_t gauge = k.bar(4, 0xFFFFE040u);
  const uint32_t ally1 = k.add(40, 40, portrait(40, 0xFFF0C8A0u, 0xFF403020u, 0xFF305080u));
  const uint32_t ally2 = k.add(40, 40, portrait(40, 0xFFF8D8C0u, 0xFFC04060u, 0xFF503060u));
  const uint32_t hand = k.add(12, 16, box(12, 16, 0xFFF0C8A0u, 0xFF804020u));
  const uint32_t overlay = k.add(220, 120, solid(0x80A00000u));
  const uint32_t broken = k.add(40, 12, [](uint32_t x, uint32_t y) { return (x + y * 3) % 7 < 3 ? 0xFFFFFFFFu : 0u; });
  const uint32_t spark = k.add(10, 10, disc(10, 0xFFFFFF80u, 0xFFFFA000u));
  const std::vector<w::Node> places = {marker("MA_LISME", 0, 34),   marker("win_green", 0, 34),
                                       marker("Abutton", 0, -26),   marker("velda", -80, 0),
                                       marker("Orrin", 80, 0),      marker("hand", 22, -40),
                                       marker("In", 0, 0),          marker("broken", 0, -48),
                                       marker("spark_0", -24, -20), marker("spark_1", 24, -24),
                                       marker("spark_2", 0, -52)};
  const auto layout = [&](uint32_t board) {
    std::vector<w::Node> nodes = {still("board", board)};
    nodes.insert(nodes.end(), places.begin(), places.end());
    return nodes;
  };
  k.track("In", 60, layout(greenBoard));
  k.track("Green_Layout", 60, layout(greenBoard));
  k.track("Red_Layout", 60, layout(redBoard));
  const auto window = [&](uint32_t frame, uint32_t fill) {
    return std::vector<w::Node>{still("window", frame),
                                // Full, the fill stops short of the percent's digits.
                                animated("fill", fill, -56, 0, {{w::kScaleX, 0, 84, 0, 100}}, 101),
                                marker("light", -52, 0),
                                marker("num_2", 36, 0),
                                marker("num_1", 44, 0),
                                marker("num_0", 52, 0)};
  };
  k.track("Win_Green", 101, window(greenWindow, greenFill));
  k.track("Win_Red", 101, window(redWindow, redFill));
  k.track("Win_Light", 30, {animated("light", light, 0, 0, {{w::kModA, 1, 0.2f, 0, 30}}, 30)});
  k.track("A_Green", 60, {still("button", aGreen), marker("A_gauge", -20, -20)});
  k.track("A_Red", 60, {still("button", aRed), marker("A_gauge", -20, -20)});
  k.track("A_Red_Out", 14,
          {animated("button", aRed, 0, 0, {{w::kScaleX, 1, 2, 0, 14}, {w::kScaleY, 1, 2, 0, 14}, {w::kModA, 1, 0, 0, 14}},
                    14),
           marker("A_gauge", -20, -20)});
  k.track("A_Gauge", 101, {animated("gauge", gauge, 0, 0, {{w::kScaleX, 0, 40, 0, 100}}, 101)});
  k.track("Velda_In", 20, {animated("ally", ally1, 0, 0, {{w::kPosX, -40, 0, 0, 20}, {w::kModA, 0, 1, 0, 20}}, 20)});
  k.track("Velda_Loop", 60, {animated("ally", ally1, 0, 0, {{w::kPosY, 0, 4, 0, 60}}, 60)});
  k.track("Orrin_In", 20, {animated("ally", ally2, 0, 0, {{w::kPosX, 40, 0, 0, 20}, {w::kModA, 0, 1, 0, 20}}, 20)});
  k.track("Orrin_Out", 20, {animated("ally", ally2, 0, 0, {{w::kPosX, 0, 40, 0, 20}, {w::kModA, 1, 0, 0, 20}}, 20)});
  k.track("Hand", 30, {animated("hand", hand, 0, 0, {{w::kPosY, 0, -6, 0, 30}}, 30)});
  k.track("Red_Layout_In", 60,
          {animated("overlay", overlay, 0, 0, {{w::kModA, 0, 1, 0, 25}}, 60), marker("Abutton", 0, -26),
           marker("win_green", 0, 34)});
  k.track("Broken", 60, {still("broken", broken)});
  for (const char* name : {"Spark_A", "Spark_B", "Spark_C"})
    k.track(name, 20, {animated("spark", spark, 0, 0, {{w::kModA, 1, 0, 0, 20}}, 20)});
  for (int d = 0; d <= 9; ++d) k.still1("Num_" + std::to_string(d), k.words(std::to_string(d), 12, kWhite, kBlack));
  return k.build(out, error);
}

bool fullChargePackage(w::Package& out, std::string* error) {
  Pack k(512);
  // The game reads this package in every language: both stand inside the
  // charge panel's board, above and below the pieces of its red layout.
  const uint32_t japanese = k.words("フルチャージ！", 16, 0xFFFFF040u, 0xFFC02000u, 0, 0, nullptr, kPairedWords);
  const uint32_t english = k.words("FULL CHARGE!", 16, 0xFFFFF040u, 0xFFC02000u, 0, 0, nullptr, kPairedWords);
  k.track("fullcharge", 60,
          {animated("words", japanese, 0, 15, {{w::kModA, 1, 0.4f, 0, 60}}, 60),
           animated("words_en", english, 0, -34, {{w::kModA, 1, 0.4f, 0, 60}}, 60)});
  return k.build(out, error);
}

// The cut-ins: a band with an ally sliding in from the screen edge it is
// placed on; and the shot, a beam across the screen from its top-left.
bool cutInPackage(w::Package& out, std::string* error) {
  Pack k(512);
  struct CutIn {
    const char* track;
    float side;  // +1: placed at the right edge, the band reaches left
    uint32_t skin, hair, back;
  };
  const CutIn cutIns[] = {{"cutin_tarko", 1, 0xFFF0C8A0u, 0xFF403020u, 0xFF305080u},
                          {"cutin_velda", -1, 0xFFF8D8C0u, 0xFFC04060u, 0xFF503060u},
                          {"cutin_pukka", 1, 0xFFE0B890u, 0xFF208040u, 0xFF305030u}};
  for (const CutIn& c : cutIns) {
    const uint32_t band = k.add(200, 64, card(200, 64, c.back, 0xFF101010u, kWhite));
    const uint32_t face = k.add(56, 56, portrait(56, c.skin, c.hair, c.back));
    const float x = -100 * c.side;
    k.track(c.track, 40,
            {animated("band", band, x, 0, {{w::kPosX, x + 200 * c.side, x, 0, 8}, {w::kModA, 1, 0, 32, 40}}, 40),
             animated("face", face, x, 0, {{w::kPosX, x + 260 * c.side, x, 0, 10}, {w::kModA, 1, 0, 32, 40}}, 40)});
  }
  const uint32_t beam = k.add(416, 48, [](uint32_t, uint32_t y) -> uint32_t {
    const double d = std::abs(double(y) - 23.5) / 24.0;
    return d < 0.3 ? 0xFFFFFFFFu : d < 0.7 ? 0xE060E0FFu : 0x802060FFu;
  });
  k.track("shot_axelblast", 200,
          {animated("beam", beam, 208, -120, {{w::kScaleY, 0, 1, 0, 10}, {w::kModA, 1, 0, 180, 200}}, 200)});
  return k.build(out, error);
}

}  // namespace

// Only the gauge, some of the warnings' names and the special attack's talk
// window come in a package of each language ("_En" for English); the game
// reads the other overlays from one package in every language, so their
// words show each language's form side by side, the Japanese first: the
// calls, the warning's line and the names of the warnings without a
// package of each language.
bool overlayPackages(std::vector<std::pair<std::string, w::Package>>& out, std::string* error) {
  out.clear();
  const auto add = [&](const std::string& name, auto&& make) {
    w::Package p;
    const WordPackageScope words(name);
    if (!make(p)) return false;
    out.emplace_back(name, std::move(p));
    return true;
  };
  bool ok = add("Cokpit02.osb", [&](w::Package& p) { return gaugePackage(false, p, error); }) &&
            add("Cokpit02_En.osb", [&](w::Package& p) { return gaugePackage(true, p, error); }) &&
            add("Warning_Frame.osb", [&](w::Package& p) { return warningFramePackage(p, error); }) &&
            add("Warning_Text.osb", [&](w::Package& p) { return warningTextPackage(p, error); }) &&
            add("Button.osb", [&](w::Package& p) { return buttonPackage(p, error); }) &&
            add("Start.osb", [&](w::Package& p) { return startPackage(p, error); }) &&
            add("Timer.osb", [&](w::Package& p) { return timerPackage(p, error); }) &&
            add("Demo_Window.osb", [&](w::Package& p) { return talkWindowPackage(false, p, error); }) &&
            add("Demo_Window_En.osb", [&](w::Package& p) { return talkWindowPackage(true, p, error); }) &&
            add("Demo_Hud01.osb", [&](w::Package& p) { return chargePanelPackage(p, error); }) &&
            add("Demo_Hud02.osb", [&](w::Package& p) { return fullChargePackage(p, error); }) &&
            add("Demo31.osb", [&](w::Package& p) { return cutInPackage(p, error); });
  for (const WarningName& n : kWarningNames)
    ok = ok && add(n.file, [&](w::Package& p) { return warningNamePackage(n, p, error); });
  return ok;
}

bool writeOverlayData(const QelDataPathContext& ctx, std::string* error) {
  std::vector<std::pair<std::string, w::Package>> packages;
  if (!overlayPackages(packages, error)) return false;
  for (const auto& [name, package] : packages)
    if (!put(ctx, "osb", name, w::writePackage(package), error)) return false;
  return true;
}

}  // namespace qeldemo
