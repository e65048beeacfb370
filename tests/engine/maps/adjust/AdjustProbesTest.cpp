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

namespace {

TEST_F(AdjustProbesTest, CeilingAboveAPoint) {
  setTerrain({
      "......",
      "#=....",
      "......",
      "..#...",
      "..#...",
      "......",
  });
  const struct {
    const char* what;
    QelVec3 point;
    uint32_t down, up;
    bool hit;
    float y;
  } cases[] = {
      // Row 4's block: its underside is the top pixel of the tile under it.
      {"block above", {8, 20, 0}, 0, 4, true, 64 - kSub},
      {"out of reach", {8, 20, 0}, 0, 2, false, 20},
      // A platform is never a ceiling.
      {"platform above", {24, 20, 0}, 0, 5, false, 20},
      // Inside a stack: down to the first tile that is not a block.
      {"inside a stack", {40, 40, 0}, 3, 0, true, 16 - kSub},
  };
  for (const auto& c : cases) {
    QelAdjustControlGetDataResult r;
    const float y = AC::getDataSpanY(nullptr, c.point, c.down, c.up, false, 0, r);
    EXPECT_EQ(r.mHit, c.hit) << c.what;
    EXPECT_FLOAT_EQ(y, c.y) << c.what;
  }
  bool hit = false;
  uint32_t code = 0;
  // Rising into the block of row 4 from 2 pixels inside it.
  EXPECT_FLOAT_EQ(AC::probeCeiling({8, 66, 0}, 0, 16, hit, code), -2 - kSub);
  EXPECT_TRUE(hit);
  EXPECT_EQ(code, adjcode::kBlock);
}

TEST_F(AdjustProbesTest, BodiesAnswerTheQueriesWhenNearer) {
  setTerrain({
      "......",
      "......",
      "......",
      "......",
      "######",
  });
  Body low = makeBody({40, 20, 0}, 32, 8, 0x1);     // top 24, above the floor at 16
  Body high = makeBody({40, 60, 0}, 32, 8, 0x2);    // bottom 56, top 64
  QelAdjustControlGetDataResult r;
  // From above both bodies: the higher top is the ground, whatever their
  // order in the ring.
  EXPECT_FLOAT_EQ(AC::getDataRayY(nullptr, {40, 70, 0}, 8, 0, true, 0, r), 64);
  EXPECT_EQ(r.mBody.get(), high.control->getObjAdjust().get());
  EXPECT_EQ(r.mCode, 0x2u);
  // Between the bodies: the low one beats the floor; masked out, the floor.
  EXPECT_FLOAT_EQ(AC::getDataRayY(nullptr, {40, 40, 0}, 8, 0, true, 0, r), 24);
  EXPECT_EQ(r.mBody.get(), low.control->getObjAdjust().get());
  EXPECT_FLOAT_EQ(AC::getDataRayY(nullptr, {40, 40, 0}, 8, 0, true, 0x1, r), 16);
  EXPECT_EQ(r.mBody.get(), nullptr);
  EXPECT_EQ(r.mCode, adjcode::kBlock);
  // A control never meets its own body.
  EXPECT_FLOAT_EQ(AC::getDataRayY(low.control.get(), {40, 40, 0}, 8, 0, true, 0, r), 16);
  // Without bodies asked for, tiles only.
  EXPECT_FLOAT_EQ(AC::getDataRayY(nullptr, {40, 70, 0}, 8, 0, false, 0, r), 16);
  // The ceiling: the high body's underside.
  EXPECT_FLOAT_EQ(AC::getDataSpanY(nullptr, {40, 40, 0}, 0, 4, true, 0, r), 56);
  EXPECT_TRUE(r.mHit);
  EXPECT_EQ(r.mCode, 0x2u);
  // A body dies: the weak handle of the result empties.
  high = Body();
  EXPECT_EQ(r.mBody.get(), nullptr);
}

TEST_F(AdjustProbesTest, AHorizontalSpanMeetsBodiesAtTheirNearEdge) {
  setTerrain({
      "......",
      ".....#",
      "......",
  });
  Body wall = makeBody({60, 24, 0}, 8, 16, 0x4);  // x 56..64
  QelAdjustControlGetDataResult r;
  // Moving right from 20: the body at 56 comes before the tile at 80.
  EXPECT_FLOAT_EQ(AC::getDataSpanXFirst(nullptr, 20, 1, 70, 18, 30, 0, r), 56);
  EXPECT_EQ(r.mBody.get(), wall.control->getObjAdjust().get());
  EXPECT_FLOAT_EQ(r.mContact.y, 24);
  EXPECT_FLOAT_EQ(r.mDistance, 56 - 90);
  // Moving left from 90: the tile is nearer; the body's near edge is 64.
  EXPECT_FLOAT_EQ(AC::getDataSpanX(nullptr, 90, -1, 70, 18, 30, 0, r), 96);
  EXPECT_EQ(r.mBody.get(), nullptr);
  EXPECT_FLOAT_EQ(AC::getDataSpanX(nullptr, 79, -1, 70, 18, 30, 0, r), 64);
  EXPECT_NE(r.mBody.get(), nullptr);
  // A platform body counts only for a control with solid platforms.
  wall.control->getObjAdjust()->mAttributes = 0x80000000u;
  EXPECT_FLOAT_EQ(AC::getDataSpanXFirst(nullptr, 20, 1, 70, 18, 30, 0, r), 80 - kSub);
  EXPECT_EQ(r.mBody.get(), nullptr);
  QelAdjustControl::SPtr solid = makeControl({0, 0, 0}, {}, AC::kFree);
  solid->mOptions |= AC::kOptionSolidPlatforms;
  EXPECT_FLOAT_EQ(AC::getDataSpanXFirst(solid.get(), 20, 1, 70, 18, 30, 0, r), 56);
}

}  // namespace

namespace {

TEST_F(AdjustProbesTest, GroundOnEverySlopeShape) {
  // Surface row at in-tile column fx: base + (fx >> log2 k), mirrored shapes
  // reading column 15 - fx. The ground is one above it.
  const int k[16] = {0, 1, 2, 2, 4, 4, 4, 4, 8, 8, 8, 8, 8, 8, 8, 8};
  const int base[16] = {0, 0, 0, 8, 0, 4, 8, 12, 0, 2, 4, 6, 8, 10, 12, 14};
  for (uint32_t shape = 1; shape < 32; ++shape) {
    if (shape == 16) continue;
    const char ch = static_cast<char>(shape < 16 ? 'a' + shape - 1 : 'A' + shape - 17);
    setTerrain({"....", std::string(".") + ch + "..", "####"});
    for (int fx : {0, 5, 15}) {
      const int s = static_cast<int>(shape & 15);
      const int column = shape < 16 ? fx : 15 - fx;
      const int t = base[s] + column / k[s];
      QelAdjustControlGetDataResult r;
      const float y = AC::getDataRayY(nullptr, {16.0f + static_cast<float>(fx), 40, 0}, 4, 4, false, 0, r);
      EXPECT_TRUE(r.mHit) << "shape " << shape << " fx " << fx;
      EXPECT_FLOAT_EQ(y, 16.0f + static_cast<float>(t) + 1) << "shape " << shape << " fx " << fx;
      EXPECT_EQ(r.mCode, shape) << "shape " << shape << " fx " << fx;
    }
  }
}

}  // namespace
