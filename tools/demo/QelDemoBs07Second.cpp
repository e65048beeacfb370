#include "tools/demo/QelDemoBs07Second.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// A strip of square cells, each a shape of its own colour.
struct CellArt {
  uint32_t rgb;
  double radius;  // of the disc, 1 = the cell's half size
  bool ring;
};

w::Package strip(uint32_t size, const std::vector<CellArt>& art) {
  w::Package p;
  p.longForm = true;
  const uint32_t count = static_cast<uint32_t>(art.size());
  p.textures.push_back(texture(size * count, size, [size, art](uint32_t x, uint32_t y) -> uint32_t {
    const CellArt& a = art[x / size];
    const double u = ((x % size) + 0.5) / size * 2 - 1, v = 1 - (y + 0.5) / size * 2;
    const double r = std::sqrt(u * u + v * v);
    if (r > a.radius || (a.ring && r < a.radius * 0.7)) return 0u;
    return argb(1, r > a.radius * 0.85 ? 0x202020 : a.rgb);
  }));
  addStripCells(p, size * count, size, count, size);
  p.cellRects.assign(count, {});
  return p;
}

w::Track once(const std::string& name, uint32_t cell, float length) { return cellTrack(name, {cell}, length, true); }
w::Track loop(const std::string& name, uint32_t cell, float length) { return cellTrack(name, {cell}, length, false); }

// The form: body, dead body, glow, aura and three after-image poses.
enum FormCell : uint32_t { kBody, kDead, kGlow, kAura, kPoseFront, kPoseTurn, kPoseBack, kFormCells };

// The shells' cells.
enum ShellCell : uint32_t {
  kNormal, kCharged, kDrill, kTallDrill, kMelon, kAqua, kSpread, kShock, kShockRound, kSmoke, kBurst, kShellCells
};

}  // namespace

w::Package bs07SecondPackage() {
  w::Package p = strip(48, {{0x8040C0, 0.8, false},
                            {0x505060, 0.8, false},
                            {0xFFF0A0, 0.95, true},
                            {0xC080FF, 1.0, true},
                            {0x8040C0, 0.7, false},
                            {0x8040C0, 0.6, false},
                            {0x8040C0, 0.7, false}});
  // The body hurts on contact; its rectangle is the terrain box's.
  p.cellRects[kBody] = {{{0, 16, 24, 32, 0}}, {{0, 16, 24, 32, 0}}};
  const char* tracks[32] = {"stay", "warp_out", "warp_in", "move_front", "move_turn", "move_back", "jump_standby",
                            "jump_up", "jump_down", "shot_ground_standby", "shot_ground", "shot_ground_end",
                            "shot_air_standby", "shot_air", "shot_air_end", "uppershot_ground_standby",
                            "uppershot_ground", "uppershot_ground_end", "uppershot_air_standby", "uppershot_air",
                            "uppershot_air_end", "downshot_ground_standby", "downshot_ground", "downshot_ground_end",
                            "downshot_air_standby", "downshot_air", "downshot_air_end", "shockwave_round",
                            "shockwave_round_end", "colorchange_ground", "colorchange_air", "dead"};
  for (const char* t : tracks) {
    const std::string name = t;
    if (name == "stay" || name == "move_front" || name == "move_back" || name == "jump_up" || name == "jump_down")
      p.tracks.push_back(loop(name, kBody, kBs07SecondLoop));
    else if (name == "shot_ground")
      p.tracks.push_back(once(name, kBody, kBs07ShotGroundLength));
    else if (name == "dead")
      p.tracks.push_back(once(name, kDead, kBs07SecondLoop));
    else
      p.tracks.push_back(once(name, kBody, kBs07SecondStep));
  }
  p.tracks.push_back(loop("charge_eff", kGlow, kBs07ChargeEffLength));
  p.tracks.push_back(loop("aura", kAura, kBs07SecondLoop));
  p.tracks.push_back(once("aura_end", kAura, kBs07AuraEndLength));
  p.tracks.push_back(once("move_front_eff", kPoseFront, kBs07SecondStep));
  p.tracks.push_back(once("move_turn_eff", kPoseTurn, kBs07SecondStep));
  p.tracks.push_back(once("move_back_eff", kPoseBack, kBs07SecondStep));
  std::vector<std::string> palettes;
  for (const char* e : {"Normal", "Red", "Green", "Blue", "Yellow", "Tired"}) palettes.push_back(std::string("Change") + e);
  for (const char* n : {"Wait", "Damage", "Red", "RedDamage", "Green", "GreenDamage", "Blue", "BlueDamage", "Yellow",
                        "YellowDamage", "Tired", "TiredDamage"})
    palettes.push_back(n);
  enemyPalette(p, "Bs07_02.osp", palettes);
  // The change palettes play once through the three rows; the idle and
  // damage ones loop.
  for (w::PaletteAnime& a : p.paletteGroups.front().animes)
    for (const char* e : {"Normal", "Red", "Green", "Blue", "Yellow", "Tired"})
      if (a.hash == hashName((std::string("Change") + e).c_str())) {
        a.loop = 0xFFFF;
        a.frames = {{0, 4}, {1, 4}, {2, 4}};
      }
  paletteShaded(p, palettes);
  return p;
}

w::Package bs07ShellPackage() {
  w::Package p = strip(32, {{0xFFA040, 0.35, false},
                            {0xFFE080, 0.5, false},
                            {0xE03020, 0.5, false},
                            {0xE03020, 0.9, false},
                            {0x40C040, 0.95, false},
                            {0x4080FF, 0.5, false},
                            {0x80C0FF, 0.3, false},
                            {0xFFE020, 0.9, true},
                            {0xFFE020, 1.0, true},
                            {0xB0B0B0, 0.5, false},
                            {0x80C0FF, 0.7, true}});
  p.cellRects[kNormal] = {{{0, 0, 16, 16, 0}}, {}};
  p.cellRects[kCharged] = {{{0, 0, 16, 16, 0}}, {}};
  p.cellRects[kDrill] = {{{0, 0, 16, 16, 0}}, {{0, 0, 16, 16, 0}}};
  p.cellRects[kTallDrill] = {{{0, 32, 16, 64, 0}}, {{0, 32, 16, 64, 0}}};
  p.cellRects[kMelon] = {{{0, 0, 24, 24, 0}}, {{0, 0, 24, 24, 0}}};
  p.cellRects[kAqua] = {{{0, 0, 16, 16, 0}}, {{0, 0, 16, 16, 0}}};
  p.cellRects[kSpread] = {{{0, 0, 10, 10, 0}}, {}};
  p.cellRects[kShock] = {{{0, 16, 32, 32, 0}}, {}};
  p.cellRects[kShockRound] = {{{0, 16, 96, 32, 0}}, {}};
  p.tracks.push_back(loop("shot_normal", kNormal, kBs07SecondLoop));
  p.tracks.push_back(once("shot_normal_end", kBurst, kBs07SecondEndLength));
  p.tracks.push_back(loop("shot_charge", kCharged, kBs07SecondLoop));
  p.tracks.push_back(once("shot_charge_end", kBurst, kBs07SecondEndLength));
  p.tracks.push_back(loop("shot_drill1", kDrill, kBs07SecondLoop));
  p.tracks.push_back(loop("shot_drill2", kDrill, kBs07SecondLoop));
  p.tracks.push_back(once("charge_drill_appear", kTallDrill, kBs07DrillAppearLength));
  p.tracks.push_back(once("charge_drill", kTallDrill, kBs07DrillAppearLength));
  p.tracks.push_back(once("charge_drill_end", kTallDrill, kBs07SecondEndLength));
  p.tracks.push_back(loop("melon", kMelon, kBs07SecondLoop));
  p.tracks.push_back(once("melon_end", kBurst, kBs07SecondEndLength));
  p.tracks.push_back(loop("shot_aqua", kAqua, kBs07SecondLoop));
  p.tracks.push_back(loop("shot_aqua_ground", kAqua, kBs07SecondLoop));
  p.tracks.push_back(loop("aqua_ground_flash", kAqua, kBs07SecondLoop));
  p.tracks.push_back(once("aqua_ground_end", kBurst, kBs07SecondEndLength));
  p.tracks.push_back(loop("shot_aqua_wall", kAqua, kBs07SecondLoop));
  p.tracks.push_back(loop("aqua_wall_flash", kAqua, kBs07SecondLoop));
  p.tracks.push_back(once("aqua_wall_end", kBurst, kBs07SecondEndLength));
  p.tracks.push_back(loop("aqua_spread", kSpread, kBs07SecondLoop));
  p.tracks.push_back(once("aqua_end", kBurst, kBs07SecondEndLength));
  p.tracks.push_back(once("shock1", kShock, kBs07ShockLength));
  p.tracks.push_back(once("shock2", kShock, kBs07ShockLength));
  p.tracks.push_back(once("shock_round", kShockRound, kBs07ShockLength));
  p.tracks.push_back(once("smoke", kSmoke, kBs07SmokeLength));
  enemyPalette(p, "Bs07_03.osp", {"wait", "damage"});
  paletteShaded(p, {"wait", "damage"});
  return p;
}

w::Package set98BlockPackage() {
  // One cell, two cells, their cracked looks and four debris parts.
  w::Package p;
  p.longForm = true;
  constexpr uint32_t kW = 32 * 4 + 8 * 4, kH = 8;
  p.textures.push_back(texture(kW, kH, [](uint32_t x, uint32_t y) -> uint32_t {
    const bool edge = y == 0 || y == kH - 1;
    if (x < 128) {
      const uint32_t cell = x / 32, width = cell < 2 ? 16u : 32u, lx = x % 32;
      if (lx >= width) return 0u;
      const bool cracked = (cell & 1) != 0 && (lx + y) % 7 == 0;
      return argb(1, edge || lx == 0 || lx == width - 1 ? 0x302010 : (cracked ? 0x100800 : 0x806040));
    }
    return (x % 8) < 6 && y < 6 ? argb(1, 0x806040) : 0u;
  }));
  p.cells.push_back(atlasCell({0, 0, 16, 8}, kW, kH));
  p.cells.push_back(atlasCell({32, 0, 16, 8}, kW, kH));
  p.cells.push_back(atlasCell({64, 0, 32, 8}, kW, kH));
  p.cells.push_back(atlasCell({96, 0, 32, 8}, kW, kH));
  for (uint32_t i = 0; i < 4; ++i) p.cells.push_back(atlasCell({128 + 8 * i, 0, 8, 8}, kW, kH));
  p.tracks.push_back(loop("1cell", 0, kBs07SecondLoop));
  p.tracks.push_back(once("1cell_Crack", 1, kSet98CrackLength));
  p.tracks.push_back(loop("2cell", 2, kBs07SecondLoop));
  p.tracks.push_back(once("2cell_Crack", 3, kSet98CrackLength));
  for (uint32_t i = 0; i < 4; ++i) p.tracks.push_back(loop("Hahen0" + std::to_string(i + 1), 4 + i, kBs07SecondLoop));
  return p;
}

bool writeBs07SecondData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kBs07SecondPackage, w::writePackage(bs07SecondPackage()), error) &&
         put(ctx, "osb", kBs07ShellPackage, w::writePackage(bs07ShellPackage()), error) &&
         put(ctx, "osb", kSet98BlockPackage, w::writePackage(set98BlockPackage()), error);
}

}  // namespace qeldemo
