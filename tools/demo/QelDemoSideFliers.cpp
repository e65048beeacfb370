#include "tools/demo/QelDemoSideFliers.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

uint32_t opaque(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

// Local coordinates of a texel in its cell of a strip: u across -1..1
// (right +), v up -1..1, and the cell index.
struct Local {
  uint32_t cell;
  double u, v;
};
Local local(uint32_t x, uint32_t y, uint32_t cw, uint32_t h) {
  return {x / cw, ((x % cw) + 0.5) / cw * 2 - 1, 1 - (y + 0.5) / h * 2};
}

// `count` cells of cw by h side by side, drawn by the texel function of
// their local coordinates, with the enemy's palette group.
w::Package strip(uint32_t cw, uint32_t h, uint32_t count, const char* palette, const Texel& texel) {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(cw * count, h, texel));
  addStripCells(p, cw * count, h, count, cw);
  enemyPalette(p, palette);
  return p;
}

// A node without a picture, held at the point: what a work reads as a
// release point.
w::Node point(const std::string& name, float x, float y) {
  w::Node n;
  n.name = name;
  n.tracks = {holdKey(w::kPosX, x), holdKey(w::kPosY, y)};
  return n;
}

w::Track withPoints(w::Track t, const std::vector<w::Node>& points) {
  for (const w::Node& n : points) t.nodes.push_back(n);
  return t;
}

}  // namespace

w::Package s10Package() {
  // Cells 16 by 40, the growth standing on the cell's bottom: 0 bud, 1 bud
  // swelling (sign), 2 bud open (attack), 3 to 5 the same with a capsule
  // inside, 6 the flower.
  constexpr uint32_t kW = 16, kH = 40;
  w::Package p = strip(kW, kH, 7, "Emv10_01.osp",
                       [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kW, kH);
    const double h = (l.v + 1) * 20;  // pixels above the base
    const uint32_t kind = l.cell % 3;
    if (l.cell == 6) {
      if (std::fabs(l.u) < 0.15 && h < 28) return opaque(0x308030);
      const double r = std::sqrt(l.u * l.u * 64 + (h - 32) * (h - 32));
      if (r < 3) return opaque(0xFFE040);
      const double petal = std::cos(6 * std::atan2(h - 32, l.u * 8));
      return r < 5 + 2 * petal ? opaque(0xF070C0) : 0u;
    }
    if (h > 32) return 0;
    if (std::fabs(l.u) < 0.2 && h < 16) return opaque(0x306020);
    const double swell = kind == 1 ? 1.15 : 1.0;
    const double r = std::sqrt(l.u * l.u * 64 + (h - 22) * (h - 22) / 1.4) / swell;
    if (r > 8) return 0;
    if (kind == 2 && h > 26 && std::fabs(l.u) < (h - 26) / 8) return opaque(0x200808);  // the open mouth
    if (l.cell >= 3 && r < 3.5) return opaque(0xFFD040);                              // the capsule
    return opaque(r > 6.5 ? 0x602020 : (l.cell >= 3 ? 0x4060C0 : 0xC04040));
  });
  p.cellRects.assign(7, {{{0, -4, 12, 28, 0}}, {{0, -4, 14, 30, 0}}});
  const float y = kH / 2.0f;
  p.tracks.push_back(cellTrack("Nomal_Wait", {0, 0}, 20, false, y));
  p.tracks.push_back(cellTrack("Nomal_Attack_Sign", {0, 1}, kS10SignLength / 2, true, y));
  p.tracks.push_back(cellTrack("Nomal_Attack", {2, 2}, kS10AttackLength / 2, true, y));
  p.tracks.push_back(cellTrack("Item_Wait", {3, 3}, 20, false, y));
  p.tracks.push_back(cellTrack("Item_Attack_Sign", {3, 4}, kS10SignLength / 2, true, y));
  p.tracks.push_back(cellTrack("Item_Attack", {5, 5}, kS10AttackLength / 2, true, y));
  p.tracks.push_back(cellTrack("Flower_Wait", {6, 6}, 20, false, y));
  paletteShaded(p);
  return p;
}

w::Package eyeletPackage() {
  // Cells 24 by 16: 0 and 1 flapping, 2 hurt (eye shut).
  constexpr uint32_t kW = 24, kH = 16;
  w::Package p = strip(kW, kH, 3, "Emv11_01.osp",
                       [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kW, kH);
    const double wing = l.cell == 1 ? -0.3 : 0.3;
    if (std::fabs(l.u) > 0.45 && std::fabs(l.v - wing * (std::fabs(l.u) - 0.45) * 2) < 0.25)
      return opaque(0x8060A0);
    const double r = std::sqrt(l.u * l.u / 0.25 + l.v * l.v / 0.8);
    if (r > 1) return 0;
    if (l.cell == 2) return std::fabs(l.v) < 0.12 ? opaque(0x301030) : opaque(0xE0D0F0);
    const double pr = std::sqrt((l.u - 0.15) * (l.u - 0.15) / 0.02 + l.v * l.v / 0.1);
    return pr < 1 ? opaque(0x101010) : opaque(r > 0.8 ? 0x604080 : 0xF0F0FF);
  });
  p.cellRects.assign(3, {{{0, 0, 14, 12, 0}}, {{0, 0, 16, 14, 0}}});
  p.tracks.push_back(cellTrack("Move", {0, 1}, 6, false));
  p.tracks.push_back(cellTrack("Wait", {0, 0}, 20, false));
  p.tracks.push_back(cellTrack("Damage", {2, 2}, 8, false));
  paletteShaded(p);
  return p;
}

namespace {

// A bell 24 by 24 in cells 0 to 2 of a strip: 0 closed, 1 mouth open, 2 hurt.
uint32_t bellTexel(const Local& l) {
  if (l.v > 0.75 && std::fabs(l.u) < 0.12) return opaque(0x806020);  // the loop on top
  const double half = 0.3 + 0.5 * (0.75 - l.v) / 1.5;               // widening toward the mouth
  if (l.v > 0.75 || l.v < -0.7 || std::fabs(l.u) > half) return 0;
  if (l.cell == 1 && l.v < -0.45 && std::fabs(l.u) < half - 0.15) return opaque(0x201000);
  if (l.v < -0.5) return opaque(0xA07010);
  return opaque(l.cell == 2 ? 0xFFFFFF : (std::fabs(l.u) > half - 0.12 ? 0xB08020 : 0xF0C040));
}

}  // namespace

w::Package bellBomberPackage() {
  constexpr uint32_t kC = 24;
  w::Package p = strip(kC, kC, 3, "Emv11_02.osp",
                       [](uint32_t x, uint32_t y) { return bellTexel(local(x, y, kC, kC)); });
  p.cellRects.assign(3, {{{0, 0, 16, 18, 0}}, {{0, 0, 18, 20, 0}}});
  const std::vector<w::Node> shellPos = {point("ShellPos", 0, kBellShellPosY)};
  p.tracks.push_back(withPoints(cellTrack("Move", {0, 0}, 20, false), shellPos));
  p.tracks.push_back(cellTrack("Wait", {0, 0}, 20, false));
  p.tracks.push_back(cellTrack("Damage", {2, 2}, 8, false));
  p.tracks.push_back(withPoints(cellTrack("Attack_Shot", {1, 1}, 20, false), shellPos));
  p.tracks.push_back(withPoints(cellTrack("Attack_Back", {0, 0}, kBellBackLength, true), shellPos));
  paletteShaded(p);
  return p;
}

w::Package s13Package() {
  // Cells 48 by 64: 0 and 1 walking, 2 turning (seen from the front), 3
  // drill out, 4 drill spinning, 5 the three hanging bells on their bar
  // (the bells drawn at the BB points), 6 the bar without bells, 7 the
  // drill shot. The machine stands on the cell's bottom, 48 high.
  constexpr uint32_t kW = 48, kH = 64;
  w::Package p = strip(kW, kH, 8, "Emv13_01.osp",
                       [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kW, kH);
    const double px = l.u * 24, py = (l.v + 1) * 32;  // pixels from the base's centre
    if (l.cell == 7) {  // the drill: a cone pointing right
      const double along = px + 16;
      if (along < 0 || along > 32 || std::fabs(py - 32) > (32 - along) / 4) return 0;
      return opaque(std::fmod(along, 6) < 3 ? 0xD0D0E0 : 0x707090);
    }
    if (l.cell >= 5) {
      if (py > 58 && py < 62 && std::fabs(px) < 22) return opaque(0x505050);
      if (l.cell == 6) return 0;
      for (const auto& b : kS13BellPos) {
        const Local bell{0, (px - b[0]) / 10, (py - b[1] + 2) / 10};
        if (std::fabs(bell.u) <= 1 && std::fabs(bell.v) <= 1)
          if (const uint32_t c = bellTexel(bell)) return c;
      }
      return 0;
    }
    if (py < 8) {  // legs
      const double step = l.cell == 1 ? 6 : 0;
      return std::fabs(std::fmod(px + 24 + step, 16) - 8) < 3 ? opaque(0x404040) : 0u;
    }
    if (py > 48) return 0;
    if ((l.cell == 3 || l.cell == 4) && px > 12 && std::fabs(py - 16) < (24 - px) / 3 + 1)
      return opaque(l.cell == 4 && std::fmod(px, 4) < 2 ? 0xFFFFFF : 0xA0A0B0);  // the drill
    if (std::fabs(px) > (l.cell == 2 ? 14 : 20)) return 0;
    if (l.cell != 2 && px > 8 && px < 14 && py > 34 && py < 40) return opaque(0xFF3030);  // the lamp in front
    return opaque(py > 44 || std::fabs(px) > 17 ? 0x304060 : 0x5080B0);
  });
  const w::CellRects body{{{0, -8, 40, 44, 0}}, {{0, -8, 44, 46, 0}}};
  const w::CellRects bells{{{-16, 20, 12, 12, 0}, {0, 24, 12, 12, 0}, {16, 20, 12, 12, 0}},
                           {{0, 22, 44, 16, 0}}};
  const w::CellRects drill{{{0, 0, 28, 8, 0}}, {}};
  p.cellRects = {body, body, body, body, body, bells, {}, drill};
  const float y = kH / 2.0f;
  const std::vector<w::Node> drillPos = {point("Shellpos", kS13DrillPosX, kS13DrillPosY)};
  const float L = kS13TrackLength;
  struct Body {
    const char* name;
    std::vector<uint32_t> cells;
    bool once;
  };
  for (const Body& b : {Body{"Body_Wait", {0, 0}, false}, Body{"Body_Move", {0, 1}, false},
                        Body{"Body_Turnaround", {2, 2}, true}, Body{"Body_DrillAttack_Sign", {0, 3}, true},
                        Body{"Body_DrillAttack", {4, 4}, true}, Body{"Body_DrillAttack_Stop", {3, 3}, false},
                        Body{"Body_DrillAttack_Back", {3, 0}, true}, Body{"Body_BelbomarAttack_Sign", {0, 0}, true},
                        Body{"Body_BelbomarAttack", {0, 0}, true}, Body{"Wait", {0, 0}, false},
                        Body{"Damage", {0, 0}, false}})
    p.tracks.push_back(withPoints(cellTrack(b.name, b.cells, b.once ? L / 2 : 10, b.once, y), drillPos));
  std::vector<w::Node> bellPoints;
  for (int i = 0; i < 3; ++i)
    bellPoints.push_back(point("BB" + std::to_string(i + 1), kS13BellPos[i][0], kS13BellPos[i][1]));
  for (const Body& b : {Body{"3BB_Wait", {5, 5}, false}, Body{"3BB_Move", {5, 5}, false},
                        Body{"3BB_Turnaround", {5, 5}, true}, Body{"3BB_DrillAttack_Sign", {5, 5}, true},
                        Body{"3BB_DrillAttack", {5, 5}, true}, Body{"3BB_DrillAttack_Stop", {5, 5}, false},
                        Body{"3BB_DrillAttack_Back", {5, 5}, true}, Body{"3BB_BelbomarAttack_Sign", {5, 6}, true}})
    p.tracks.push_back(withPoints(cellTrack(b.name, b.cells, b.once ? L / 2 : 10, b.once, y), bellPoints));
  p.tracks.push_back(cellTrack("DrillShall", {7, 7}, kDrillVanishLength / 2, true, y - 16));
  paletteShaded(p);
  return p;
}

bool writeSideFlierData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kS10Package, w::writePackage(s10Package()), error) &&
         put(ctx, "osb", kEyeletPackage, w::writePackage(eyeletPackage()), error) &&
         put(ctx, "osb", kBellBomberPackage, w::writePackage(bellBomberPackage()), error) &&
         put(ctx, "osb", kS13Package, w::writePackage(s13Package()), error);
}

}  // namespace qeldemo
