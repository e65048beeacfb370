#pragma once
// A standing enemy for the guest's weapon benchmarks: hit points that do
// not run out within a run, one body rectangle registered every frame, and
// optionally no attack of its own, so that the guest takes no harm.
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cActWork.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitRectList.h"
#include "game/actor/cWorkKind.h"

class cBenchTarget : public cActWork {
 public:
  static constexpr HitAttackData kNone[1] = {{HitAttackData::kAttack, 0, 0.0f, 0, 0, 0}};
  struct Shape {
    int32_t hitPoints = 30000;
    QelHitRect body{0, 8, 16, 16, 0};
    // A top-view target; otherwise the work's own view.
    bool topView = false;
    // Its touch deals nothing.
    bool harmless = false;
  };

  explicit cBenchTarget(const Shape& shape) : cActWork(0, 0, 0, 0), mTopView(shape.topView) {
    setType(kWorkKindEnemy);
    setHitGroup(1);
    useCharaHitControl(shape.hitPoints);
    if (shape.harmless) {
      mHitParams->mAttackData = kNone;
      mHitParams->mAttackDataCount = 1;
    }
    mHitFlags |= kHitEnable;
    mHitRects.mDefenceRects.push_back(shape.body);
    startCoroutine(&cBenchTarget::coRegist, nullptr, kPostProcPriority);
  }
  int32_t getViewType() override { return mTopView ? kViewTop : cActWork::getViewType(); }
  bool coRegist(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    for (;;) {
      mHitRects.registHitRect(*mHitParams, this);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  cHitRectList mHitRects;

 private:
  bool mTopView;
};
