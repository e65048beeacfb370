#pragma once
// The scripted end of the sixth boss in the replays that play past it.
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/bosses/boss06/cBsWork06.h"

// Brings every sixth boss of the scene's layer 6 down to the 5 hit points
// of one damage hit of its own kind and lands that hit; true when one was
// struck.
inline bool strikeSixthBoss() {
  QelSSceneContext* contexts = QelSSceneContext::getInstance();
  QelSceneContext* context = contexts != nullptr ? contexts->current() : nullptr;
  if (context == nullptr) return false;
  bool struck = false;
  for (const auto& c : context->layerTask(6)->getChildren())
    if (cBsWork06* b = cBsWork06::dtiCast(c.get())) {
      b->setHp(5);
      b->spawnDamageHit(0);
      struck = true;
    }
  return struck;
}
