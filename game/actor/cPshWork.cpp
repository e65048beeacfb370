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

bool cPshWork::coAdjust(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPshWork::coRegistHitRect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    mHitRectList.registHitRect(*mHitParams, this);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
