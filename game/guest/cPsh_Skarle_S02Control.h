#pragma once
// The side-view guest's sub-weapon control. It keeps the weapon the
// information selects; the weapons themselves and their shots belong to
// the side-view attack kit, so until it is built the weapon key fires
// nothing, nothing is hooked and no block-move shot reports a hit.
#include <cstdint>

#include "engine/core/object/QelObject.h"

class cEffSkarle_WarUrn_Base_Control;
class cWork;

class cPsh_Skarle_S02Control : public QelObject {
  QEL_DECLARE_DTI(cPsh_Skarle_S02Control)
 public:
  using SPtr = QelTSharedPointer<cPsh_Skarle_S02Control>;

  // Once a frame from the player's status step.
  virtual void update(cWork* player, cEffSkarle_WarUrn_Base_Control* unit) {
    (void)player;
    (void)unit;
  }
  // The work the HookVertex thread holds; null while none is hooked.
  virtual cWork* getHookedWork() { return nullptr; }
  // Whether the dash's block-move shot struck a block this frame.
  virtual bool isBlockMoveHit() { return false; }

  int32_t mWeaponIndex = 0;
};
