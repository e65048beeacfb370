// The engine states as an owner sees them: velocities in, positions, flags
// and state indices out, frame by frame.
#include <cmath>
#include <string>
#include <utility>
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

TEST_F(AdjustStatesTest, FloorFlowsCarryAStandingActorAtKindOnesSpeedBothWays) {
  const struct {
    char tile;
    const char* speed;  // kind 1's parameter, as text
    float drift;
  } cases[] = {{'<', nullptr, -2}, {'>', nullptr, 2}, {'>', "3.5", 3.5f}, {'#', nullptr, 0}};
  for (const auto& k : cases) {
    if (k.speed != nullptr) QelMapCodeManager::getInstance()->mRules[1].mParam = k.speed;
    setTerrain({"................", std::string(16, k.tile)});
    QelAdjustControl::SPtr c = actor({128, 16, 0}, QelAdjustControl::kGround);
    frame(*c, {0, 0, 0});  // finds the floor
    for (int f = 1; f <= 3; ++f) {
      const float before = at(*c).x;
      frame(*c, {0, 0, 0});
      EXPECT_FLOAT_EQ(at(*c).x - before, k.drift) << k.tile << " frame " << f;
      EXPECT_FLOAT_EQ(at(*c).y, 16) << k.tile << " frame " << f;
    }
  }
}

class AdjustOneWayBodiesTest : public AdjustStatesTest {
 protected:
  void SetUp() override {
    AdjustStatesTest::SetUp();
    // Walls passable toward -x (3) and +x (4), a floor passable upward (5);
    // the ceiling passable downward (6) is the table's own 0x1000.
    QelMapCodeRule rule;
    for (const auto& [kind, bits] : {std::pair{3u, 0x100u}, {4u, 0x200u}, {5u, 0x400u}}) {
      rule.mBits = bits;
      QelMapCodeManager::getInstance()->setKind(kind, rule);
    }
  }
};

TEST_F(AdjustOneWayBodiesTest, BodiesArePassedFromTheirOpenSideOnly) {
  setTerrain({"........"});
  // The body spans x 84..116 and y 68..132; the box is 16 x 16 around its
  // position.
  const struct {
    const char* what;
    uint32_t kind;
    QelVec3 start, move;
    float stop;  // where the blocked axis ends, or 0 when passed
    uint32_t flag;
  } cases[] = {
      {"kind 3 moving +x", 0x100, {60, 100, 0}, {6, 0, 0}, 84 - 8, 0x10},
      {"kind 3 moving -x", 0x100, {140, 100, 0}, {-6, 0, 0}, 0, 0},
      {"kind 4 moving +x", 0x200, {60, 100, 0}, {6, 0, 0}, 0, 0},
      {"kind 4 moving -x", 0x200, {140, 100, 0}, {-6, 0, 0}, 116 + 8, 0x20},
      {"kind 5 moving up", 0x400, {100, 40, 0}, {0, 6, 0}, 0, 0},
      {"kind 5 moving down", 0x400, {100, 160, 0}, {0, -6, 0}, 132 + 8, 0x40},
      {"kind 6 moving up", 0x1000, {100, 40, 0}, {0, 6, 0}, 68 - 8, 0x80},
      {"kind 6 moving down", 0x1000, {100, 160, 0}, {0, -6, 0}, 0, 0},
  };
  for (const auto& k : cases) {
    Body body = makeBody({100, 100, 0}, 32, 64, k.kind | 1);
    QelAdjustControl::SPtr c = actor(k.start, QelAdjustControl::kFly, {0, 0, 16, 16, 0});
    uint32_t flags = 0;
    for (int f = 0; f < 8; ++f) flags |= frame(*c, k.move).flags;
    const bool alongX = k.move.x != 0;
    const float end = alongX ? at(*c).x : at(*c).y;
    if (k.stop != 0) {
      EXPECT_NEAR(end, k.stop, 0.01f) << k.what;
      EXPECT_TRUE(flags & k.flag) << k.what;
    } else {
      EXPECT_FLOAT_EQ(end, (alongX ? k.start.x + 8 * k.move.x : k.start.y + 8 * k.move.y)) << k.what;
      EXPECT_EQ(flags & 0xF0, 0u) << k.what;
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

// Walking right at 2 pixels a frame from flat ground onto a 45-degree slope
// that rises from the tile line under the feet. The Ground step lets a wall
// start a step height above its base, so the hit work's 1.0 climbs, held to
// a pixel a frame by the slope's edge (flag 0x1) while the box centre is on
// it; the default 0.1 stops at the slope's foot. A held downward velocity
// sends every sub-step through Fall, whose walls reach down to the feet and
// whose slope lift reads the code at the sample below them, a block here:
// the slope's bottom pixel row is met as a wall.
TEST_F(AdjustStatesTest, AWalkerMeetsASlopeByItsStepHeightAndItsVerticalVelocity) {
  setTerrain({"............", ".....a######", "....a#######", "...a########", "############"});
  const struct {
    const char* what;
    float stepHeight, dy;
    int frames;
    float x, y;
    uint32_t flags;
  } cases[] = {
      {"step 1.0 reaches the slope", 1.0f, 0, 12, 48, 17, 0x104},
      {"step 1.0 climbs a pixel a frame", 1.0f, 0, 20, 56.996f, 25, 0x105},
      {"step 1.0 walks on along the top", 1.0f, 0, 60, 106.996f, 64, 0x104},
      {"step 0.1 stops at the foot", 0.1f, 0, 20, 47.996f, 16, 0x105},
      {"falling by 1 stops before the slope", 1.0f, -1, 20, 39.996f, 16, 0x105},
      {"falling by the hit work's cap of 8 as well", 1.0f, -8, 20, 39.996f, 16, 0x105},
  };
  for (const auto& k : cases) {
    QelAdjustControl::SPtr c = actor({24, 16, 0}, QelAdjustControl::kGround);
    c->mStepHeight = k.stepHeight;
    QelAdjustControlResult r;
    for (int f = 0; f < k.frames; ++f) r = frame(*c, {2, k.dy, 0});
    EXPECT_NEAR(at(*c).x, k.x, 0.001f) << k.what;
    EXPECT_FLOAT_EQ(at(*c).y, k.y) << k.what;
    EXPECT_EQ(r.flags, k.flags) << k.what;
    EXPECT_EQ(c->mState, QelAdjustControl::kGround) << k.what;
  }
}

// A box flying into a solid body passes it when its ignore bits hold one of
// the body's kind bits and is stopped at its near edge otherwise: a walker
// ignores nothing there, a shot ignores kind 18 (0x10000). The bodies are
// the two boss-room shutters' codes, kind 14 and kinds 14 and 18.
TEST_F(AdjustStatesTest, ASolidBodyIsPassedOnlyByABoxThatIgnoresOneOfItsKindBits) {
  setTerrain({"..........", "..........", "..........", "..........", ".........."});
  const struct {
    const char* what;
    uint32_t body, ignore;
    bool passes;
  } cases[] = {
      {"a walker, kind 14", 0x1000010u, 0, false},
      {"a walker, kind 18", 0x1010010u, 0, false},
      {"a shot, kind 14", 0x1000010u, 0x08910000u, false},
      {"a shot, kind 18", 0x1010010u, 0x08910000u, true},
  };
  for (const auto& k : cases) {
    Body wall = makeBody({100, 40, 0}, 16, 64, k.body);  // x 92..108
    QelAdjustControl::SPtr c = actor({70, 40, 0}, QelAdjustControl::kFly, {0, 0, 8, 8, int32_t(k.ignore)});
    for (int f = 0; f < 6; ++f) frame(*c, {8, 0, 0});
    if (k.passes) EXPECT_FLOAT_EQ(at(*c).x, 118) << k.what;
    else EXPECT_NEAR(at(*c).x, 88, 0.01f) << k.what;
    EXPECT_FLOAT_EQ(at(*c).y, 40) << k.what;
  }
}

