/*
 * Publishes a camera rectangle centred on the work, then waits for the boss battle to start and
 * removes itself.
 */
#include "game/gimmicks/cGmkWorkfc.h"

#include <algorithm>

#include "game/actor/cEventNotices.h"

QEL_DEFINE_DTI(cGmkWorkfc, cGmkBaseEventBoss)

cGmkWorkfc::cGmkWorkfc(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkBaseEventBoss(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
}

QelWorkBase* cGmkWorkfc::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cGmkWorkfc* work = new cGmkWorkfc(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

bool cGmkWorkfc::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    // Small sizes are raised to the minimum: a width of 300 becomes 416, so the left edge lies 208
    // from the centre. The comparison is unsigned, so a negative value counts as a huge width.
    const float w = static_cast<float>(std::max(static_cast<uint32_t>(mCreateArgs[1]), 416u));
    const float h = static_cast<float>(std::max(static_cast<uint32_t>(mCreateArgs[2]), 240u));
    const QelVec3& at = mObjController.mPosition;
    mFrameRect[0] = at.x - w / 2;
    mFrameRect[1] = at.y - h / 2;
    mFrameRect[2] = at.x + w / 2;
    mFrameRect[3] = at.y + h / 2;
  }
  while (!isBossBattleStarted()) QEL_CO_YIELD();
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
  QEL_CO_END();
}
