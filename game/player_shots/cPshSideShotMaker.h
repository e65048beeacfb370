#pragma once
// Where the third vehicle's shot-set controls get their shots. The shots of
// the S07 and S08 sets come with their own family; until a maker is
// installed a control's fire makes nothing, and tests install a recording
// one. The maker's shot is counted by the control that asked for it.
#include <cstdint>

#include "engine/core/task/QelWorkBase.h"

class cPshWorkSideControlBase;
class cWork;

class cPshSideShotMaker {
 public:
  enum Kind : int32_t { kCrusher = 0, kMissile = 1, kSpark = 2, kBind = 3 };
  virtual ~cPshSideShotMaker() = default;
  // A new shot of the kind fired by the shooter, or null.
  virtual QelWorkBase::SPtr makeShot(int32_t kind, cWork* shooter) = 0;
};

// Installs the maker (not owned); null removes it.
void setSideShotMaker(cPshSideShotMaker* maker);
// The installed maker's shot, or without one the set's own shot prepared by
// the control (the missile's index 0 to 2 picks its drift); null when the
// shooter is not the third vehicle.
QelWorkBase::SPtr makeSideShot(int32_t kind, cWork* shooter, cPshWorkSideControlBase* control, int32_t index = 0);
