#pragma once
// The move control that flies a work at a speed along an angle (degrees,
// counter-clockwise from +x). Most controls that steer a work derive from
// it and only choose the speed and angle each frame.
#include "engine/core/math/QelVec3.h"
#include "game/actor/cBaseWorkMoveControl.h"

class cBaseAngleMoveControl : public cBaseWorkMoveControl {
  QEL_DECLARE_DTI(cBaseAngleMoveControl)
 public:
  using SPtr = QelTSharedPointer<cBaseAngleMoveControl>;

  static cBaseAngleMoveControl* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Without a speed above the smallest normalised float (or with a move
  // vector that is not finite) the position channels are removed and the
  // control reports inactive; otherwise channels 0 and 1 carry the move
  // vector until the next update.
  bool update(cWork* work) override;

  virtual void start(float speed, float angle);
  // The angle of the line from `from` to `to`, in (-180, 180]; two equal
  // points give 0.
  virtual void setAngleToward(const QelVec3& from, const QelVec3& to);
  virtual void setAngle(float angle) { mAngle = angle; }

  // (speed, 0, 0) turned about z by the angle.
  QelVec3 getMoveVector() const;

  float mSpeed = 0.0f;
  float mAngle = 0.0f;
};
