#include "tools/demo/QelDemoBossShots.h"

#include <cmath>
#include <cstdint>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

uint32_t opaque(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

// Local coordinates of a texel in a strip of square-free cells: u across
// -1..1 (right +), v up -1..1.
struct Local {
  uint32_t cell;
  double u, v;
};
Local local(uint32_t x, uint32_t y, uint32_t cw, uint32_t h) {
  return {x / cw, ((x % cw) + 0.5) / cw * 2 - 1, 1 - (y + 0.5) / h * 2};
}

}  // namespace

w::Package bs02ShotPackage() {
  // Cells 32 by 32 about the shot's position: 0 a rock, 1 the bomb, 2 the
  // bomb swelling, 3 the bomb about to burst, 4 a low flame, 5 a tall flame,
  // 6 a spike, 7 a spike half out, 8 the railgun bolt (pointing along +y).
  constexpr uint32_t kC = 32, kCount = 9;
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kC * kCount, kC, [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kC, kC);
    const double r = std::sqrt(l.u * l.u + l.v * l.v);
    switch (l.cell) {
      case 0:
        if (r > 0.8 + 0.1 * std::sin(std::atan2(l.v, l.u) * 5)) return 0;
        return opaque(r > 0.6 ? 0x504030 : (l.u + l.v > 0.3 ? 0x908070 : 0x706050));
      case 1:
      case 2:
      case 3: {
        const double size = 0.45 + 0.15 * (l.cell - 1);
        if (r > size) return std::fabs(l.u - 0.2) < 0.05 && l.v > size - 0.1 && l.v < size + 0.25 ? opaque(0xE0C040) : 0u;
        return opaque(l.cell == 3 && r < size * 0.5 ? 0xFF4020 : (r > size * 0.8 ? 0x202028 : 0x404050));
      }
      case 4:
      case 5: {
        const double top = l.cell == 4 ? 0.1 : 0.9;
        const double half = 0.7 * (top - l.v) / (top + 1.0);
        if (l.v > top || std::fabs(l.u) > half) return 0;
        return opaque(std::fabs(l.u) < half * 0.5 ? 0xFFE060 : 0xFF6010);
      }
      case 6:
      case 7: {
        const double top = l.cell == 6 ? 0.9 : 0.1;
        if (l.v > top || std::fabs(l.u) > 0.5 * (top - l.v) / (top + 1.0)) return 0;
        return opaque(l.u > 0 ? 0xD0D0E0 : 0x8080A0);
      }
      default:
        if (std::fabs(l.u) > 0.25 - 0.1 * std::fabs(std::sin(l.v * 12))) return 0;
        return opaque(std::fabs(l.u) < 0.08 ? 0xFFFFFF : 0x80C0FF);
    }
  }));
  for (uint32_t i = 0; i < kCount; ++i)
    p.cells.push_back(w::quadCell(float(kC), float(kC), float(i) / kCount, 0.0f, float(i + 1) / kCount, 1.0f));
  p.paletteRows = 1;
  p.palette.assign(size_t{256} * 4, 0);
  const w::CellRects hurts{{{0, 0, 24, 24, 0}}, {}};
  p.cellRects.assign(kCount, hurts);
  // The bolt is long and thin; the swelling bomb harms nothing until it bursts.
  p.cellRects[8] = {{{0, 0, 8, 32, 0}}, {}};
  p.cellRects[1] = p.cellRects[2] = p.cellRects[3] = {};
  p.tracks.push_back(cellTrack("Shell_Stone1", {0, 0}, 20, false));
  p.tracks.push_back(cellTrack("Shell_Bomb1", {1, 1}, 20, false));
  p.tracks.push_back(cellTrack("Shell_Bomb2", {2, 1}, 6, false));
  p.tracks.push_back(cellTrack("Shell_Bomb3", {3, 2}, 3, false));
  p.tracks.push_back(cellTrack("Ef_flame_in", {4, 5}, kBs02FlameIn / 2, true));
  p.tracks.push_back(cellTrack("Ef_flame_out", {5, 4}, kBs02FlameOut / 2, true));
  p.tracks.push_back(cellTrack("Toge_in", {7, 6}, kBs02SpikeIn / 2, true));
  p.tracks.push_back(cellTrack("Toge_out", {6, 7}, kBs02SpikeOut / 2, true));
  p.tracks.push_back(cellTrack("Ef_Thunder", {8, 8}, kBs02Thunder / 2, true));
  return p;
}

bool writeBossShotData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kBs02Package, w::writePackage(bs02ShotPackage()), error);
}

}  // namespace qeldemo
