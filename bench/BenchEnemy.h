#pragma once
// A standing top-view enemy for the shot and weapon benchmarks: of the
// enemy class (so counters and locks can take it), with a 16 x 16 body
// rectangle registered every frame and hit points that last any run.
#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cHitRectList.h"
#include "game/actor/cWorkKind.h"

class cBenchEnemy : public cEmWork {
 public:
  cBenchEnemy() : cEmWork(0, 0, 0, 0, 0) {
    setType(kWorkKindEnemy);
    setHitGroup(1);
    useCharaHitControl(30000);
    mHitFlags |= kHitEnable;
    mHitRects.mDefenceRects.push_back(QelHitRect{0, 8, 16, 16, 0});
    startCoroutine(&cBenchEnemy::coRegist, nullptr, kPostProcPriority);
  }
  int32_t getViewType() override { return kViewTop; }
  void applyHitParam() override { useCharaHitControl(30000); }
  bool coRegist(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    for (;;) {
      mHitRects.registHitRect(*mHitParams, this);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  cHitRectList mHitRects;
};
