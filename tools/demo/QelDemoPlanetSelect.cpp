#include "tools/demo/QelDemoPlanetSelect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "engine/core/text/QelHashName.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoAtlas.h"
#include "tools/demo/QelDemoPlanetMap.h"
#include "tools/demo/QelDemoWords.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;
using Texts = std::vector<std::tuple<const char*, const char*, const char*>>;

constexpr uint32_t kInk = 0xFFF0F4FFu, kRim = 0xC0101018u;
constexpr uint32_t kWindowFrom = 0xFF18284Au, kWindowTo = 0xFF0C1428u, kWindowRim = 0xFF60C8E8u;

// Where the windows stand (centre-origin HUD space, y up) and how big they are.
struct Box {
  float x, y;
  uint32_t width, height;
};
constexpr Box kAreaPlate = {-128, 104, 152, 24};
constexpr Box kButton = {0, -98, 120, 24};
// The data windows hold a legend of the icons' colours under their slots.
constexpr float kLegendHeight = 24;
constexpr Box kMain = {100, 52, 200, 104 + uint32_t(kLegendHeight)};
constexpr Box kMedium = {104, 72, 200, 64 + uint32_t(kLegendHeight)};
// The map's keys, in the bottom left corner beside the button window.
constexpr Box kKeys = {-135, -100, 142, 40};
constexpr Box kWarp = {116, 76, 168, 60};
// The data windows' slots: 26 pixels apart from the left, two rows.
constexpr float kSlotStep = 26.0f;

// A node marking a place, drawing nothing, for the whole of a track.
w::Node place(const std::string& name, float x, float y, float length) {
  w::Node n;
  n.name = name;
  n.tracks = {{w::kPosX, {{0, w::kStep, x}, {length + 1, w::kStep, x}}},
              {w::kPosY, {{0, w::kStep, y}, {length + 1, w::kStep, y}}}};
  return n;
}

// A still node whose x scale opens from 0 to 1 over the frames (closes
// from 1 to 0 when `closing`).
w::Node unfolding(const std::string& name, uint32_t cell, float x, float y, float frames, bool closing) {
  w::Node n = still(name, cell, x, y);
  const float a = closing ? 1.0f : 0.0f, b = closing ? 0.0f : 1.0f;
  n.tracks.push_back({w::kScaleX, {{0, w::kLinear, a}, {frames, w::kStep, b}, {frames + 1, w::kStep, b}}});
  return n;
}

class Builder {
 public:
  uint32_t card(const Box& box, uint32_t rim = kWindowRim, uint32_t from = kWindowFrom) {
    return mAtlas.add(box.width, box.height, qeldemo::card(box.width, box.height, from, kWindowTo, rim));
  }
  uint32_t words(const std::string& text, uint32_t size, uint32_t ink = kInk, const std::string& language = "",
                 uint32_t* width = nullptr) {
    Words wd;
    if (!renderWords(text, size, wd, mError.empty() ? &mError : nullptr)) return mAtlas.add(1, 1, [](uint32_t, uint32_t) { return 0u; });
    if (width) *width = wd.width;
    return mAtlas.addWords(wd.width, wd.height, inked(wd, ink, kRim), text, language);
  }
  uint32_t add(uint32_t width, uint32_t height, const Texel& texel) { return mAtlas.add(width, height, texel); }
  // The window's three tracks: unfolding, standing with its marker nodes, folding.
  void window(const std::string& name, uint32_t cell, const Box& box, const std::vector<w::Node>& markers,
              const std::vector<w::Node>& decor = {}) {
    std::vector<w::Node> in = {unfolding("frame", cell, box.x, box.y, kPanelInFrames, false)};
    std::vector<w::Node> steady = {still("frame", cell, box.x, box.y)};
    std::vector<w::Node> out = {unfolding("frame", cell, box.x, box.y, kPanelOutFrames, true)};
    steady.insert(steady.end(), decor.begin(), decor.end());
    // What hangs from a marker (the button's name) fades in and out with
    // the frame, so nothing is left standing where the window closed.
    for (const w::Node& m : markers) {
      in.push_back(fading(retimed(m, kPanelInFrames), kPanelInFrames, false));
      steady.push_back(m);
      out.push_back(fading(retimed(m, kPanelOutFrames), kPanelOutFrames, true));
    }
    track(name + "_In", kPanelInFrames, in);
    track(name, 1, steady);
    track(name + "_Out", kPanelOutFrames, out);
  }
  void track(const std::string& name, float length, std::vector<w::Node> nodes) {
    mPackage.tracks.push_back({name, length, std::move(nodes)});
  }
  bool finish(w::Package& out, std::string* error) {
    if (!mError.empty()) {
      if (error) *error = mError;
      return false;
    }
    mAtlas.build(mPackage);
    out = std::move(mPackage);
    return true;
  }

 private:
  static w::Node retimed(const w::Node& m, float length) {
    w::Node n = m;
    for (w::KeyTrack& k : n.tracks) k.keys.back().time = length + 1;
    return n;
  }
  static w::Node fading(w::Node n, float frames, bool out) {
    const float a = out ? 1.0f : 0.0f, b = out ? 0.0f : 1.0f;
    n.tracks.push_back({w::kModA, {{0, w::kLinear, a}, {frames, w::kStep, b}, {frames + 1, w::kStep, b}}});
    return n;
  }
  Atlas mAtlas{512};
  w::Package mPackage;
  std::string mError;
};

// The slot and bracket nodes of a data window: `groups` rows of `slots`
// from its top left corner, brackets 11 pixels under the icons; the
// legend takes the window's bottom.
std::vector<w::Node> slotNodes(const Box& box, int groups, int slots) {
  std::vector<w::Node> nodes;
  const float left = box.x - float(box.width) / 2 + 20, top = box.y + float(box.height) / 2 - 44;
  for (int g = 0; g < groups; ++g)
    for (int j = 0; j < slots; ++j) {
      char icon[16], bracket[16];
      std::snprintf(icon, sizeof icon, "I_0%d_0%d", g, j + 1);
      std::snprintf(bracket, sizeof bracket, "B_0%d_0%d", g, j + 1);
      const float x = left + kSlotStep * float(j), y = top - 30.0f * float(g);
      nodes.push_back(place(icon, x, y, 1));
      nodes.push_back(place(bracket, x, y - 11, 1));
    }
  return nodes;
}

// The name line of a window: near its top left corner.
w::Node titleNode(const Box& box) {
  return place("System_Text", box.x - float(box.width) / 2 + 10, box.y + float(box.height) / 2 - 8, 1);
}

Texts areaTexts() {
  return {{"AREA_A", "エリアA", "Area A"},     {"AREA_B", "エリアB", "Area B"}, {"AREA_C", "エリアC", "Area C"},
          {"AREA_D", "エリアD", "Area D"},     {"AREA_E", "エリアE", "Area E"}, {"AREA_F-1", "エリアF-1", "Area F-1"},
          {"AREA_F-2", "エリアF-2", "Area F-2"}, {"AREA_G", "エリアG", "Area G"}};
}

Texts tableTexts() {
  Texts texts = {{"PLANET_UNKNOWN", "未知の惑星", "Unknown Planet"}, {"WARP_HOLE_NAME", "ワープホール", "Warp Hole"},
                 {"PLANET_A", "惑星A", "Planet A"},                   {"PLANET_B", "惑星B", "Planet B"},
                 {"PLANET_C", "惑星C", "Planet C"},                   {"PLANET_E", "惑星E", "Planet E"},
                 {"PLANET_F", "惑星F", "Planet F"},                   {"PLANET_G", "惑星G", "Planet G"}};
  static const char* const kMedium[][3] = {
      {"PLANET_A_1", "惑星A-1", "Planet A-1"}, {"PLANET_A_2", "惑星A-2", "Planet A-2"}, {"PLANET_A_3", "惑星A-3", "Planet A-3"},
      {"PLANET_B_1", "惑星B-1", "Planet B-1"}, {"PLANET_B_2", "惑星B-2", "Planet B-2"}, {"PLANET_B_3", "惑星B-3", "Planet B-3"},
      {"PLANET_B_4", "惑星B-4", "Planet B-4"}, {"PLANET_C_1", "惑星C-1", "Planet C-1"}, {"PLANET_C_2", "惑星C-2", "Planet C-2"},
      {"PLANET_C_3", "惑星C-3", "Planet C-3"}, {"PLANET_C_4", "惑星C-4", "Planet C-4"}, {"PLANET_D_1", "惑星D-1", "Planet D-1"},
      {"PLANET_D_2", "惑星D-2", "Planet D-2"}, {"PLANET_D_3", "惑星D-3", "Planet D-3"}, {"PLANET_D_4", "惑星D-4", "Planet D-4"},
      {"PLANET_E_1", "惑星E-1", "Planet E-1"}, {"PLANET_E_2", "惑星E-2", "Planet E-2"}, {"PLANET_E_3", "惑星E-3", "Planet E-3"},
      {"PLANET_F_1", "惑星F-1", "Planet F-1"}, {"PLANET_F_2", "惑星F-2", "Planet F-2"}, {"PLANET_G_1", "惑星G-1", "Planet G-1"},
      {"PLANET_G_2", "惑星G-2", "Planet G-2"}, {"PLANET_G_3", "惑星G-3", "Planet G-3"}, {"PLANET_G_4", "惑星G-4", "Planet G-4"}};
  for (const auto& m : kMedium) texts.push_back({m[0], m[1], m[2]});
  for (const auto& a : areaTexts()) texts.push_back(a);
  return texts;
}

// An empty slot: a dark square with a rim in the kind's colour.
Texel slotFrame(uint32_t size, uint32_t rim) {
  return [=](uint32_t x, uint32_t y) {
    if (x == 0 || y == 0 || x + 1 == size || y + 1 == size) return argb(1, rim);
    return argb(0.6, 0x101828);
  };
}

// A filled icon: the kind's colour with a mark telling the items apart.
Texel slotIcon(uint32_t size, uint32_t fill, uint32_t mark) {
  return [=](uint32_t x, uint32_t y) {
    if (x < 2 || y < 2 || x + 2 >= size || y + 2 >= size) return 0u;
    const uint32_t band = (mark % 4) + 1, stripe = (y - 2) / 3;
    if (stripe < band && (y - 2) % 3 == 0) return argb(1, 0xFFFFFF);
    return argb(1, fill);
  };
}

struct IconKind {
  const char* frame;
  uint32_t colour;
  std::vector<std::string> fills;
};

std::vector<IconKind> iconKinds() {
  return {{"LifeUp_Icon_Base", 0xE04848, {"LifeUp_Icon", "SPUp_Icon"}},
          {"Map01_Icon_Base", 0xD0A040, {"Map01_Icon"}},
          {"Map02_Icon_Base", 0xE07830, {"Map02_Icon"}},
          {"Key_Icon_Base", 0xF0D020, {"Key_Icon01"}},
          {"Quest_Base", 0xA060E0, {"Zudrel_Icon", "Oyla_Icon", "Pellit_Icon"}},
          {"Weapon_Base", 0x40B0E0,
           {"HOVER_Sub", "R-JUMP_Sub", "A-CLUSTER_Sub", "R-BUSTER_Sub", "FA-BLAST_Sub", "H-MISSILE_Sub", "BURN_Sub",
            "SPIRAL_Sub", "REPULSION_Sub", "IMPACT_Sub", "EN-GUARD_Sub", "SEARCH_Sub", "TORCH_Sub", "F-SPHERE_Sub",
            "F-STRIKER_Sub", "R-COMET_Sub", "A-COMET_Sub", "A-CHANGER_Sub", "S-ATTACKER_Sub", "B-REFLECTOR_Sub",
            "ZapFlurry_Sub", "RingBlad_Sub", "Reachwire_Sub", "SilkPike_Sub", "GustCoil_Sub", "KissOfCantra_Sub",
            "Ampliser_Sub", "HookVertex_Sub", "DropCatch_Sub", "GlowTrap_Sub"}}};
}

}  // namespace

w::Package withStageSelectIcons(w::Package into) {
  auto has = [&](const std::string& name) {
    return std::any_of(into.tracks.begin(), into.tracks.end(), [&](const w::Track& t) { return t.name == name; });
  };
  Atlas atlas(128);
  w::Package icons;
  for (const IconKind& kind : iconKinds()) {
    icons.tracks.push_back({kind.frame, 1, {still("icon", atlas.add(16, 16, slotFrame(16, kind.colour)))}});
    for (size_t i = 0; i < kind.fills.size(); ++i)
      if (!has(kind.fills[i]))
        icons.tracks.push_back(
            {kind.fills[i], 1, {still("icon", atlas.add(16, 16, slotIcon(16, kind.colour, uint32_t(i))))}});
  }
  atlas.build(icons);
  return merged(std::move(into), icons);
}

bool planetSelectPackage(w::Package& out, std::string* error) {
  Builder b;
  // The area plate in the top left corner, the names centred on it. The
  // game reads them from this package in every language: each name shows
  // both languages' forms side by side, read alike in both.
  const uint32_t plate = b.card(kAreaPlate);
  for (const auto& [track, ja, en] : areaTexts())
    b.track(track, 1, {still("name", b.words(std::string(ja) + " / " + en, 12, 0xFFFFE890u, kSharedWords))});

  // The map's keys: the package is read in every language, so each line
  // names the key (keyboard, and the pad's button in brackets) and what it
  // does in both languages.
  {
    const uint32_t keys = b.card(kKeys);
    std::vector<w::Node> nodes = {still("frame", plate, kAreaPlate.x, kAreaPlate.y), place("Text", kAreaPlate.x, kAreaPlate.y, 1),
                                  still("keys", keys, kKeys.x, kKeys.y)};
    const char* const lines[] = {"Space/Return(A) 着陸/Land", "J(X) 情報/Info", "L/Esc(B)長押し 加速/Boost"};
    for (int i = 0; i < 3; ++i) {
      uint32_t width = 0;
      const uint32_t cell = b.words(lines[i], 9, 0xFFFFFFFFu, kSharedWords, &width);
      nodes.push_back(still("key" + std::to_string(i), cell, kKeys.x - float(kKeys.width) / 2 + 5 + float(width) / 2, kKeys.y + 11 - 11 * float(i)));
    }
    b.track("Area_Base", 1, nodes);
  }

  // The legend of the data windows: each icon colour and what it stands
  // for, a line of each language.
  std::vector<w::Node> legend;
  {
    struct Entry {
      uint32_t colour;
      const char* ja;
      const char* en;
    };
    const Entry entries[] = {{0xE04848, "強化", "Power-up"}, {0xD0A040, "マップ", "Map"}, {0xF0D020, "キー", "Key"},
                             {0xA060E0, "依頼", "Quest"},    {0x40B0E0, "武器", "Weapon"}};
    uint32_t chips[5];
    for (int i = 0; i < 5; ++i) chips[i] = b.add(6, 6, [c = entries[i].colour](uint32_t, uint32_t) { return argb(1, c); });
    for (int row = 0; row < 2; ++row) {
      // Offsets from the window's middle: the Japanese line over the English.
      const float y = -float(kMain.height) / 2 + 17 - 10 * float(row);
      float x = -float(kMain.width) / 2 + 6;
      for (int i = 0; i < 5; ++i) {
        uint32_t width = 0;
        const uint32_t cell = b.words(row == 0 ? entries[i].ja : entries[i].en, 9, 0xFFFFFFFFu, kPairedWords, &width);
        const std::string at = std::to_string(row) + "_" + std::to_string(i);
        legend.push_back(still("chip" + at, chips[i], x + 3, y));
        legend.push_back(still("legend" + at, cell, x + 8 + float(width) / 2, y));
        x += 8 + float(width) + 4;
      }
    }
  }
  const auto legendAt = [&](const Box& box) {
    std::vector<w::Node> nodes = legend;
    const float dy = float(kMain.height - box.height) / 2;
    for (w::Node& n : nodes) {
      n.tracks[1].keys[0].value += box.x;
      n.tracks[1].keys[1].value += box.x;
      n.tracks[2].keys[0].value += box.y + dy;
      n.tracks[2].keys[1].value += box.y + dy;
    }
    return nodes;
  };

  // The button window at the bottom: the name from its left end.
  b.window("Info_Base", b.card(kButton), kButton,
           {place("Eria_Name", kButton.x - float(kButton.width) / 2 + 10, kButton.y + 7, 1)});
  // The data windows with their slots, and the warp-hole windows with the
  // destination's place.
  std::vector<w::Node> main = slotNodes(kMain, 2, 7), medium = slotNodes(kMedium, 1, 4);
  main.push_back(titleNode(kMain));
  medium.push_back(titleNode(kMedium));
  b.window("Main_Window", b.card(kMain), kMain, main, legendAt(kMain));
  b.window("Medium_Window", b.card(kMedium), kMedium, medium, legendAt(kMedium));
  const std::vector<w::Node> warp = {titleNode(kWarp), place("Area_Text", kWarp.x, kWarp.y - 10, 1)};
  b.window("Warp_Window", b.card(kWarp), kWarp, warp);
  // The locked window is grey and carries a padlock where the destination would be.
  const uint32_t lock = b.add(16, 18, [](uint32_t x, uint32_t y) -> uint32_t {
    const double cx = 7.5, dx = x - cx, dy = y - 7.0, r = std::sqrt(dx * dx + dy * dy);
    if (y >= 8) return (x == 0 || x == 15 || y == 8 || y == 17) ? argb(1, 0x404850) : argb(1, 0xA0A8B0);
    return r > 4.5 && r < 7 && y <= 7 ? argb(1, 0xA0A8B0) : 0u;
  });
  b.window("Lock_Window", b.card(kWarp, 0xFF8890A0u, 0xFF30343Cu), kWarp, warp,
           {still("lock", lock, kWarp.x, kWarp.y - 10)});

  // Brackets under a run of one to four icons, starting at the run's first slot.
  for (int n = 1; n <= 4; ++n) {
    const uint32_t width = uint32_t(kSlotStep) * uint32_t(n) - 6;
    const uint32_t cell = b.add(width, 4, [width](uint32_t x, uint32_t y) -> uint32_t {
      return (y == 0 && (x < 2 || x + 2 >= width)) || y == 3 ? argb(1, kWindowRim & 0xFFFFFF) : 0u;
    });
    char name[8];
    std::snprintf(name, sizeof name, "Base0%d", n);
    b.track(name, 1, {still("bracket", cell, kSlotStep * float(n - 1) / 2, 0)});
  }

  // The new-planet banner unfolds, stands and folds away.
  const Box banner = {0, 40, 220, 36};
  const uint32_t frame = b.card(banner, 0xFFFFE060u, 0xFF402810u);
  const uint32_t words = b.words("新惑星 / NEW PLANET", 16, 0xFFFFE060u, kSharedWords);
  w::Node open = unfolding("frame", frame, banner.x, banner.y, 10, false);
  open.tracks.back().keys = {{0, w::kLinear, 0}, {10, w::kStep, 1}, {kNewPlanetFrames - 10, w::kLinear, 1},
                             {kNewPlanetFrames, w::kStep, 0}, {kNewPlanetFrames + 1, w::kStep, 0}};
  w::Node title = still("words", words, banner.x, banner.y);
  title.tracks.push_back({w::kModA, {{0, w::kStep, 0}, {10, w::kLinear, 0}, {16, w::kLinear, 1},
                                     {kNewPlanetFrames - 12, w::kLinear, 1}, {kNewPlanetFrames - 8, w::kStep, 0},
                                     {kNewPlanetFrames + 1, w::kStep, 0}}});
  b.track("New_Frame", kNewPlanetFrames, {open, title});

  // The warp demo: a ring that swells over the screen and fades.
  const uint32_t ring = b.add(64, 64, [](uint32_t x, uint32_t y) -> uint32_t {
    const double dx = x - 31.5, dy = y - 31.5, r = std::sqrt(dx * dx + dy * dy);
    if (r > 31 || r < 22) return 0u;
    return argb(1, r > 27 ? 0x80E0FF : 0xFFFFFF);
  });
  w::Node swell = still("ring", ring);
  for (uint32_t slot : {uint32_t(w::kScaleX), uint32_t(w::kScaleY)})
    swell.tracks.push_back({slot, {{0, w::kLinear, 0.2f}, {kWarpDemoFrames, w::kStep, 8.0f}, {kWarpDemoFrames + 1, w::kStep, 8.0f}}});
  swell.tracks.push_back({w::kModA, {{0, w::kLinear, 1}, {kWarpDemoFrames, w::kStep, 0}, {kWarpDemoFrames + 1, w::kStep, 0}}});
  b.track("Warp_Demo", kWarpDemoFrames, {swell});
  return b.finish(out, error);
}

std::vector<std::string> stageSelectJapaneseTexts() {
  std::vector<std::string> out;
  for (const auto& [label, ja, en] : tableTexts()) out.push_back(ja);
  return out;
}

qeltexttable::Source stageSelectTable() {
  qeltexttable::Source table;
  table.languages = {"ja", "en"};
  for (const auto& [label, ja, en] : tableTexts())
    table.sections.push_back(qeltexttable::section(label, table.languages, {{"", {ja, en}}}));
  return table;
}

bool writePlanetSelectData(const QelDataPathContext& ctx, std::string* error) {
  w::Package planets;
  if (!planetSelectPackage(planets, error)) return false;
  planets = merged(std::move(planets), planetMapSprites());
  return put(ctx, "osb", "Planet_Select.osb", w::writePackage(planets), error) && writePlanetMapData(ctx, error) &&
         qeltexttable::writeTable(ctx, "sys_stage_select.tb2", stageSelectTable(), error);
}

}  // namespace qeldemo
