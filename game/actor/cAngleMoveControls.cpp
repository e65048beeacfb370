/*
 * Each control here works out one frame's motion and passes it to the work as channel velocities.
 * The position and tracking controls adjust speed or angle and leave the writing to
 * cBaseAngleMoveControl::update. The accelerating control takes the base move vector as the
 * velocity to reach and writes whole-unit steps itself; the glide refreshes the angle and the
 * accelerating flag before running that same update. The setup calls have to come before the
 * updates, because speeds and rates default to 0.
 */
#include "game/actor/cAngleMoveControls.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "engine/core/math/QelMatrix.h"
#include "game/actor/cActWork.h"
#include "game/actor/cMoveControlUtil.h"

QEL_DEFINE_DTI(cPositionMoveControl, cBaseAngleMoveControl)
QEL_DEFINE_DTI(cAngleAccDecMoveControl, cBaseAngleMoveControl)
QEL_DEFINE_DTI(cZOR680MoveControl, cAngleAccDecMoveControl)
QEL_DEFINE_DTI(cTargetTrackingMoveControl, cBaseAngleMoveControl)

cTargetTrackingMoveControl::~cTargetTrackingMoveControl() { mTracked = nullptr; }

namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// Moves `v` toward `target` by `delta` without passing it.
float approach(float v, float target, float delta) {
  // A step that would overshoot ends exactly on the target: 2.8 toward 3 by 0.5 gives 3. A NaN
  // fails both comparisons and comes back unchanged, for finiteOrZero to catch.
  if (v < target) return std::min(v + delta, target);
  if (v > target) return std::max(v - delta, target);
  return v;
}

// A value that would carry a non-finite number into the position becomes 0.
float finiteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

// Position.

bool cPositionMoveControl::update(cWork* work) {
  if (work == nullptr) return false;
  const QelVec3 d = mTarget - work->mObjController.mPosition;
  const float distance = d.length();
  if (distance >= 1.0f) {
    // Capping the speed at the remaining distance prevents an overshoot: with 5 units left and a
    // maximum of 8, the speed is 5.
    start(std::min(distance, mMaxSpeed), std::atan2(d.y, d.x) * kRadToDeg);
  } else {
    // Zero speed sends the base update down its stopping path, which removes the position channels
    // and answers false.
    mSpeed = 0.0f;
  }
  return cBaseAngleMoveControl::update(work);
}

void cPositionMoveControl::setTarget(const QelVec3& target, float maxSpeed) {
  mTarget = target;
  mMaxSpeed = maxSpeed;
  mActive = true;
}

// Accelerating.

void cAngleAccDecMoveControl::setup(float speed, float angle, float accRate, float decRate, bool accelerating) {
  mActive = true;
  cBaseAngleMoveControl::start(speed, angle);
  mAccRate = accRate;
  mDecRate = decRate;
  mAccelerating = accelerating;
  // Velocity and fraction are both cleared, so the move starts from rest and no leftover part of
  // an earlier move adds to its first step.
  mVelocity = {};
  mRemainder = {};
}

bool cAngleAccDecMoveControl::update(cWork* work) {
  if (work == nullptr) return false;
  const float step = cMoveControlUtil::frameStep(work);
  if (mAccelerating) {
    // x and y approach their targets separately, so the heading bends while speeding up: toward
    // (3, 1) at 1 per frame the velocity runs (1, 1), (2, 1), (3, 1).
    const QelVec3 target = getMoveVector();
    mVelocity.x = approach(mVelocity.x, target.x, step * mAccRate);
    mVelocity.y = approach(mVelocity.y, target.y, step * mAccRate);
  } else {
    mVelocity.x = approach(mVelocity.x, 0.0f, step * mDecRate);
    mVelocity.y = approach(mVelocity.y, 0.0f, step * mDecRate);
  }
  mVelocity = {finiteOrZero(mVelocity.x), finiteOrZero(mVelocity.y), finiteOrZero(mVelocity.z)};
  // At a velocity of 0.4 the sum runs 0.4, 0.8, 1.2; the third frame moves 1 and keeps 0.2.
  mRemainder = mRemainder + mVelocity;
  mRemainder = {finiteOrZero(mRemainder.x), finiteOrZero(mRemainder.y), finiteOrZero(mRemainder.z)};

  // Whole units only; the fraction waits for the next frame.
  const float mx = std::trunc(mRemainder.x);
  const float my = std::trunc(mRemainder.y);
  if (mx != 0.0f) {
    work->setTweenVelocity(QelObjController::kPosX, mx, QelObjController::kForever);
    mRemainder.x -= mx;
  } else {
    // Velocities are set with kForever, so a step from an earlier frame would go on moving the
    // work if it were not stopped here.
    work->mObjController.stopTween(QelObjController::kPosX);
  }
  if (my != 0.0f) {
    work->setTweenVelocity(QelObjController::kPosY, my, QelObjController::kForever);
    mRemainder.y -= my;
  } else {
    work->mObjController.stopTween(QelObjController::kPosY);
  }
  if (mAccelerating || mx != 0.0f || my != 0.0f) return true;
  // A slowing work may make no whole step in a frame and still have velocity left, so the control
  // ends only once that is gone too.
  return mVelocity.length() > FLT_MIN;
}

// The glide.

void cZOR680MoveControl::setTarget(const QelVec3& target, float maxSpeed, float accRate, float decRate, float time,
                                   float arriveDist) {
  // The angle 0 is a placeholder; update computes the real one from the work's centre before it is
  // used.
  setup(maxSpeed, 0.0f, accRate, decRate, true);
  mTargetPos = target;
  mHomingTimer = time;
  mNearRadius = arriveDist;
}

bool cZOR680MoveControl::update(cWork* work) {
  if (work == nullptr) return false;
  // The timer drops before it is tested: with a frame step of 1, a time of 3 allows two
  // accelerating frames.
  if (mHomingTimer > 0.0f) mHomingTimer -= cMoveControlUtil::frameStep(work);
  QelVec3 centre;
  work->getCenterPos(centre);
  const QelVec3 d = mTargetPos - centre;
  // A target on the centre (or one that is not a number) heads along 0.
  const float angle = std::atan2(d.y, d.x) * kRadToDeg;
  mAngle = std::isfinite(angle) ? angle : 0.0f;
  const float distance = d.length();
  mAccelerating = mHomingTimer > 0.0f && !(distance < mNearRadius);
  const bool moving = cAngleAccDecMoveControl::update(work);
  // Time left keeps the control active even at rest, so a work pushed back out of the arrival
  // radius speeds up again.
  return moving || mHomingTimer > 0.0f;
}

// Tracking.

void cTargetTrackingMoveControl::start(cWork* tracked, float turnRate, float speed, float angle) {
  mTracked = tracked;
  mTurnRate = turnRate;
  mPickNearest = true;
  cBaseAngleMoveControl::start(speed, angle);
}

bool cTargetTrackingMoveControl::update(cWork* work) {
  if (work == nullptr) return false;
  QelTSharedPointer<cWork> target = mTracked.lock();
  // Picking the nearest needs the linked work to be alive and a cActWork. The pick serves this
  // frame only; mTracked keeps its link, and once that expires no other target is sought.
  if (target && cActWork::dtiCast(target.get()) != nullptr && mPickNearest) {
    if (cActWork* self = cActWork::dtiCast(work)) {
      if (cActWork* nearest = self->findNearestTarget()) target = nearest;
    }
  }
  cHitWork* hit = target ? cHitWork::dtiCast(target.get()) : nullptr;
  if (target && !(hit != nullptr && hit->isUntargetable())) {
    QelVec3 aim, centre;
    target->getTargetPos(aim);
    work->getCenterPos(centre);
    turnToward(aim - centre, cMoveControlUtil::frameStep(work) * mTurnRate);
  }
  return cBaseAngleMoveControl::update(work);
}

void cTargetTrackingMoveControl::turnToward(const QelVec3& to, float limit) {
  const QelVec3 a = getMoveVector().normalized();
  const QelVec3 b = to.normalized();
  // A target at the mover's centre, or a mover without speed, has no
  // direction to turn toward.
  if (a.length() == 0.0f || b.length() == 0.0f) return;
  const float cross = a.x * b.y - a.y * b.x;
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z;
  const float most = std::fabs(limit);
  // The signed angle between the two directions picks the shorter way round: heading 350 with the
  // target at 10 gives +20, which a limit of 5 cuts to 5, so the new angle is 355. The absolute
  // value lets a negative turn rate act like a positive one.
  const float delta = std::min(std::max(std::atan2(cross, dot) * kRadToDeg, -most), most);
  const float turned = wrap360(mAngle + delta);
  // A non-finite result is dropped, so the last usable angle stays in force.
  if (std::isfinite(turned)) mAngle = turned;
}
