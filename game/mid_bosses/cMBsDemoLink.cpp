#include "game/mid_bosses/cMBsDemoLink.h"

#include "game/actor/cEmWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/scenes/cSceneSub.h"

bool registerMidBossDemoName(cEmWork& work, const char* name) {
  cGameManager* game = getGameManager();
  if (game == nullptr) return false;
  // A stage that is still loading has not booted its events yet: when it
  // does, it drops the controller it finds (the last scene's, or one made on
  // first use) for a new one, and a name kept in the old one would be lost
  // with it.
  if (cSceneSub* scene = cSceneSub::dtiCast(::getCurrentScene()); scene != nullptr && !scene->mEventsBooted)
    return false;
  if (game->getDemo() == nullptr) return false;
  work.registerDemoName(name);
  return true;
}

void applyMidBossCommand5(cEmWork& work, uint8_t v) {
  work.mVisible = v;
  work.setShadowSeqFlag(v);
  work.setHitEnable(v != 0);
  work.setSuspended(v != 0);
}
