#include "game/mid_bosses/cMBsDemoLink.h"

#include "game/actor/cEmWork.h"
#include "game/flow/cGameManager.h"

bool registerMidBossDemoName(cEmWork& work, const char* name) {
  cGameManager* game = getGameManager();
  if (game == nullptr || game->getDemo() == nullptr) return false;
  work.registerDemoName(name);
  return true;
}

void applyMidBossCommand5(cEmWork& work, uint8_t v) {
  work.mVisible = v;
  work.setShadowSeqFlag(v);
  work.setHitEnable(v != 0);
  work.setSuspended(v != 0);
}
