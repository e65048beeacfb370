/*
 * Both checks share one rule and differ only in the wall contact they refuse once attached.
 */
#include "game/enemy_shots/cEshBs02MoveControl.h"

QEL_DEFINE_DTI(cEshBs02MoveControl, cSideTerrainMoveControl)

bool cEshBs02MoveControl::holdOrRefuse(cSideTerrainMoveControl& control, uint32_t refusedContact) {
  // Detachment is tested first, so contact bits are not consulted while the control falls.
  if ((control.mFlags & kFlagAttached) == 0) {
    control.setType(kFalling);
    return control.mActive;
  }
  if ((control.mFlags & refusedContact) != 0) return false;
  return control.mActive;
}

bool cEshBs02MoveControl::checkType0(cActWork*) { return holdOrRefuse(*this, kFlagContactRight); }

bool cEshBs02MoveControl::checkType1(cActWork*) { return holdOrRefuse(*this, kFlagContactLeft); }
