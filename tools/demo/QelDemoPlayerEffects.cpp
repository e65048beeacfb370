/*
 * Builds each effect package in memory from short rows of name, tint, scales and loop flag, then
 * writes it as an osb file. puffPackage turns the rows into tracks that share one soft round cell,
 * and playerEffectPackage adds what a package needs beyond that: rectangles, palettes, the pilot's
 * figure or further shot tracks. Cells are referred to by their position in the package, so the
 * order in which they are pushed matters. writePlayerEffectData goes through the package names and
 * stops at the first failure.
 */
#include "tools/demo/QelDemoPlayerEffects.h"

#include <cmath>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoPilots.h"
#include "tools/demo/QelDemoSubWeapons.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

struct Look {
  const char* name;
  uint32_t rgb;
  float from, to;  // scale at start and end
  bool loop;
};

// The colour is white all over the disc and just the alpha falls towards the rim, which leaves the
// tint to the track's colour keys. The texel at 15, 15 lies 0.044 from the centre and gets alpha
// 244; from a distance of 1 outwards the texel is empty.
uint32_t puffTexel(uint32_t x, uint32_t y) {
  const double u = (x + 0.5) / 16.0 - 1.0, v = (y + 0.5) / 16.0 - 1.0;
  const double d = std::sqrt(u * u + v * v);
  if (d >= 1.0) return 0;
  return uint32_t((1.0 - d) * 255.0 + 0.5) << 24 | 0xFFFFFFu;
}

// A puff that grows or shrinks over the length; a one-shot fades out and
// its key after the last closes the track, a loop pulses for ever.
w::Track puff(const Look& l) {
  const float L = kPlayerEffectLength;
  w::Node n;
  n.name = "puff";
  const auto c = [&](uint32_t shift) { return float((l.rgb >> shift) & 0xFF) / 255.0f; };
  // A constant still takes two keys, because the player reads a track's end from its last key but
  // one.
  const auto hold = [](uint32_t slot, float v) { return w::KeyTrack{slot, {{0, w::kStep, v}, {1, w::kStep, v}}}; };
  // The cell track must stay first: playerEffectPackage finds it as tracks[0] when it moves
  // "W.Bind_M" to another cell.
  n.tracks = {hold(w::kCell, 0), hold(w::kModR, c(16)), hold(w::kModG, c(8)), hold(w::kModB, c(0))};
  if (l.loop) {
    for (uint32_t slot : {w::kScaleX, w::kScaleY}) {
      // The cycle ends at the last key but one, frame 20, where the scale is back at its start, so
      // the pulse repeats without a jump. With 1.4 and 1.8 the scale is 1.4 at frame 0, 1.8 at 10
      // and 1.4 again at 20.
      w::KeyTrack k{slot, {{0, w::kLinear, l.from}, {L / 2, w::kLinear, l.to}, {L, w::kLinear, l.from}, {L + L / 2, w::kLinear, l.to}}};
      k.loops = true;
      n.tracks.push_back(k);
    }
  } else {
    for (uint32_t slot : {w::kScaleX, w::kScaleY})
      n.tracks.push_back({slot, {{0, w::kLinear, l.from}, {L, w::kStep, l.to}, {L + 1, w::kStep, l.to}}});
    n.tracks.push_back({w::kModA, {{0, w::kLinear, 1}, {L, w::kStep, 0}, {L + 1, w::kStep, 0}}});
  }
  return {l.name, L, {n}};
}

w::Package puffPackage(const std::vector<Look>& looks) {
  w::Package p;
  p.textures.push_back(texture(32, 32, puffTexel));
  p.cells.push_back(w::quadCell(16, 16));
  for (const Look& l : looks) p.tracks.push_back(puff(l));
  return p;
}

// The anime keeps the hash of its name, not the text. A frame's first number is an index into the
// group's palettes, so {{4, 3}, {0, 3}} goes between the damage grey and the pilot's own colour.
w::PaletteAnime anime(const char* name, std::vector<w::AnimeFrame> frames, bool loops) {
  w::PaletteAnime a;
  a.hash = hashName(name);
  a.loop = loops ? 0 : 0xFFFF;
  a.frames = std::move(frames);
  return a;
}

// The top-view pilot's palettes: 0 its own, 1 the flash white, 2 the
// counter blue, 3 the changer red, 4 the damage grey.
w::PaletteGroup dorranPalettes() {
  w::PaletteGroup g;
  g.hash = hashName("Pl_Dorran_01.osp");
  g.palettes = {0xFFD0B080u, 0xFFFFFFFFu, 0xFF60A0FFu, 0xFFFF6040u, 0xFF808080u};
  // Three states (plain, counter, changer) have three animes each: a steady one, a muzzle flash
  // and a damage flicker. The last two switch between the effect's colour and the state's own,
  // which is 0, 2 or 3.
  g.animes = {
      anime("Wait", {{0, 1}}, true),
      anime("MuzzleFlash", {{1, 2}, {0, 2}}, true),
      anime("Damage", {{4, 3}, {0, 3}}, true),
      anime("Counter", {{2, 1}}, true),
      anime("Counter_MuzzleFlash", {{1, 2}, {2, 2}}, true),
      anime("Counter_Damage", {{4, 3}, {2, 3}}, true),
      anime("A-CHANGER", {{3, 1}}, true),
      anime("A-CHANGER_MuzzleFlash", {{1, 2}, {3, 2}}, true),
      anime("A-CHANGER_Damage", {{4, 3}, {3, 3}}, true),
  };
  return g;
}

// Adds one row of 256 entries, four elements each and all zero; the pilot's colours are in the
// group. Groups already in the package are replaced.
w::Package withPalette(w::Package p, const w::PaletteGroup& g) {
  p.paletteRows = 1;
  p.palette.assign(size_t{256} * 4, 0);
  p.paletteGroups = {g};
  return p;
}

}  // namespace

w::Package playerEffectPackage(const std::string& name) {
  if (name == kLismeEffectPackage)
    return puffPackage({{"EFF_DDF_CatFilter", 0xFF80E0, 20.0f, 22.0f, true},
                        {"EFF_DDF_Ring", 0xFFC0FF, 1.0f, 8.0f, false},
                        {"EFF_DDF_Hamon", 0xC0A0FF, 0.5f, 3.0f, false},
                        {"EFF_DDF_nikukyu", 0xFF60C0, 1.2f, 1.0f, false}});
  if (name == kOmelleEffectPackage) {
    // With the third vehicle's shots: crushers, missiles, the spark field
    // and the binding shell, whose cell attacks what it touches.
    w::Package p = puffPackage({{"SPCharge", 0x60E0FF, 1.4f, 1.8f, true},
                                {"W.Booster", 0xFFA040, 0.6f, 0.8f, true},
                                {"W.Booster_End", 0xFFA040, 0.8f, 0.2f, false},
                                {"Crusher_Right", 0xFFE070, 0.6f, 0.7f, true},
                                {"Crusher_RightUp", 0xFFE070, 0.6f, 0.7f, true},
                                {"Crusher_Hit", 0xFFFFFF, 0.6f, 1.4f, false},
                                {"Missile_Right", 0xD0D0FF, 0.4f, 0.5f, true},
                                {"Missile_RightUp", 0xD0D0FF, 0.4f, 0.5f, true},
                                {"Spark01", 0x80E0FF, 1.6f, 1.9f, true},
                                {"Spark02", 0xFFFFFF, 1.2f, 1.4f, true},
                                {"Spark_End01", 0x80E0FF, 1.8f, 0.2f, false},
                                {"Spark_End02", 0xFFFFFF, 1.4f, 0.2f, false},
                                {"W.Bind_Shell", 0xC060FF, 0.8f, 1.0f, true},
                                {"W.Bind_Shell_End", 0xC060FF, 1.0f, 2.0f, false},
                                {"W.Bind_M", 0x60A0FF, 2.4f, 2.6f, true},
                                {"W.Bind_End_M", 0x60A0FF, 2.6f, 0.2f, false}});
    // cellRects runs parallel to cells, so it is sized before it is indexed. Cell 0 is shared by
    // the puffs, so its 12 by 12 rectangle goes with each track here except "W.Bind_M", which is
    // moved to cell 1 below.
    p.cellRects.resize(p.cells.size());
    p.cellRects[0].list1.push_back({0, 0, 12, 12, 0});
    // The water bubble round a caught shell: a cell of its own that the
    // binding shot's strike meets, 16 pixels scaled up to its 40.
    p.cells.push_back(w::quadCell(16, 16));
    // Pushed right after its cell so that both land at index 1. list1 stays empty: the bubble is
    // struck and does not attack.
    p.cellRects.push_back({{}, {{0, 0, 16, 16, 0}}});
    for (w::Track& t : p.tracks)
      if (t.name == "W.Bind_M") t.nodes[0].tracks[0].keys = {{0, w::kStep, 1.0f}, {1, w::kStep, 1.0f}};
    return p;
  }
  if (name == kBlastDemoPackage)
    return puffPackage({{"hit", 0xFFFFFF, 2.0f, 2.4f, true},
                        {"elec_eff", 0x80C0FF, 1.5f, 2.0f, true},
                        {"particle", 0xFFE080, 0.3f, 0.6f, true},
                        {"explosion_little", 0xFF8040, 1.0f, 1.4f, true},
                        {"blast", 0xFFB060, 2.0f, 3.0f, true}});
  // The portal is the small form of the rush generators' gates; the medium
  // and large gates follow it.
  if (name == kPortalPackage)
    return puffPackage({{"Open_S", 0xA060FF, 0.2f, 2.5f, false},
                        {"Wait_S", 0xA060FF, 2.4f, 2.6f, true},
                        {"Close_S", 0xA060FF, 2.5f, 0.2f, false},
                        {"Open_M", 0xA060FF, 0.2f, 3.5f, false},
                        {"Wait_M", 0xA060FF, 3.4f, 3.6f, true},
                        {"Close_M", 0xA060FF, 3.5f, 0.2f, false},
                        {"Open_L", 0xA060FF, 0.2f, 4.5f, false},
                        {"Wait_L", 0xA060FF, 4.4f, 4.6f, true},
                        {"Close_L", 0xA060FF, 4.5f, 0.2f, false}});
  if (name == kDorranPackage) {
    std::vector<Look> looks = {{"Light_Helmet", 0xFFFFC0, 0.4f, 0.6f, true},
                               {"Counter_Mantle", 0x60A0FF, 1.0f, 1.2f, true},
                               {"A-CHANGER_Start", 0xFF6040, 0.5f, 1.5f, false},
                               {"A-CHANGER", 0xFF6040, 1.4f, 1.6f, true},
                               {"Water_Move", 0x80C0FF, 1.0f, 1.4f, true},
                               {"Water_Stay", 0x80C0FF, 0.9f, 1.0f, true}};
    static const char* const kDirs[8] = {"LeftDown", "Down", "RightDown", "Left", "Right", "LeftUp", "Up", "RightUp"};
    static std::vector<std::string> mantles;
    // All eight names are stored before the loop below takes their c_str pointers, since a growing
    // vector may move its strings. The vector is static and filled once, so those pointers stay
    // good.
    if (mantles.empty())
      for (const char* d : kDirs) mantles.push_back(std::string(d) + "_Counter_Mantle");
    for (const std::string& m : mantles) looks.push_back({m.c_str(), 0x4080FF, 1.2f, 1.4f, true});
    w::Package p = withPalette(puffPackage(looks), dorranPalettes());
    // The top-view body shares the texture: the puff on the right, the
    // figure on the left.
    p.textures[0] = texture(48, 32, [](uint32_t x, uint32_t y) {
      if (x >= 16) return puffTexel(x - 16, y);
      return y < 24 ? dorranTopTexel(x, y) : 0u;
    });
    // The texture is now 48 wide with the puff in columns 16 to 47, so cell 0 must start at u =
    // 1/3 or the puffs would show the figure too.
    p.cells[0] = w::quadCell(16, 16, 16.0f / 48.0f, 0, 1, 1);
    p.cells.push_back(w::quadCell(16, 24, 0, 0, 16.0f / 48.0f, 24.0f / 32.0f));
    // Shows the same 16 by 24 texels as cell 1, squeezed into 12 by 16.
    p.cells.push_back(w::quadCell(12, 16, 0, 0, 16.0f / 48.0f, 24.0f / 32.0f));
    addDorranTopTracks(p, 1, 2);
    return p;
  }
  if (name == kCounterPackage)
    return puffPackage({{"Counter01", 0xFFE040, 1.2f, 1.4f, true}, {"Counter02", 0xFF8040, 1.2f, 1.4f, true}});
  if (name == kTopShellPackage) {
    w::Package p = puffPackage({{"Lv1_MuzzleFlash_Right", 0xFFF0A0, 0.8f, 0.2f, false},
                        {"Lv1_MuzzleFlash_RightUp", 0xFFF0A0, 0.8f, 0.2f, false},
                        {"Lv1_MuzzleFlash_Up", 0xFFF0A0, 0.8f, 0.2f, false},
                        {"Lv5_Life", 0x80FF80, 0.5f, 0.6f, true},
                        {"Lv7_01_Charge", 0x60C0FF, 0.4f, 0.5f, true},
                        {"Lv7_02_Charge", 0x60E0FF, 0.6f, 0.7f, true},
                        {"Lv7_03_Charge", 0xA0FFFF, 0.8f, 0.9f, true}});
    // The second pilot's punch: cell 1 carries its attack rectangle.
    p.cells.push_back(w::quadCell(kTopPunchSize, kTopPunchSize));
    // Entry 0 stays empty, so the puffs have no rectangles. The numbers given to the add calls
    // from here on are the positions made by the pushes: 0 puff, 1 punch, 2 shells, 3 whip. A cell
    // inserted earlier would shift them all.
    p.cellRects.resize(2);
    p.cellRects[1] = topPunchRects();
    addTopPunchTracks(p, 1);
    // The main gun's shells: cell 2 carries their attack rectangle.
    p.cells.push_back(w::quadCell(kMainShellSize, kMainShellSize));
    addMainGunTracks(p, 2);
    // The whip: cell 3 carries its attack and guard rectangles.
    p.cells.push_back(w::quadCell(kTopPunchSize, kTopPunchSize));
    addWhipTracks(p, 3);
    addMainGunSprayTracks(p, 2);
    addCounterShotTracks(p);
    return p;
  }
  return w::Package();
}

bool writePlayerEffectData(const QelDataPathContext& ctx, std::string* error) {
  // A new package needs its name here as well as a branch in playerEffectPackage; with the name
  // alone, an empty package would be written.
  for (const char* name : {kLismeEffectPackage, kOmelleEffectPackage, kBlastDemoPackage, kPortalPackage,
                           kDorranPackage, kCounterPackage, kTopShellPackage})
    if (!put(ctx, "osb", name, w::writePackage(playerEffectPackage(name)), error)) return false;
  return true;
}

}  // namespace qeldemo
