/*
 * Draws a one-row strip of 64-pixel cells from formulas and builds the package's tracks over them.
 * The order of the cell enum ties everything together: a size's open cell is twice its index and
 * its blinking cell the next, so the painter, the hit rectangles and the track loop all find their
 * cells by arithmetic. The shape table feeds both the drawing and the rectangles, which keeps them
 * in step.
 */
#include "tools/demo/QelDemoMbsO01.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr uint32_t kCell = 64;
// Cells: each size open-eyed and blinking, the burst, an empty one.
enum Cell : uint32_t {
  kLarge, kLargeBlink, kMiddle, kMiddleBlink, kSmall, kSmallBlink, kBurst, kEmpty, kCellCount
};
// Half width, half height and centre offset (y up) of each size's body.
struct Shape {
  double halfW, halfH, centreY;
};
// The vertical extent must stay within 32 of the cell's middle: the large body runs from -32 to
// 24, touching the bottom edge.
constexpr Shape kShapes[3] = {{24, 28, -4}, {21, 19, -6}, {15, 14, -2}};

uint32_t texel(uint32_t x, uint32_t y) {
  const uint32_t cell = x / kCell;
  const double px = (x % kCell) + 0.5 - kCell / 2.0, py = kCell / 2.0 - (y + 0.5);
  if (cell == kBurst) {
    const double r = std::sqrt(px * px + py * py);
    const double ring = std::fabs(r - 20.0);
    return ring < 4.0 ? argb(1.0 - ring / 4.0, 0xB0F0FF) : 0u;
  }
  // Must precede the shape lookup, since the empty cell would index past the three shapes.
  if (cell >= kBurst) return 0u;
  const Shape& s = kShapes[cell / 2];
  const double u = px / s.halfW, v = (py - s.centreY) / s.halfH;
  const double d = u * u + v * v;
  if (d >= 1.0) return 0u;
  const bool blink = cell % 2 == 1;
  // Two eyes in the upper half; shut to a line while blinking.
  for (double ex : {-0.35, 0.35}) {
    const double du = u - ex, dv = v - 0.3;
    // Tested before the highlight, which overlaps the left eye's top, so the eye wins there.
    if (blink ? (std::fabs(dv) < 0.04 && std::fabs(du) < 0.15) : (du * du + dv * dv < 0.02)) return argb(1, 0x102030);
  }
  if (u < -0.2 && v > 0.4 && d < 0.5) return argb(1, 0xE0F8FF);
  return argb(d > 0.8 ? 1.0 : 0.9, d > 0.8 ? 0x2070A0 : 0x40A8D8);
}

// The rectangles of a body: its contact attack and its defence, the same box.
w::CellRects bodyRects(uint32_t size) {
  const Shape& s = kShapes[size];
  const w::HitRect r{0, int32_t(s.centreY), int32_t(2 * s.halfW), int32_t(2 * s.halfH), 0};
  return {{r}, {r}};
}

}  // namespace

w::Package mbsO01Package() {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kCell * kCellCount, kCell, texel));
  addStripCells(p, kCell * kCellCount, kCell, kCellCount, kCell);
  p.cellRects.assign(kCellCount, {});
  // The burst and empty cells keep no rectangles, so they neither hit nor can be hit.
  for (uint32_t size = 0; size < 3; ++size) p.cellRects[size * 2] = p.cellRects[size * 2 + 1] = bodyRects(size);
  enemyPalette(p, "Mbso01_01.osp", {"Large_A_Wait", "Damage", "Critical"});
  const char* words[3] = {"Large_", "Middle_", "Small_"};
  for (uint32_t size = 0; size < 3; ++size) {
    const std::string s = words[size];
    const uint32_t open = size * 2, shut = open + 1;
    const uint32_t patterns = size == 2 ? 3 : 4;
    for (uint32_t k = 0; k < patterns; ++k) {
      const std::string letter(1, char('A' + k));
      // The length is shared out among the listed cells, here 20 / 2 = 10 frames each; adding a
      // cell means changing the divisor too.
      p.tracks.push_back(cellTrack(s + letter + "_Wait", {open, open}, kMbsO01WaitLength / 2, true));
      // The small body's third pattern gets a wait track but no blink.
      if (size != 2 || k < 2)
        p.tracks.push_back(cellTrack(s + letter + "_Blink", {shut, open}, kMbsO01BlinkLength / 2, true));
    }
    if (size < 2) p.tracks.push_back(cellTrack(s + "Split_Start", {open, shut, open}, kMbsO01SplitLength / 3, true));
  }
  p.tracks.push_back(cellTrack("Small_Dead_Start", {kSmallBlink, kSmallBlink}, kMbsO01DeadStartLength / 2, true));
  p.tracks.push_back(cellTrack("Small_Dead", {kSmallBlink, kEmpty}, kMbsO01DeadLength / 2, true));
  p.tracks.push_back(cellTrack("Large_Split_Eff", {kBurst, kEmpty}, kMbsO01EffectLength / 2, true));
  p.tracks.push_back(cellTrack("Middle_Split_Eff", {kBurst, kEmpty}, kMbsO01EffectLength / 2, true));
  paletteShaded(p, {"Large_A_Wait", "Damage", "Critical"});
  return p;
}

}  // namespace qeldemo
