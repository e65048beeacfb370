#include "game/scenes/cSceneDemoAutoSave.h"

#include "engine/core/task/QelCoroutine.h"
#include "game/flow/cSceneManager.h"

QEL_DEFINE_SCENE_DTI(cSceneDemoAutoSave, cSceneSub)

bool cSceneDemoAutoSave::sceneMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelCoArgs> save;);
  QEL_CO_BEGIN();
  if (mOwner) mOwner->startFadeIn(1.0f);
  QEL_CO_YIELD();
  // sceneAutoSave logs a failed save and leaves the image marked changed,
  // so the next save tries again; the flow goes on either way.
  L.save = new AutoSaveArgs(true, true, false);
  startCoroutine(&cSceneSub::sceneAutoSave, L.save.get(), kAutoSavePriority);
  while (!L.save->isEnd()) QEL_CO_YIELD();
  if (mOwner) mOwner->startFadeOut(1.0f);
  QEL_CO_YIELD();
  if (mOwner) mOwner->popScenes(1);
  QEL_CO_END();
}
