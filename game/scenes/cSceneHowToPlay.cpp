/*
 * Shows the instruction pages as a chain of steps, with mStep recording the one running. sceneInit
 * turns the player kind into a pilot number, which selects the files to load, and a page set,
 * which selects what the screen is built with, so it has to run before sceneMain. The key loop
 * then turns pages until cancel, and the scene fades out and leaves. Page turning is a free
 * function that needs only a scene for keys and sound and the page display.
 */
#include "game/scenes/cSceneHowToPlay.h"

#include <string>
#include <vector>

#include "engine/core/task/QelCoroutine.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/menus/cHudHowToPlay.h"

QEL_DEFINE_DTI(cSceneHowToPlayParams, cSceneParams)
QEL_DEFINE_SCENE_DTI(cSceneHowToPlay, cSceneSub)

using namespace cMenuScene;

namespace {

// The pilot's pages with the screen's parts, then the wallpaper.
std::vector<std::string> spriteFiles(int32_t pilot) {
  std::vector<QelString> packages;
  cHudHowToPlay::makeResourceList(packages, 0, static_cast<uint8_t>(pilot));
  std::vector<std::string> names;
  for (QelString& n : packages) names.push_back(n.toStdString());
  names.push_back("Wallpaper01.osb");
  return names;
}

}  // namespace

// A page count of 0 is taken as 1, so neither key turns anything. With 3 pages, the right key
// moves from 0 to 1 to 2 and then fails, since 2 < 2 is false. The sound plays only after a real
// turn.
bool turnHowToPlayPage(cScene& scene, cHudHowToPlay& hud) {
  const int32_t count = hud.pageCount() > 0 ? hud.pageCount() : 1;
  if (scene.isKeyTrigger(kKeyPageLeft) && hud.page() > 0) {
    hud.changePage(-1);
  } else if (scene.isKeyTrigger(kKeyPageRight) && hud.page() < count - 1) {
    hud.changePage(1);
  } else {
    return false;
  }
  scene.playSE(kPageSound, kMenuSoundWord);
  return true;
}

cSceneHowToPlay::cSceneHowToPlay(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
    : cSceneSub(owner, window, params, previous) {
  if (auto* p = dynamic_cast<cSceneHowToPlayParams*>(params)) {
    mParams = p;
    mMode = p->mMode;
  }
}

cSceneHowToPlay::~cSceneHowToPlay() = default;

bool cSceneHowToPlay::sceneInit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mMode == kModeInGame) {
    cApplication* app = getApplication();
    cGameManager* game = app ? app->getGameManager() : nullptr;
    // Player kinds come in threes: 0 to 2 give pilot 0, 3 to 5 pilot 1, 6 to 8 pilot 2. Pilot 0
    // keeps page set 0, as does any mode other than in-game.
    mPilot = game ? game->playerKind() / 3 : 0;
    if (mPilot == 1) mPageSet = game && game->isGameFlag(kFlagLaterPages) ? 2 : 1;
    else if (mPilot == 2) mPageSet = 3;
  }
  QEL_CO_END();
}

// The kill test after each step stops a scene that was ended during a wait from building, fading
// or calling leave afterwards.
bool cSceneHowToPlay::sceneMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mStep = kStepLoad;
  QEL_CO_CALL(coSceneLoad);
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepInit;
  QEL_CO_CALL(coSceneInit);
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepFadeIn;
  QEL_CO_CALL(coFadeIn);
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepPages;
  QEL_CO_CALL(coSceneMain);
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepFadeOut;
  QEL_CO_CALL(coFadeOut);
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepLeave;
  leave(*this);
  QEL_CO_END();
}

bool cSceneHowToPlay::coSceneLoad(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs(spriteFiles(mPilot)));
  QEL_CO_END();
}

bool cSceneHowToPlay::coSceneInit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  addWallpaper(*this, mHudList);
  {
    cHudHowToPlay::CreateParam param;
    param.variant = mPageSet;
    mHud = cHudHowToPlay::create(param);
    if (mHud) mHud->attachToLayer(this, kHudLayer);
  }
  QEL_CO_END();
}

bool cSceneHowToPlay::coFadeIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The page display's fade is started here with its own priority, so startFades is given null in
  // its place. Only this fade is waited for.
  if (mHud) mHud->startFadeIn(kFadePriority);
  startFades(mHudList, nullptr, true);
  if (mOwner) mOwner->startFadeIn(1.0f);
  while (mHud && mHud->isFading()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cSceneHowToPlay::coFadeOut(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startFades(mHudList, mHud.get(), false);
  while (mHud && mHud->isFading()) QEL_CO_YIELD();
  // Started but not waited for: sceneMain goes straight on to leave while the screen is still
  // darkening.
  if (mOwner) mOwner->startFadeOut(1.0f);
  QEL_CO_END();
}

// The loop has no end condition of its own, so it counts for as long as the scene runs its
// coroutines.
bool cSceneHowToPlay::sceneUpdatePlayTime(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    addPlayTime(getApplication(), getTimeStep());
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cSceneHowToPlay::coSceneMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mMode == kModeInGame) startCoroutine(&cSceneHowToPlay::sceneUpdatePlayTime, nullptr, kPlayTimePriority);
  for (;;) {
    // Cancel is tested before the page keys, so a frame with both pressed leaves without turning a
    // page.
    if (isKeyTrigger(kKeyCancel)) {
      playSE(kCancelSound, kMenuSoundWord);
      QEL_CO_RETURN();
    }
    if (mHud) turnHowToPlayPage(*this, *mHud);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
