/*
 * Gives a boss foothold a collision box and steers it by velocity once per frame. The constructor
 * starts it on the foothold; coMain then loops until the owner is gone, killed or dead, and kills
 * the platform.
 */
#include "game/bosses/boss02/cGmkWorkBs02ObjAdj.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/bosses/boss02/cBsWork02.h"

QEL_DEFINE_DTI(cGmkWorkBs02ObjAdj, cGmkWork)

cGmkWorkBs02ObjAdj::cGmkWorkBs02ObjAdj(cBsWork02* owner, int32_t part, float width)
    : cGmkWork(part, 0, 0, 0, 0), mOwner(owner) {
  if (owner != nullptr) {
    const QelVec3 at = owner->getFootholdPos(part);
    setControllerPosition(at);
    mLastPos = at;
  }
  if (mAdjustControl) {
    mAdjustControl->createObjAdjust(this, QelObjAdjust::Box{0.0f, kBodyOffsetY, width, kBodyHeight}, kBodyCategory,
                                    mObjController.mPosition);
    mAdjustControl->setObjAdjustEnable(true);
  }
}

cGmkWorkBs02ObjAdj::~cGmkWorkBs02ObjAdj() = default;

bool cGmkWorkBs02ObjAdj::isSolid() const {
  const QelObjAdjust::SPtr body = mAdjustControl ? mAdjustControl->getObjAdjust() : nullptr;
  return body && body->isLinked();
}

bool cGmkWorkBs02ObjAdj::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      // The strong reference ends with this block, before the yield, so a suspended platform does
      // not keep its boss alive.
      cBsWork02::SPtr owner = mOwner.lock();
      if (!owner || owner->isKill() || owner->mActionState == cBsWork02::kStateDead) break;
      if (mAdjustControl) mAdjustControl->setObjAdjustEnable(owner->mWind == 0);
      // The frame's movement brings the platform onto its foothold, and
      // carries a player standing on it the same distance.
      const QelVec3 delta = owner->getFootholdPos(part()) - mObjController.mPosition;
      mObjController.mMoveDelta = delta;
      // The velocity is the whole gap, measured anew from the real position: platform at x 100,
      // node at 103, velocity 3. An error left by one frame goes into the next delta instead of
      // adding up.
      setTweenVelocity(QelObjController::kPosX, delta.x, QelObjController::kForever);
      setTweenVelocity(QelObjController::kPosY, delta.y, QelObjController::kForever);
    }
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}
