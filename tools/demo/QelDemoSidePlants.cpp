#include "tools/demo/QelDemoSidePlants.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

uint32_t opaque(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

// Cells 24 by 176, the plant standing on the cell's bottom: for size s,
// cell 3 s is the plant, 3 s + 1 ducked, 3 s + 2 grown.
constexpr uint32_t kW = 24, kH = 176;
constexpr double kHeights[3] = {32, 64, 96};
constexpr double kGrowth = 80;

double plantHeight(uint32_t cell) {
  const double h = kHeights[cell / 3];
  switch (cell % 3) {
    case 1: return 12;
    case 2: return h + kGrowth;
    default: return h;
  }
}

uint32_t texel(uint32_t x, uint32_t y) {
  const uint32_t cell = x / kW;
  const double px = double(x % kW) + 0.5 - kW / 2.0, py = double(kH - y) - 0.5;
  const double top = plantHeight(cell);
  if (py > top) return 0;
  const double headR = 7;
  const double hy = top - headR;
  const double r = std::sqrt(px * px + (py - hy) * (py - hy));
  if (r <= headR) {
    if (px > 2 && std::fabs(py - hy) < 2) return opaque(0x400810);  // the mouth, forward
    return opaque(r > headR - 1.5 ? 0x802040 : 0xE04080);
  }
  if (std::fabs(px) < 2 + std::sin(py * 0.3)) return opaque(0x307020);  // the stem
  if (py < 10 && std::fabs(px) < 10 - py) return opaque(0x408030);      // leaves at the root
  return 0;
}

// Rectangles standing on the base in the node's space (the node at the
// cell's centre): the head at the top, the stem below it.
w::CellRects plantRects(double top) {
  const int32_t base = -int32_t(kH / 2);
  const w::HitRect head{0, base + int32_t(top) - 7, 14, 14, 0};
  const w::HitRect stem{0, base + int32_t(top) / 2, 10, int32_t(top), 0};
  return {{head}, {stem}};
}

}  // namespace

w::Package s07Package() {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kW * 9, kH, texel));
  addStripCells(p, kW * 9, kH, 9, kW);
  enemyPalette(p, "Emv07_01.osp");
  for (uint32_t c = 0; c < 9; ++c) p.cellRects.push_back(plantRects(plantHeight(c)));
  const float y = kH / 2.0f, L = kS07TrackLength / 2;
  const char* const prefixes[3] = {"Small_", "Middle_", "Large_"};
  struct Row {
    const char* key;
    uint32_t from, to;  // 0 standing, 1 ducked, 2 grown
    bool once;
  };
  const Row rows[] = {{"Wait", 0, 0, false},      {"Avoid_Sign", 0, 1, true},  {"Avoid", 1, 1, false},
                      {"Avoid_Back", 1, 0, true}, {"Attack", 0, 0, true},      {"Attack_Back", 0, 0, true},
                      {"Grow_Sign", 0, 0, true},  {"Grow", 0, 2, true},        {"Grow_Wait", 2, 2, false},
                      {"Grow_Back", 2, 0, true},  {"GrowAvoid", 1, 1, false},  {"GrowAvoid_Back", 1, 0, true},
                      {"GrowAttack", 2, 2, true}, {"GrowAttack_Back", 2, 2, true}};
  for (uint32_t s = 0; s < 3; ++s)
    for (const Row& r : rows)
      p.tracks.push_back(cellTrack(std::string(prefixes[s]) + r.key, {3 * s + r.from, 3 * s + r.to},
                                   r.once ? L : 20, r.once, y));
  paletteShaded(p);
  return p;
}

bool writeSidePlantData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kS07Package, w::writePackage(s07Package()), error);
}

}  // namespace qeldemo
