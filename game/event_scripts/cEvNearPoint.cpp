/*
 * Locates the current player and keeps a task's demo-flag bit in step with whether a given point
 * is near.
 */
#include "game/event_scripts/cEvNearPoint.h"

#include <cmath>

#include "game/actor/cActWork.h"
#include "game/events/cTaskEvent.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"

QelVec3 currentPlayerCentre() {
  cGameManager* game = getGameManager();
  cActWork* player = game ? cActWork::dtiCast(game->getPlayer()) : nullptr;
  QelVec3 at;
  if (player) player->getTargetPlayerPos(at, false);
  return at;
}

bool isNearPoint(const QelVec3& player, float x, float y) {
  return std::fabs(player.x - x) < 208.0f && std::fabs(player.y - y) < 120.0f;
}

void updateNearPointFlag(cTaskEvent& task, float x, float y, int32_t bit) {
  // The bit is only as fresh as the last call. Without a player the origin is tested, so the point
  // (100, 100) would count as near.
  if (isNearPoint(currentPlayerCentre(), x, y))
    task.setDemoFlag(bit);
  else
    task.clearDemoFlag(bit);
}
