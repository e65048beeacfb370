#pragma once
// What an enemy leaves behind: a weighted pick from the drop table of its
// drop type, spawned as a timed item at its centre.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"

class cHitWork;
class cWork;

// The item type that means no item.
constexpr uint32_t kNoDropItem = 255;
// How long a dropped item lives, in frames.
constexpr float kDropItemLifeTime = 1200.0f;

// One request to the items' spawner.
struct cItmSpawnRequest {
  QelVec3 position;
  uint32_t itemType = kNoDropItem;
  int32_t kind = 0;
  // Set: the item starts its life timer with `lifeTime` frames.
  bool timed = false;
  float lifeTime = kDropItemLifeTime;
};

// The spawner the items register: it refuses the types it does not know
// (the no-item type among them) with null, else adds the item to the scene
// and returns it. Without one nothing spawns. Returns the previous spawner.
using cItmSpawnFn = cWork* (*)(const cItmSpawnRequest& request);
cItmSpawnFn setItemSpawner(cItmSpawnFn spawner);

// The item type the random number picks from the drop type's table: the
// number modulo the table's total weight falls in one entry's share.
// Drop types above 11 use table 0, which drops nothing.
uint32_t pickDropItem(uint32_t dropType, uint32_t random);
// Picks from the enemy's drop table (the drop type of its character hit
// control) and spawns the item, timed, at the enemy's centre. Null, and no
// spawn, for an enemy without a character hit control.
cWork* spawnDropItem(uint32_t random, cHitWork* enemy);
// Spawns an item of kind 0 with a life of 1200 frames at the position.
cWork* spawnItemAt(const QelVec3& position, uint32_t itemType, bool timed);

// Applies an item the player touched: the item is taken once, and
// the types that recover (0 to 7 and 11) go to the player's recovery.
// Nothing when either is null, the touched work is no item or the player
// no player work. Defined with the item (game/gimmicks/cItmWork00.cpp).
void applyPickup(cWork* player, cWork* touched);

// The member through which a player carries the drop service.
class cDropItemControl : public QelObject {
  QEL_DECLARE_DTI(cDropItemControl)
};
