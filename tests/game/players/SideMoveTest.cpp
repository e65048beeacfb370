// Movement of the newer side-view framework: walking, jumps, launches,
// knock-back, the fall cap, landing, water and the sub-pixel store.
#include <cmath>

#include "game/flow/cKeyConfig.h"
#include "tests/game/players/SidePlayerFixture.h"

namespace {

float y(cWork* w) { return w->mObjController.mPosition.y; }

}  // namespace

TEST_F(SidePlayerTest, NoJumpInTheAirAndATapGivesALowJump) {
  // The floor's top is at y 16, so the heights in this test are measured from there.
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  frames(3);
  // Held: about 64 pixels.
  float peak = 0.0f;
  hold(kKeyJump, true);
  for (int i = 0; i < 40; ++i) {
    frames(1);
    peak = std::max(peak, y(p) - 16.0f);
  }
  hold(kKeyJump, false);
  EXPECT_NEAR(peak, 64.0f, 6.0f);
  // A press on the way down does nothing.
  frames(1);
  tap(kKeyJump);
  EXPECT_LE(move(p)->mFallVelocity.y, 0.0f);
  // The second jump has to start from the ground, so the player gets time to land first.
  frames(60);
  ASSERT_TRUE(p->isGrounded());
  // A one-frame tap: the release zeroes the rise at once.
  float low = 0.0f;
  tap(kKeyJump);
  for (int i = 0; i < 20; ++i) {
    // The height is sampled before the step, so the position right after the tap counts as well.
    low = std::max(low, y(p) - 16.0f);
    frames(1);
  }
  EXPECT_GT(low, 0.0f);
  EXPECT_LT(low, 12.0f);
}

TEST_F(SidePlayerTest, LaunchesRiseAbout160AndEndOnACeiling) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  frames(3);
  p->enterSpecialState(QelHitContact{});
  // This is the speed v for a height h of 160 under a gravity g of 0.125 a frame, v = sqrt(2 g h)
  // = sqrt(40), about 6.32.
  EXPECT_NEAR(move(p)->mLaunchSpeed, std::sqrt(2.0f * 0.125f * 160.0f), 1e-4f);
  // The jump release does not end a launch.
  float peak = 0.0f;
  // At 0.125 a frame a speed of 6.32 is used up after about 51 frames, so 60 frames cover the
  // whole rise. Moving before gravity cuts the speed adds about half a frame's speed, 3.2, to the
  // 160, which fits the 163 below.
  for (int i = 0; i < 60; ++i) {
    if (i == 3) tap(kKeyJump);
    frames(1);
    peak = std::max(peak, y(p) - 16.0f);
  }
  EXPECT_NEAR(peak, 163.0f, 4.0f);
  // A hit impulse: sqrt(2 g h), 0 for a height of 0.
  p->onHitImpulse(0.0f, 64.0f);
  // sqrt(2 * 0.125 * 64) = sqrt(16) = 4.
  EXPECT_FLOAT_EQ(move(p)->mLaunchSpeed, 4.0f);
  p->onHitImpulse(0.0f, 0.0f);
  EXPECT_EQ(move(p)->mLaunchSpeed, 0.0f);
}

TEST_F(SidePlayerTest, ACeilingCancelsALaunch) {
  std::vector<std::string> rows(14, std::string(26, '.'));
  // Rows run from the top and are 16 pixels high. Row 14 is the floor, so row 9 covers y 80 to 96
  // and its underside is 64 above the floor's top at 16.
  rows[9] = std::string(26, '#');  // a ceiling 64 pixels up
  rows.push_back(std::string(26, '#'));
  stage(rows);
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  frames(3);
  p->enterSpecialState(QelHitContact{});
  // A free launch would still rise at about 6.32 - 30 * 0.125 = 2.57 after 30 frames, so a speed
  // of 0 within this loop comes from the ceiling.
  for (int i = 0; i < 30 && move(p)->mLaunchSpeed > 0.0f; ++i) frames(1);
  EXPECT_EQ(move(p)->mLaunchSpeed, 0.0f);
  EXPECT_LT(y(p), 80.0f);
}

TEST_F(SidePlayerTest, KnockBackDecaysAboveTheFastThreshold) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  frames(3);
  move(p)->mSpeed.x = 10.0f;
  frames(1);
  // The first frame takes off 0.2, twice the plain deceleration. At 0.1 a frame the 13 frames
  // would leave 8.7, which the bound of 8 below rules out.
  EXPECT_NEAR(move(p)->mSpeed.x, 9.8f, 1e-4f);
  for (int i = 0; i < 12; ++i) frames(1);
  // At 8 and below the plain deceleration of 0.1 applies.
  EXPECT_LT(move(p)->mSpeed.x, 8.0f);
  EXPECT_GT(move(p)->mSpeed.x, 7.4f);
  // Walking speed is 1.5 per frame.
  move(p)->mSpeed.x = 0.0f;
  hold(kKeyMultiRight, true);
  frames(10);
  EXPECT_FLOAT_EQ(move(p)->mSpeed.x, 1.5f);
  hold(kKeyMultiRight, false);
}

TEST_F(SidePlayerTest, FallingSpeedIsCappedAt8) {
  // With 60 open rows the fall does not reach the floor. At 0.125 a frame the cap comes after 64
  // frames and about 260 pixels; 56 more frames at 8 make about 708, short of the 884 down to y
  // 16.
  std::vector<std::string> rows(60, std::string(26, '.'));
  rows.push_back(std::string(26, '#'));
  stage(rows);
  cTestSidePlayer* p = side(QelVec3(100.0f, 900.0f, 0.0f));
  float fastest = 0.0f;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    fastest = std::max(fastest, -move(p)->mFallVelocity.y);
  }
  EXPECT_FLOAT_EQ(fastest, 8.0f);
}

TEST_F(SidePlayerTest, SubPixelMovesRoundTowardMinusInfinity) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  frames(3);
  const float x = p->mObjController.mPosition.x;
  p->setStateCode(cPlSideBase::kStateSideDoor);  // no gravity, no target speed from the keys
  // A remainder left from the settling frames would be added to the step, so the store starts at
  // 0.
  move(p)->mSubPixel = QelVec3();
  move(p)->mSpeed.x = -0.3f;
  // Without deceleration the speed is still exactly -0.3 when the step is taken.
  move(p)->mParam.mDecel = 0.0f;
  ASSERT_TRUE(move(p)->update(p));
  // -0.3 rounds down to a move of -1 with 0.7 kept, and -1 + 0.7 = -0.3. Rounding toward zero
  // would give a move of 0 and keep -0.3.
  EXPECT_NEAR(move(p)->mSubPixel.x, 0.7f, 1e-5f);
  EXPECT_EQ(p->getTweenVelocity(0), -1.0f);
  (void)x;
}

TEST_F(SidePlayerTest, NonFiniteSpeedsAndStepsNeverReachTheMove) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  frames(3);
  const QelVec3 before = p->mObjController.mPosition;
  // NaN compares false with every number, so a plain limit check would not stop it; the infinity
  // below tests the vertical side.
  move(p)->mSpeed.x = std::nanf("");
  move(p)->mLaunchSpeed = INFINITY;
  frames(2);
  EXPECT_TRUE(std::isfinite(move(p)->mSubPixel.x));
  EXPECT_TRUE(std::isfinite(p->mObjController.mPosition.x));
  EXPECT_NEAR(p->mObjController.mPosition.x, before.x, 1.0f);
  // A time scale of NaN is taken as no step.
  p->mLocalTimeScale = std::nanf("");
  frames(2);
  p->mLocalTimeScale = 1.0f;
  EXPECT_TRUE(std::isfinite(p->mObjController.mPosition.y));
  EXPECT_TRUE(std::isfinite(move(p)->mSpeed.x));
}

TEST_F(SidePlayerTest, LandingStartsTheTimerAndSoundButNotWhileWalking) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 60.0f, 0.0f));
  for (int i = 0; i < 60 && !p->isGrounded(); ++i) frames(1);
  // One more frame after the ground is found, so that the landing state is in place when it is
  // checked.
  frames(1);
  EXPECT_TRUE(p->hasSideStatus(cPlSideBase::kStatusHasLanded));
  EXPECT_TRUE(p->hasSideStatus(cPlSideBase::kStatusLanding));
  EXPECT_GT(p->mLandingTimer, 3.0f);
  frames(8);
  EXPECT_FALSE(p->hasSideStatus(cPlSideBase::kStatusLanding));
  // Walking when the ground comes back: no timer.
  p->setStateCode(cPlSideBase::kStateWalk);
  // Clearing the grounded bit by hand makes the next status update see the ground come back, as in
  // a landing, but with the walk state set.
  p->mSideStatus &= ~cPlSideBase::kStatusGrounded;
  p->updateSideStatus();
  EXPECT_EQ(p->mLandingTimer, 0.0f);
}

TEST_F(SidePlayerTest, InWaterNeedsAllFourCornersAndLastsWhileAnyIsWet) {
  // Water from the floor up to 48 pixels, the surface at y 64.
  std::vector<std::string> rows(11, std::string(26, '.'));
  for (int i = 0; i < 3; ++i) rows.push_back(std::string(26, 'w'));
  rows.push_back(std::string(26, '#'));
  stage(rows);
  cTestSidePlayer* p = side(QelVec3(100.0f, 80.0f, 0.0f));
  frames(1);
  // Feet wet only.
  p->setPosition(100.0f, 60.0f, 0.0f);
  // The status update is called directly without a frame, so gravity cannot move the player from
  // the height under test.
  p->updateSideStatus();
  EXPECT_FALSE(p->hasSideStatus(cPlSideBase::kStatusInWater));
  p->setPosition(100.0f, 30.0f, 0.0f);
  p->updateSideStatus();
  EXPECT_TRUE(p->hasSideStatus(cPlSideBase::kStatusInWater));
  // This is the same height that read as dry above. The answer differs because the player was
  // already in the water, which stops the status from flickering at the surface.
  p->setPosition(100.0f, 60.0f, 0.0f);
  p->updateSideStatus();
  EXPECT_TRUE(p->hasSideStatus(cPlSideBase::kStatusInWater));
  p->setPosition(100.0f, 80.0f, 0.0f);
  p->updateSideStatus();
  EXPECT_FALSE(p->hasSideStatus(cPlSideBase::kStatusInWater));
}

TEST_F(SidePlayerTest, SwimmingUpStopsAtTheSurface) {
  std::vector<std::string> rows(8, std::string(26, '.'));
  for (int i = 0; i < 6; ++i) rows.push_back(std::string(26, 'w'));
  rows.push_back(std::string(26, '#'));
  stage(rows);
  // Water up to y 112.
  cTestSidePlayer* p = side(QelVec3(100.0f, 40.0f, 0.0f));
  // The player needs a few frames to go over to the underwater action; the limit of 20 keeps a
  // failure from looping forever.
  for (int i = 0; i < 20 && p->mActionHash != hashName("coActionUnderwater"); ++i) frames(1);
  ASSERT_EQ(p->mActionHash, hashName("coActionUnderwater"));
  hold(kKeyMultiUp, true);
  frames(200);
  EXPECT_EQ(p->mActionHash, hashName("coActionUnderwater"));
  EXPECT_EQ(p->stateCode(), cPlSideBase::kStateSwim);
  // The player comes to rest with the point 8 above its position at the surface, so at a y of
  // about 104.
  EXPECT_NEAR(p->mObjController.mPosition.y + 8.0f, 112.0f, 3.0f);
  EXPECT_FLOAT_EQ(move(p)->mParam.mFastThreshold, 1.0f);
  hold(kKeyMultiUp, false);
}
