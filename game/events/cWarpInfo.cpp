#include "game/events/cWarpInfo.h"

#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cWarpInfo, QelObject)

void cWarpInfo::resetAll() {
  mEntryMap = kFirstMap;
  mPrevEntryMap = 0;
  for (int32_t& s : mSlots) s = -1;
  mFlags = 0;
  mMarkedPos[0] = mMarkedPos[1] = mMarkedPos[2] = 0.0f;
  mHasEntry = false;
  mDoorsClosed = 0;
  clearNearest();
}

void cWarpInfo::clearNearest() {
  for (int32_t& n : mNearest) n = -1;
  mHasWarpObject = false;
}

bool isPlayerGroupFlag() {
  const cGameManager* game = getGameManager();
  if (!game) return false;
  switch (game->playerKind() / 3) {
    case 0:
    case 1:
      return game->isGameFlag(164);
    case 2:
      return game->isGameFlag(429);
    default:
      return false;
  }
}
