#include "tools/demo/QelDemoEnemies.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// Cells side by side in one texture of the height: cell i is `cellW` wide.
// T01: a round glider with a dark rim, two eyes and, open, a mouth.
Texel glider(uint32_t cellW, uint32_t height) {
  return [=](uint32_t x, uint32_t y) {
    const uint32_t frame = x / cellW;
    const double u = ((x % cellW) + 0.5) / cellW * 2 - 1, v = 1 - (y + 0.5) / height * 2;
    const double squash = frame == 1 ? 1.15 : 1.0;
    const double d = std::sqrt(u * u * squash + v * v / squash);
    if (d >= 0.95) return 0u;
    if (d > 0.78) return argb(1, 0x203018);
    const double ex = std::fabs(u) - 0.32, ey = v - 0.2;
    if (ex * ex + ey * ey < 0.03) return argb(1, 0xFFFFFF);
    if (frame == 2 && std::fabs(u) < 0.35 && v < -0.2 && v > -0.5) return argb(1, 0x400010);
    return argb(1, v > 0.3 ? 0x90E070 : 0x58B040);
  };
}

// S09: an armoured beetle in a 32 by 24 cell; a crouched sign frame; and
// the barrier bubble, a translucent ring, 40 by 32.
Texel charger(uint32_t cellW, uint32_t height) {
  return [=](uint32_t x, uint32_t y) {
    const uint32_t frame = x / cellW;
    const double u = ((x % cellW) + 0.5) / cellW * 2 - 1, v = 1 - (y + 0.5) / height * 2;
    const double top = frame == 1 ? 0.35 : 0.6;
    if (v < -0.7 || v > top - u * u * top) return 0u;
    if (v < -0.55) return argb(1, std::fmod(u * 6 + 6, 1.0) < 0.5 ? 0x202020 : 0x505050);
    if (u > 0.55 && v > -0.3 && v < 0.1) return argb(1, 0xFFE040);
    return argb(1, std::fabs(std::fmod(u * 4 + 4, 1.0) - 0.5) < 0.08 ? 0x603010 : 0xB06020);
  };
}

Texel bubble(uint32_t width, uint32_t height) {
  return [=](uint32_t x, uint32_t y) {
    const double u = (x + 0.5) / width * 2 - 1, v = (y + 0.5) / height * 2 - 1;
    const double d = std::sqrt(u * u + v * v);
    if (d >= 1) return 0u;
    if (d > 0.86) return argb(0.9, 0x80E0FF);
    return argb(0.18 + 0.2 * d, 0x60C0FF);
  };
}

// T02: an orb with an arrow for its facing (0 front = down the picture,
// 1 left, 2 right, 3 back = up); attack frames glow red, the vanish frame
// is a faint ring; the last cell holds the small shell in its corner.
Texel circler(uint32_t cell) {
  return [=](uint32_t x, uint32_t y) {
    const uint32_t frame = x / cell;
    const double u = ((x % cell) + 0.5) / cell * 2 - 1, v = (y + 0.5) / cell * 2 - 1;
    const double d = std::sqrt(u * u + v * v);
    if (frame == 9) {
      const double su = ((x % cell) + 0.5) / 8 * 2 - 1, sv = (y + 0.5) / 8 * 2 - 1;
      if (x % cell >= 8 || y >= 8) return 0u;
      return su * su + sv * sv < 1 ? argb(1, 0xFF60FF) : 0u;
    }
    if (frame == 8) return d < 0.95 && d > 0.75 ? argb(0.5, 0xC0A0FF) : 0u;
    if (d >= 0.95) return 0u;
    if (d > 0.8) return argb(1, 0x301848);
    // The arrow: along the facing, a shaft and a head.
    static const double dirs[4][2] = {{0, 1}, {-1, 0}, {1, 0}, {0, -1}};
    const double* f = dirs[frame % 4];
    const double along = u * f[0] + v * f[1], across = std::fabs(u * f[1] - v * f[0]);
    const bool arrow = (along > -0.5 && along < 0.2 && across < 0.12) || (along >= 0.2 && along < 0.7 && across < 0.7 - along);
    if (arrow) return argb(1, 0xFFFFFF);
    return argb(1, frame >= 4 ? 0xE04060 : 0x8050D0);
  };
}

// T04: a square armoured body with an arrow for each of its eight facings
// (world +y up, so the picture's v runs the other way); attack frames are red.
Texel bearer(uint32_t cell) {
  static const double dirs[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  return [=](uint32_t x, uint32_t y) {
    const uint32_t frame = x / cell;
    const double u = ((x % cell) + 0.5) / cell * 2 - 1, v = (y + 0.5) / cell * 2 - 1;
    if (std::fabs(u) > 0.85 || std::fabs(v) > 0.85) return 0u;
    if (std::fabs(u) > 0.7 || std::fabs(v) > 0.7) return argb(1, 0x283038);
    const double* d = dirs[frame % 8];
    const double n = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    const double fx = d[0] / n, fy = -d[1] / n;
    const double along = u * fx + v * fy, across = std::fabs(u * fy - v * fx);
    const bool arrow = (along > -0.5 && along < 0.15 && across < 0.1) || (along >= 0.15 && along < 0.65 && across < 0.65 - along);
    if (arrow) return argb(1, 0xFFFFFF);
    return argb(1, frame >= 8 ? 0xD03030 : 0x4080A0);
  };
}


// T08: a round gun base seen from above, its muzzle at the top, grey for
// the plain gun and green for the wall-passing one; open, the muzzle glows.
// Further cells: the eye (a dark pupil), the plain and the passing guns'
// highlights and the passing gun's attack highlight.
Texel gun(uint32_t cell) {
  return [=](uint32_t x, uint32_t y) {
    const uint32_t frame = x / cell;
    const double u = ((x % cell) + 0.5) / cell * 2 - 1, v = 1 - (y + 0.5) / cell * 2;
    const double d = std::sqrt(u * u + v * v);
    if (frame == 4) return d < 0.9 ? argb(1, d < 0.45 ? 0x000000 : 0xF0F0E0) : 0u;
    if (frame >= 5) {
      if (d >= 0.9) return 0u;
      return argb(0.8 - 0.6 * d, frame == 5 ? 0xFFFFFF : frame == 6 ? 0xC0FFC0 : 0xFFFF60);
    }
    const bool open = frame % 2 == 1;
    const uint32_t body = frame < 2 ? 0x707880 : 0x40A060;
    if (std::fabs(u) < 0.22 && v > 0.45 && v < 0.98) return argb(1, open ? 0xFF8020 : 0x303030);
    if (d >= 0.8) return 0u;
    if (d > 0.66) return argb(1, 0x202428);
    return argb(1, body);
  };
}

// T07: a round turret base in the variant's colour with its firing axis
// drawn on it: a plus for the straight axes' wait, a cross for the
// diagonal ones', and for each volley a double arrow along its axis
// (world +y up, so the picture's v runs the other way).
Texel turret(uint32_t cell, uint32_t colour) {
  return [=](uint32_t x, uint32_t y) {
    const uint32_t frame = x / cell;
    const double u = ((x % cell) + 0.5) / cell * 2 - 1, v = (y + 0.5) / cell * 2 - 1;
    const double d = std::sqrt(u * u + v * v);
    if (d >= 0.95) return 0u;
    if (d > 0.78) return argb(1, 0x202428);
    const double r = 1 / std::sqrt(2.0);
    // The axes of the frames: the straight wait's plus (-1), up-down,
    // right-left, the diagonal wait's cross (-2), up-right to down-left,
    // down-right to up-left.
    static const int kAxes[6] = {-1, 0, 1, -2, 2, 3};
    const double dirs[4][2] = {{0, 1}, {1, 0}, {r, -r}, {r, r}};
    const auto bar = [&](const double* f, bool heads) {
      const double along = std::fabs(u * f[0] + v * f[1]), across = std::fabs(u * f[1] - v * f[0]);
      if (!heads) return along < 0.62 && across < 0.1;
      return (along < 0.35 && across < 0.1) || (along >= 0.35 && along < 0.72 && across < 0.72 - along);
    };
    const int axis = kAxes[frame % 6];
    bool mark = false;
    if (axis == -1) mark = bar(dirs[0], false) || bar(dirs[1], false);
    else if (axis == -2) mark = bar(dirs[2], false) || bar(dirs[3], false);
    else mark = bar(dirs[axis], true);
    if (mark) return argb(1, axis < 0 ? 0xC8C8C8 : 0xFFF080);
    return argb(1, colour);
  };
}

// T03: a squat turret seen from above (cells 0 to 4: wait, blink, sign,
// firing down, firing up), its eye a slit when blinking and its dome lit
// for the sign; the firing frames carry an arrow along the shot. Cell 5 is
// the 16 by 16 wall block.
Texel rowTurret(uint32_t cellW, uint32_t height) {
  return [=](uint32_t x, uint32_t y) {
    const uint32_t frame = x / cellW;
    if (frame == 5) {
      const uint32_t bx = x % cellW, by = y;
      if (bx >= 16 || by >= 16) return 0u;
      if (bx == 0 || by == 0 || bx == 15 || by == 15) return argb(1, 0x303038);
      return stoneTexel(bx, by, 0x687078);
    }
    const double u = ((x % cellW) + 0.5) / cellW * 2 - 1, v = (y + 0.5) / height * 2 - 1;
    const double d = std::sqrt(u * u + v * v * 1.4);
    if (d >= 0.95) return 0u;
    if (d > 0.8) return argb(1, 0x202830);
    if (frame == 3 || frame == 4) {
      // The picture's v runs down the screen: "Front" points to +v.
      const double along = frame == 3 ? v : -v, across = std::fabs(u);
      if ((along > -0.5 && along < 0.15 && across < 0.12) || (along >= 0.15 && along < 0.65 && across < 0.65 - along))
        return argb(1, 0xFFFFFF);
      return argb(1, 0xD04030);
    }
    if (std::fabs(u) < 0.3 && std::fabs(v) < (frame == 1 ? 0.05 : 0.2)) return argb(1, 0xFFE060);
    return argb(1, frame == 2 ? 0xE09040 : 0x5070A0);
  };
}

}  // namespace

w::Package t07Package(int variant) {
  constexpr uint32_t kCell = 24, kCells = 6;
  static const uint32_t colours[3] = {0x3878A8, 0x985028, 0x507838};
  const int v = variant >= 0 && variant < 3 ? variant : 0;
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kCell * kCells, kCell, turret(kCell, colours[v])));
  addStripCells(p, kCell * kCells, kCell, kCells, kCell);
  // Contact damage from a 12-pixel core; hit on the whole base.
  p.cellRects.assign(kCells, {{{0, 0, 12, 12, 0}}, {{0, 0, 18, 18, 0}}});
  p.paletteRows = 1;
  p.palette.assign(size_t{256} * 4, 0);
  const std::string osp = std::string(kT07Packages[v]).substr(0, 8) + ".osp";
  p.paletteGroups = {paletteGroup(osp.c_str(), {"Wait", "Damage", "Critical"})};
  p.tracks.push_back(cellTrack("Wait", {0, 0}, 20, false));
  p.tracks.push_back(cellTrack("Tate_Shot", {1, 1}, kT07ShotLength / 2, true));
  p.tracks.push_back(cellTrack("Yoko_Shot", {2, 2}, kT07ShotLength / 2, true));
  p.tracks.push_back(cellTrack("Naname_Wait", {3, 3}, 20, false));
  p.tracks.push_back(cellTrack("Naname_Shot1", {4, 4}, kT07ShotLength / 2, true));
  p.tracks.push_back(cellTrack("Naname_Shot2", {5, 5}, kT07ShotLength / 2, true));
  paletteShaded(p, {"Wait", "Damage", "Critical"});
  return p;
}

w::Package t03Package() {
  constexpr uint32_t kCell = 24, kH = 32, kCells = 6;
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kCell * kCells, kH, rowTurret(kCell, kH)));
  addStripCells(p, kCell * kCells, kH, kCells - 1, kCell);
  p.cells.push_back(w::quadCell(16, 16, float(5 * kCell) / (kCell * kCells), 0.0f,
                                float(5 * kCell + 16) / (kCell * kCells), 16.0f / kH));
  // Contact damage from a 16-pixel core; hit on the whole dome. The wall
  // block's body is a solid block of its own, no rectangle.
  p.cellRects.assign(kCells - 1, {{{0, 0, 16, 16, 0}}, {{0, 0, 22, 28, 0}}});
  p.cellRects.push_back({});
  enemyPalette(p, "Emh03_01.osp");
  // The turret stands on its centre, 14 above the position; the block on
  // its body, 8 above.
  p.tracks.push_back(cellTrack("Wait", {0, 0}, 20, false, 14));
  p.tracks.push_back(cellTrack("Wait_Blink", {1, 1}, kT03BlinkLength / 2, true, 14));
  p.tracks.push_back(cellTrack("Attack_Sign", {2, 0}, 5, false, 14));
  p.tracks.push_back(cellTrack("Front_Attack", {3, 3}, kT03AttackLength / 2, true, 14));
  p.tracks.push_back(cellTrack("Back_Attack", {4, 4}, kT03AttackLength / 2, true, 14));
  p.tracks.push_back(cellTrack("_Wall", {5, 5}, 20, false, 8));
  paletteShaded(p);
  return p;
}

w::Package t04Package() {
  constexpr uint32_t kCell = 40, kCells = 16;
  constexpr float kW = kCell * kCells;
  // A guard rectangle: the game's guard bit of a rectangle's attribute word.
  constexpr uint32_t kGuardAttr = 1u << 26;
  static const float dirs[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  static const char* const names[8] = {"LeftDown", "Down", "RightDown", "Left", "Right", "LeftUp", "Up", "RightUp"};
  static const char* const rects[8] = {"DL", "D", "DR", "L", "R", "UL", "U", "UR"};
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kCell * kCells, kCell, bearer(kCell)));
  addStripCells(p, kCell * kCells, kCell, kCells, kCell);
  p.cellRects.assign(kCells, {});
  // Cells 16 and 17 show nothing (a transparent corner) and carry the body's
  // and the shield's rectangles.
  p.cells.push_back(w::quadCell(2, 2, 0.0f, 0.0f, 1.0f / kW, 1.0f / kCell));
  p.cellRects.push_back({{{0, 0, 24, 24, 0}}, {{0, 0, 32, 32, 0}}});
  p.cells.push_back(w::quadCell(2, 2, 0.0f, 0.0f, 1.0f / kW, 1.0f / kCell));
  p.cellRects.push_back({{}, {{0, 0, 20, 20, kGuardAttr}}});
  enemyPalette(p, "Emh04_01.osp");
  for (uint32_t d = 0; d < 8; ++d) {
    const std::string n = names[d];
    p.tracks.push_back(cellTrack(n + "_Wait", {d, d}, 20, false, 20));
    p.tracks.push_back(cellTrack(n + "_AttackSign", {d, d + 8}, 5, false, 20));
    p.tracks.push_back(cellTrack(n + "_Attack", {d + 8, d + 8}, kT04AttackLength / 2, true, 20));
    p.tracks.push_back(cellTrack(n + "_AttackBack", {d + 8, d}, kT04AttackBackLength / 2, true, 20));
    p.tracks.push_back(cellTrack(std::string("Atari_Body_") + rects[d], {16, 16}, 20, false, 20, "rect"));
    // The shield stands 16 pixels out along the facing.
    w::Track shield = cellTrack(std::string("Atari_Shi_") + rects[d], {17, 17}, 20, false, 20 + 16 * dirs[d][1], "rect");
    shield.nodes[0].tracks.push_back({w::kPosX, {{0, w::kStep, 16 * dirs[d][0]}, {20, w::kStep, 16 * dirs[d][0]}}});
    p.tracks.push_back(shield);
  }
  {
    w::Track none{"Atari_None", 20, {}};
    w::Node n;
    n.name = "rect";
    n.tracks = {{w::kPosY, {{0, w::kStep, 20}, {20, w::kStep, 20}}}};
    none.nodes.push_back(n);
    p.tracks.push_back(none);
  }
  // The hit sequence: two holders playing the rectangles of a facing.
  w::Track atari{"Atari", 20, {}};
  for (const char* holder : {"Body", "Shield"}) {
    w::Node n;
    n.name = holder;
    n.tracks = {{w::kPosY, {{0, w::kStep, 0}, {20, w::kStep, 0}}}};
    n.attachObject = kT04Package;
    n.attachTrack = std::string(holder) == "Body" ? "Atari_Body_D" : "Atari_Shi_D";
    atari.nodes.push_back(n);
  }
  p.tracks.push_back(atari);
  paletteShaded(p);
  return p;
}

w::Package t02Package() {
  constexpr uint32_t kCell = 24, kCells = 10;
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kCell * kCells, kCell, circler(kCell)));
  addStripCells(p, kCell * kCells, kCell, kCells - 1, kCell);
  p.cells.push_back(w::quadCell(8, 8, float(9 * kCell) / (kCell * kCells), 0.0f,
                                float(9 * kCell + 8) / (kCell * kCells), 8.0f / kCell));
  // Contact damage from a 16-pixel core; hit on the whole orb.
  p.cellRects.assign(kCells - 1, {{{0, 0, 16, 16, 0}}, {{0, 0, 22, 22, 0}}});
  p.cellRects.push_back({{{0, 0, 6, 6, 0}}, {}});
  enemyPalette(p, "Emh02_01.osp", {"01_Wait", "01_Damage", "01_Critical", "02_Wait", "02_Damage", "02_Critical"});
  // The orb hovers 20 pixels above the position, on the enemy's centre.
  const char* dirs[4] = {"Front", "Left", "Right", "Back"};
  for (uint32_t d = 0; d < 4; ++d) {
    p.tracks.push_back(cellTrack(std::string(dirs[d]) + "_Wait", {d, d}, 16, false, 20));
    p.tracks.push_back(cellTrack(std::string(dirs[d]) + "_Attack", {d + 4, d + 4, d}, kT02AttackLength / 3, true, 20));
  }
  for (uint32_t d = 0; d < 3; ++d)
    p.tracks.push_back(cellTrack(std::string("Vanish_") + dirs[d], {d, 8}, kT02VanishLength / 2, true, 20));
  p.tracks.push_back(cellTrack("Shell", {9, 9}, 8, false));
  paletteShaded(p, {"01_Wait", "01_Damage", "01_Critical", "02_Wait", "02_Damage", "02_Critical"});
  return p;
}

w::Package t01Package() {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(48, 16, glider(16, 16)));
  addStripCells(p, 48, 16, 3, 16);
  // Contact damage from a 12-pixel core; hit on the whole body.
  p.cellRects.assign(3, {{{0, 0, 12, 12, 0}}, {{0, 0, 16, 16, 0}}});
  enemyPalette(p, "Emh01_01.osp",
               {"01_Wait", "01_Damage", "01_Critical", "02_Wait", "02_Damage", "02_Critical", "03_Wait", "03_Damage",
                "03_Critical"});
  // The body hangs 8 pixels above the position, on the enemy's centre.
  p.tracks.push_back(cellTrack("Wait", {0, 0}, 16, false, 8));
  p.tracks.push_back(cellTrack("Move", {0, 1}, 8, false, 8));
  p.tracks.push_back(cellTrack("Attack", {1, 2, 2, 2, 0}, kT01AttackLength / 5, true, 8));
  paletteShaded(p, {"01_Wait", "01_Damage", "01_Critical", "02_Wait", "02_Damage", "02_Critical", "03_Wait",
                    "03_Damage", "03_Critical"});
  return p;
}

w::Package s09Package() {
  // One atlas of 104 by 32: the two beetle frames (32 by 24) on the left,
  // the bubble (40 by 32) on the right.
  constexpr uint32_t kW = 104, kH = 32;
  const Texel beetle = charger(32, 24), ring = bubble(40, 32);
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kW, kH, [&](uint32_t x, uint32_t y) -> uint32_t {
    if (x >= 64) return ring(x - 64, y);
    return y < 24 ? beetle(x, y) : 0u;
  }));
  p.cells.push_back(w::quadCell(32, 24, 0.0f, 0.0f, 32.0f / kW, 24.0f / kH));
  p.cells.push_back(w::quadCell(32, 24, 32.0f / kW, 0.0f, 64.0f / kW, 24.0f / kH));
  p.cells.push_back(w::quadCell(40, 32, 64.0f / kW, 0.0f, 1.0f, 1.0f));
  // Cells 0 and 1 the beetle, 2 the bubble.
  p.cellRects = {{{{0, 0, 28, 12, 0}}, {{0, 0, 32, 16, 0}}},
                 {{{0, 0, 28, 10, 0}}, {{0, 0, 32, 14, 0}}},
                 {{{0, 0, 32, 16, 0}}, {{0, 0, 40, 32, 0}}}};
  enemyPalette(p, "Emv09_01.osp");
  struct Stage {
    const char* name;
    std::vector<uint32_t> cells;
    float frame;
    bool once;
  };
  const Stage stages[] = {{"Wait", {0, 0}, 20, false},
                          {"Rush_Sign", {1, 0, 1, 0}, kS09SignLength / 4, true},
                          {"Rush", {0, 1}, 4, false},
                          {"Rush_Back", {1, 1}, kS09BackLength / 2, true}};
  for (const Stage& st : stages) {
    // The beetle stands on the box bottom: its cell centre 4 above the position.
    p.tracks.push_back(cellTrack(st.name, st.cells, st.frame, st.once, 4));
    w::Track withBubble = cellTrack(std::string("Barrier_") + st.name, st.cells, st.frame, st.once, 4);
    withBubble.nodes.push_back(cellTrack("bubble", {2, 2}, withBubble.length / 2, st.once, 4, "bubble").nodes[0]);
    p.tracks.push_back(withBubble);
  }
  p.tracks.push_back(cellTrack("Barrier_Break", {0, 1, 0}, kS09BreakLength / 3, true, 4));
  p.tracks.push_back(cellTrack("Barrier_Rush_Break", {1, 0, 1}, kS09BreakLength / 3, true, 4));
  p.tracks.push_back(cellTrack("Atari_Barrier", {2, 2}, 20, false, 4, "bubble"));
  paletteShaded(p);
  return p;
}

w::Package t08Package() {
  constexpr uint32_t kCell = 32, kCells = 8;
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kCell * kCells, kCell, gun(kCell)));
  addStripCells(p, kCell * kCells, kCell, 4, kCell);
  // The eye and the highlights are small.
  for (uint32_t c = 4; c < kCells; ++c) {
    const float size = c == 4 ? 8.0f : 10.0f;
    p.cells.push_back(w::quadCell(size, size, float(c * kCell) / (kCell * kCells), 0.0f,
                                  float((c + 1) * kCell) / (kCell * kCells), 1.0f));
  }
  // Contact damage from the body's core; hit on the whole base.
  p.cellRects.assign(4, {{{0, 0, 20, 20, 0}}, {{0, 0, 26, 26, 0}}});
  p.cellRects.resize(kCells);
  p.paletteRows = 1;
  p.palette.assign(size_t{256} * 4, 0);
  // Each animation shows a palette of its own, so the state reads from it.
  w::PaletteGroup g{hashName("Emh08_01.osp"), 0, 0, 1, {}, {}};
  for (uint32_t i = 0; i < std::size(kT08Palettes); ++i) {
    g.palettes.push_back(kT08PaletteColour + i);
    g.animes.push_back({hashName(kT08Palettes[i]), 0, {{uint16_t(i), 1}}});
  }
  p.paletteGroups = {g};
  // The base stands on the position, 32 high: its centre 16 above it.
  p.tracks.push_back(cellTrack("Wait", {0, 0}, 20, false, 16));
  p.tracks.push_back(cellTrack("Attack", {1, 0, 1, 1}, 8, false, 16));
  p.tracks.push_back(cellTrack("Through_Wait", {2, 2}, 20, false, 16));
  p.tracks.push_back(cellTrack("Through_Attack", {3, 2, 3, 3}, 8, false, 16));
  p.tracks.push_back(cellTrack("Eye", {4, 4}, 20, false, 16));
  p.tracks.push_back(cellTrack("Hl", {5, 5}, 20, false));
  // The passing gun's highlights carry their own height.
  p.tracks.push_back(cellTrack("Through_Hl", {6, 6}, 20, false, 27));
  p.tracks.push_back(cellTrack("Through_Attack_Hl", {7, 6, 7, 7}, 8, false, 27));
  return p;
}

bool writeEnemyData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kT01Package, w::writePackage(t01Package()), error) &&
         put(ctx, "osb", kS09Package, w::writePackage(s09Package()), error) &&
         put(ctx, "osb", kT02Package, w::writePackage(t02Package()), error) &&
         put(ctx, "osb", kT04Package, w::writePackage(t04Package()), error) &&
         put(ctx, "osb", kT08Package, w::writePackage(t08Package()), error) &&
         put(ctx, "osb", kT07Packages[0], w::writePackage(t07Package(0)), error) &&
         put(ctx, "osb", kT07Packages[1], w::writePackage(t07Package(1)), error) &&
         put(ctx, "osb", kT07Packages[2], w::writePackage(t07Package(2)), error) &&
         put(ctx, "osb", kT03Package, w::writePackage(t03Package()), error);
}

}  // namespace qeldemo
