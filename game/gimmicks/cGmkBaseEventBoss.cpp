#include "game/gimmicks/cGmkBaseEventBoss.h"

#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEventNotices.h"
#include "game/events/cEventBossTable.h"
#include "game/gimmicks/cGmkBaseEventBossShareParams.h"

QEL_DEFINE_DTI(cGmkBaseEventBoss, cGmkWork)

bool cGmkBaseEventBoss::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (!isBossAlive(bossNumber())) {
    // Gone for good: the set layer places the entry no more. The work ends
    // at its next update; until then it waits here, so its own behaviour
    // never starts.
    mWorkFlags |= kWorkFlagDead;
    requestRemove();
    for (;;) QEL_CO_YIELD();
  }
  if (cGmkBaseEventBossShareParams* share = cGmkBaseEventBossShareParams::current()) share->mGroup.add(this);
  while (getBossEventCode() != bossNumber()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkBaseEventBoss::coShutter(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoShutter);
  while (!isBossBattleStarted()) QEL_CO_YIELD();
  if (mAdjustControl) {
    const float w = static_cast<float>(static_cast<uint32_t>(mCreateArgs[1]));
    const float h = static_cast<float>(static_cast<uint32_t>(mCreateArgs[2]));
    mAdjustControl->createObjAdjust(this, QelObjAdjust::Box{0.0f, 0.0f, w, h}, A.mapCode, mObjController.mPosition);
    mAdjustControl->setObjAdjustEnable(true);
  }
  while (getBossEventCode() == bossNumber()) QEL_CO_YIELD();
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(false);
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
  QEL_CO_END();
}
