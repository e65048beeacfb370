// The actor's factories of move controls: each makes a default control of
// its class the actor's current one (releasing the one it replaces) and
// hands it back.
#include "game/actor/cActWork.h"
#include "game/actor/cAngleMoveControls.h"

namespace {

template <class Control>
Control* install(cActWork* actor) {
  Control* control = new Control;
  actor->setMoveControl(control);
  return control;
}

}  // namespace

cBaseAngleMoveControl* cActWork::createAngleMoveControl() { return install<cBaseAngleMoveControl>(this); }
cPositionMoveControl* cActWork::createPositionMoveControl() { return install<cPositionMoveControl>(this); }
cAngleAccDecMoveControl* cActWork::createAngleAccDecMoveControl() { return install<cAngleAccDecMoveControl>(this); }
cTargetTrackingMoveControl* cActWork::createTargetTrackingMoveControl() {
  return install<cTargetTrackingMoveControl>(this);
}
cZOR680MoveControl* cActWork::createZOR680MoveControl() { return install<cZOR680MoveControl>(this); }
