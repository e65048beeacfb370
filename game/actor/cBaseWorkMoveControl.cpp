/*
 * Stops a work by removing its move tweens and reports the control as inactive.
 */
#include "game/actor/cBaseWorkMoveControl.h"

#include "game/actor/cWork.h"

QEL_DEFINE_DTI(cBaseWorkMoveControl, QelObject)

bool cBaseWorkMoveControl::update(cWork* work) {
  if (work != nullptr) work->mObjController.stopMoveTweens();
  return false;
}
