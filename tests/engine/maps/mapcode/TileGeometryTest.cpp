#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/maps/mapcode/QelTileLayerView.h"

namespace {

// A small collision layer of 16-pixel tiles; every cell has its own tile
// index, so a cell's code is set directly.
struct Layer {
  Layer(uint32_t columns, uint32_t rows, uint32_t screenTiles = 4) : grid(columns * rows), codes(columns * rows) {
    for (size_t i = 0; i < grid.size(); ++i) grid[i] = static_cast<uint16_t>(i);
    view.mGrid = grid.data();
    view.mColumns = columns;
    view.mRows = rows;
    view.mCodes = codes.data();
    view.mCodeCount = static_cast<uint32_t>(codes.size());
    view.mScreenTilesAcross = screenTiles;
    view.mScreenTilesDown = screenTiles;
  }
  void set(uint32_t column, uint32_t row, uint32_t code) { codes[row * view.mColumns + column] = code; }
  // The highest solid row of column fx in the one-tile layer's slope.
  int surface(int fx) const {
    int top = -1;
    for (int fy = 0; fy < 16; ++fy) {
      if ((view.getMapCode(fx + 0.5f, fy + 0.5f) & 0xff) != 0) top = fy;
    }
    return top;
  }

  std::vector<uint16_t> grid;
  std::vector<uint32_t> codes;
  QelTileLayerView view;
};

constexpr float kBelow = 1.0f / 256.0f;

TEST(TileGeometryTest, SlopeSurfacesSpanTheirRowsOfTheTile) {
  // Surface height at the tile's left and right columns, from the slope table.
  const int span[16][2] = {{0, 0}, {0, 15}, {0, 7},  {8, 15},  {0, 3},  {4, 7},   {8, 11},  {12, 15},
                           {0, 1}, {2, 3},  {4, 5},  {6, 7},   {8, 9},  {10, 11}, {12, 13}, {14, 15}};
  Layer layer(1, 1);
  for (uint32_t shape = 1; shape < 32; ++shape) {
    if (shape == 16) continue;
    layer.set(0, 0, 0x00200000u | shape);
    const int* s = span[shape & 15];
    const bool mirrored = shape > 16;
    EXPECT_EQ(layer.surface(0), mirrored ? s[1] : s[0]) << "shape " << shape;
    EXPECT_EQ(layer.surface(15), mirrored ? s[0] : s[1]) << "shape " << shape;
  }
  // Shape 7 at fx 0 is solid up to 12; the surface row itself is solid.
  layer.set(0, 0, 7);
  EXPECT_EQ(layer.view.getMapCode(0.0f, 12.0f), 7u);
  EXPECT_EQ(layer.view.getMapCode(0.0f, 13.0f), 0u);
}

TEST(TileGeometryTest, CodeQueryByShape) {
  Layer layer(1, 1);
  struct Case {
    uint32_t code;
    float x, y;
    uint32_t expected;
  } cases[] = {
      {0x00200001u, 0.0f, 0.0f, 0x00200001u},   // shape 1, bottom row at fx 0
      {0x00200001u, 0.0f, 1.0f, 0x00200000u},   // empty part: attributes stay, low byte 0
      {0x00200001u, 15.0f, 15.0f, 0x00200001u}, // whole column at fx 15
      {0x00200011u, 0.0f, 15.0f, 0x00200011u},  // shape 17 whole column at fx 0
      {0x00200011u, 15.0f, 1.0f, 0x00200000u},
      {0x0020000fu, 15.9f, 15.9f, 0x0020000fu}, // shape 15 at fx 15: all solid
      {0x00200010u, 3.0f, 3.0f, 0x00200010u},   // full block
      {0x00200000u, 3.0f, 3.0f, 0x00200000u},   // no shape: attributes only
      {0xffffff28u, 3.0f, 3.0f, 0u},            // shape 40 is nothing at all
      {0x00200001u, 5.0f, -3.5f, 0x00200001u},  // just below the map: negative offset is solid
      {0x00200001u, -3.0f, 0.0f, 0x00200000u},  // just left: negative column offset, surface -3
      {0x00200001u, -100.0f, 0.0f, 0x00200001u},  // far left: column 0 at fx 0
  };
  for (const Case& c : cases) {
    layer.set(0, 0, c.code);
    EXPECT_EQ(layer.view.getMapCode(c.x, c.y), c.expected)
        << "code 0x" << std::hex << c.code << std::dec << " at (" << c.x << ", " << c.y << ")";
  }
}

TEST(TileGeometryTest, OutsideAndNonFinitePointsClampToTheEdgeCells) {
  Layer layer(3, 2);
  layer.set(0, 0, 0x100u | 16);
  layer.set(2, 0, 0x200u | 1);  // rising: at fx 15 solid to the top
  layer.set(2, 1, 0x300u | 16);
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(layer.view.getMapCode(1e30f, -1e30f), 0x201u);  // last column at fx 15, row 0
  EXPECT_EQ(layer.view.getMapCode(inf, inf), 0x310u);
  EXPECT_EQ(layer.view.getMapCode(-inf, -5e9f), 0x110u);
  EXPECT_EQ(layer.view.getMapCode(nan, nan), 0x110u);  // reads as 0, 0
  // The probes clamp the same way: the last column's slope, fx 15.
  bool moved = false;
  EXPECT_EQ(layer.view.getSolidExitUp(inf, 5.0f, 0, moved), 16.0f - 5.0f);
  EXPECT_TRUE(moved);
}

TEST(TileGeometryTest, VerticalProbes) {
  // Row 0 is empty. Column 0: a full block under a one-tile slope. Column
  // 1: full blocks to the top row. Column 2: shape 40 over a block. Column 3:
  // two blocks, the upper with a stop bit.
  Layer layer(4, 4);
  layer.set(0, 1, 16);
  layer.set(0, 2, 1);
  for (uint32_t r = 1; r < 4; ++r) layer.set(1, r, 16);
  layer.set(2, 1, 16);
  layer.set(2, 2, 40);
  layer.set(3, 1, 16);
  layer.set(3, 2, 0x8000u | 16);
  struct Case {
    const char* name;
    bool up;
    float x, y;
    uint32_t stop;
    float expected;
  } cases[] = {
      {"block then slope surface + 1", true, 8.5f, 21.0f, 0, 32.0f + 8.0f + 1.0f - 21.0f},
      {"empty part of a slope", true, 8.5f, 46.0f, 0, 0.0f},
      {"on the surface row", true, 8.5f, 40.0f, 0, 1.0f},
      {"blocks to the top row", true, 20.0f, 19.0f, 0, 0.0f},
      {"shape 40 holds the walk", true, 40.0f, 36.0f, 0, 0.0f},
      {"stop bit in the first tile", true, 50.0f, 36.0f, 0x8000u, 0.0f},
      {"stop bit above", true, 50.0f, 20.0f, 0x8000u, 32.0f - 20.0f},
      {"down through two blocks", false, 50.0f, 36.0f, 0, 16.0f - kBelow - 36.0f},
      {"down from the slope into the block", false, 8.5f, 36.0f, 0, 16.0f - kBelow - 36.0f},
      {"down from empty", false, 8.5f, 8.0f, 0, 0.0f},
  };
  for (const Case& c : cases) {
    bool moved = c.expected == 0.0f;  // must be overwritten
    const float got = c.up ? layer.view.getSolidExitUp(c.x, c.y, c.stop, moved)
                           : layer.view.getSolidExitDown(c.x, c.y, c.stop, moved);
    EXPECT_FLOAT_EQ(got, c.expected) << c.name;
    EXPECT_EQ(moved, c.expected != 0.0f) << c.name;
  }
  // No steps, no exit.
  layer.view.mScreenTilesDown = 0;
  bool moved = true;
  EXPECT_EQ(layer.view.getSolidExitUp(8.5f, 5.0f, 0, moved), 0.0f);
  EXPECT_FALSE(moved);
}

TEST(TileGeometryTest, HorizontalProbes) {
  // Row 0: block, rising slope, empty, mirrored slope, block.
  Layer layer(5, 1);
  layer.set(0, 0, 16);
  layer.set(1, 0, 1);
  layer.set(3, 0, 17);
  layer.set(4, 0, 16);
  struct Case {
    const char* name;
    bool right;
    float x, y;
    float expected;
  } cases[] = {
      // At fy 0 the rising slope is solid over its whole row: walk on.
      {"block, rising slope, out", true, 3.0f, 0.0f, 32.0f - 3.0f},
      // At fy 4 the rising slope starts solid at fx 4: the block ends the walk.
      {"block into the slope's empty part", true, 3.0f, 4.0f, 16.0f - 3.0f},
      {"inside a mirrored slope", true, 48.0f + 2.0f, 4.0f, 12.0f - 2.0f},
      {"rising slope from the right", false, 16.0f + 10.0f, 4.0f, 4.0f - kBelow - 10.0f},
      {"mirrored slope and block from the right", false, 64.0f + 5.0f, 0.0f, 48.0f - kBelow - 69.0f},
      {"block at the left edge of the map", false, 5.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    bool moved = c.expected == 0.0f;
    const float got = c.right ? layer.view.getSolidExitRight(c.x, c.y, 0, moved)
                              : layer.view.getSolidExitLeft(c.x, c.y, 0, moved);
    EXPECT_FLOAT_EQ(got, c.expected) << c.name;
    EXPECT_EQ(moved, c.expected != 0.0f) << c.name;
  }
}

}  // namespace
