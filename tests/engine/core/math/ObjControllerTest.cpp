/*
 * Drives a controller frame by frame and compares its channel values with hand-worked paths. A
 * tween adds a motion to the controller's map, each update advances it, and the entry disappears
 * when its duration is used up. The fixture swaps in known global frame state and restores it
 * afterwards, and a shared node supplies the time scale and receives what apply writes.
 */
#include <gtest/gtest.h>

#include "engine/core/math/QelObjController.h"
#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelFrameState.h"

namespace {

class ObjController : public ::testing::Test {
 protected:
  void SetUp() override {
    mSaved = qelFrameState();
    // A step of 1 makes durations count in updates, so a tween of 5 ends on the fifth step at
    // normal time scale.
    qelFrameState().frameStep = 1.0f;
    qelFrameState().frameCounter = 1;
  }
  void TearDown() override { qelFrameState() = mSaved; }
  // One frame: the controller's update, then the frame counter advances so
  // that the time-scale cache is derived again.
  void step(QelObjController& c) {
    c.update();
    ++qelFrameState().frameCounter;
  }
  QelFrameState mSaved;
  QelObjParams mNode;
};

using C = QelObjController;

TEST_F(ObjController, ModesCoverTheirDistanceAndEnd) {
  struct Case { int mode; float d, T; std::vector<float> path; };
  const Case cases[] = {
      {0, 10, 5, {2, 4, 6, 8, 10}},
      {1, 8, 4, {0.5f, 2, 4.5f, 8}},
      {2, 8, 4, {3.5f, 6, 7.5f, 8}},
      {3, 8, 4, {6, 8, 6, 0}},
  };
  // Over 4 frames and a distance of 8, mode 1 follows 8(t/4)^2, giving 0.5, 2, 4.5, 8. Mode 2
  // starts at velocity 4 and loses 1 per frame, and mode 3 starts at 8 and loses 4, so it peaks at
  // 8 and is back at 0 on the last update.
  for (const Case& tc : cases) {
    C c(&mNode);
    c.tween(C::kScaleX, tc.mode, false, tc.d, tc.T);
    const float start = c.mScale.x;
    for (size_t i = 0; i < tc.path.size(); ++i) {
      EXPECT_EQ(c.mMotions.count(C::kScaleX), 1u) << "mode " << tc.mode << " before update " << i + 1;
      step(c);
      EXPECT_FLOAT_EQ(c.mScale.x - start, tc.path[i]) << "mode " << tc.mode << " update " << i + 1;
    }
    EXPECT_EQ(c.mMotions.count(C::kScaleX), 0u) << "mode " << tc.mode;
  }
}

TEST_F(ObjController, EndlessEaseInKeepsAccelerating) {
  C c(&mNode);
  c.tween(C::kRotZ, 5, false, 8, 4);  // 2d/T^2 = 1 per frame
  // Fifty updates run far past the duration of 4, which here sets only the acceleration and not an
  // end.
  for (int i = 1; i <= 50; ++i) {
    step(c);
    EXPECT_FLOAT_EQ(c.channelVelocity(C::kRotZ), static_cast<float>(i)) << "update " << i;
  }
  c.stopTween(C::kRotZ);
  EXPECT_FLOAT_EQ(c.channelVelocity(C::kRotZ), 0.0f);
}

TEST_F(ObjController, AbsoluteReplaceAndTimeScale) {
  C c(&mNode);
  c.mColor[3] = 0.5f;
  c.tween(C::kColorA, 0, true, 0.5f, 3);
  EXPECT_FLOAT_EQ(c.mMotions[C::kColorA].velocity, 0.0f);
  step(c);
  step(c);
  EXPECT_EQ(c.mMotions.count(C::kColorA), 1u) << "a zero distance still lasts its frames";
  step(c);
  EXPECT_EQ(c.mMotions.count(C::kColorA), 0u);

  c.tween(C::kAddR, 0, false, 10, 5);
  step(c);
  // One step has left the channel at 2, so the absolute target 0 means a distance of -2 over 2
  // frames.
  c.tween(C::kAddR, 0, true, 0.0f, 2);  // replaces, elapsed from 0, back to 0
  EXPECT_FLOAT_EQ(c.mMotions[C::kAddR].elapsed, 0.0f);
  step(c);
  step(c);
  EXPECT_FLOAT_EQ(c.mAddColor[0], 0.0f);
  EXPECT_TRUE(c.mMotions.empty());

  mNode.mLocalTimeScale = 0.5f;
  c.tween(C::kScaleY, 0, false, 10, 5);
  // At half time scale nine updates make 4.5 of the 5 units, so the motion is still listed; the
  // tenth completes it, taking the scale from 1 to 11.
  for (int i = 0; i < 9; ++i) step(c);
  EXPECT_EQ(c.mMotions.size(), 1u);
  step(c);
  EXPECT_TRUE(c.mMotions.empty());
  EXPECT_FLOAT_EQ(c.mScale.y, 11.0f);
}

TEST_F(ObjController, PositionMotionBecomesMoveDelta) {
  C c(&mNode);
  c.mPosition = c.mBasePosition = {5, 5, 0};
  c.tween(C::kPosX, 0, false, 10, 5);
  step(c);
  // The position itself stays put; the 10/5 = 2 units of this frame are handed over in the move
  // delta.
  EXPECT_EQ(c.mPosition, QelVec3(5, 5, 0));
  EXPECT_EQ(c.mMoveDelta, QelVec3(2, 0, 0));
  c.stopMoveTweens();
  step(c);
  EXPECT_EQ(c.mMoveDelta, QelVec3(0, 0, 0));
}

TEST_F(ObjController, TimeFactorZeroFreezesElapsedAndAcceleration) {
  C c(&mNode);
  c.mTimeFactors[C::kScaleZ] = 0.0f;
  c.tween(C::kScaleZ, 2, false, 4, 2);  // velocity 4, would end after 2
  for (int i = 0; i < 5; ++i) step(c);
  // Displacement still accrues at the starting velocity 2*4/2 = 4, so five updates add 20 to the
  // initial scale of 1.
  EXPECT_FLOAT_EQ(c.mScale.z, 21.0f);
  EXPECT_EQ(c.mMotions.size(), 1u);
}

TEST_F(ObjController, ApplyWritesTruncatedTranslationAndColours) {
  C c(&mNode);
  c.mPosition = {10.9f, -0.5f, -3.7f};
  c.mColor[0] = 0.25f;
  c.mAddColor[1] = 0.5f;
  c.apply();
  const QelMatrix& m = mNode.mLocalMatrix;
  // Truncation goes toward zero, not down: -3.7 becomes -3 and -0.5 becomes 0.
  EXPECT_EQ(m[12], 10.0f);
  EXPECT_EQ(m[13], 0.0f);
  EXPECT_EQ(m[14], -3.0f);
  EXPECT_EQ(c.mBasePosition, c.mPosition);
  EXPECT_FLOAT_EQ(mNode.mLocalColor[0], 0.25f);
  EXPECT_FLOAT_EQ(mNode.mLocalAddColor[1], 0.5f);

  // Scaled, then rotated, then moved: the translation is not scaled.
  c.mScale = {2, 2, 1};
  c.mRotation = {0, 0, kQelPi / 2};
  c.mPosition = {3, 0, 0};
  c.apply();
  EXPECT_NEAR(m[1], 2.0f, 1e-5f);
  EXPECT_FLOAT_EQ(m[12], 3.0f);

  // Neutral values leave an identity-marked matrix.
  C n(&mNode);
  // The node still holds the scaled and rotated matrix from above, so apply has to replace it
  // rather than add to it.
  n.apply();
  EXPECT_TRUE(mNode.mLocalMatrix.isIdentity());
}

TEST_F(ObjController, InvalidChannelOrModeStartsNothing) {
  C c(&mNode);
  c.tween(17, 0, false, 1, 1);
  c.tween(-1, 0, false, 1, 1);
  c.tween(0, 8, false, 1, 1);
  EXPECT_TRUE(c.mMotions.empty());
}

}  // namespace
