#include "engine/maps/mapcode/QelTileLayerView.h"

#include <cstddef>
#include <cstdint>

#include "engine/core/math/QelSaturate.h"

namespace {

// Just below a tile's lower or left edge.
constexpr float kBelow = 1.0f / 256.0f;

struct Cell {
  int32_t index;
  int32_t offset;  // inside the tile; negative just left of or below the map
};

// Truncating division, so -size < v < 0 gives cell 0 with a negative offset;
// cells beyond the map clamp to the first (offset 0) or last (offset size-1).
Cell lookup(float v, uint32_t size, uint32_t count) {
  const int32_t t = qelTruncSat(v);
  const int32_t s = static_cast<int32_t>(size);
  Cell c{t / s, t % s};
  if (c.index < 0) {
    c = {0, 0};
  } else if (static_cast<uint32_t>(c.index) >= count) {
    c = {static_cast<int32_t>(count - 1), s - 1};
  }
  return c;
}

// A slope of shape s (1-15, or s+16 mirrored) rises by one pixel every 2^shift
// columns from its base height (num * H) >> den.
struct Slope {
  uint8_t shift, num, den;
};
constexpr Slope kSlopes[16] = {
    {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {2, 0, 0}, {2, 1, 2}, {2, 1, 1}, {2, 3, 2},
    {3, 0, 0}, {3, 1, 3}, {3, 1, 2}, {3, 3, 3}, {3, 1, 1}, {3, 5, 3}, {3, 6, 3}, {3, 7, 3},
};

bool isMirrored(uint32_t shape) { return shape > 16; }
const Slope& slopeOf(uint32_t shape) { return kSlopes[shape & 15]; }
int32_t baseOf(const Slope& s, int32_t h) { return (static_cast<int32_t>(s.num) * h) >> s.den; }

// The surface row at in-tile column fx; the surface row itself is solid.
int32_t surfaceAt(uint32_t shape, int32_t fx, int32_t h) {
  const Slope& s = slopeOf(shape);
  const int32_t f = isMirrored(shape) ? h - 1 - fx : fx;
  return baseOf(s, h) + (f >> s.shift);
}

// Where the solid part starts (rising: solid from here to the right edge) or
// ends (mirrored: solid up to here) along x at in-tile row fy: the exact
// inversions of the surface rule.
int32_t boundaryAt(uint32_t shape, int32_t fy, int32_t w, int32_t h) {
  const Slope& s = slopeOf(shape);
  const int32_t run = (fy - baseOf(s, h)) * (int32_t{1} << s.shift);
  return isMirrored(shape) ? w - run : run;
}

bool isSlope(uint32_t shape) { return shape != 0 && shape != 16 && shape < 32; }

enum class Probe { Up, Down, Right, Left };

uint32_t codeAt(const QelTileLayerView& view, int32_t column, int32_t row) {
  const uint16_t tile = view.mGrid[static_cast<size_t>(row) * view.mColumns + static_cast<size_t>(column)];
  return tile < view.mCodeCount && view.mCodes != nullptr ? view.mCodes[tile] : 0;
}

// One probe: a walk along its own axis, tile by tile, with the cross axis
// fixed at the start point.
struct Walk {
  const QelTileLayerView& view;
  Probe probe;

  float run(float x, float y, uint32_t stopMask, bool& moved) const {
    const int32_t w = static_cast<int32_t>(view.mTileWidth);
    const int32_t h = static_cast<int32_t>(view.mTileHeight);
    const bool vertical = probe == Probe::Up || probe == Probe::Down;
    const Cell fixed = vertical ? lookup(x, view.mTileWidth, view.mColumns) : lookup(y, view.mTileHeight, view.mRows);
    const float start = vertical ? y : x;
    const uint32_t steps = 2 * (vertical ? view.mScreenTilesDown : view.mScreenTilesAcross);
    float pos = start;
    for (uint32_t i = 0; i < steps; ++i) {
      const Cell c = vertical ? lookup(pos, view.mTileHeight, view.mRows) : lookup(pos, view.mTileWidth, view.mColumns);
      const uint32_t code = vertical ? codeAt(view, fixed.index, c.index) : codeAt(view, c.index, fixed.index);
      const uint32_t shape = code & 0xffu;
      if ((code & stopMask) != 0 || shape == 0) return finish(pos - start, moved);
      if (shape >= 32) continue;  // unused shapes neither move nor finish
      const int64_t size = vertical ? h : w;
      const int64_t lowEdge = int64_t{c.index} * size;
      const int64_t highEdge = lowEdge + size;
      if (shape == 16) {
        pos = (probe == Probe::Up || probe == Probe::Right) ? static_cast<float>(highEdge)
                                                            : static_cast<float>(lowEdge) - kBelow;
        continue;
      }
      bool solid;
      const bool mirrored = isMirrored(shape);
      if (vertical) {
        solid = c.offset <= surfaceAt(shape, fixed.offset, h);
      } else {
        const int32_t edge = boundaryAt(shape, fixed.offset, w, h);
        solid = mirrored ? c.offset < edge : c.offset >= edge;
      }
      if (!solid) return finish(pos - start, moved);
      switch (probe) {
        case Probe::Up:
          pos = static_cast<float>(lowEdge + surfaceAt(shape, fixed.offset, h) + 1);
          return finish(pos - start, moved);
        case Probe::Down:
          pos = static_cast<float>(lowEdge) - kBelow;
          continue;
        case Probe::Right:
          if (!mirrored) {
            pos = static_cast<float>(highEdge);
            continue;
          }
          pos = static_cast<float>(lowEdge + boundaryAt(shape, fixed.offset, w, h));
          return finish(pos - start, moved);
        case Probe::Left:
          if (mirrored) {
            pos = static_cast<float>(lowEdge) - kBelow;
            continue;
          }
          pos = static_cast<float>(lowEdge + boundaryAt(shape, fixed.offset, w, h)) - kBelow;
          return finish(pos - start, moved);
      }
    }
    // The steps ran out: no exit, however far the walk got.
    return 0.0f;
  }

  static float finish(float distance, bool& moved) {
    moved = distance != 0.0f;
    return distance;
  }
};

}  // namespace

bool QelTileLayerView::isUsable() const {
  return mGrid != nullptr && mColumns != 0 && mRows != 0 && mTileWidth != 0 && mTileHeight != 0 &&
         mTileWidth <= kMaxTileSize && mTileHeight <= kMaxTileSize;
}

uint32_t QelTileLayerView::getMapCode(float x, float y) const {
  if (!isUsable()) return 0;
  const Cell column = lookup(x, mTileWidth, mColumns);
  const Cell row = lookup(y, mTileHeight, mRows);
  const uint32_t code = codeAt(*this, column.index, row.index);
  const uint32_t shape = code & 0xffu;
  if (shape >= 32) return 0;
  if (!isSlope(shape)) return code;
  // Above the surface the attributes still apply, but nothing is solid.
  if (row.offset > surfaceAt(shape, column.offset, static_cast<int32_t>(mTileHeight))) return code & 0xffffff00u;
  return code;
}

namespace {
float probe(const QelTileLayerView& view, Probe probe, float x, float y, uint32_t stopMask, bool& moved) {
  moved = false;
  return view.isUsable() ? Walk{view, probe}.run(x, y, stopMask, moved) : 0.0f;
}
}  // namespace

float QelTileLayerView::getSolidExitUp(float x, float y, uint32_t stopMask, bool& moved) const {
  return probe(*this, Probe::Up, x, y, stopMask, moved);
}
float QelTileLayerView::getSolidExitDown(float x, float y, uint32_t stopMask, bool& moved) const {
  return probe(*this, Probe::Down, x, y, stopMask, moved);
}
float QelTileLayerView::getSolidExitRight(float x, float y, uint32_t stopMask, bool& moved) const {
  return probe(*this, Probe::Right, x, y, stopMask, moved);
}
float QelTileLayerView::getSolidExitLeft(float x, float y, uint32_t stopMask, bool& moved) const {
  return probe(*this, Probe::Left, x, y, stopMask, moved);
}
