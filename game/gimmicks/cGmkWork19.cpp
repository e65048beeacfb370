#include "game/gimmicks/cGmkWork19.h"

#include "game/actor/cPlWork.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"

QEL_DEFINE_DTI(cGmkWork19Water, cGmkWork)
QEL_DEFINE_DTI(cGmkWork19, cGmkWork)

namespace {
// Damage never removes the generator or its water.
void setUpPoolWork(cGmkWork& work, uint32_t def) {
  work.setWorkDef(def);
  work.setDirection(cActWork::kDirRight);
  work.mHitFlags |= cHitWork::kHitEnable;
  work.mHitFlags &= ~cHitWork::kAutoHp;
}
}  // namespace

cGmkWork19Water::cGmkWork19Water(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkWork(a, b, c, d, userWord) {
  setUpPoolWork(*this, kWorkDef);
}

cGmkWork19::cGmkWork19(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkWork(a, b, c, d, userWord) {
  setUpPoolWork(*this, kWorkDef);
}

int32_t cGmkWork19::getFloorKindAt(const QelVec3& point) {
  cGmkWork19Water* water = mWater.get();
  if (water == nullptr || mWaterDir == 0) return 0;
  if ((water->mHitFlags & kHitEnable) == 0) return 0;
  const QelVec3& at = mObjController.mPosition;
  const float span = kCellWidth * static_cast<float>(water->mCellCount);
  const float left = mWaterDir <= 0 ? at.x - span : at.x;
  const float right = mWaterDir <= 0 ? at.x : at.x + span;
  const bool across = left <= point.x && point.x <= right;
  const bool below = at.y - kPoolDepth <= point.y && point.y <= at.y;
  return across && below ? kFloorPoison : 0;
}

int32_t getWaterFloorKindAt(const QelVec3& point) {
  int32_t kind = 0;
  if (getGameManager() == nullptr) return kind;
  if (cWorkGroup* gimmicks = getWorkGroup(cWorkGroup::kGimmicks)) {
    gimmicks->forEach([&](QelWorkBase* w) {
      if (kind != 0) return;
      if (cGmkWork19* water = cGmkWork19::dtiCast(w)) kind = water->getFloorKindAt(point);
    });
  }
  return kind;
}
