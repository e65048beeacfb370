/*
 * Turns a speed and an angle into x and y velocities for a work, or falls back to the base
 * control, which stops it. Derived controls set mSpeed and mAngle, through start or directly,
 * before they call this update.
 */
#include "game/actor/cBaseAngleMoveControl.h"

#include <cfloat>
#include <cmath>
#include <numbers>

#include "game/actor/cMoveControlUtil.h"
#include "game/actor/cWork.h"

QEL_DEFINE_DTI(cBaseAngleMoveControl, cBaseWorkMoveControl)

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

bool cBaseAngleMoveControl::update(cWork* work) {
  if (work == nullptr) return false;
  // The negated test sends a NaN speed down the stopping path, along with zero and negative ones.
  if (!(mSpeed > FLT_MIN)) return cBaseWorkMoveControl::update(work);
  const QelVec3 v = getMoveVector();
  return cMoveControlUtil::writePlanarVelocity(work, v.x, v.y);
}

void cBaseAngleMoveControl::start(float speed, float angle) {
  mSpeed = speed;
  mAngle = angle;
  mActive = true;
}

void cBaseAngleMoveControl::setAngleToward(const QelVec3& from, const QelVec3& to) {
  mAngle = std::atan2(to.y - from.y, to.x - from.x) / kDegToRad;
}

QelVec3 cBaseAngleMoveControl::getMoveVector() const {
  const float r = mAngle * kDegToRad;
  return {mSpeed * std::cos(r), mSpeed * std::sin(r), 0.0f};
}
