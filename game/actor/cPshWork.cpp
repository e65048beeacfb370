/*
 * Sets up a player's shot and supplies the coroutines that time it, watch its terrain contact,
 * idle or kill it. The constructor joins the shot to its group and starts the coroutine that
 * registers its hit rectangles on each run.
 */
#include "game/actor/cPshWork.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cWorkGroup.h"

QEL_DEFINE_DTI_ABSTRACT(cPshWork, cActWork)

cPshWork::cPshWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cActWork(a, b, c, d), mSeqName("main") {
  setContextWord(static_cast<uint32_t>(userWord));
  setType(kWorkKindPlayerShot);
  setHitGroup(0);
  mHitFlags |= kHitEnable;
  setLinkFlipScale(true);
  mAdjustControl->mNextState = QelAdjustControl::kFree;
  if (cWorkGroup* shots = getWorkGroup(cWorkGroup::kPlayerShots)) shots->add(this);
  startCoroutine(&cPshWork::coRegistHitRect, nullptr, kRegistHitRectPriority);
}

cPshWork::~cPshWork() = default;

bool cPshWork::coAdjust(QEL_CO_PARAMS) { return coIdle(coCtx, coFrame); }

// Both references must outlive the yields. With a limit of 3 and a step of 1 it yields twice and
// ends on the third run; timedOut is only ever set here, so the caller clears it.
bool cPshWork::coCountDownEnd(QEL_CO_PARAMS, float& timeLimit, uint8_t& timedOut) {
  QEL_CO_BEGIN();
  for (;;) {
    timeLimit -= getDeltaTime();
    if (timeLimit <= 0.0f) break;
    QEL_CO_YIELD();
  }
  timedOut = 1;
  QEL_CO_END();
}

// A contact already present ends this on the first run, without a yield.
bool cPshWork::coTerrainContactEnd(QEL_CO_PARAMS, uint8_t& terrainHit) {
  // Wall, floor and ceiling contacts of the last terrain step, tiles and bodies.
  constexpr uint32_t kContactBits = 0xffu;
  QEL_CO_BEGIN();
  while ((mAdjustControl->mResult.flags & kContactBits) == 0) QEL_CO_YIELD();
  terrainHit = 1;
  QEL_CO_END();
}

// A shot that starts away from the screen is killed on the first run.
bool cPshWork::coScreenOutKill(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (isNearScreen()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cPshWork::coIdle(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPshWork::coKill(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setKill(true);
  QEL_CO_END();
}

bool cPshWork::coRegistHitRect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Registering before the yield lets the shot register on its first run.
    mHitRectList.registHitRect(*mHitParams, this);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
