#include "game/scenes/cSceneMenuFrame.h"

#include <cstdio>
#include <cstring>

#include "game/actor/cHudWork.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"
#include "game/scenes/cSceneAppCalls.h"

namespace cMenuScene {

void startFades(const HudList& list, cHudWork* main, bool in) {
  bool mainInList = false;
  for (const auto& hud : list) {
    if (!hud) continue;
    if (hud.get() == main) mainInList = true;
    if (in) hud->startFadeIn(kFadePriority);
    else hud->startFadeOut(kFadePriority);
  }
  if (main && !mainInList) {
    if (in) main->startFadeIn(kFadePriority);
    else main->startFadeOut(kFadePriority);
  }
}

void leave(cScene& scene) {
  if (scene.mOwner) scene.mOwner->popScenes(1);
}

float playTime(cApplication* app) {
  cGameManager* game = app ? app->getGameManager() : nullptr;
  if (!game) return 0.0f;
  float t;
  std::memcpy(&t, &game->mSlotSummary[1], 4);
  return t;
}

void addPlayTime(cApplication* app, float step) {
  cGameManager* game = app ? app->getGameManager() : nullptr;
  if (!game) return;
  float t = playTime(app) + step;
  if (t > kMaxPlayTime) t = kMaxPlayTime;
  std::memcpy(&game->mSlotSummary[1], &t, 4);
}

}  // namespace cMenuScene

cMenuSettingsSave::~cMenuSettingsSave() {
  if (mRefused) cSceneAppCalls::allowSoftReset(mApp, true);
}

void cMenuSettingsSave::start(cApplication* app) {
  mApp = app;
  cSceneAppCalls::allowSoftReset(app, false);
  mRefused = true;
  cDataManager* data = app ? app->getDataManager() : nullptr;
  if (data && app->getGameManager()) app->getGameManager()->storeSaveData(*data, -1);
  mRun.start(new cTaskBackupAutoSave(data, cTaskBackup::kCurrentSlot));
}

uint32_t cMenuSettingsSave::finish() {
  if (mRefused) cSceneAppCalls::allowSoftReset(mApp, true);
  mRefused = false;
  const uint32_t status = mRun.takeStatus();
  if (status != cTaskBackup::kOk)
    std::fprintf(stderr, "Settings: the save file could not be written (status %u)\n", static_cast<unsigned>(status));
  return status;
}
