#pragma once
// The beaten flags of the boss table: the game flag that marks each of the
// 39 fights (codes 0 to 38) won. Bosses and boss gimmicks ask it at start-up
// whether their fight is still to come.
#include <cstdint>

// The number of fights; code 39 means "no fight".
constexpr int32_t kBossFightCount = 39;

// The game flag that marks the fight won, or -1 for a code outside 0 to 38.
int32_t getBossBeatenFlag(int32_t code);

// True while the fight of that code is still to be fought. Codes outside 0
// to 38 have no row and count as alive. Code 14 opens only once the fight
// of code 13 is won (flag 30) and game flag 305 is set; until then it
// counts as not alive.
bool isBossAlive(int32_t code);
