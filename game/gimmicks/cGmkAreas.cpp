/*
 * Compares the game manager's whole area code with a table of two, so no other area, even a
 * neighbouring one, matches.
 */
#include "game/gimmicks/cGmkAreas.h"

#include <cstdint>

#include "game/flow/cGameManager.h"

namespace {
constexpr uint32_t kSandSnowAreas[] = {0x600000C, 0x600002A};
}  // namespace

bool isSandSnowArea() {
  const cGameManager* game = getGameManager();
  if (game == nullptr) return false;
  const uint32_t area = game->getAreaCode();
  for (const uint32_t id : kSandSnowAreas)
    if (area == id) return true;
  return false;
}
