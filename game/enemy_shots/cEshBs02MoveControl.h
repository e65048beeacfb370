#pragma once
// The surface crawler of shots that must not probe the terrain while they
// hang in the air: its first two checks (detached and falling) hold the
// control in the falling type until a surface is attached again, and once
// attached refuse to go on against a wall on the side the check watches.
#include <cstdint>

#include "game/actor/cSideTerrainMoveControl.h"

class cEshBs02MoveControl : public cSideTerrainMoveControl {
  QEL_DECLARE_DTI(cEshBs02MoveControl)
 public:
  using SPtr = QelTSharedPointer<cEshBs02MoveControl>;

  cEshBs02MoveControl() { mFlags = kFlagCanTurn; }

  static cEshBs02MoveControl* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool checkType0(cActWork* work) override;
  bool checkType1(cActWork* work) override;

  // The shared rule of both checks: without an attached surface the
  // control falls (the type it leaves becomes the previous type); attached,
  // a contact on `refusedContact` answers false, else the result byte.
  static bool holdOrRefuse(cSideTerrainMoveControl& control, uint32_t refusedContact);
};
