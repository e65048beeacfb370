/*
 * Finds the event-boss group by type and key among the share parameters of the scene now running.
 */
#include "game/gimmicks/cGmkBaseEventBossShareParams.h"

#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(cGmkBaseEventBossShareParams, cSceneShareParams)

cGmkBaseEventBossShareParams* cGmkBaseEventBossShareParams::current() {
  cScene* scene = ::getCurrentScene();
  if (scene == nullptr) return nullptr;
  return dtiCast(scene->getShareParams(&sDTI, kShareKey));
}
