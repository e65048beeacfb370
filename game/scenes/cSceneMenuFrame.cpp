/*
 * Gives the menu scenes their common helpers: building and fading the works on screen, handling
 * popups, counting play time and saving. A scene collects its works in a list, the fade coroutines
 * start them together and wait on the work menuHud returns. There are two ways to save: coSaveData
 * first copies the game manager's state into the save image, while coSave writes the image as the
 * scene left it. Both run the write as a task, yield until it is done and leave its status in
 * mLastSaveStatus.
 */
#include "game/scenes/cSceneMenuFrame.h"

#include <cstdio>
#include <cstring>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cHudWork.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"
#include "game/menus/cHudPopupWindow.h"
#include "game/menus/cHudWallpaper.h"
#include "game/scenes/cSceneAppCalls.h"

namespace cMenuScene {

void startFades(const HudList& list, cHudWork* main, bool in) {
  bool mainInList = false;
  for (const auto& hud : list) {
    if (!hud) continue;
    // Noted so that the main work's fade is not started a second time below.
    if (hud.get() == main) mainInList = true;
    if (in) hud->startFadeIn(kFadePriority);
    else hud->startFadeOut(kFadePriority);
  }
  if (main && !mainInList) {
    if (in) main->startFadeIn(kFadePriority);
    else main->startFadeOut(kFadePriority);
  }
}

void addHud(cScene& scene, HudList& list, cHudWork* hud) {
  hud->attachToLayer(&scene, kHudLayer);
  list.push_back(hud);
}

void addWallpaper(cScene& scene, HudList& list) {
  cHudWork::SPtr wallpaper(new cHudWallpaper(0, 0, 0, 0));
  addHud(scene, list, wallpaper.get());
}

QelTSharedPointer<cHudPopupWindow> makePopup(cScene& scene, int32_t style, const char* label, int32_t choice) {
  QelTSharedPointer<cHudPopupWindow> popup = cHudPopupWindow::create(style, kPopupTable, label, kPopupLayer);
  if (!popup) return popup;
  popup->attachToLayer(&scene, kHudLayer);
  popup->open(choice);
  return popup;
}

void killPopup(QelTSharedPointer<cHudPopupWindow>& popup) {
  if (cHudPopupWindow* p = popup.get()) p->setKill(true);
  popup.reset();
}

void leave(cScene& scene) {
  if (scene.mOwner) scene.mOwner->popScenes(1);
}

float playTime(cApplication* app) {
  cGameManager* game = app ? app->getGameManager() : nullptr;
  if (!game) return 0.0f;
  float t;
  // The time lies in the summary as the bits of a float, so the bytes are copied rather than
  // converted; addPlayTime writes them back the same way.
  std::memcpy(&t, &game->mSlotSummary[1], 4);
  return t;
}

void addPlayTime(cApplication* app, float step) {
  cGameManager* game = app ? app->getGameManager() : nullptr;
  if (!game) return;
  float t = playTime(app) + step;
  // For example 21599998 plus a step of 4 is cut back to 21600000.
  if (t > kMaxPlayTime) t = kMaxPlayTime;
  std::memcpy(&game->mSlotSummary[1], &t, 4);
}

}  // namespace cMenuScene

cMenuSettingsSave::~cMenuSettingsSave() {
  // Covers a scene that ends in the middle of a save. After finish the flag is false and nothing
  // more is done here.
  if (mRefused) cSceneAppCalls::allowSoftReset(mApp, true);
}

void cMenuSettingsSave::start(cApplication* app) {
  mApp = app;
  cSceneAppCalls::allowSoftReset(app, false);
  mRefused = true;
  cDataManager* data = app ? app->getDataManager() : nullptr;
  // The image must hold the current settings before the task that writes it is started.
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

bool cSceneMenu::coFadeIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  cMenuScene::startFades(mHudList, menuHud(), true);
  // This fade is started alongside the others but not waited for; the coroutine ends with the
  // menu's main work.
  if (mOwner) mOwner->startFadeIn(1.0f);
  while (menuHud() && menuHud()->isFading()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cSceneMenu::coFadeOut(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  cMenuScene::startFades(mHudList, menuHud(), false);
  while (menuHud() && menuHud()->isFading()) QEL_CO_YIELD();
  // Started only once the main work has faded, and left running when this coroutine ends.
  if (mOwner) mOwner->startFadeOut(1.0f);
  QEL_CO_END();
}

bool cSceneMenu::coSaveData(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cMenuSettingsSave save;);
  QEL_CO_BEGIN();
  L.save.start(getApplication());
  while (!L.save.done()) QEL_CO_YIELD();
  mLastSaveStatus = L.save.finish();
  QEL_CO_END();
}

bool cSceneMenu::coSave(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cTaskBackupRun save; float countdown = 0.0f;);
  QEL_CO_BEGIN();
  {
    cApplication* app = getApplication();
    cDataManager* data = app ? app->getDataManager() : nullptr;
    if (data) data->mModified = 1;
    // Until the write ends, the status must not show the result of an earlier save.
    mLastSaveStatus = cTaskBackup::kPending;
    L.save.start(new cTaskBackupAutoSave(data, cTaskBackup::kCurrentSlot));
  }
  L.countdown = cMenuScene::kSaveShowFrames;
  // Both conditions must be met. With a time step of 1, a write done after 10 frames still waits
  // out the 60, and one that takes 90 is waited for although the countdown is long below zero.
  while (!L.save.done() || L.countdown > 0.0f) {
    L.countdown -= getTimeStep();
    QEL_CO_YIELD();
  }
  mLastSaveStatus = L.save.takeStatus();
  if (mLastSaveStatus != cTaskBackup::kOk) {
    std::fprintf(stderr, "Menu: the save file could not be written (status %u)\n",
                 static_cast<unsigned>(mLastSaveStatus));
    cApplication* app = getApplication();
    if (cDataManager* data = app ? app->getDataManager() : nullptr) data->mModified = 1;
  }
  QEL_CO_END();
}
