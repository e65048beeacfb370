/*
 * Steps an S12 walker and its bombs frame by frame and checks placement, aiming range, shot
 * cooldown, bomb arc, guard count, wheel angle and patrol. Tests place a player first, then build
 * the walker through the fixture, and read or write its shared parameter block directly to reach a
 * state quickly. Where no attack is wanted, the player stands at (380, 200), outside the walker's
 * range both sideways and in height. Attack state, cooldown and guard count all live in that
 * block, so a test that writes to it must do so before stepping the frames it measures.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/enemies_side/cEmWorkS12.h"
#include "game/enemies_side/cEshWorkEmS12.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoSideEnemies.h"

namespace {

// The top of a floor one 16-pixel tile high; a walker's position is at its feet, so it stands at
// this y.
constexpr float kFloor = 16.0f;

}  // namespace

class S12Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kS12Package, qeldemo::s12Package());
    openStage();
  }
  void TearDown() override {
    held.clear();
    EnemySceneTest::TearDown();
  }
  // Facing 2 is right. The position is set after place(), and `held` lets the pointer outlive a
  // kill.
  cEmWorkS12* s12(int32_t variant, int32_t facing, float x) {
    cEmWorkS12* e = place(new cEmWorkS12(variant, facing, 0, 0, 0), 6);
    e->setPosition(x, kFloor, 0);
    held.emplace_back(e);
    return e;
  }
  std::vector<cEshWorkEmS12*> bombs() { return live<cEshWorkEmS12>(7); }
  std::vector<cEmWork::SPtr> held;
};

TEST_F(S12Test, TheSetDataPutsBothVariantsOnTheGround) {
  for (int32_t variant : {0, 1}) {
    // Given y 60, it has to be on the floor at 16 without a single frame run, so the creation
    // itself does the lowering.
    cEmWorkS12::SPtr e(cEmWorkS12::dtiCast(cEmWorkS12::createFromSet({100, 60, 0}, 0x10012, variant, 2, 0, 0, 0)));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->mParams->mType, variant);
    EXPECT_NEAR(pos(e.get()).y, kFloor, 0.5f) << variant;
    EXPECT_FALSE(e->isFacingLeft());
  }
}

TEST_F(S12Test, ThePlayerIsInRangeUpTo176AheadAnd64AboveOrBelowAndNeverBehind) {
  playerAt({380, 200, 0});
  cEmWorkS12* e = s12(1, 2, 100);  // facing right, centre (100, 25)
  struct Case {
    float dx, dy;
    bool in;
  };
  // Both limits are inclusive, and an offset of 0 still counts as ahead: 176 is in and 177 out, 0
  // is in and -1 out. No frame runs here, so the target written by hand stays as set and the
  // player's real position plays no part.
  for (const Case& c : {Case{176, 64, true}, Case{176, -64, true}, Case{0, 0, true}, Case{177, 0, false},
                        Case{100, 65, false}, Case{-1, 0, false}, Case{-100, 0, false}}) {
    e->mParams->mTargetPos = QelVec3(100 + c.dx, 25 + c.dy, 0);
    EXPECT_EQ(e->isTargetInRange(), c.in) << c.dx << "," << c.dy;
  }
  emside::faceTo(*e, cActWork::kDirLeft);
  e->mParams->mTargetPos = QelVec3(100 - 176, 25 + 64, 0);
  EXPECT_TRUE(e->isTargetInRange()) << "ahead of a left-facing one";
  e->mParams->mTargetPos = QelVec3(101, 25, 0);
  EXPECT_FALSE(e->isTargetInRange());
}

TEST_F(S12Test, TheFirstShotStartsOnTheFirstFrameInRangeAndAStoppedShotStillCoolsDown) {
  cTestPlayer* p = playerAt({300, kFloor, 0});
  // 100 ahead and 5 above the walker's centre, well inside the range.
  playerCentreAt(p, 200, 30);
  cEmWorkS12* e = s12(1, 2, 100);
  frames(1);
  EXPECT_EQ(e->mParams->mAttack, cEmWorkS12::kShot);
  EXPECT_EQ(e->mParams->mShotCooldown, 0.0f);
  // The cooldown is still 0 while the shot runs and is set when the shot ends, even if it is
  // stopped from outside.
  e->stopCoroutines(cEmWorkS12::kAttackPriority);
  EXPECT_EQ(e->mParams->mShotCooldown, 160.0f);
  EXPECT_EQ(e->mParams->mAttack, cEmWorkS12::kNoAttack);
  frames(100);
  EXPECT_EQ(e->mParams->mAttack, cEmWorkS12::kNoAttack) << "cooling down";
  // After 100 of the 160 frames about 60 remain, so the shot must return within 70.
  ASSERT_GT(until([&] { return e->mParams->mAttack == cEmWorkS12::kShot; }, 70), 0);
  ASSERT_GT(until([&] { return !bombs().empty(); }, 120), 0) << "the shot throws a bomb";
}

TEST_F(S12Test, TheBombsLobHasItsApexBetween32And96AndFliesSidewaysWhenAimedStraight) {
  struct Case {
    QelVec3 s, t;
    float apex, dx;
  };
  // The expected values fit two clamps. The apex is the height difference plus 32, held to 32..96:
  // a target 10 higher gives 42, one 300 higher gives 96. The sideways distance is held to 64..160
  // with its sign kept, so 400 becomes 160; a target straight below gives -64.
  for (const Case& c : {Case{{200, 150, 0}, {200, 130, 0}, 32, -64}, Case{{200, 100, 0}, {260, 400, 0}, 96, 64},
                        Case{{200, 100, 0}, {120, 40, 0}, 32, -80}, Case{{200, 100, 0}, {600, 110, 0}, 42, 160}}) {
    const cEshWorkEmS12::cFlight f = cEshWorkEmS12::planFlight(c.s, c.t);
    EXPECT_EQ(f.mApex, c.apex);
    EXPECT_EQ(f.mDistanceX, c.dx);
  }
  playerAt({380, 200, 0});
  cEmWorkS12* e = s12(1, 2, 100);
  cEshWorkEmS12::SPtr bomb(createS12Bomb(e, {200, 150, 0}, {200, 130, 0}));
  ASSERT_TRUE(bomb);
  // Planned again from the same two points, only to learn how many frames the flight takes.
  const cEshWorkEmS12::cFlight f = cEshWorkEmS12::planFlight({200, 150, 0}, {200, 130, 0});
  float top = 150.0f;
  const int flight = static_cast<int>(f.mRise + f.mFall);
  for (int n = 0; n < flight; ++n) {
    frames(1);
    top = std::max(top, pos(bomb.get()).y);
  }
  EXPECT_NEAR(top, 182.0f, 1.5f) << "32 above its start";
  EXPECT_LT(pos(bomb.get()).x, 200.0f - 60.0f) << "toward -x";
  EXPECT_NEAR(pos(bomb.get()).y, 130.0f, 6.0f) << "down near the aim's height";
}

TEST_F(S12Test, TheGuardCountRecoversAfter45FramesAndTheSplitResetsIt) {
  playerAt({380, 200, 0});
  cEmWorkS12* e = s12(1, 2, 100);
  frames(1);
  QelHitContact none;
  e->onGuarded(none, 1);
  EXPECT_EQ(e->mParams->mGuardCount, 2);
  // The recovery falls on frame 45 exactly: 44 frames leave the count at 2 and one more brings it
  // to 3.
  frames(44);
  EXPECT_EQ(e->mParams->mGuardCount, 2);
  frames(1);
  EXPECT_EQ(e->mParams->mGuardCount, 3);
  // Three guards with no frames between them take the count from 3 to 0, which starts the split.
  for (int i = 0; i < 3; ++i) e->onGuarded(none, 1);
  EXPECT_EQ(e->mParams->mAttack, cEmWorkS12::kBreakShield) << "three guards in a row split the shield";
  EXPECT_EQ(e->mParams->mGuardCount, 0);
  frames(1);
  EXPECT_GT(e->mParams->mMaxSpeed, 45.0f);
  ASSERT_GT(until([&] { return e->mParams->mAttack == cEmWorkS12::kNoAttack; }, 200), 0);
  EXPECT_EQ(e->mParams->mGuardCount, 3) << "before the guard window ran out";
  EXPECT_EQ(e->mParams->mMaxSpeed, 45.0f);
}

TEST_F(S12Test, TheWheelAngleWrapsAtOneTurnBothWays) {
  struct Case {
    float in, out;
  };
  // The result lies from 0 up to, but not including, one turn of 34.55752: -1 becomes 33.55752, a
  // full turn either way becomes 0, and NaN becomes 0 too.
  for (const Case& c : {Case{34.55752f, 0.0f}, Case{35.55752f, 1.0f}, Case{-1.0f, 33.55752f}, Case{0.0f, 0.0f},
                        Case{-34.55752f, 0.0f}, Case{NAN, 0.0f}})
    EXPECT_NEAR(cEmWorkS12::wrapWheelAngle(c.in), c.out, 1e-4f) << c.in;
  playerAt({380, 200, 0});
  cEmWorkS12* e = s12(1, 2, 100);
  frames(2);
  // 0.55752 short of a whole turn, so moving the body by one pixel carries the wheel past it and
  // the angle restarts near 0.
  e->mParams->mWheelAngle = 34.0f;
  e->mObjController.mPosition.x += 1.0f;
  frames(1);
  EXPECT_GE(e->mParams->mWheelAngle, 0.0f);
  EXPECT_LT(e->mParams->mWheelAngle, 1.0f) << "rolled past a whole turn";
}

TEST_F(S12Test, TheNWalkerPatrolsAtItsSpeedAndTurnsAtAWall) {
  openStage({20});  // a wall from x 320 to 336
  playerAt({40, 200, 0});
  cEmWorkS12* e = s12(0, 2, 120);
  frames(40);  // set down: a fall and a landing first
  EXPECT_EQ(e->mParams->mAction, cEmWorkS12::kMove);
  const float x0 = pos(e).x;
  frames(30);
  // 80 pixels a second at 60 frames a second is 40 pixels in these 30 frames.
  EXPECT_NEAR(pos(e).x - x0, 30 * 80.0f / 60.0f, 0.5f) << "80 pixels a second";
  EXPECT_GT(e->mParams->mWheelAngle, 0.0f) << "the wheel turns as it rolls";
  ASSERT_GT(until([&] { return e->isFacingLeft(); }, 200), 0) << "it turns at the wall";
  EXPECT_LT(pos(e).x, 320.0f - 15.0f);
  EXPECT_LT(e->mObjController.mScale.x, 0.0f);
  const float x1 = pos(e).x;
  frames(60);
  EXPECT_LT(pos(e).x, x1 - 20.0f) << "and walks back";
}
