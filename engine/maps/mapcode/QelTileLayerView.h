#pragma once
// The terrain queries of a stage scroll, read from its collision layer: the
// map code under a point and four probes that measure how far a point must
// move up, down, right or left to leave solid ground. The scroll fills the
// view when it is built and forwards its own queries here.
//
// Grids are bottom-up (row 0 at the bottom, column 0 at the left) and y grows
// upward. A map code's low byte is its shape: 0 empty, 16 full block, 1 to 15
// slopes rising to the right, 17 to 31 the same mirrored, 32 and above
// unused.
#include <cstdint>

struct QelTileLayerView {
  // Larger tiles are refused by the scroll; the queries answer 0 for them
  // and for an empty view.
  static constexpr uint32_t kMaxTileSize = 4096;

  // Row-major tile indices, rows * columns of them. Not owned.
  const uint16_t* mGrid = nullptr;
  uint32_t mColumns = 0;
  uint32_t mRows = 0;
  // One map code per tile index; an index beyond the table reads code 0.
  const uint32_t* mCodes = nullptr;
  uint32_t mCodeCount = 0;
  uint32_t mTileWidth = 16;
  uint32_t mTileHeight = 16;
  // The screen size in tiles; a probe walks twice as many tiles.
  uint32_t mScreenTilesAcross = 0;
  uint32_t mScreenTilesDown = 0;

  bool isUsable() const;
  uint32_t getMapCode(float x, float y) const;
  // Each returns the signed distance to the first free position on its side
  // (up and right zero or positive, down and left zero or negative); `moved`
  // tells whether it is non-zero. A tile whose code has a `stopMask` bit ends
  // the walk where it is.
  float getSolidExitUp(float x, float y, uint32_t stopMask, bool& moved) const;
  float getSolidExitDown(float x, float y, uint32_t stopMask, bool& moved) const;
  float getSolidExitRight(float x, float y, uint32_t stopMask, bool& moved) const;
  float getSolidExitLeft(float x, float y, uint32_t stopMask, bool& moved) const;
};
