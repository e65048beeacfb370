/*
 * Turns target speeds, gravity and launches into whole-pixel moves on the object controller's
 * channels 0 and 1. update eases the speed toward its target, adds launch or fall, and banks the
 * sum in a sub-pixel store whose whole part becomes the move. isActive then reads the terrain
 * contacts to end launches, falls and pushes into walls. It also clears the target, which must be
 * set again before the next update, and sets kAirborne, which that update's gravity depends on.
 */
#include "game/players/cPlSideMoveControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitWork.h"
#include "game/players/cPlSideBase.h"

QEL_DEFINE_DTI(cPlSideMoveControl, cBaseWorkMoveControl)
QEL_DEFINE_DTI(cPlSideMoveControl::cMoveParam, QelObject)

namespace {

// Moves the current speed toward the target by the rate without passing it.
void approach(float& speed, float target, float rate) {
  if (speed < target) speed = std::min(speed + rate, target);
  else if (speed > target) speed = std::max(speed - rate, target);
}

bool finite(const QelVec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A non-finite value would run away in the sub-pixel store and the object
// controller for good: it is dropped to 0, with one line in the log.
void dropNonFinite(QelVec3& v, const char* what) {
  if (finite(v)) return;
  std::fprintf(stderr, "side-view move control: non-finite %s dropped\n", what);
  v = QelVec3();
}

void dropNonFinite(float& v, const char* what) {
  if (std::isfinite(v)) return;
  std::fprintf(stderr, "side-view move control: non-finite %s dropped\n", what);
  v = 0.0f;
}

}  // namespace

// The limit's sign is ignored, which keeps the lower bound of std::clamp at or below the upper
// one: a value of -5 with limit -3 gives -3.
float clampSize(float value, float limit) { return std::clamp(value, -std::fabs(limit), std::fabs(limit)); }

// With gravity 0.125 and height 32 the root is taken of 8, about 2.83. The test v > 0 also turns a
// NaN product into 0.
float cPlSideMoveControl::riseSpeed(float height) const {
  const float v = 2.0f * mParam.mGravity * height;
  return v > 0.0f && std::isfinite(v) ? std::sqrt(v) : 0.0f;
}

bool cPlSideMoveControl::update(cWork* work) {
  cPlSideBase* side = cPlSideBase::castFrom(work);
  if (side == nullptr) return false;
  mFrameMove = QelVec3();
  const float dt = side->getDeltaTime();
  if (!std::isfinite(dt)) {
    // The object controller would scale the moves by the same step: no
    // move is made at all this frame.
    std::fprintf(stderr, "side-view move control: non-finite time step, no move this frame\n");
    // These motions were set with kForever, so without the erase the last good move would run on.
    side->mObjController.mMotions.erase(0);
    side->mObjController.mMotions.erase(1);
    mMoveFlags &= ~(kMovedX | kMovedY);
    return false;
  }
  dropNonFinite(mTargetSpeed, "target speed");
  dropNonFinite(mSpeed, "speed");
  dropNonFinite(mFallVelocity, "fall velocity");
  dropNonFinite(mLaunchSpeed, "launch speed");
  dropNonFinite(mSubPixel, "sub-pixel move");
  const float* targets[2] = {&mTargetSpeed.x, &mTargetSpeed.y};
  float* speeds[2] = {&mSpeed.x, &mSpeed.y};
  for (int32_t axis = 0; axis < 2; ++axis) {
    // The threshold test comes last and overrides both rates. With a step of 1, speed 10 and
    // target 0, the speed falls by 0.2 a frame down to about 8, then by 0.1.
    float rate = std::fabs(*targets[axis]) <= 0.001f ? mParam.mDecel : mParam.mAccel;
    if (std::fabs(*speeds[axis]) > mParam.mFastThreshold) rate = mParam.mFastAccel;
    approach(*speeds[axis], *targets[axis], rate * dt);
  }
  mFrameMove = mSpeed;
  if (!isGravityEnabled()) {
    mFallVelocity = QelVec3();
  } else {
    // Launch and fall never add up in one frame. The launch is applied before it decays, so 0.25
    // against gravity 0.125 rises by 0.25, then 0.125, and the fall starts on the next airborne
    // frame.
    if (mLaunchSpeed > 0.0f) {
      mFallVelocity = QelVec3();
      mFrameMove.y += mLaunchSpeed;
      mLaunchSpeed -= mParam.mGravity * dt;
    } else if (isAirborne()) {
      mFallVelocity = mFallVelocity + mParam.mGravityDir * (mParam.mGravity * dt);
      const float length = std::sqrt(mFallVelocity.x * mFallVelocity.x + mFallVelocity.y * mFallVelocity.y +
                                     mFallVelocity.z * mFallVelocity.z);
      // Scaling the whole vector caps its length and keeps its direction, whatever mGravityDir is.
      if (length > mParam.mMaxFallSpeed && length > 0.0f) mFallVelocity = mFallVelocity * (mParam.mMaxFallSpeed / length);
    }
    mFrameMove = mFrameMove + mFallVelocity;
  }
  dropNonFinite(mFrameMove, "frame move");
  mSubPixel = mSubPixel + mFrameMove;
  float* store[2] = {&mSubPixel.x, &mSubPixel.y};
  const uint32_t moved[2] = {kMovedX, kMovedY};
  for (int32_t channel = 0; channel < 2; ++channel) {
    // floor leaves a remainder from 0 up to 1 for negative moves too: a store of -0.3 moves -1 and
    // keeps 0.7, and another -0.3 leaves 0.4 with no move.
    const float whole = std::floor(*store[channel]);
    // A store this far out is no move a frame can make: it is dropped.
    const int32_t n = std::fabs(whole) < 1.0e6f ? static_cast<int32_t>(whole) : 0;
    if (std::fabs(whole) >= 1.0e6f) *store[channel] = 0.0f;
    if (n != 0) {
      side->setTweenVelocity(channel, static_cast<float>(n), QelObjController::kForever);
      *store[channel] -= static_cast<float>(n);
      mMoveFlags |= moved[channel];
    } else {
      side->mObjController.mMotions.erase(channel);
      mMoveFlags &= ~moved[channel];
    }
  }
  return (mMoveFlags & (kMovedX | kMovedY)) != 0;
}

bool cPlSideMoveControl::isActive(cWork* work) {
  cPlSideBase* side = cPlSideBase::castFrom(work);
  if (side == nullptr) return false;
  const uint32_t flags = side->mAdjustControl ? side->mAdjustControl->mResult.flags : 0;
  const bool grounded = side->isGrounded();
  // A launch set on the ground before this call is lost here, so it belongs between this call and
  // the next update.
  if ((flags & kResultCeiling) != 0 || grounded) mLaunchSpeed = 0.0f;
  if (grounded) {
    mFallVelocity = QelVec3();
    mMoveFlags &= ~kAirborne;
  } else {
    mMoveFlags |= kAirborne;
  }
  // Speed away from the wall is kept, so the work can leave it at once.
  if ((mSpeed.x > 0.0f && (flags & kResultWallRight) != 0) || (mSpeed.x < 0.0f && (flags & kResultWallLeft) != 0))
    mSpeed.x = 0.0f;
  mTargetSpeed = QelVec3();
  return mActive;
}
