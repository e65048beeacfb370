// The game's modes of the terrain states: soft ground in the side view,
// four-way conveyors in the top view, the ship's flight during demos.
#include <string>
#include <vector>

#include "engine/core/task/QelWorkBase.h"
#include "engine/maps/adjust/QelAdjustSideModes.h"
#include "engine/maps/adjust/QelAdjustTopModes.h"
#include "tests/engine/maps/adjust/AdjustFixture.h"

namespace {

// An owning work that answers the demo query and has its own time scale.
class DemoWork : public QelWorkBase, public QelAdjustDemoOwner {
 public:
  bool isDemoInControl() const override { return mDemo; }
  // Both scales get the same value, so a test sets one effective speed for the control's owner.
  void setTimeScale(float scale) {
    mLocalTimeScale = mWorldTimeScale = scale;
  }
  bool mDemo = false;
};

class AdjustModesTest : public AdjustTest {
 protected:
  // Runs one update with the request as that frame's whole movement. The scales are 1, so
  // distances in the tests are pixels per frame.
  QelAdjustControlResult frame(QelAdjustControl& c, const QelVec3& delta) {
    moverOf(c).mMoveDelta = delta;
    QelAdjustControlResult r;
    c.update(r, false, false, 1, 1);
    return r;
  }
  QelVec3 at(const QelAdjustControl& c) { return moverOf(c).mPosition; }

  // A side-view player on soft-ground modes.
  QelAdjustControl::SPtr sideActor(const QelVec3& at, int32_t state) {
    // The box is 16 wide and 32 high with its centre 16 above the position, so the position is the
    // middle of its bottom edge.
    QelAdjustControl::SPtr c = makeControl(at, {0, 16, 16, 32, 0}, state);
    c->mStepHeight = 1.0f;
    EXPECT_TRUE(c->registerState(2, cTRV2SideAdjustControlGround::staticDTI(), true));
    EXPECT_TRUE(c->registerState(3, cTRV2SideAdjustControlRise::staticDTI(), true));
    EXPECT_TRUE(c->registerState(4, cTRV2SideAdjustControlFall::staticDTI(), true));
    return c;
  }
  // The cast is unchecked: it relies on sideActor having registered the side-view ground class at
  // index 2.
  float sinkTime(QelAdjustControl& c) {
    return static_cast<cTRV2SideAdjustControlGround*>(c.getState(2))->mSinkTime;
  }

  // A fixture member, so it outlives the controls in a test body that point at it.
  DemoWork mWork;
};

// The period is the number of frames per pixel sunk. Halving the time scale doubles it: the '~'
// floor goes from 6 frames to 12.
TEST_F(AdjustModesTest, StandingOnSoftGroundSinksOnePixelPerPeriodAndStaysGrounded) {
  const struct {
    char tile;
    float timeScale;
    int period;
  } cases[] = {{'~', 1.0f, 6}, {'!', 1.0f, 3}, {'~', 0.5f, 12}};
  for (const auto& k : cases) {
    // Two soft rows fill y 0 to 32. The actor starts on top at 32 and sinks 4 pixels in all, so it
    // stays within the upper row.
    setTerrain({"........", std::string(8, k.tile), std::string(8, k.tile)});
    mWork.setTimeScale(k.timeScale);
    QelAdjustControl::SPtr c = sideActor({40, 32, 0}, QelAdjustControl::kGround);
    c->mWork = &mWork;
    for (int f = 1; f <= 4 * k.period; ++f) {
      const QelAdjustControlResult r = frame(*c, {0, 0, 0});
      // The integer division makes the expected height a staircase: with a period of 6, frames 1
      // to 5 give 32 and frame 6 gives 31.
      const float expected = 32.0f - static_cast<float>(f / k.period);
      ASSERT_FLOAT_EQ(at(*c).y, expected) << k.tile << " x" << k.timeScale << " frame " << f;
      ASSERT_TRUE(r.flags & 0x100) << k.tile << " frame " << f;
      ASSERT_EQ(c->mState, QelAdjustControl::kGround) << k.tile << " frame " << f;
    }
  }
}

// The soft tiles cover x 0 to 128. Four idle frames stay below the period of 6, so time has built
// up but no pixel has been sunk when the walk starts.
TEST_F(AdjustModesTest, WalkingOffSoftGroundResetsTheSinkTime) {
  setTerrain({"................", "~~~~~~~~########"});
  QelAdjustControl::SPtr c = sideActor({100, 16, 0}, QelAdjustControl::kGround);
  for (int f = 0; f < 4; ++f) frame(*c, {0, 0, 0});
  EXPECT_FLOAT_EQ(sinkTime(*c), 4);
  for (int f = 0; f < 5; ++f) frame(*c, {8, 0, 0});
  EXPECT_FLOAT_EQ(at(*c).x, 140);  // box from 132: clear of the soft tiles
  EXPECT_FLOAT_EQ(sinkTime(*c), 0);
  EXPECT_FLOAT_EQ(at(*c).y, 16);
}

TEST_F(AdjustModesTest, AJumpLeavesSoftGroundAndAFallLandsOnIt) {
  setTerrain({"........", "........", "~~~~~~~~"});
  // Sunk 3 pixels into the soft row, the box rises out of it unblocked.
  QelAdjustControl::SPtr sunk = sideActor({40, 13, 0}, QelAdjustControl::kGround);
  EXPECT_TRUE(frame(*sunk, {0, 0, 0}).flags & 0x100);
  // The soft row's top is at 16, so rising 4 from 13 ends at 17, just clear of it.
  frame(*sunk, {0, 4, 0});
  EXPECT_EQ(sunk->mState, QelAdjustControl::kRise);
  EXPECT_FLOAT_EQ(at(*sunk).y, 17);
  // Falling onto it: not lifted, yet standing, so the state is Ground.
  QelAdjustControl::SPtr falling = sideActor({40, 20, 0}, QelAdjustControl::kFall);
  // The first step ends at 18, still above the surface, and the second reaches 16 exactly. Only
  // then may the state change.
  frame(*falling, {0, -2, 0});
  EXPECT_EQ(falling->mState, QelAdjustControl::kFall);
  const QelAdjustControlResult r = frame(*falling, {0, -2, 0});
  EXPECT_TRUE(r.flags & 0x100);
  EXPECT_EQ(falling->mState, QelAdjustControl::kGround);
  EXPECT_FLOAT_EQ(at(*falling).y, 16);
}

class AdjustTopViewTest : public AdjustModesTest {
 protected:
  void SetUp() override {
    AdjustModesTest::SetUp();
    // Has to follow the base SetUp, which makes the same call with false for the side view.
    setupMapCodeTable(true);
  }
  QelAdjustControl::SPtr topActor(const QelVec3& at) {
    // Unlike the side-view box, this one is centred on the position and reaches 8 pixels each way.
    QelAdjustControl::SPtr c = makeControl(at, {0, 0, 16, 16, 0}, QelAdjustControl::kGround);
    EXPECT_TRUE(c->registerState(2, cTRV2TopAdjustControlGround::staticDTI(), true));
    return c;
  }
};

TEST_F(AdjustTopViewTest, ConveyorsDriftTheActorInFourDirections) {
  const struct {
    uint32_t code;
    QelVec3 drift;
  } cases[] = {
      {0x02000000u, {0, 1.85f, 0}},   // kind 8
      {0x02040000u, {0, 2.5f, 0}},    // kind 8, fast
      {0x04000000u, {0, -1.85f, 0}},  // kind 9
      {0x20000000u, {-1.85f, 0, 0}},  // kind 1
      {0x40040000u, {2.5f, 0, 0}},    // kind 2, fast
  };
  for (const auto& k : cases) {
    // Conveyors fill the whole 256-pixel stage, so the actor, starting in the middle, is still on
    // one after every frame.
    setTerrain(std::vector<std::string>(16, std::string(16, 'c')), {{'c', k.code}});
    QelAdjustControl::SPtr c = topActor({128, 128, 0});
    frame(*c, {0, 0, 0});  // the corners find the conveyor
    for (int f = 1; f <= 3; ++f) {
      // Drift is taken from one frame to the next, so whatever the finding frame did does not
      // count.
      const QelVec3 before = at(*c);
      frame(*c, {0, 0, 0});
      EXPECT_NEAR(at(*c).x - before.x, k.drift.x, 1e-4f) << std::hex << k.code << " frame " << f;
      EXPECT_NEAR(at(*c).y - before.y, k.drift.y, 1e-4f) << std::hex << k.code << " frame " << f;
    }
  }
}

TEST_F(AdjustTopViewTest, OneCornerOnAConveyorIsEnoughAndTheStateNeverChanges) {
  // Only the tile under the box's bottom-left corner is a kind 9 conveyor.
  std::vector<std::string> rows(16, std::string(16, '.'));
  // Rows are listed top first, so index 8 is tile row 7 from the bottom. With column 7 the tile
  // covers 112 to 128 both ways, which holds the corner at 124, 124 and no other corner.
  rows[16 - 1 - 7][7] = 'v';
  setTerrain(rows, {{'v', 0x04000000u}});
  QelAdjustControl::SPtr c = topActor({128 + 4, 128 + 4, 0});  // box 124..140 both ways
  const QelAdjustControlResult r = frame(*c, {0, 0, 0});
  EXPECT_EQ(r.groundCode & 0x4000000u, 0x4000000u);
  EXPECT_TRUE(r.flags & 0x100);
  frame(*c, {0, 0, 0});
  EXPECT_NEAR(at(*c).y, 132 - 1.85f, 1e-4f);
  // Up, down and no movement in turn: a vertical request that would mean a jump or a fall in the
  // side view must leave the state at Ground here.
  for (float dy : {5.0f, -5.0f, 0.0f}) {
    frame(*c, {0, dy, 0});
    EXPECT_EQ(c->mState, QelAdjustControl::kGround) << dy;
  }
}

TEST_F(AdjustTopViewTest, TheShipPassesWallsWhileTheDemoHasControl) {
  // Two walls: columns 4 and 10 (x 64..80 and 160..176).
  setTerrain(std::vector<std::string>(16, "....#.....#....."));
  QelAdjustControl::SPtr ship = makeControl({24, 128, 0}, {0, 0, 16, 16, 0}, QelAdjustControl::kFly);
  ASSERT_TRUE(ship->registerState(1, cTRV2ShipAdjustControlFly::staticDTI(), true));
  // makeControl passes no work to init, so the owner that answers the demo query is set by hand.
  ship->mWork = &mWork;
  mWork.mDemo = true;
  for (int f = 0; f < 12; ++f) EXPECT_EQ(frame(*ship, {6, 0, 0}).flags & 0x3, 0u) << "demo frame " << f;
  // Twelve frames of 6 take the ship from 24 to 96, the full distance asked for, past the wall at
  // 64 to 80.
  EXPECT_FLOAT_EQ(at(*ship).x, 96);  // through the first wall
  mWork.mDemo = false;
  uint32_t flags = 0;
  // The flags are gathered over all frames because the wall is met only partway. The right edge
  // starts at 104 and needs 56 pixels to reach 160, so contact comes in the tenth frame.
  for (int f = 0; f < 12; ++f) flags |= frame(*ship, {6, 0, 0}).flags;
  EXPECT_TRUE(flags & 0x1);
  EXPECT_LE(at(*ship).x + 8, 160.0f);
  // Unblocked, the right edge would end at 176. It has to stop less than one pixel short of the
  // wall, which leaves room for a fractional gap.
  EXPECT_GT(at(*ship).x + 8, 159.0f);
}

}  // namespace
