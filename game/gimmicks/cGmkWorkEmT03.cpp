/*
 * Puts up a solid block and ties its life to an owner: coMain looks at the owner each frame and,
 * once it is gone, shows the death effect and ends the work.
 */
#include "game/gimmicks/cGmkWorkEmT03.h"

#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cEmWork.h"

QEL_DEFINE_DTI(cGmkWorkEmT03, cGmkWork)

namespace {

constexpr uint32_t kSolidCode = 16;

}  // namespace

cGmkWorkEmT03::cGmkWorkEmT03(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  // The burst comes from the middle of the block.
  mCenterOffset = QelVec3(0.0f, 8.0f, 0.0f);
  mSeq.loadWithHitParams("Emh03_01.osb", this, kDrawLayer, false);
  mSeq.play(hashName("_Wall"));
  if (mAdjustControl) {
    // Offset 8 is the middle of the 16 high box, so the block spans 0 to 16 above its position and
    // shares its middle with mCenterOffset.
    mAdjustControl->createObjAdjust(this, QelObjAdjust::Box{0, 8, 16, 16}, kSolidCode, mObjController.mPosition);
    mAdjustControl->setObjAdjustEnable(true);
  }
}

cGmkWorkEmT03* cGmkWorkEmT03::create(cEmWork* owner, const QelVec3& pos) {
  cGmkWorkEmT03* wall =
      new cGmkWorkEmT03(0, 0, 0, 0, owner != nullptr ? static_cast<int32_t>(owner->getContextWord()) : 0);
  wall->setPosition(pos.x, pos.y, pos.z);
  // Set before the attach, because coMain takes an empty link for a dead owner. A null owner
  // therefore makes the wall burst on its first run.
  wall->mOwner = owner;
  wall->attachToLayer(kTaskGroup, nullptr);
  return wall;
}

bool cGmkWorkEmT03::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      // The lock ends with this block and is not held over the yield, so the wall does not keep
      // its owner alive.
      cEmWork::SPtr owner = mOwner.lock();
      if (!owner || owner->isKill()) break;
    }
    QEL_CO_YIELD();
  }
  {
    QelVec3 centre;
    getCenterPos(centre);
    actEffects().createBattleEffect(centre, cActEffects::kBattleLayer, 1, this, kBattleEffectDeath, 0.0f);
  }
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
  QEL_CO_END();
}
