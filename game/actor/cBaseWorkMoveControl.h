#pragma once
// The base of the move controls: small counted objects that move one work
// frame by frame. A control never moves the work itself; it writes
// velocities into the position channels of the work's object controller and
// lets the controller integrate them. The owning actor runs the protocol
// each frame: update before the move, isActive after the terrain
// adjustment, storing each answer as the control's active flag.
#include "engine/core/object/QelObject.h"

class cWork;

class cBaseWorkMoveControl : public QelObject {
  QEL_DECLARE_DTI(cBaseWorkMoveControl)
 public:
  using SPtr = QelTSharedPointer<cBaseWorkMoveControl>;

  cBaseWorkMoveControl() = default;
  ~cBaseWorkMoveControl() override = default;

  static cBaseWorkMoveControl* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Before the move: sets the work's velocities; answers whether the
  // control stays active. The base removes the position channels 0 to 2 of
  // the work's controller and answers false.
  virtual bool update(cWork* work);
  // After the work's terrain adjustment: whether the control stays active.
  // The base answers the active flag unchanged.
  virtual bool isActive(cWork* work) {
    (void)work;
    return mActive;
  }

  bool mActive = false;
};
