#pragma once
// The base of every visual effect work: an acting work of node type 5 whose
// terrain state starts free, so an effect is never pulled to the ground by
// its own adjust control.
#include <cstdint>

#include "game/actor/cActWork.h"

class cEffWork : public cActWork {
  QEL_DECLARE_DTI(cEffWork)
 public:
  using SPtr = QelTSharedPointer<cEffWork>;

  cEffWork() : cEffWork(0, 0, 0, 0, 0) {}
  // The user word goes to the task node's user word; effects spawned for
  // another work take that work's word over.
  cEffWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  ~cEffWork() override = default;

  static cEffWork* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
};
