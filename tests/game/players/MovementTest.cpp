// The vehicles' movement and terrain as the main tank shows it on test
// stages: the jump, friction and top speeds, wading, water without and with
// the swim ability, sinking sand, splashes, hazard tiles, the tread phase
// and the aim levels.
#include <cmath>
#include <limits>

#include "game/flow/cKeyConfig.h"
#include "tests/game/players/TankFixture.h"

namespace {

using B = cPlSMABase;

// There is no default stage here: each test builds its own before it places a tank. Rows are 16
// units high and listed from the top, so in a stage of 15 rows the floor is row 14 and row 13
// spans y 16 to 32.
class VehicleMovement : public TankTest {
 protected:
  // Rows above a floor whose top is at y 16; `lower` rows sit on the floor,
  // the bottom one first.
  void standOn(std::vector<std::string> lower, int height = 15, int width = 26) {
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
    rows.back() = std::string(static_cast<size_t>(width), '#');
    // With 15 rows, lower[0] goes to row 13 and lower[1] to row 12. The list has to be shorter
    // than the height, or the index would run below 0.
    for (size_t i = 0; i < lower.size(); ++i) rows[rows.size() - 2 - i] = lower[i];
    stage(rows);
  }
  // Frames of the rise, from the one that starts it to the one that ends
  // it; `first` takes the vertical speed of the first.
  int riseFrames(cPlSMATerrun* t, float& first, int limit = 80) {
    int n = 0;
    for (int f = 0; f < limit; ++f) {
      frames(1);
      const bool rising = t->mJumpState == B::kJumpRise;
      // Frames before the rise are skipped. Once it has begun, the first falling frame is still
      // counted and then ends the loop, so a result of 3 is two rising frames and one falling. If
      // no rise is seen, the result is 0 and `first` keeps the caller's value.
      if (!rising && !(n > 0 && t->mJumpState == B::kJumpFall)) continue;
      if (n++ == 0) first = t->mSpeedY;
      if (!rising) break;
    }
    return n;
  }
};

TEST_F(VehicleMovement, ATapRisesThreeFramesAHeldJumpTwentyAndACeilingEndsIt) {
  struct Case {
    const char* what;
    bool held;
    bool wading;
    bool ceiling;
    int frames;
    float speed;
  };
  // Wading lowers the starting speed from 192 to 120 but leaves the length of the rise alone. The
  // ceiling cuts a held jump to the 3 frames of a tap.
  for (const Case& c : {Case{"tap", false, false, false, 3, 192}, Case{"held", true, false, false, 20, 192},
                        Case{"wading tap", false, true, false, 3, 120}, Case{"wading held", true, true, false, 20, 120},
                        Case{"held under a low ceiling", true, false, true, 3, 192}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> rows(15, std::string(26, '.'));
    rows.back() = std::string(26, '#');
    if (c.wading) rows[13] = std::string(26, 'w');
    // Row 12 has its underside at y 32, which leaves a single open row above the floor.
    if (c.ceiling) rows[12] = std::string(26, '#');
    stage(rows);
    cPlSMATerrun* t = tank({100, 16, 0});
    frames(2);
    hold(kKeyJump, true);
    frames(1);
    // A tap has the key down for one frame only. For a held jump it stays down until riseFrames
    // has seen the end of the rise.
    if (!c.held) hold(kKeyJump, false);
    float first = 0.0f;
    EXPECT_EQ(riseFrames(t, first), c.frames);
    EXPECT_EQ(first, c.speed);
    hold(kKeyJump, false);
    // The hull needs 14 units, so the position may reach 32 - 14 = 18, only 2 above the floor.
    if (c.ceiling) EXPECT_LE(t->mObjController.mPosition.y, 32.0f - 14.0f) << "the hull stays under the ceiling";
    frames(90);
    EXPECT_EQ(t->mObjController.mPosition.y, 16.0f) << "back on the floor";
    t->setKill(true);
    frames(1);
  }
}

TEST_F(VehicleMovement, RunningCapsAtTopSpeedsAndFrictionStopsOnlyOnTheGround) {
  standOn({});
  cPlSMATerrun* t = tank({40, 16, 0});
  frames(2);
  hold(kKeyMultiRight, true);
  // At 9 a frame 135 is reached after 15 frames, and the others show that it goes no higher.
  frames(20);
  EXPECT_EQ(t->mSpeedX, 135.0f) << "9 a frame up to 135";
  hold(kKeyMultiRight, false);
  int stop = 0;
  while (t->mSpeedX != 0.0f && stop < 40) {
    frames(1);
    ++stop;
  }
  // After 22 frames 135 - 22 * 6 = 3 is left. That is under one step, so frame 23 sets the speed
  // to exactly 0 instead of overshooting to -3.
  EXPECT_EQ(stop, 23) << "6 a frame, and under 6 it stops";
  // In the air without input the speed stays.
  cPlSMATerrun* high = tank({100, 200, 0}, 2);
  frames(1);
  high->mSpeedX = 135.0f;
  frames(10);
  EXPECT_EQ(high->mSpeedX, 135.0f);
  EXPECT_FALSE(high->isGrounded());
  // The tread phase stays in [0, 40) for any travel.
  for (const float speed : {1e7f, -1e7f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
    t->mSpeedX = speed;
    frames(1);
    EXPECT_GE(t->mTreadPhase, 0.0f) << speed;
    EXPECT_LT(t->mTreadPhase, 40.0f) << speed;
    t->mSpeedX = 0.0f;
    // Both positions are put back along with the speed. Otherwise the huge or non-finite travel of
    // one value would carry over into the next.
    t->mObjController.mPosition = QelVec3(40, 16, 0);
    t->mObjController.mBasePosition = t->mObjController.mPosition;
    frames(1);
  }
}

TEST_F(VehicleMovement, WadingCapsTheRunAtSixty) {
  standOn({std::string(26, 'w')});
  cPlSMATerrun* t = tank({40, 16, 0});
  frames(2);
  // Equality, not a bit test: the water is one row deep, so no other water bit may be set.
  EXPECT_EQ(t->mWaterBits, B::kWaterFeet) << "the feet in water, not the point above";
  hold(kKeyMultiRight, true);
  frames(20);
  EXPECT_EQ(t->mSpeedX, 60.0f);
  EXPECT_EQ(t->getJumpSpeed(), 120.0f);
  hold(kKeyMultiRight, false);
}

TEST_F(VehicleMovement, DeepWaterBrakesASinkAndSwimsOnlyWithTheAbility) {
  for (const bool ability : {false, true}) {
    SCOPED_TRACE(ability ? "with the swim ability" : "without it");
    std::vector<std::string> rows(15, std::string(26, '.'));
    rows.back() = std::string(26, '#');
    // Water fills rows 3 to 13, from y 192 down to the floor at 16, and the tank starts 44 above
    // the surface.
    for (int r = 3; r < 14; ++r) rows[static_cast<size_t>(r)] = std::string(26, 'w');
    stage(rows);
    game->mGameRecord[cGameManager::kRecAbility] = ability ? B::kAbilitySwim : 0;
    cPlSMATerrun* t = tank({100, 236, 0}, 2);
    t->mSpeedY = -400.0f;  // at the top fall speed by the time it reaches the water
    bool braked = false;
    for (int f = 0; f < 80 && !t->isGrounded(); ++f) {
      frames(1);
      // One frame at exactly -30 is enough. The exact comparison works because the sink is held at
      // that value, not merely slowed towards it.
      if (t->isUnderWater() && !t->isSwimming()) braked |= t->mSpeedY == -30.0f;
    }
    if (ability) {
      EXPECT_TRUE(t->isSwimming());
    } else {
      EXPECT_TRUE(braked) << "buoyancy holds the sink at 30";
      EXPECT_FALSE(t->isSwimming());
    }
    t->setKill(true);
    frames(1);
  }
}

TEST_F(VehicleMovement, SinkingSandSinksAtFifteenOrTwentyFiveAndCountsAsGround) {
  struct Case {
    char tile;
    float perFrame;
  };
  // Sink speeds are given per second and divided by 60 for one frame: 15 gives 0.25 and 25 about
  // 0.417.
  for (const Case c : {Case{'s', 15.0f / 60.0f}, Case{'d', 25.0f / 60.0f}}) {
    SCOPED_TRACE(c.tile);
    standOn({std::string(26, c.tile), std::string(26, c.tile)});
    // Two rows of sand reach up to y 48, so a start at 47 is just under the surface.
    cPlSMATerrun* t = tank({100, 47, 0}, 2);
    for (int f = 0; f < 20 && !t->hasState(B::kStateSinking); ++f) frames(1);
    ASSERT_TRUE(t->hasState(B::kStateSinking));
    EXPECT_TRUE(t->hasState(B::kStateSinkGround));
    EXPECT_EQ(t->hasState(B::kStateDeepSinkGround), c.tile == 'd');
    frames(2);
    const float before = t->mObjController.mPosition.y;
    frames(4);
    // Over 4 frames that is 1.0 unit in the first sand and about 1.667 in the second. The small
    // tolerance covers rounding in the summed positions.
    EXPECT_NEAR(before - t->mObjController.mPosition.y, 4 * c.perFrame, 1e-3f);
    EXPECT_TRUE(t->isGrounded()) << "sinking counts as grounded";
    EXPECT_GE(t->mSinkDepth, 0.0f);
    EXPECT_LE(t->mSinkDepth, 16.0f);
    // It can jump out.
    tap(kKeyJump);
    frames(4);
    EXPECT_EQ(t->mJumpState, B::kJumpRise);
    EXPECT_GT(t->mSpeedY, 0.0f);
    t->setKill(true);
    frames(1);
  }
}

TEST_F(VehicleMovement, ASplashNeedsTheWaterChangeAndAWaterTileAndWaitsForTheLast) {
  standOn({std::string(26, 'w')});
  cPlSMATerrun* t = tank({100, 80, 0}, 2);
  for (int f = 0; f < 60 && t->mSplashLink.get() == nullptr; ++f) frames(1);
  cEffWork00* first = t->mSplashLink.get();
  ASSERT_NE(first, nullptr) << "entering the water splashes";
  // The water row spans y 16 to 32, so its middle is 24.
  EXPECT_EQ(first->mObjController.mPosition.y, 24.0f) << "at the middle of the surface row";
  // Jumping straight out while it plays makes no second splash.
  tap(kKeyJump);
  frames(8);
  // The same pointer after the jump shows that the first splash still holds the link and was not
  // replaced.
  EXPECT_EQ(t->mSplashLink.get(), first);
  t->setKill(true);
  frames(1);
  // Dropped into dry ground nothing splashes.
  standOn({});
  cPlSMATerrun* dry = tank({100, 80, 0}, 2);
  frames(40);
  EXPECT_EQ(dry->mSplashLink.get(), nullptr);
}

TEST_F(VehicleMovement, AHazardTileHurtsAndTheNextHitGivesNoKnockback) {
  standOn({});
  std::vector<std::string> rows(15, std::string(26, '.'));
  // The hazard tiles are part of the floor and start at x 160, so the tank at 130 has to drive
  // onto them.
  rows.back() = std::string(10, '#') + std::string(16, 'h');
  stage(rows);
  cPlSMATerrun* t = tank({130, 16, 0});
  frames(2);
  const int hp = t->getHp();
  hold(kKeyMultiRight, true);
  // Stops on the first frame that costs a hit point, so the checks below see the tank right after
  // the hit.
  for (int f = 0; f < 60 && t->getHp() == hp; ++f) frames(1);
  hold(kKeyMultiRight, false);
  EXPECT_EQ(t->getHp(), hp - 1);
  frames(1);
  EXPECT_EQ(t->getHp(), hp - 1) << "then invincible for a while";
  EXPECT_EQ(game->mGameRecord[cGameManager::kRecVehicleHp], hp - 1) << "the record byte follows";
  EXPECT_NE(t->mActionHash, hashName("co_updateCommonAction")) << "the damage reaction";
  EXPECT_EQ(std::fabs(t->mSpeedX) == 106.0f, false) << "no knockback from a hazard tile";
}

TEST_F(VehicleMovement, HoldingUpRaisesTheAimStepByStepAndMovingOrReleasingLowersIt) {
  standOn({});
  cPlSMATerrun* t = tank({100, 16, 0});
  frames(2);
  hold(kKeyMultiUp, true);
  int toOne = 0, toTwo = 0;
  // The limit makes an aim that never rises fail the count below instead of looping for ever.
  while (t->mAimLevel < 1 && toOne < 20) {
    frames(1);
    ++toOne;
  }
  while (t->mAimLevel < 2 && toTwo < 20) {
    frames(1);
    ++toTwo;
  }
  EXPECT_EQ(toOne, 6);
  EXPECT_EQ(toTwo, 6);
  EXPECT_EQ(t->getWaitSeqIndex(), 2);
  // The track follows the aim level a frame later, so one more frame runs before it is read.
  frames(1);
  EXPECT_EQ(t->getSeqIndex(), 2) << "Wait_90";
  hold(kKeyMultiRight, true);
  // One frame more than the 6 a step takes, and too few for a second step, so the level drops by
  // exactly one.
  frames(7);
  EXPECT_EQ(t->mAimLevel, 1) << "moving at 90 degrees drops to 45";
  hold(kKeyMultiRight, false);
  hold(kKeyMultiUp, false);
  frames(7);
  EXPECT_EQ(t->mAimLevel, 0) << "released, it settles down a step at a time";
}

TEST_F(VehicleMovement, AFrozenStepMovesNothingAndLeavesEveryValueANumber) {
  standOn({});
  cPlSMATerrun* t = tank({100, 16, 0});
  frames(2);
  hold(kKeyMultiRight, true);
  // The tank has to be moving before the freeze, or an unchanged position would prove nothing.
  frames(10);
  t->mLocalTimeScale = 0.0f;
  hold(kKeyJump, true);
  const QelVec3 at = pos(t);
  frames(10);
  EXPECT_EQ(pos(t).x, at.x);
  EXPECT_EQ(pos(t).y, at.y);
  // A step of zero length would turn any division by it into infinity or NaN, and such a value
  // would stay in these fields after time resumes.
  for (const float v : {t->mSpeedX, t->mSpeedY, t->mTreadPhase, t->mSinkDepth, t->mFractionalSp})
    EXPECT_TRUE(std::isfinite(v)) << v;
  // The jump key is released while still frozen, so it is not down when the step comes back.
  hold(kKeyJump, false);
  t->mLocalTimeScale = 1.0f;
  frames(5);
  EXPECT_GT(pos(t).x, at.x) << "it runs on once the step comes back";
  hold(kKeyMultiRight, false);
}

}  // namespace
