#pragma once
// The top-view guest's EX weapon control. It keeps the weapon the
// information selects, the target a dash locked and whether the lock-on
// has a target; the weapons themselves and their shots come with the
// top-view weapons, so until they are built the weapon key fires nothing.
#include <cstdint>

#include "engine/core/object/QelObject.h"

class cEffSkarle_WarUrn_Base_Control;
class cWork;

class cPshWorkSkarleT02Control : public QelObject {
  QEL_DECLARE_DTI(cPshWorkSkarleT02Control)
 public:
  using SPtr = QelTSharedPointer<cPshWorkSkarleT02Control>;
  static constexpr int32_t kShotLimit = 5;

  // Once a frame from the player's component step.
  virtual void update(cWork* player, cEffSkarle_WarUrn_Base_Control* unit) {
    (void)player;
    (void)unit;
  }
  // The weapon key held: the selected weapon's fire step.
  virtual void fire(cWork* player, cEffSkarle_WarUrn_Base_Control* unit) {
    (void)player;
    (void)unit;
  }
  void setTarget(cWork* target);

  int32_t mWeaponIndex = 0;
  int32_t mLastWeaponIndex = 0;
  uint8_t mLockOnHasTarget = 0;
  QelTWeakPointer<cWork> mTarget;
};
