/*
 * Bounds-checked lookups by an attribute word's low byte; a missing table or an index past its end
 * reads as zero.
 */
#include "game/actor/cHitParams.h"

const HitAttackData& cHitParams::attackRecord(uint32_t attr) const {
  static const HitAttackData kEmpty;
  return hasAttackRecord(attr) ? mAttackData[HitRectAttr::index(attr)] : kEmpty;
}

uint32_t cHitParams::defenceKind(uint32_t attr) const {
  const uint32_t i = HitRectAttr::index(attr);
  return mDefenceKinds != nullptr && i < mDefenceKindCount ? mDefenceKinds[i] : 0;
}
