#include <cmath>

#include "tests/engine/maps/adjust/AdjustFixture.h"

namespace {

using AC = QelAdjustControl;
constexpr float kSub = 1.0f / 256;

class AdjustProbesTest : public AdjustTest {};

TEST_F(AdjustProbesTest, AWallProbeOf32PixelsTakesSevenSamples) {
  // A one-tile slope at column 1, row 1: moving right into it at x 31, the
  // push grows as the sample gets lower. With seven samples 5.33 apart from
  // y 14, the lowest inside the tile is at 19.33 (in-tile row 3).
  setTerrain({
      "....",
      ".a..",
      "....",
  });
  bool hit = false;
  uint32_t code = 0;
  const float push = AC::probeWallRight({31, 30, 0}, 0, 32, hit, code);
  EXPECT_TRUE(hit);
  EXPECT_FLOAT_EQ(push, 3 - 15 - kSub);
  EXPECT_EQ(code, 1u);
  // The left probe pushes the other way, out through the tile's right edge.
  EXPECT_FLOAT_EQ(AC::probeWallLeft({31, 30, 0}, 0, 32, hit, code), 1);
  // An ignored tile is no wall.
  EXPECT_FLOAT_EQ(AC::probeWallRight({31, 30, 0}, 1, 32, hit, code), 0);
  EXPECT_FALSE(hit);
}

TEST_F(AdjustProbesTest, AFloorProbeOf16PixelsTakesFourSamples) {
  // Samples at x 16, 21.33, 26.67 and 32 over a one-tile slope: the highest
  // surface met is at in-tile column 10.
  setTerrain({
      "....",
      ".a..",
  });
  bool hit = false, near = false, centre = false;
  uint32_t code = 0;
  EXPECT_FLOAT_EQ(AC::probeFloorEdge({24, 0, 0}, 0, 16, hit, near, code), 11);
  EXPECT_TRUE(hit);
  EXPECT_TRUE(near);
  // Inside a floor already: the push at the point, all three flags.
  setTerrain({
      "....",
      "####",
  });
  const float push = AC::probeFloor({24, 5, 0}, 0, 16, centre, hit, near, code);
  EXPECT_FLOAT_EQ(push, 11);
  EXPECT_TRUE(centre && hit && near);
  EXPECT_EQ(code, adjcode::kBlock);
  // Just above it: no push, but the near test holds on the tile below.
  EXPECT_FLOAT_EQ(AC::probeFloor({24, 16, 0}, 0, 16, centre, hit, near, code), 0);
  EXPECT_FALSE(centre || hit);
  EXPECT_TRUE(near);
}

TEST_F(AdjustProbesTest, ASlopeSampleCarriesItsHeightToThePoint) {
  // Shape 2 right of the point: its sample 6 pixels right is lowered by
  // 6 * atan2(1, 2); shape 3 left of it, raised by the same.
  const float carry = 6 * 0.463648f;
  bool hit = false, near = false, centre = false;
  uint32_t code = 0;
  setTerrain({".b.."});
  EXPECT_NEAR(AC::probeFloor({12, 0.5f, 0}, 0, 12, centre, hit, near, code), 1.5f - carry, 1e-5);
  EXPECT_EQ(code, 2u);
  setTerrain({"c..."});
  EXPECT_NEAR(AC::probeFloor({18, 10, 0}, 0, 12, centre, hit, near, code), 5 + carry, 1e-5);
  EXPECT_FALSE(centre);
  const struct {
    uint32_t shape;
    float dx, rise;
  } cases[] = {
      {1, 2, -2 * 0.785398f}, {17, 2, 2 * 0.785398f}, {2, -6, carry},  {19, -6, -carry},
      {5, 4, -4 * 0.244979f}, {31, 8, 8 * 0.124355f}, {16, 5, 0},      {0, 5, 0},
      {40, 5, 0},             {9, 0, 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(AC::slopeRise(c.shape, c.dx), c.rise, 1e-5) << c.shape << " " << c.dx;
}

TEST_F(AdjustProbesTest, GroundBelowAPoint) {
  setTerrain({
      ".......",
      ".......",
      "..#....",
      "..#...a",
      "#######",
  });
  const struct {
    const char* what;
    QelVec3 point;
    uint32_t down, up;
    bool hit;
    float y;
  } cases[] = {
      {"above the floor", {8, 40, 0}, 4, 4, true, 16},
      {"standing on it", {8, 16, 0}, 4, 4, true, 16},
      {"too few tiles", {8, 60, 0}, 1, 4, false, 60},
      {"inside a stack", {40, 5, 0}, 4, 4, true, 48},
      {"stack taller than the walk", {40, 5, 0}, 4, 1, false, 5},
      {"above a slope in the same tile", {104, 31, 0}, 4, 4, true, 16 + 9},
      {"inside the slope", {104, 17, 0}, 4, 4, true, 16 + 9},
  };
  for (const auto& c : cases) {
    QelAdjustControlGetDataResult r;
    const float y = AC::getDataRayY(nullptr, c.point, c.down, c.up, false, 0, r);
    EXPECT_EQ(r.mHit, c.hit) << c.what;
    EXPECT_FLOAT_EQ(y, c.y) << c.what;
    EXPECT_FLOAT_EQ(r.mContact.y, c.y) << c.what;
    EXPECT_FLOAT_EQ(r.mDistance, c.y - c.point.y) << c.what;
  }
  // probeGround reaches 15 tiles down.
  QelAdjustControlGetDataResult r;
  EXPECT_FLOAT_EQ(AC::probeGround({8, 16 + 15 * 16 - 1, 0}, r), 16);
  EXPECT_TRUE(r.mHit);
  AC::probeGround({8, 16 + 16 * 16 + 1, 0}, r);
  EXPECT_FALSE(r.mHit);
}

TEST_F(AdjustProbesTest, RowsOfAHorizontalSpan) {
  setTerrain({
      "....",
      "...#",
      "....",
  });
  QelAdjustControlGetDataResult r;
  // Equal rows: the first-hit scan probes none, the nearest-hit scan one.
  EXPECT_FLOAT_EQ(AC::getDataSpanXFirst(nullptr, 20, 1, 40, 20, 20, 0, r), 20);
  EXPECT_FALSE(r.mHit);
  EXPECT_FLOAT_EQ(AC::getDataSpanX(nullptr, 20, 1, 40, 20, 20, 0, r), 48 - kSub);
  EXPECT_TRUE(r.mHit);
  EXPECT_FLOAT_EQ(r.mDistance, 48 - kSub - 60);
  // Rows from 4 up to 20: the second row (clamped to 20) hits.
  EXPECT_FLOAT_EQ(AC::getDataSpanXFirst(nullptr, 20, 1, 40, 4, 20, 0, r), 48 - kSub);
  EXPECT_TRUE(r.mHit);
  EXPECT_FLOAT_EQ(r.mContact.y, 20);
}

TEST_F(AdjustProbesTest, AStepOfZeroTakesOneSample) {
  setTerrain({"..#."});
  QelAdjustControlGetDataResult r;
  EXPECT_FLOAT_EQ(AC::getDataRayX({40, 5, 0}, 0, 0, 10, r), 32 - kSub);
  EXPECT_TRUE(r.mHit);
  EXPECT_FLOAT_EQ(AC::getDataRayX({10, 5, 0}, 0, 0, 10, r), 10);
  EXPECT_FALSE(r.mHit);
  // A step too small to move x ends with its count.
  EXPECT_FLOAT_EQ(AC::getDataRayX({1.0e8f, 5, 0}, 0, 1, 1000, r), 1.0e8f);
  EXPECT_FALSE(r.mHit);
}

TEST_F(AdjustProbesTest, WithoutATableOrAScrollNothingIsFound) {
  setTerrain({"####"});
  QelAdjustControlGetDataResult r;
  bool hit = true, near = true, centre = true;
  uint32_t code = 1;
  for (int variant = 0; variant < 2; ++variant) {
    if (variant == 0) QelMapCodeManager::destroy();
    else mContext.mStageScroll.reset();
    EXPECT_FLOAT_EQ(AC::getDataRayY(nullptr, {8, 5, 0}, 4, 4, true, 0, r), 5) << variant;
    EXPECT_FALSE(r.mHit) << variant;
    EXPECT_FLOAT_EQ(AC::probeFloor({8, 5, 0}, 0, 16, centre, hit, near, code), 0) << variant;
    EXPECT_FALSE(centre || hit || near) << variant;
    EXPECT_FLOAT_EQ(AC::probeWallRight({8, 5, 0}, 0, 16, hit, code), 0) << variant;
    EXPECT_FALSE(hit) << variant;
    EXPECT_FLOAT_EQ(AC::getDataRayX({8, 5, 0}, 0, 1, 4, r), 8) << variant;
    EXPECT_FALSE(r.mHit) << variant;
  }
}

}  // namespace
