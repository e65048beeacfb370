/*
 * Paints three round cells into one texture strip, adds hit rectangles, palette states and tracks,
 * and hands the packed bytes to put. The cell number ties it together: the branches in texel, the
 * order of cellRects and the lists given to cellTrack must agree.
 */
#include "tools/demo/QelDemoSideCells.h"

#include <cmath>
#include <cstdint>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

uint32_t opaque(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

// Cells 16 by 16: 0 the core, 1 the common cell, 2 the common cell as a bud.
constexpr uint32_t kC = 16;

// Measures from the cell's middle to the texel's centre: x = 20 lies in cell 1 with px = 4.5 - 8 =
// -3.5. Zero is a clear texel.
uint32_t texel(uint32_t x, uint32_t y) {
  const uint32_t cell = x / kC;
  const double px = double(x % kC) + 0.5 - 8.0, py = double(y) + 0.5 - 8.0;
  const double r = std::sqrt(px * px + py * py);
  const double size = cell == 2 ? 4.0 : 7.0;
  if (r > size) return 0;
  if (cell == 0) return opaque(r < 3 ? 0x401060 : (r > 6 ? 0x8040A0 : 0xC080E0));
  return opaque(r > size - 1.2 ? 0x308040 : (r < 2 ? 0x60C060 : 0x90E090));
}

}  // namespace

w::Package s08Package() {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kC * 3, kC, texel));
  addStripCells(p, kC * 3, kC, 3, kC);
  enemyPalette(p, "Emv08_01.osp", {"Wait", "Damage", "Critical", "Supply"});
  const w::CellRects body{{{0, 0, 12, 12, 0}}, {{0, 0, 14, 14, 0}}};
  p.cellRects = {body, body, {{{0, 0, 6, 6, 0}}, {{0, 0, 8, 8, 0}}}};
  p.tracks.push_back(cellTrack("Core_Wait", {0, 0}, 20, false));
  p.tracks.push_back(cellTrack("Common_Wait", {1, 1}, 20, false));
  // Two cells share the length, 8 frames for the bud and 8 for the full cell.
  p.tracks.push_back(cellTrack("Common_Regeneration", {2, 1}, kCellRegrowLength / 2, true));
  paletteShaded(p, {"Wait", "Damage", "Critical", "Supply"});
  return p;
}

bool writeSideCellData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kS08Package, w::writePackage(s08Package()), error);
}

}  // namespace qeldemo
