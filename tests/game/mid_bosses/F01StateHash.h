#pragma once
// What the F01 replays fold into their state hash for the boss: its action,
// flags, hit-point rate, place and turn.
#include "engine/core/task/QelStateHash.h"
#include "game/mid_bosses/cMBsWorkF01.h"

inline void hashF01State(QelStateHasher& h, cMBsWorkF01& b) {
  h.addValue(b.mActionHash);
  h.addValue(b.mFlags);
  h.addValue(b.getHpRate());
  h.addValue(b.mObjController.mPosition.x);
  h.addValue(b.mObjController.mPosition.y);
  h.addValue(b.mObjController.mRotation.z);
}
