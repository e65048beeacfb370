#pragma once
// The third vehicle's main shot set: crusher shots, at most three alive.
#include <cstdint>

#include "game/player_shots/cPshCountControl.h"
#include "game/player_shots/cPshWorkSideBase.h"

class cPshWorkS07Control : public cPshWorkSideControlBase {
  QEL_DECLARE_DTI(cPshWorkS07Control)
 public:
  using SPtr = QelTSharedPointer<cPshWorkS07Control>;
  static constexpr uint32_t kMaxCrushers = 3;

  cPshWorkS07Control();
  static cPshWorkS07Control* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // A crusher when fewer than three are alive; false when refused.
  bool fire(cWork* shooter);
  void update() { mCount->removeEndedShots(); }

  cPshSideCountControl::SPtr mCount;
};
