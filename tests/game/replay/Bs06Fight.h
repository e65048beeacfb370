#pragma once
// The sixth boss as the fight check sees it. No shot can hurt it: the hits
// that count are the one-frame damage hits it makes against itself when the
// player lands hard on its floor, met where the floor shows on the screen.
#include "game/bosses/boss06/cBsWork06.h"
#include "game/bosses/boss06/cEshBsWork06DamageHit.h"
#include "tests/game/replay/RoadFight.h"

inline RoadFighter sixthBossFighter() {
  return {"the sixth boss", isWork<cBsWork06>, {}, 1, true, isWork<cEshBsWork06DamageHit>};
}
