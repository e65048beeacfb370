/*
 * Draws the pictures of two enemies in code and packs each into an object package with cells,
 * rectangles, a palette and named tracks. strip lays the cells side by side in one texture and
 * asks a texel function for each pixel's colour; that function uses local to find the cell and the
 * place in it. The cell number ties the parts together, so the texel function, the order of
 * cellRects and the cell lists of the tracks have to agree. writeSeqEnemyData builds and stores
 * both packages.
 */
#include "tools/demo/QelDemoSeqEnemies.h"

#include <cmath>
#include <cstdint>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr uint32_t kCell = 24;

// u across -1..1 (right +), v up -1..1, in a cell of kCell.
struct Local {
  uint32_t cell;
  double u, v;
};
// Samples at the pixel's centre: x = 30 is column 6 of cell 1, so u = 6.5 / 24 * 2 - 1, about
// -0.46. y isn't wrapped, since a strip is one cell high.
Local local(uint32_t x, uint32_t y) { return {x / kCell, ((x % kCell) + 0.5) / kCell * 2 - 1, 1 - (y + 0.5) / kCell * 2}; }

w::Package strip(uint32_t count, const Texel& texel) {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kCell * count, kCell, texel));
  addStripCells(p, kCell * count, kCell, count, kCell);
  return p;
}

// A beetle facing up (+v): an oval shell split down the middle, a head in
// front and three legs a side, spread when kicking. `scale` shrinks it.
uint32_t beetle(double u, double v, double scale, bool kicking) {
  // Dividing the coordinates shrinks the picture: at scale 0.6 a pixel at u = 0.3 gets the colour
  // the full-size beetle has at 0.5.
  u /= scale;
  v /= scale;
  const double shell = u * u / 0.36 + (v + 0.1) * (v + 0.1) / 0.6;
  if (shell < 1) {
    if (shell > 0.8) return argb(1, 0x201008);
    return argb(1, std::fabs(u) < 0.05 ? 0x301810 : 0xB04020);
  }
  if (u * u + (v - 0.75) * (v - 0.75) < 0.05) return argb(1, 0x302018);
  const double spread = kicking ? 0.35 : 0.0;
  for (double ly : {0.3, 0.0, -0.35}) {
    // A kick slants the legs toward the head, most at the tips: near |u| = 0.9 the leg lies 0.3 *
    // 0.35, about 0.1, higher.
    const double dy = v - ly - (std::fabs(u) - 0.6) * spread;
    if (std::fabs(u) > 0.55 && std::fabs(u) < 0.9 && std::fabs(dy) < 0.06) return argb(1, 0x201008);
  }
  return 0;
}

}  // namespace

w::Package t09Package() {
  // Cells: 0 large resting, 1 large kicking, 2 small resting, 3 small kicking.
  w::Package p = strip(4, [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y);
    return beetle(l.u, l.v, l.cell < 2 ? 1.0 : 0.6, (l.cell & 1) != 0);
  });
  const w::CellRects large{{{0, 0, 10, 10, 0}}, {{0, 0, 14, 14, 0}}};
  const w::CellRects small{{{0, 0, 6, 6, 0}}, {{0, 0, 9, 9, 0}}};
  p.cellRects = {large, large, small, small};
  enemyPalette(p, "Emh09_01.osp",
               {"Wait", "Damage", "Critical", "Speedup_Wait", "Speedup_Damage", "Speedup_Critical"});
  p.tracks.push_back(cellTrack("L_Wait", {0, 0}, 20, false));
  p.tracks.push_back(cellTrack("L_Struggle", {0, 1}, 4, false));
  p.tracks.push_back(cellTrack("S_Wait", {2, 2}, 20, false));
  p.tracks.push_back(cellTrack("S_Struggle", {2, 3}, 4, false));
  paletteShaded(p, {"Wait", "Damage", "Critical", "Speedup_Wait", "Speedup_Damage", "Speedup_Critical"});
  return p;
}

w::Package t11Package() {
  // Cells: 0 standing (a dome with a gun port), 1 half sunk, 2 the ripple of
  // its hidden form, 3 firing (the port lit).
  w::Package p = strip(4, [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y);
    const double d = std::sqrt(l.u * l.u + l.v * l.v);
    if (l.cell == 2) return std::fabs(d - 0.55) < 0.07 || std::fabs(d - 0.3) < 0.05 ? argb(0.7, 0x80C0E0) : 0u;
    // Sinking lowers the cut across the same dome from 0.5 to -0.2, which hides nearly all of the
    // gun port.
    const double top = l.cell == 1 ? -0.2 : 0.5;
    if (l.v > top || l.u * l.u / 0.6 + (l.v + 0.3) * (l.v + 0.3) / 0.7 > 1) {
      return l.cell == 1 && std::fabs(d - 0.7) < 0.06 ? argb(0.7, 0x80C0E0) : 0u;
    }
    if (l.u * l.u + (l.v + 0.05) * (l.v + 0.05) < 0.03) return argb(1, l.cell == 3 ? 0xFFF060 : 0x101010);
    return argb(1, l.v > top - 0.1 ? 0x304060 : 0x5070A0);
  });
  const w::CellRects body{{{0, 0, 8, 8, 0}}, {{0, 0, 14, 14, 0}}};
  // In cell order; the ripple's empty entry leaves the hidden form with no rectangle to hit with
  // or be hit on.
  p.cellRects = {body, body, {}, body};
  enemyPalette(p, "Emh11_01.osp");
  p.tracks.push_back(cellTrack("Wait", {0, 0}, 20, false));
  // The length is shared out among the listed cells: 12 / 3 gives each 4 frames. Adding a cell
  // means changing the divisor too.
  p.tracks.push_back(cellTrack("Transform", {0, 1, 2}, kT11TransformLength / 3, true));
  p.tracks.push_back(cellTrack("Move_Start", {2, 2}, kT11MoveStartLength / 2, true));
  p.tracks.push_back(cellTrack("Move", {2, 2}, 10, false));
  p.tracks.push_back(cellTrack("Transform_Back", {2, 1, 0}, kT11TransformLength / 3, true));
  p.tracks.push_back(cellTrack("Attack", {3, 3}, kT11AttackLength / 2, true));
  paletteShaded(p);
  return p;
}

bool writeSeqEnemyData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kT09Package, w::writePackage(t09Package()), error) &&
         put(ctx, "osb", kT11Package, w::writePackage(t11Package()), error);
}

}  // namespace qeldemo
