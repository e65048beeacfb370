#pragma once
// The work kinds: the type word of a work's task node.
#include <cstdint>

enum cWorkKind : uint32_t {
  kWorkKindPlayer = 0,
  kWorkKindEnemy = 1,
  kWorkKindBoss = 2,
  kWorkKindPlayerShot = 3,
  kWorkKindEnemyShot = 4,
  kWorkKindEffect = 5,
  kWorkKindGimmick = 6,
  kWorkKindItem = 7,
  kWorkKindHud = 8,
  kWorkKindNpc = 10,
};
