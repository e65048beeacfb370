/*
 * Runs the warp screen as a chain of coroutines: load the planet's map files, build the mini map,
 * wait for a key, fade out, leave. Each step starts when the one before has finished, so
 * coSceneInit runs with the map files loaded. Members carry what the steps share. The answer goes
 * into the parameter record before the fade-out begins, while the map can still be asked for its
 * cursor.
 */
#include "game/scenes/cSceneWarp.h"

#include "engine/core/task/QelCoroutine.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/menus/cHudMiniMap.h"
#include "game/menus/cHudMiniMapView.h"
#include "game/scenes/cResMiniMapData.h"
#include "game/scenes/cResUpdaterLoadMap.h"

QEL_DEFINE_SCENE_DTI(cSceneWarp, cScene)

using namespace cMenuScene;

cSceneWarp::cSceneWarp(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
    : cScene(owner, window, params, previous) {
  // Null when the record is of another type; coSelect then writes no answer.
  mParams = dynamic_cast<cSceneWarpParams*>(params);
  cApplication* app = getApplication();
  if (cGameManager* game = app ? app->getGameManager() : nullptr) mAreaCode = static_cast<int32_t>(game->mAreaCode);
}

cSceneWarp::~cSceneWarp() = default;

bool cSceneWarp::sceneMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coFadeIn);
  QEL_CO_CALL(coSelect);
  QEL_CO_CALL(coFadeOut);
  leave(*this);
  QEL_CO_END();
}

bool cSceneWarp::coFadeIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coSceneLoad);
  QEL_CO_CALL(coSceneInit);
  startFades(mHudList, nullptr, true);
  while (!mHudList.empty() && mHudList.front() && mHudList.front()->isFading()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cSceneWarp::coSceneLoad(QEL_CO_PARAMS) {
  // These live in L because the loop yields: a plain local would not last from one call of the
  // coroutine to the next.
  QEL_CO_LOCALS(cNameList files; size_t next = 0; cResUpdaterLoadMap::SPtr loader;);
  QEL_CO_BEGIN();
  {
    cApplication* app = getApplication();
    cGameManager* game = app ? app->getGameManager() : nullptr;
    // Three kinds make one character, so kind 7 gives 2.
    const int32_t kind = game ? game->playerKind() / 3 : 0;
    // The top byte of the area code picks the files: 0x05012300 gives 5. The mask drops the sign
    // bits a negative code would shift in.
    getPlanetMapFiles((mAreaCode >> 24) & 0xff, kind, L.files);
  }
  for (L.next = 0; L.next < L.files.size(); ++L.next) {
    L.loader = new cResUpdaterLoadMap(L.files[L.next], cResUpdaterLoadMap::kWaited);
    while (!L.loader->isDone()) QEL_CO_YIELD();
    mMapList.push_back(L.loader->result());
  }
  QEL_CO_END();
}

bool cSceneWarp::coSceneInit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mMiniMap = cHudMiniMap::createForWarp();
  if (mMiniMap) {
    mHudList.push_back(mMiniMap.get());
    mMiniMap->attachToLayer(this, kMapLayer);
  }
  QEL_CO_END();
}

int32_t cSceneWarp::selectedDestination() const {
  const cHudMiniMapView* view = mMiniMap ? mMiniMap->view() : nullptr;
  // A map without a visited warp point offers nothing to choose.
  if (!view || view->selectedWarp() >= view->warpCount()) return -1;
  return static_cast<int32_t>(view->warpNumber(view->selectedWarp()));
}

bool cSceneWarp::coSelect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mChoice = kNoChoice;
  while (mChoice == kNoChoice) {
    // Decide is asked first and wins if both keys come in one frame.
    if (isKeyTrigger(kKeyDecide)) {
      playSE(kDecideSound, kMenuSoundWord);
      mChoice = kSelect;
    } else if (isKeyTrigger(kKeyCancel)) {
      playSE(kCancelSound, kMenuSoundWord);
      mChoice = kCancel;
    } else {
      QEL_CO_YIELD();
    }
  }
  if (mMiniMap) mMiniMap->mCloseRequest = 1;
  if (mParams && mParams->mTakesResult) mParams->mDestination = mChoice == kSelect ? selectedDestination() : -1;
  QEL_CO_END();
}

bool cSceneWarp::coFadeOut(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startFades(mHudList, nullptr, false);
  if (mMiniMap) mMiniMap->mCloseRequest = 1;
  while (mMiniMap && !mMiniMap->mClosed) QEL_CO_YIELD();
  for (const auto& hud : mHudList)
    if (hud) hud->mVisible = 0;
  if (mOwner) mOwner->startFadeOut(1.0f);
  QEL_CO_END();
}
