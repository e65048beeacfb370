/*
 * Gives move controls their frame step, folds terrain result flags into contact sides and writes
 * planar velocities only when they are finite.
 */
#include "game/actor/cMoveControlUtil.h"

#include <cmath>

#include "engine/core/task/QelFrameState.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitWork.h"

namespace cMoveControlUtil {

float frameStep(cWork* work) { return work->getWorldTimeScale() * qelFrameStep(); }

uint32_t contacts(cHitWork* work) {
  if (work == nullptr || !work->mAdjustControl) return 0;
  const uint32_t f = work->mAdjustControl->mResult.flags;
  uint32_t c = 0;
  // Flags of 0x21 set the right side through 0x1 and the left through 0x20, which together make
  // kContactWall.
  if ((f & 0x11) != 0) c |= kContactRight;
  if ((f & 0x22) != 0) c |= kContactLeft;
  if ((f & 0x44) != 0) c |= kContactFloor;
  if ((f & 0x88) != 0) c |= kContactCeiling;
  return c;
}

bool writePlanarVelocity(cWork* work, float vx, float vy) {
  // Both components are tested before either is written, so a bad vy cannot leave a new vx behind.
  if (!std::isfinite(vx) || !std::isfinite(vy)) {
    work->mObjController.stopMoveTweens();
    return false;
  }
  work->setTweenVelocity(QelObjController::kPosX, vx, QelObjController::kForever);
  work->setTweenVelocity(QelObjController::kPosY, vy, QelObjController::kForever);
  return true;
}

}  // namespace cMoveControlUtil
