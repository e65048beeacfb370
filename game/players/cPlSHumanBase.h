#pragma once
// The base of the side-view pilots on foot, as far as the player shots need
// it: the operation the on-foot gun shot calls when it ends, so a pilot can
// count its live gun shots.
#include "game/actor/cPlWork.h"

class cPlSHumanBase : public cPlWork {
  QEL_DECLARE_DTI(cPlSHumanBase)
 public:
  using SPtr = QelTSharedPointer<cPlSHumanBase>;

  cPlSHumanBase() : cPlSHumanBase(0, 0, 0, 0) {}
  cPlSHumanBase(int32_t a, int32_t b, int32_t c, int32_t d) : cPlWork(a, b, c, d) {}

  static cPlSHumanBase* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // One of the pilot's gun shots has ended.
  virtual void onGunShotEnd() {}
};
