// The engine states as an owner sees them: velocities in, positions, flags
// and state indices out, frame by frame.
#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/maps/adjust/AdjustFixture.h"

namespace {

int gLandings = 0;
void countLanding(QelAdjustControl*, const QelAdjustControlResult&) { ++gLandings; }

// Riders rest within a sub-pixel of the edge they follow: the body pass
// probes a sub-pixel beyond the box.
constexpr float kSubPixelGap = 1.0f / 128;

// A 16 x 32 box standing on its position.
const QelAdjustHitBox kStandingBox{0, 16, 16, 32, 0};

class AdjustStatesTest : public AdjustTest {
 protected:
  void SetUp() override {
    AdjustTest::SetUp();
    gLandings = 0;
  }
  QelAdjustControl::SPtr actor(const QelVec3& at, int32_t state, const QelAdjustHitBox& box = kStandingBox) {
    QelAdjustControl::SPtr c = makeControl(at, box, state);
    c->mOnLand = countLanding;
    c->mStepHeight = 1.0f;
    return c;
  }
  QelAdjustControlResult frame(QelAdjustControl& c, const QelVec3& delta) {
    moverOf(c).mMoveDelta = delta;
    QelAdjustControlResult r;
    c.update(r, false, false, 1, 1);
    return r;
  }
  QelVec3 at(const QelAdjustControl& c) { return moverOf(c).mPosition; }
};

TEST_F(AdjustStatesTest, GroundFallAndGroundAgainWithinOneSubStepRunTheLandingEachFrame) {
  setTerrain({"........", "########"});
  QelAdjustControl::SPtr c = actor({40, 16, 0}, QelAdjustControl::kGround);
  for (int f = 1; f <= 3; ++f) {
    const QelAdjustControlResult r = frame(*c, {0, -1, 0});
    EXPECT_EQ(c->mState, QelAdjustControl::kGround) << "frame " << f;
    EXPECT_FLOAT_EQ(at(*c).y, 16) << "frame " << f;
    EXPECT_TRUE(r.flags & 0x100) << "frame " << f;
    EXPECT_EQ(gLandings, f);
  }
}

TEST_F(AdjustStatesTest, RiseIsHeldUnderACeilingUntilTheVelocityTurns) {
  setTerrain({"########", "........", "........", "........", "########"});
  QelAdjustControl::SPtr c = actor({40, 16, 0}, QelAdjustControl::kGround);
  frame(*c, {0, 0, 0});
  float lastY = 0;
  for (int f = 1; f <= 5; ++f) {
    const QelAdjustControlResult r = frame(*c, {0, 6, 0});
    EXPECT_EQ(c->mState, QelAdjustControl::kRise) << "frame " << f;
    lastY = at(*c).y;
    if (f >= 3) {
      EXPECT_TRUE(r.flags & 0x8) << "frame " << f;
    }
  }
  // The box top stays under the ceiling's bottom at 64.
  EXPECT_LE(lastY + 32, 64.0f);
  EXPECT_GT(lastY + 32, 63.0f);
  frame(*c, {0, -1, 0});
  EXPECT_EQ(c->mState, QelAdjustControl::kFall);
  EXPECT_EQ(gLandings, 0);
}

TEST_F(AdjustStatesTest, HoveringOverASlopeLiftsTheBoxOntoItAndLands) {
  // Shape 1 in the middle of the bottom row; a narrow box over its middle.
  setTerrain({"........", "...a...."});
  QelAdjustControl::SPtr c = actor({56, 4, 0}, QelAdjustControl::kFall, {0, 16, 4, 32, 0});
  const QelAdjustControlResult r = frame(*c, {0, 0, 0});
  EXPECT_EQ(r.flags & 0x108, 0x108u);
  EXPECT_GT(at(*c).y, 4.0f);
  EXPECT_LT(at(*c).y, 16.0f);
  EXPECT_EQ(c->mState, QelAdjustControl::kGround);
  EXPECT_EQ(gLandings, 1);
}

TEST_F(AdjustStatesTest, PlatformsCatchOnlyFromAboveWithinAQuarterTilePlusTheFall) {
  // Platform row with its top at 48, an empty row, the floor at 16.
  setTerrain({"........", "========", "........", "########"});
  const struct {
    int32_t state;
    float feet;
    bool caught;
  } cases[] = {
      {QelAdjustControl::kFly, 50, true},    // 2 above, falling 3
      {QelAdjustControl::kFly, 40, false},   // 8 inside: came from below
      {QelAdjustControl::kFall, 50, true},
      {QelAdjustControl::kFall, 40, false},
  };
  for (const auto& k : cases) {
    QelAdjustControl::SPtr c = actor({40, k.feet, 0}, k.state);
    frame(*c, {0, -3, 0});
    EXPECT_FLOAT_EQ(at(*c).y, k.caught ? 48 : k.feet - 3) << "state " << k.state << " from " << k.feet;
  }
}

TEST_F(AdjustStatesTest, SecondFloorFallDropsThroughOnePlatformAndTheNextCatches) {
  setTerrain({"........", "========", "........", "........", "========", "........", "........", "########"});
  // Platform tops at 112 and 64.
  QelAdjustControl::SPtr c = actor({40, 112, 0}, QelAdjustControl::kGround);
  frame(*c, {0, 0, 0});
  ASSERT_FLOAT_EQ(at(*c).y, 112);
  c->mNextState = QelAdjustControl::k2ndFloorFall;
  int frames = 0;
  while (c->mState != QelAdjustControl::kGround || frames == 0) {
    frame(*c, {0, -4, 0});
    ASSERT_LT(++frames, 40) << "never landed, at " << at(*c).y;
  }
  EXPECT_FLOAT_EQ(at(*c).y, 64);
  // Standing on the lower platform, a plain fall is caught by it again.
  frame(*c, {0, -4, 0});
  EXPECT_FLOAT_EQ(at(*c).y, 64);
  EXPECT_EQ(c->mState, QelAdjustControl::kGround);
}

TEST_F(AdjustStatesTest, RidersAreCarriedByAMovingFloor) {
  setTerrain({"........"});
  Body floor = makeBody({60, 40, 0}, 64, 16, 1);  // top at 48
  QelAdjustControl::SPtr c = actor({60, 48, 0}, QelAdjustControl::kGround);
  frame(*c, {0, 0, 0});
  ASSERT_EQ(c->getCarrier(), floor.control.get());
  QelVec3 centre{60, 40, 0};
  for (int f = 1; f <= 6; ++f) {
    centre = centre + QelVec3{3, 2, 0};
    moveBody(floor, centre);
    const QelAdjustControlResult r = frame(*c, {0, 0, 0});
    EXPECT_FLOAT_EQ(at(*c).x, 60 + 3.0f * f) << "frame " << f;
    EXPECT_NEAR(at(*c).y, centre.y + 8, kSubPixelGap) << "frame " << f;
    EXPECT_TRUE(r.flags & 0x200) << "frame " << f;
    EXPECT_TRUE(floor.control->isRider(c.get())) << "frame " << f;
  }
}

TEST_F(AdjustStatesTest, RidersAttachedToWallsAndCeilingsFollowTheEdge) {
  setTerrain({"........"});
  const struct {
    int32_t side;
    QelAdjustHitBox box;  // beside the edge the position sits on
    float QelVec3::*axis;
    float QelObjAdjust::*edge;
  } cases[] = {
      {1, {-8, 0, 16, 16, 0}, &QelVec3::x, &QelObjAdjust::mMinX},
      {2, {8, 0, 16, 16, 0}, &QelVec3::x, &QelObjAdjust::mMaxX},
      {4, {0, -8, 16, 16, 0}, &QelVec3::y, &QelObjAdjust::mMinY},
  };
  for (const auto& k : cases) {
    Body wall = makeBody({100, 100, 0}, 32, 32, 1);
    QelAdjustControl::SPtr c = actor({80, 70, 0}, QelAdjustControl::kFly, k.box);
    c->setTrack(wall.control.get(), k.side);
    const QelVec3 start = at(*c);
    QelVec3 centre{100, 100, 0};
    for (int f = 1; f <= 4; ++f) {
      centre = centre + QelVec3{2, 3, 0};
      moveBody(wall, centre);
      frame(*c, {0, 0, 0});
      QelObjAdjust* body = wall.control->getObjAdjust().get();
      QelVec3 p = at(*c);
      EXPECT_NEAR(p.*k.axis, body->*k.edge, kSubPixelGap) << "side " << k.side << " frame " << f;
      // Along the edge the rider moves with the body.
      const bool alongY = k.axis == &QelVec3::x;
      EXPECT_FLOAT_EQ(alongY ? p.y : p.x, (alongY ? start.y : start.x) + (alongY ? 3.0f : 2.0f) * f)
          << "side " << k.side << " frame " << f;
    }
  }
}

TEST_F(AdjustStatesTest, AFloorMovingDownLeavesTheRiderOnTheTileFloor) {
  setTerrain({"........", "########"});
  Body lift = makeBody({40, 8, 0}, 64, 16, 1);  // top at 16, level with the tiles
  QelAdjustControl::SPtr c = actor({40, 16, 0}, QelAdjustControl::kGround);
  frame(*c, {0, 0, 0});
  QelVec3 centre{40, 8, 0};
  for (int f = 1; f <= 5; ++f) {
    centre.y -= 2;
    moveBody(lift, centre);
    const QelAdjustControlResult r = frame(*c, {0, 0, 0});
    EXPECT_FLOAT_EQ(at(*c).y, 16) << "frame " << f;
    EXPECT_TRUE(r.flags & 0x100) << "frame " << f;
    EXPECT_EQ(c->getCarrier(), nullptr) << "frame " << f;
  }
}

class AdjustOneWayBodiesTest : public AdjustStatesTest {
 protected:
  void SetUp() override {
    AdjustStatesTest::SetUp();
    // Walls passable toward -x (3) and +x (4).
    QelMapCodeRule rule;
    rule.mBits = 0x100;
    QelMapCodeManager::getInstance()->setKind(3, rule);
    rule.mBits = 0x200;
    QelMapCodeManager::getInstance()->setKind(4, rule);
  }
};

TEST_F(AdjustOneWayBodiesTest, WallsArePassedFromTheirOpenSideOnly) {
  setTerrain({"........"});
  const struct {
    uint32_t kind;
    float startX, moveX;
    bool blocked;
  } cases[] = {
      {0x100, 60, 6, true},     // kind 3 met moving +x
      {0x100, 140, -6, false},  // kind 3 passed moving -x
      {0x200, 60, 6, false},
      {0x200, 140, -6, true},
  };
  for (const auto& k : cases) {
    Body wall = makeBody({100, 100, 0}, 32, 64, k.kind | 1);  // x from 84 to 116
    QelAdjustControl::SPtr c = actor({k.startX, 100, 0}, QelAdjustControl::kFly, {0, 0, 16, 16, 0});
    float x = k.startX;
    uint32_t flags = 0;
    for (int f = 0; f < 8; ++f) {
      flags |= frame(*c, {k.moveX, 0, 0}).flags;
      x = at(*c).x;
    }
    const char* what = k.kind == 0x100 ? "kind 3" : "kind 4";
    if (k.blocked) {
      EXPECT_NEAR(x, k.moveX > 0 ? 84 - 8 : 116 + 8, 0.01f) << what;
      EXPECT_TRUE(flags & (k.moveX > 0 ? 0x10 : 0x20)) << what;
    } else {
      EXPECT_FLOAT_EQ(x, k.startX + 8 * k.moveX) << what;
      EXPECT_EQ(flags & 0x30, 0u) << what;
    }
  }
}

TEST_F(AdjustOneWayBodiesTest, AnActorAlreadyInsideIsNeverPushedOut) {
  setTerrain({"........"});
  Body wall = makeBody({100, 100, 0}, 32, 64, 0x100 | 1);
  QelAdjustControl::SPtr c = actor({92, 100, 0}, QelAdjustControl::kFly, {0, 0, 16, 16, 0});
  const QelAdjustControlResult r = frame(*c, {4, 0, 0});
  EXPECT_FLOAT_EQ(at(*c).x, 96);
  EXPECT_EQ(r.flags & 0x30, 0u);
}

}  // namespace
