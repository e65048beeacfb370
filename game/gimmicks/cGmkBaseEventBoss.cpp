#include "game/gimmicks/cGmkBaseEventBoss.h"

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
