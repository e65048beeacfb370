#pragma once
// The angle-driven move controls: toward a point, with acceleration and
// whole-unit steps, and turning toward a tracked work.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cBaseAngleMoveControl.h"

// Flies straight at a target point, never faster than the maximum speed and
// never past the target; stops once within one unit of it.
class cPositionMoveControl : public cBaseAngleMoveControl {
  QEL_DECLARE_DTI(cPositionMoveControl)
 public:
  using SPtr = QelTSharedPointer<cPositionMoveControl>;

  static cPositionMoveControl* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool update(cWork* work) override;
  virtual void setTarget(const QelVec3& target, float maxSpeed);

  QelVec3 mTarget;
  float mMaxSpeed = 0.0f;
};

// Accelerates toward the move vector (or decelerates to rest) and moves in
// whole units, carrying the fraction to the next frame, so the work stays on
// whole-pixel positions.
class cAngleAccDecMoveControl : public cBaseAngleMoveControl {
  QEL_DECLARE_DTI(cAngleAccDecMoveControl)
 public:
  using SPtr = QelTSharedPointer<cAngleAccDecMoveControl>;

  static cAngleAccDecMoveControl* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool update(cWork* work) override;
  void setup(float speed, float angle, float accRate, float decRate, bool accelerating);

  float mAccRate = 0.0f;
  float mDecRate = 0.0f;
  bool mAccelerating = false;
  QelVec3 mVelocity;
  // The z part is gathered but never applied.
  QelVec3 mRemainder;
};

// The glide of top-view enemy T01 (and others): it heads for the target
// point, accelerating while its time lasts and the target is at least the
// arrival distance away, and otherwise decelerating to rest. It stays active
// while it moves or time is left.
class cZOR680MoveControl : public cAngleAccDecMoveControl {
  QEL_DECLARE_DTI(cZOR680MoveControl)
 public:
  using SPtr = QelTSharedPointer<cZOR680MoveControl>;

  static cZOR680MoveControl* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Starts a glide from rest: the speed is the maximum speed, the rates
  // those given, `time` the frames it may accelerate.
  void setTarget(const QelVec3& target, float maxSpeed, float accRate, float decRate, float time,
                 float arriveDist);
  bool update(cWork* work) override;

  QelVec3 mTargetPos;
  float mHomingTimer = 0.0f;  // frames
  float mNearRadius = 0.0f;
};

// Flies on along its angle, turning it toward a tracked work by at most the
// turn rate (degrees per frame). When the link expires or the work turns
// untargetable it keeps its last angle.
class cTargetTrackingMoveControl : public cBaseAngleMoveControl {
  QEL_DECLARE_DTI(cTargetTrackingMoveControl)
 public:
  using SPtr = QelTSharedPointer<cTargetTrackingMoveControl>;

  // Empties the target link first.
  ~cTargetTrackingMoveControl() override;

  static cTargetTrackingMoveControl* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool update(cWork* work) override;
  // Links `tracked` (dropping any earlier link), turns on pick-nearest and
  // starts the flight.
  void start(cWork* tracked, float turnRate, float speed, float angle);
  using cBaseAngleMoveControl::start;

  QelTWeakPointer<cWork> mTracked;
  float mTurnRate = 0.0f;
  // While set, each frame tracks the nearest work the mover may target.
  bool mPickNearest = false;

 private:
  // Turns the angle toward `to` (relative to the mover) by at most `limit`.
  void turnToward(const QelVec3& to, float limit);
};
