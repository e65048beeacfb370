#pragma once
// The third vehicle's main shot set: crusher shots, at most three alive.
#include <cstdint>

#include "game/player_shots/cPshCountControl.h"
#include "game/player_shots/cPshWorkSideBase.h"

class cPshWorkS07Base : public cPshWorkSideBase {
  QEL_DECLARE_DTI(cPshWorkS07Base)
 public:
  cPshWorkS07Base() : cPshWorkS07Base(cBootParam{}) {}
  explicit cPshWorkS07Base(const cBootParam& block) : cPshWorkSideBase(7, block) {}
};

// The crusher: flies straight along the vehicle's aim at 5.5 a frame and
// shows its hit track when it ends on a contact.
class cPshWorkS07Crusher : public cPshWorkS07Base {
  QEL_DECLARE_DTI(cPshWorkS07Crusher)
 public:
  using SPtr = QelTSharedPointer<cPshWorkS07Crusher>;
  static constexpr float kSpeed = 5.5f;
  static constexpr uint32_t kSound = 0x1c7eae1fu;

  cPshWorkS07Crusher() : cPshWorkS07Crusher(cBootParam{}) {}
  explicit cPshWorkS07Crusher(const cBootParam& block);
  static cPshWorkS07Crusher* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;
};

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
