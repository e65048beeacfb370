#pragma once
// The giant as the fight check sees it. The allied artillery fires only in
// answer to the player: at the giant's footholds when he comes near it, at
// the rocks thrown at him, at its head while the doors his fire opened stand
// open, and in the last phase for as long as his shots keep hitting it. Its
// shells are on the player's side of the hit engine; their hits count as his.
#include "game/bosses/boss02/cBsWork02.h"
#include "game/enemy_shots/cEshWorkGmk06.h"
#include "tests/game/replay/RoadFight.h"

inline RoadFighter giantFighter() {
  return {"the giant", isWork<cBsWork02>, {}, 1, true, isWork<cEshWorkGmk06>};
}
