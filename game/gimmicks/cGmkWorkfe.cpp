/*
 * Marks a spot in a boss room by its position alone. It waits until the boss's appearance may go
 * ahead, then removes itself.
 */
#include "game/gimmicks/cGmkWorkfe.h"

#include "game/actor/cEventNotices.h"

QEL_DEFINE_DTI(cGmkWorkfe, cGmkBaseEventBoss)

cGmkWorkfe::cGmkWorkfe(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkBaseEventBoss(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
}

QelWorkBase* cGmkWorkfe::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cGmkWorkfe* work = new cGmkWorkfe(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

bool cGmkWorkfe::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!isBossAppearanceGo()) QEL_CO_YIELD();
  // Set together with the kill, as in the other boss-room works, so that the removal is permanent.
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
  QEL_CO_END();
}
