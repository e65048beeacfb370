#include "game/scenes/cSceneBoot.h"

#include <cstdio>
#include <string>

#include "engine/core/task/QelCoroutine.h"
#include "engine/platform/app/QelSApplication.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/scenes/cSceneAppCalls.h"

QEL_DEFINE_SCENE_DTI(cSceneBoot, cScene)

namespace {
uint8_t setting(const cDataManager* data, uint32_t at, uint8_t fallback) {
  return data ? data->setting(at, fallback) : fallback;
}
}  // namespace

bool cSceneBoot::sceneMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(sceneSaveLoad);
  if (cApplication* app = getApplication()) {
    cSceneAppCalls::setLanguage(app, setting(app->getDataManager(), cDataManager::kSetLanguage, 0));
    if (cGameManager* game = app->getGameManager()) cSceneAppCalls::requestWindowed(app, game->readWindowSizeIndex());
  }
  QEL_CO_YIELD();
  {
    cApplication* app = getApplication();
    cGameManager* game = app ? app->getGameManager() : nullptr;
    const cDataManager* data = app ? app->getDataManager() : nullptr;
    if (game && setting(data, cDataManager::kSetWindowed, 1) != 1 && qelDisplayMode().windowed)
      cSceneAppCalls::requestFullScreen(app);
    const bool calibrate = game && setting(data, cDataManager::kSetCalibrated, 1) == 0;
    if (mOwner) mOwner->pushScene(calibrate ? "cSceneCalibration" : "cSceneLogo", nullptr, true, false);
  }
  QEL_CO_END();
}

bool cSceneBoot::sceneSaveLoad(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cTaskBackupRun run; uint32_t status = cTaskBackup::kPending;);
  QEL_CO_BEGIN();
  {
    cApplication* app = getApplication();
    L.run.start(new cTaskBackupSystemLoad(app ? app->getDataManager() : nullptr));
  }
  while (!L.run.done()) QEL_CO_YIELD();
  L.status = L.run.takeStatus();
  if (L.status == cTaskBackup::kOk) {
    cApplication* app = getApplication();
    if (app && app->getGameManager() && app->getDataManager())
      app->getGameManager()->loadSystemData(*app->getDataManager(), -1);
    QEL_CO_RETURN();
  }
  if (L.status == cTaskBackup::kNoFile) {
    QEL_CO_CALL(sceneSaveCreate);
    QEL_CO_RETURN();
  }
  // The game runs on the default image. The file that failed to load is
  // kept: moved out of the way, or, when that fails, protected from every
  // save of this run.
  if (cApplication* app = getApplication())
    if (cDataManager* data = app->getDataManager()) cTaskBackup::keepUnloadableFile(*data);
  QEL_CO_END();
}

bool cSceneBoot::sceneSaveCreate(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cTaskBackupRun run;);
  QEL_CO_BEGIN();
  {
    cApplication* app = getApplication();
    cSceneAppCalls::allowSoftReset(app, false);
    L.run.start(new cTaskBackupCreate(app ? app->getDataManager() : nullptr, 1));
  }
  while (!L.run.done()) QEL_CO_YIELD();
  if (L.run.takeStatus() != cTaskBackup::kOk) {
    cSceneAppCalls::allowSoftReset(getApplication(), true);
    QEL_CO_RETURN();
  }
  {
    cApplication* app = getApplication();
    cGameManager* game = app ? app->getGameManager() : nullptr;
    cDataManager* data = app ? app->getDataManager() : nullptr;
    if (game && data) {
      game->initSystemData(app);
      game->storeSaveData(*data, -1);
      const cSaveBlock settings = data->systemBlock(cDataManager::kSettings);
      if (settings.size > cDataManager::kSetLanguage)
        settings.data[cDataManager::kSetLanguage] = static_cast<uint8_t>(cSceneAppCalls::storeLanguage(app));
    }
    L.run.start(new cTaskBackupAutoSave(data, cTaskBackup::kCurrentSlot));
  }
  while (!L.run.done()) QEL_CO_YIELD();
  if (L.run.takeStatus() == cTaskBackup::kOk) {
    cApplication* app = getApplication();
    if (app && app->getGameManager() && app->getDataManager())
      app->getGameManager()->loadSystemData(*app->getDataManager(), -1);
  }
  cSceneAppCalls::allowSoftReset(getApplication(), true);
  QEL_CO_END();
}
