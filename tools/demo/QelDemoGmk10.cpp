/*
 * Builds one three-cell strip per gate height, names its tracks after that height and merges the
 * four strips into a single package, which the writer then files. The look and the guard both
 * belong to the cell, so whichever cell a track shows decides whether the gate holds off hits.
 */
#include "tools/demo/QelDemoGmk10.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr uint32_t kGuardAttr = 1u << 26;
constexpr uint32_t kWidth = 16;

uint32_t opaque(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

// One height's strip: 0 open (the housing at the top), 1 closed, 2 broken
// (the stump and its shards at the foot).
w::Package gateStrip(uint32_t height) {
  w::Package p;
  p.longForm = true;
  // The housing is tested before the cell, so its 8 rows show in all three states.
  p.textures.push_back(texture(kWidth * 3, height, [height](uint32_t x, uint32_t y) -> uint32_t {
    const uint32_t cell = x / kWidth, u = x % kWidth;
    const uint32_t fromTop = y, fromFoot = height - 1 - y;
    const bool rim = u < 2 || u >= kWidth - 2;
    if (fromTop < 8) return opaque(rim ? 0x404048 : 0x686878);  // the housing
    switch (cell) {
      case 0: return 0u;
      case 1: return opaque(rim ? 0x505060 : ((fromTop / 8) % 2 ? 0x8890A8 : 0x9CA4BC));
      default:
        // The stump's edge is a sawtooth 10 to 15 pixels high that starts again every six columns.
        if (fromFoot < 10 + (u * 7) % 6) return opaque((u + y) % 3 ? 0x707080 : 0x505060);
        return 0u;
    }
  }));
  for (uint32_t i = 0; i < 3; ++i)
    p.cells.push_back(w::quadCell(float(kWidth), float(height), float(i) / 3, 0.0f, float(i + 1) / 3, 1.0f));
  p.paletteRows = 1;
  p.palette.assign(size_t{256} * 4, 0);
  // One entry per cell, in cell order. Closing reaches the closed cell in its second half, and
  // breaking still shows it in its first.
  p.cellRects = {{}, {{}, {{0, 0, int32_t(kWidth), int32_t(height), kGuardAttr}}}, {}};
  // A height of 48 gives "3cell", so heights must be multiples of 16 and differ, or track names
  // would be wrong or clash.
  const std::string cells = std::to_string(height / 16) + "cell";
  const float up = float(height) / 2.0f;
  p.tracks = {cellTrack(cells + "_Set", {0}, 8, false, up),
              cellTrack(cells + "_Start", {0, 1}, kGmk10StartFrames / 2, true, up),
              cellTrack(cells + "_on", {1}, 8, false, up),
              cellTrack(cells + "_off", {2}, 8, false, up),
              cellTrack(cells + "_Break", {1, 2}, kGmk10BreakFrames / 2, true, up),
              cellTrack("R_" + cells + "_Break", {1, 2}, kGmk10BreakFrames / 2, true, up)};
  return p;
}

}  // namespace

w::Package gmk10Package() {
  w::Package p = gateStrip(48);
  for (uint32_t h : {64u, 80u, 128u}) p = merged(std::move(p), gateStrip(h));
  return p;
}

bool writeGmk10Data(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kGmk10Package, w::writePackage(gmk10Package()), error);
}

}  // namespace qeldemo
