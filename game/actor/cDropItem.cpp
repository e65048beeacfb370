/*
 * Turns an enemy's drop type and a random number into an item request. spawnDropItem picks the
 * type through pickDropItem and hands it, with the enemy's centre, to spawnItemAt, which fills the
 * request for the registered spawner. That spawner is a single file-wide pointer, so
 * setItemSpawner has to be called before anything can drop.
 */
#include "game/actor/cDropItem.h"

#include <iterator>

#include "game/actor/cHitControl.h"
#include "game/actor/cHitWork.h"
#include "game/actor/cPlWork.h"

QEL_DEFINE_DTI(cDropItemControl, QelObject)

namespace {

struct DropEntry {
  uint8_t weight;
  uint8_t itemType;
};
struct DropTable {
  uint32_t count;
  DropEntry entries[5];
};

constexpr uint8_t kNone = static_cast<uint8_t>(kNoDropItem);
// Every table's weights add up to 16.
constexpr DropTable kDropTables[] = {
    {1, {{16, kNone}}},
    {5, {{4, 0}, {1, 1}, {3, 2}, {1, 3}, {7, kNone}}},
    {5, {{2, 0}, {5, 1}, {2, 2}, {5, 3}, {2, kNone}}},
    {2, {{10, 2}, {6, 3}}},
    {2, {{6, 0}, {10, kNone}}},
    {3, {{6, 0}, {2, 1}, {8, kNone}}},
    {3, {{4, 0}, {8, 1}, {4, kNone}}},
    {1, {{16, kNone}}},
    {4, {{3, 0}, {2, 6}, {1, 4}, {10, kNone}}},
    {5, {{1, 1}, {5, 7}, {7, 4}, {1, 5}, {2, kNone}}},
    {2, {{10, 6}, {6, 7}}},
    {2, {{10, 4}, {6, 5}}},
};

cItmSpawnFn gItemSpawner = nullptr;

// Adds up the weights until the sum passes k. In table 1 a random number of 21 gives k = 5; the
// sums run 4, 5, 8, and 8 is the first above 5, so type 2 is picked. A zero total returns early
// because the modulo would divide by zero.
uint32_t pickFrom(const DropTable& table, uint32_t random) {
  uint32_t total = 0;
  for (uint32_t i = 0; i < table.count; ++i) total += table.entries[i].weight;
  if (total == 0) return kNoDropItem;
  const uint32_t k = random % total;
  uint32_t sum = 0;
  for (uint32_t i = 0; i < table.count; ++i) {
    sum += table.entries[i].weight;
    if (sum > k) return table.entries[i].itemType;
  }
  return kNoDropItem;
}

}  // namespace

cItmSpawnFn setItemSpawner(cItmSpawnFn spawner) {
  const cItmSpawnFn previous = gItemSpawner;
  gItemSpawner = spawner;
  return previous;
}

uint32_t pickDropItem(uint32_t dropType, uint32_t random) {
  if (dropType >= std::size(kDropTables)) dropType = 0;
  return pickFrom(kDropTables[dropType], random);
}

cWork* spawnDropItem(uint32_t random, cHitWork* enemy) {
  cHitControlChara* control = enemy ? cHitControlChara::castFrom(enemy->mHitControl.get()) : nullptr;
  if (!control) return nullptr;
  // As an unsigned 16-bit value, a drop type of -1 becomes 65535, which lies outside the tables
  // and so uses table 0.
  const uint32_t itemType = pickDropItem(static_cast<uint16_t>(control->mDropType), random);
  QelVec3 centre;
  enemy->getCenterPos(centre);
  return spawnItemAt(centre, itemType, true);
}

cWork* spawnItemAt(const QelVec3& position, uint32_t itemType, bool timed) {
  if (!gItemSpawner) return nullptr;
  cItmSpawnRequest request;
  request.position = position;
  request.itemType = itemType;
  request.kind = 0;
  request.timed = timed;
  request.lifeTime = kDropItemLifeTime;
  return gItemSpawner(request);
}
