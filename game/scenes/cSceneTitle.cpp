#include "game/scenes/cSceneTitle.h"

#include <iterator>

#include "engine/core/math/QelVec3.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "game/flow/cApplication.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cSceneManager.h"
#include "game/menus/cHudTitleMenu.h"
#include "game/scenes/cSceneAppCalls.h"
#include "port/window/QelPortWindow.h"

QEL_DEFINE_SCENE_DTI(cSceneTitle, cScene)

namespace {
struct Entry {
  int32_t id;
  const char* track;
};
// In menu order.
constexpr Entry kEntries[] = {
    {cSceneTitle::kGameStart, "GameStart"},
    {cSceneTitle::kOptions, "Options"},
    {cSceneTitle::kCalibration, "Controller_Settings"},
    {cSceneTitle::kHowToPlay, "HowToPlay"},
    {cSceneTitle::kExtra, "Extra"},
    {cSceneTitle::kQuit, "Quit_Game"},
};
static_assert(std::size(kEntries) == cSceneTitle::kMaxEntries);
}  // namespace

cSceneTitle::cSceneTitle(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
    : cScene(owner, window, params, previous) {
  mCount = kMaxEntries;
}

cSceneTitle::~cSceneTitle() = default;

const char* cSceneTitle::getTitleOsbName(int32_t language) { return language == 0 ? "Title.osb" : "Title_En.osb"; }

cHudTitleMenu* cSceneTitle::menu() const { return mMenu.get(); }

bool cSceneTitle::sceneMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs({getTitleOsbName(cSceneAppCalls::language(getApplication())),
                                                  cHudTitleMenu::kPartsPackage},
                                                 Need::kRequired));
  createMenu();
  QEL_CO_CALL(sceneDisp);
  if (mChosenId == kGameStart) QEL_CO_CALL(coBootSceneGame);
  else if (mChosenId == kOptions) QEL_CO_CALL(coBootOption);
  else if (mChosenId == kCalibration) QEL_CO_CALL(coBootCalibration);
  else if (mChosenId == kHowToPlay) QEL_CO_CALL(coBootHowToPlay);
  else if (mChosenId == kExtra) QEL_CO_CALL(coBootExtra);
  else if (mChosenId == kQuit) QEL_CO_CALL(coBootQuitGame);
  else {
    // Any other id, "nothing chosen" included.
    QEL_CO_CALL(coBootOPDemo);
    // The title music stops at once when the opening comes back.
    stopBGM(0.0f);
  }
  QEL_CO_END();
}

void cSceneTitle::createMenu() {
  mMenu = new cHudTitleMenu(0, 0, 0, 0);
  mMenu->setup(getTitleOsbName(cSceneAppCalls::language(getApplication())));
  setCursorShown(false);
  mMenu->mLayerIndex = kMenuLayer;
  mMenu->attachToLayer(kMenuLayer, nullptr);
  for (int32_t i = 0; i < mCount; ++i) {
    mMenu->addItem(hashName(kEntries[i].track), QelVec3(0.0f, -12.0f - 16.0f * static_cast<float>(i), 0.0f));
    mEntryIds[i] = kEntries[i].id;
  }
}

bool cSceneTitle::sceneDisp(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setCursorShown(true);
  startCoroutine(&cSceneTitle::coCursor, nullptr, 0, false);
  playBGM(0.0f, kTitleBGMCue, kTitleBGMId);
  if (mOwner) mOwner->startFadeIn(1.0f);
  mMenu->startFadeIn(kMenuFadePriority);
  while (mMenu->isFading()) QEL_CO_YIELD();
  while (!mChosen) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new WaitArgs(kChosenPause));
  mMenu->startFadeOut(kMenuFadePriority);
  while (mMenu->isFading()) QEL_CO_YIELD();
  if (mOwner) mOwner->startFadeOut(1.0f);
  QEL_CO_END();
}

bool cSceneTitle::coCursor(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float idle = 0.0f;);
  QEL_CO_BEGIN();
  mMenu->selectItem(mCursor);
  QEL_CO_CALL_ARGS(waitProc, new WaitArgs(kCursorDelay));
  L.idle = kIdleTime;
  for (;;) {
    L.idle -= getTimeStep();
    if (L.idle <= 0.0f) {
      mChosenId = kNone;
      mChosen = true;
      QEL_CO_RETURN();
    }
    // The application's own key tests: the scene's input lock does not
    // hold the title menu.
    if (decided()) {
      for (;;) QEL_CO_YIELD();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cSceneTitle::decided() {
  cApplication* app = context().application();
  if (!app) return false;
  if (app->isKeyTrigger(kKeyDecide)) {
    mMenu->startDecide();
    playSE(kDecideSound, kMenuSoundWord);
    mChosenId = mCursor >= 0 && mCursor < mCount ? mEntryIds[mCursor] : kNone;
    mChosen = true;
    return true;
  }
  if (cSceneAppCalls::updateMenuCursor(app, mCursor, mCount)) {
    mMenu->selectItem(mCursor);
    playSE(kCursorSound, kMenuSoundWord);
  }
  return false;
}

void cSceneTitle::setCursorShown(bool shown) {
  if (cHudTitleMenu::cHudTitleMenuCursor* cursor = mMenu ? mMenu->cursor() : nullptr)
    cursor->QelObjParams::mVisible = shown ? 1 : 0;
}

bool cSceneTitle::isCursorShown() const {
  const cHudTitleMenu::cHudTitleMenuCursor* cursor = mMenu ? mMenu->cursor() : nullptr;
  return cursor && cursor->QelObjParams::mVisible != 0;
}

void cSceneTitle::pushOver(const char* name) {
  if (mOwner) mOwner->pushScene(name, nullptr, true, false);
}

bool cSceneTitle::coBootSceneGame(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  pushOver("cSceneFileSelect");
  QEL_CO_END();
}

bool cSceneTitle::coBootOption(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  pushOver("cSceneOption");
  QEL_CO_END();
}

bool cSceneTitle::coBootCalibration(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  pushOver("cSceneCalibration");
  QEL_CO_END();
}

bool cSceneTitle::coBootHowToPlay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  pushOver("cSceneHowToPlay");
  QEL_CO_END();
}

bool cSceneTitle::coBootExtra(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  pushOver("cSceneExtra");
  QEL_CO_END();
}

bool cSceneTitle::coBootQuitGame(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The main loop ends on the window's destruction; nothing is saved here.
  if (QelPortWindow* window = qelMainWindow()) window->destroy();
  QEL_CO_END();
}

bool cSceneTitle::coBootOPDemo(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mOwner) mOwner->changeScene("cSceneOPDemo", nullptr, 1);
  QEL_CO_END();
}
