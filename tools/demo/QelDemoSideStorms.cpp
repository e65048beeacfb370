/*
 * Draws the storm caller, its columns, the ice block and the splinters into one strip texture and
 * writes them as a package. The cell constants tie the parts together: texel picks a shape by cell
 * number, and s06Package gives rectangles and tracks to the same numbers. All cells share one size
 * and one base line, so a single height offset serves all tracks.
 */
#include "tools/demo/QelDemoSideStorms.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

uint32_t opaque(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

// Cells 16 wide and 96 high (six storm cells), everything standing on the
// cell's bottom: 0 to 2 the caller (still, stepping, spinning); 3 to 7
// sand columns of 2 to 6 cells; 8 to 12 ice columns of 2 to 6 cells; 13
// the ice block; 14 to 16 the splinters.
constexpr uint32_t kW = 16, kH = 96;
// Each group starts where the one before it ends: 3 + 5 = 8, 8 + 5 = 13, 13 + 1 = 14, 14 + 3 = 17.
// texel tests them in rising order, so an added cell shifts all later constants.
constexpr uint32_t kCaller = 0, kSand = 3, kIce = 8, kBlock = 13, kSplinter = 14, kCells = 17;

uint32_t texel(uint32_t x, uint32_t y) {
  const uint32_t cell = x / kW;
  // Measured at pixel centres: px runs from -7.5 to 7.5, h from 0.5 in the bottom row (y 95) to
  // 95.5 in the top one.
  const double px = double(x % kW) + 0.5 - 8.0, h = double(kH - y) - 0.5;  // from the base's centre
  if (cell < kSand) {
    if (h > 16) return 0;
    // A factor below 1 widens the spinning body to a half width of about 9, which the cell's edge
    // cuts off at 8.
    const double top = cell == 2 ? 0.6 : 1.0;
    if (h < 3) return std::fabs(px) < 4 + (cell == 1 ? 2 : 0) ? opaque(0x403020) : 0u;
    const double r = std::sqrt(px * px * top + (h - 9) * (h - 9));
    if (r > 7) return 0;
    if (h > 9 && h < 12 && px > 1 && px < 4) return opaque(0x101010);  // the eye ahead
    // Adding 8 keeps fmod's argument positive. The spinning cell's shift of 3 is half the period,
    // so its two stripe colours swap places.
    return opaque(std::fmod(px + 8 + (cell == 2 ? 3 : 0), 6) < 3 ? 0xC08040 : 0xE0A050);
  }
  if (cell < kBlock) {
    const bool ice = cell >= kIce;
    // Cell 3 gives 2 storm cells, 32 pixels; cell 12 gives 12 - 8 + 2 = 6, the full 96.
    const double cells = double((ice ? cell - kIce : cell - kSand) + 2);
    if (h > cells * 16) return 0;
    // swirl drives both edge and colour: the half width varies between 5 and 7, and the lighter
    // colour lies where the column bulges.
    const double swirl = std::sin(h * 0.4 + px * 0.6);
    if (std::fabs(px) > 6 + swirl) return 0;
    return ice ? opaque(swirl > 0 ? 0xC0E8FF : 0x80B0F0) : opaque(swirl > 0 ? 0xD8B070 : 0xA08040);
  }
  if (cell == kBlock) {
    if (h > 16) return 0;
    const bool rim = std::fabs(px) > 6.5 || h < 1.5 || h > 14.5;
    return opaque(rim ? 0x6090D0 : (px + h > 14 && px + h < 17 ? 0xFFFFFF : 0xA0D0F8));
  }
  if (h > 8 || std::fabs(px) > 4) return 0;  // splinters
  // The slope grows with the cell number, so each splinter tapers faster than the last; the third
  // ends 5 pixels up.
  return std::fabs(px) + h * (cell - kSplinter + 1) * 0.3 < 5 ? opaque(0xC0E0FF) : 0u;
}

// A rectangle standing on the base, `height` high, in the node's space
// (the node sits at the cell's centre, 48 above the base).
w::HitRect standing(int32_t width, int32_t height) { return {0, height / 2 - int32_t(kH / 2), width, height, 0}; }

}  // namespace

w::Package s06Package() {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kW * kCells, kH, texel));
  addStripCells(p, kW * kCells, kH, kCells, kW);
  enemyPalette(p, "Emv06_01.osp");
  // The splinters keep these empty lists and so have no rectangles.
  p.cellRects.assign(kCells, {});
  for (uint32_t c = kCaller; c < kSand; ++c) p.cellRects[c] = {{standing(12, 12)}, {standing(14, 14)}};
  for (uint32_t n = 2; n <= 6; ++n) {
    // Two pixels lower than the picture: for n = 2 the height is 30 and the centre 15 - 48 = -33.
    p.cellRects[kSand + n - 2] = {{standing(12, int32_t(n) * 16 - 2)}, {}};
    p.cellRects[kIce + n - 2] = {{standing(12, int32_t(n) * 16 - 2)}, {}};
  }
  p.cellRects[kBlock] = {{standing(16, 16)}, {standing(16, 16)}};
  const float y = kH / 2.0f;
  p.tracks.push_back(cellTrack("Wait", {kCaller, kCaller}, 20, false, y));
  p.tracks.push_back(cellTrack("Move1", {kCaller, kCaller + 1}, 8, false, y));
  p.tracks.push_back(cellTrack("Move2", {kCaller, kCaller + 1}, 4, false, y));
  // Two cells share a one-shot track, so each gets half its length, here 6 frames.
  p.tracks.push_back(cellTrack("Spin_Start", {kCaller + 1, kCaller + 2}, kS06SpinEdgeLength / 2, true, y));
  p.tracks.push_back(cellTrack("Spin", {kCaller + 2, kCaller + 2}, 4, false, y));
  p.tracks.push_back(cellTrack("Spin_End", {kCaller + 2, kCaller + 1}, kS06SpinEdgeLength / 2, true, y));
  for (uint32_t n = 2; n <= 6; ++n) {
    const uint32_t sand = kSand + n - 2, ice = kIce + n - 2;
    const std::string cells = std::to_string(n);
    // The track names differ in the case of "cell", so look them up exactly as spelled here.
    p.tracks.push_back(cellTrack("Storm_" + cells + "cell_Start", {sand, sand}, kStormFormLength / 2, true, y));
    p.tracks.push_back(cellTrack("Storm_" + cells + "Cell", {sand, sand}, 10, false, y));
    p.tracks.push_back(cellTrack("Storm_" + cells + "Cell_End", {sand, sand}, kStormEndLength / 2, true, y));
    p.tracks.push_back(cellTrack("IceStorm_" + cells + "cell", {ice, ice}, kIceStormLength / 2, true, y));
  }
  p.tracks.push_back(cellTrack("IceBlock", {kBlock, kBlock}, 20, false, y));
  for (uint32_t i = 0; i < 3; ++i)
    p.tracks.push_back(cellTrack("Ice" + std::to_string(i + 1), {kSplinter + i, kSplinter + i}, 20, false, y));
  paletteShaded(p);
  return p;
}

bool writeSideStormData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kS06Package, w::writePackage(s06Package()), error);
}

}  // namespace qeldemo
