#pragma once
// The work that takes part in collisions. The scene calls its four hit
// hooks on every member of the hit-work group each frame: the pre-hit hook
// before the works run, and after them the post-hit hook, the submission of
// pending hit entries before the hit pass and their clearing after it.
#include "game/actor/cWork.h"

class cHitWork : public cWork {
  QEL_DECLARE_DTI(cHitWork)
 public:
  using SPtr = QelTSharedPointer<cHitWork>;
  cHitWork() : cWork(0, 0, 0, 0) {}
  cHitWork(int32_t a, int32_t b, int32_t c, int32_t d) : cWork(a, b, c, d) {}

  static cHitWork* dtiCast(QelObjectBase* object) { return castFrom(object); }

  virtual void preHitUpdate() {}
  virtual void postHitUpdate() {}
  virtual void submitHitEntries() {}
  virtual void clearHitEntries() {}
};
