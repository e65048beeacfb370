/*
 * Drives a side-view work by writing velocities to its X and Y tween channels and then watching
 * for the reason to end. startWalk and startJump set the channels and the stop rules; update keeps
 * the base control out while a walk or jump runs; isActive tests for stops, landing and lost
 * ground. The end of a walk or landing clears only its own flag, and mActive stays set.
 */
#include "game/actor/cSideMoveControl.h"

#include <cmath>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cActWork.h"
#include "game/actor/cMoveControlUtil.h"

QEL_DEFINE_DTI(cSideMoveControl, cBaseWorkMoveControl)

namespace {

// Below this gravity a jump has no air time to spread the distance over.
constexpr float kMinGravity = 0.001f;

bool facesLeft(const cWork* work) { return work->mObjController.mScale.x < 0.0f; }

}  // namespace

void cSideMoveControl::startWalk(cWork* work) {
  mActive = true;
  mWalking = true;
  const float v = mWalkSpeed * (facesLeft(work) ? -1.0f : 1.0f);
  // A speed that is not finite must not reach the position, so the walk then stands still.
  if (std::isfinite(v)) work->setTweenVelocity(QelObjController::kPosX, v, QelObjController::kForever);
  else work->mObjController.stopTween(QelObjController::kPosX);
  mStartX = work->mObjController.mPosition.x;
  mStopAtDistance = mStopAtLedge = mStopAtWall = true;
  mStoppedAtLedge = mStoppedAtWall = false;
}

void cSideMoveControl::startJump(cWork* work, bool followFacing) {
  mActive = true;
  mWalking = false;
  mJumping = true;
  // A gravity and height of opposite signs have no real jump speed.
  float speed = std::sqrt(2.0f * mGravity * mJumpHeight);
  if (!std::isfinite(speed)) speed = 0.0f;
  // With gravity 0.375 and height 48 the speed is sqrt(36) = 6 and the air time below 2 * 6 /
  // 0.375 = 32; a walk distance of 64 then gives 2 sideways.
  work->setTweenVelocityAccel(QelObjController::kPosY, speed, -mGravity, QelObjController::kForever);
  // Without air time to spread the walk distance over (or with a distance
  // that cannot be spread over it) the jump goes straight up.
  float sideways = NAN;
  if (std::fabs(mGravity) > kMinGravity) {
    const float airTime = 2.0f * speed / mGravity;
    sideways = mWalkDistance / airTime * (followFacing && facesLeft(work) ? -1.0f : 1.0f);
  }
  if (std::isfinite(sideways)) work->setTweenVelocity(QelObjController::kPosX, sideways, QelObjController::kForever);
  else work->mObjController.stopTween(QelObjController::kPosX);
  mStartX = work->mObjController.mPosition.x;
  mStopAtDistance = mStopAtLedge = mStopAtWall = false;
  mStoppedAtLedge = mStoppedAtWall = false;
}

bool cSideMoveControl::update(cWork* work) {
  if (mActive && (mWalking || mJumping)) return true;
  return cBaseWorkMoveControl::update(work);
}

void cSideMoveControl::startFall(cWork* work) {
  work->setTweenVelocityAccel(QelObjController::kPosY, 0.0f, -mGravity, QelObjController::kForever);
}

bool cSideMoveControl::isActive(cWork* work) {
  cActWork* act = cActWork::dtiCast(work);
  if (act == nullptr) return false;
  if (mActive) {
    if (mWalking && checkWalkStop(work)) mWalking = false;
    if (mJumping) {
      const uint32_t c = cMoveControlUtil::contacts(act);
      // Only a rising work is turned into a fall; one already falling would otherwise lose its
      // speed at a ceiling contact.
      if (mStopRisingAtCeiling && (c & cMoveControlUtil::kContactCeiling) != 0 &&
          work->getTweenVelocity(QelObjController::kPosY) > 0.0f) {
        startFall(work);
      }
      if ((c & cMoveControlUtil::kContactFloor) != 0 || act->isGrounded()) mJumping = false;
    }
  }
  // A jump still in the air leaves here, as the ground test below would replace its rise with a
  // fall from rest.
  if (mJumping) return mActive;
  // Also while idle: a work that lost its ground falls.
  if (!act->isGrounded()) {
    mActive = true;
    mJumping = true;
    // Only the Y channel is rewritten, so the work keeps its sideways speed as it drops.
    startFall(work);
  }
  return mActive;
}

bool cSideMoveControl::checkWalkStop(cWork* work) {
  // A stop by distance sets neither mStoppedAtLedge nor mStoppedAtWall, which tells it apart from
  // the other two.
  if (mStopAtDistance && std::fabs(mStartX - work->mObjController.mPosition.x) >= mWalkDistance) return true;
  cActWork* act = cActWork::dtiCast(work);
  if (act == nullptr) return false;
  if (mStopAtLedge) {
    const QelAdjustHitBox& box = act->mAdjustControl->mHitBox;
    const QelVec3& p = work->mObjController.mPosition;
    const float half = static_cast<float>(box.mWidth) / 2.0f;
    const bool leftward = work->hasTweenChannel(QelObjController::kPosX) &&
                          work->getTweenVelocity(QelObjController::kPosX) < 0.0f;
    // The foot is one unit below the leading bottom corner: a 16 by 32 box without offsets at
    // (100, 50), walking right, tests (108, 33).
    const QelVec3 foot{p.x + static_cast<float>(box.mOffsetX) + (leftward ? -half : half),
                       p.y + static_cast<float>(box.mOffsetY) - static_cast<float>(box.mHeight) / 2.0f - 1.0f, p.z};
    if (!act->isSolidAt(foot)) {
      mStoppedAtLedge = true;
      return true;
    }
  }
  if (mStopAtWall && (cMoveControlUtil::contacts(act) & cMoveControlUtil::kContactWall) != 0) {
    mStoppedAtWall = true;
    return true;
  }
  return false;
}
