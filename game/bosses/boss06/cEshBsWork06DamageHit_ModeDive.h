#pragma once
// The damage hit the sixth boss makes for itself while the guest's Cantra
// song plays: an ordinary damage hit whose table is one 2.8-point record.
#include "game/bosses/boss06/cEshBsWork06DamageHit.h"

class cEshBsWork06DamageHit_ModeDive : public cEshBsWork06DamageHit {
  QEL_DECLARE_DTI(cEshBsWork06DamageHit_ModeDive)
 public:
  using SPtr = QelTSharedPointer<cEshBsWork06DamageHit_ModeDive>;
  cEshBsWork06DamageHit_ModeDive() : cEshBsWork06DamageHit(0, 0, 0, 0) {}
  // Made and hung under the boss as its ordinary damage hit is.
  static cEshBsWork06DamageHit_ModeDive* spawn(cWork* boss);
};
