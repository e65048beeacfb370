/*
 * Runs the extras menu as one chain of coroutine steps: load, build, fade in, choose, save, fade
 * out, leave. The choosing step switches between the list and the guest mode, which hand over to
 * each other through mMode and end the loop through mLeave or mStarted. The back row goes on
 * through the save and the fade, while a confirmed guest mode does its own fade, asks the manager
 * for the file select and stops the chain there.
 */
#include "game/scenes/cSceneExtra.h"

#include <string>

#include "engine/core/task/QelCoroutine.h"
#include "game/flow/cApplication.h"
#include "game/flow/cSceneManager.h"
#include "game/menus/cHudCursor.h"
#include "game/menus/cHudExtra.h"
#include "game/menus/cHudHowToPlay.h"
#include "game/menus/cHudPopupWindow.h"
#include "game/menus/cHudTextBase.h"
#include "game/scenes/cSceneFileSelect.h"
#include "game/scenes/cSceneHowToPlay.h"

QEL_DEFINE_SCENE_DTI(cSceneExtra, cScene)

using namespace cMenuScene;

namespace {

// The last row has to stay the back row, since coSelectMain treats the highest index as leaving.
// The length 2 is repeated in showMenu, so a new row needs both changed.
constexpr cHudOption::Item kExtraList[] = {{"MENU_EX_PLAYER_MODE", 0}, {"MENU_BACK", 1}};

// Ends the page screen when the mode is ended early (the scene replaced).
struct PagesEnd {
  PagesEnd() = default;
  PagesEnd(const PagesEnd&) = delete;
  PagesEnd& operator=(const PagesEnd&) = delete;
  // Lives in the locals of coSelectExPlayerMode, so the pages end with that coroutine on its
  // normal exits too. The weak pointer makes it do nothing once the scene itself is gone.
  ~PagesEnd() {
    if (cSceneExtra* s = scene.get()) {
      if (cHudHowToPlay* pages = s->mPages.get()) pages->setKill(true);
      s->mPages.reset();
    }
  }
  QelTWeakPointer<cSceneExtra> scene;
};

// The screen's packages, then every set of instruction pages.
std::vector<std::string> spriteFiles() {
  std::vector<std::string> names = {"Option.osb|parts.osb|GraphicText02.osb", "Wallpaper01.osb",
                                    "Popup.osb|Cursor.osb|black.osb"};
  std::vector<QelString> pages;
  cHudHowToPlay::makeResourceList(pages, 1, 0);
  for (QelString& n : pages) names.push_back(n.toStdString());
  return names;
}

}  // namespace

cSceneExtra::cSceneExtra(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
    : cSceneMenu(owner, window, params, previous) {}

// A scene ended in the middle of coPopup never reaches that coroutine's own release of the popup.
cSceneExtra::~cSceneExtra() { destroySystemPopup(); }

bool cSceneExtra::sceneMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mStep = kStepLoad;
  QEL_CO_CALL(coSceneLoad);
  // The kill mark is tested after each step, so a scene that is being ended does not start the
  // next one.
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepInit;
  QEL_CO_CALL(coSceneInit);
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepFadeIn;
  QEL_CO_CALL(coFadeIn);
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepSelect;
  QEL_CO_CALL(coSelect);
  // The guest mode has handed over to the file select.
  if (isKill() || mStarted) QEL_CO_RETURN();
  mStep = kStepSave;
  QEL_CO_CALL(coSaveData);
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepFadeOut;
  QEL_CO_CALL(coFadeOut);
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepLeave;
  leave(*this);
  QEL_CO_END();
}

bool cSceneExtra::coSceneLoad(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs(spriteFiles()));
  QEL_CO_CALL_ARGS(loadTB2List, new NameListArgs({kOptionTable, kPopupTable}));
  QEL_CO_END();
}

bool cSceneExtra::coSceneInit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mHud = new cHudExtra(0, 0, 0, 0);
  mHud->buildLayout();
  addHud(*this, mHudList, mHud.get());
  addWallpaper(*this, mHudList);
  showMenu();
  QEL_CO_END();
}

cHudWork* cSceneExtra::menuHud() const { return mHud.get(); }

int32_t cSceneExtra::showMenu() {
  // Returns the number of rows shown, which coSelectMain takes as the range of its cursor; 0 when
  // there is no screen yet.
  if (!mHud) return 0;
  if (mHud->title()) mHud->title()->setText("TITLE_EXTRA");
  mHud->setItems(kExtraList, 2);
  mHud->moveCursor(static_cast<uint32_t>(mCursor));
  return 2;
}

bool cSceneExtra::coSelect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Each round runs one menu to its end, and the mode that menu left in mMode picks the next
    // round's.
    mLeave = false;
    if (mMode == kModeGuest) {
      QEL_CO_CALL(coSelectExPlayerMode);
    } else {
      QEL_CO_CALL(coSelectMain);
    }
    if (mLeave || mStarted) QEL_CO_RETURN();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cSceneExtra::coSelectMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t count = 2;);
  QEL_CO_BEGIN();
  mLeave = false;
  // The guest mode empties the list and hides the cursor, so both are set up again on each entry.
  L.count = showMenu();
  if (mCursor < 0 || mCursor >= L.count) mCursor = 0;
  if (mHud->cursor()) mHud->cursor()->mVisible = 1;
  for (;;) {
    if (isKeyTrigger(kKeyDecide)) {
      playSE(kDecideSound, kMenuSoundWord);
      break;
    }
    if (isKeyTrigger(kKeyCancel)) {
      // Cancel is turned into a choice of the back row: with two rows mCursor becomes 1, and the
      // test after the loop then sets mLeave.
      mCursor = L.count - 1;
      mHud->moveCursor(static_cast<uint32_t>(mCursor));
      playSE(kCancelSound, kMenuSoundWord);
      break;
    }
    if (cApplication* app = getApplication(); app && app->updateMenuCursor(mCursor, L.count)) {
      mHud->moveCursor(static_cast<uint32_t>(mCursor));
      playSE(kCursorSound, kMenuSoundWord);
    }
    QEL_CO_YIELD();
  }
  if (mCursor == L.count - 1) mLeave = true;
  else mMode = mCursor == 0 ? kModeGuest : kModeList;
  QEL_CO_END();
}

bool cSceneExtra::coPopup(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t choice = -1;);
  QEL_CO_BEGIN_ARGS(PopupArgs);
  openSystemPopup(A.style, A.label);
  while (isSystemPopupOpening()) QEL_CO_YIELD();
  while (systemPopup() && !updateSystemPopup(L.choice)) QEL_CO_YIELD();
  closeSystemPopup();
  while (isSystemPopupClosing()) QEL_CO_YIELD();
  destroySystemPopup();
  // The answer stays -1 if the popup goes away before updateSystemPopup sets one; a null pointer
  // means the caller does not want it.
  if (A.choice) *A.choice = L.choice;
  QEL_CO_END();
}

bool cSceneExtra::coSelectExPlayerMode(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(PagesEnd end; int32_t choice = 0;);
  QEL_CO_BEGIN();
  // Set before the first wait, so that an early end at any later point still removes the pages.
  L.end.scene = this;
  mPilots = {Pilot{kGuestPilot, kGuestPages}};
  mPilotIndex = 0;
  mHud->setItems(nullptr, 0);
  if (mHud->cursor()) mHud->cursor()->mVisible = 0;
  QEL_CO_CALL_ARGS(coPopup, new PopupArgs(1, "PL_SELECT_BEGIN", &L.choice));
  {
    cHudHowToPlay::CreateParam param;
    param.variant = mPilots[static_cast<size_t>(mPilotIndex)].pageSet;
    param.embedded = 1;
    cHudHowToPlay::SPtr pages = cHudHowToPlay::create(param);
    pages->raiseLayers();
    // The strong pointer ends with this block. From here on the screen is reached through the weak
    // mPages, which is why each later use tests it.
    mPages = pages.get();
    pages->attachToLayer(this, kHudLayer);
    pages->startFadeIn(kFadePriority);
    ++mPagesMade;
  }
  while (mPages && mPages.get()->isFading()) QEL_CO_YIELD();
  for (;;) {
    if (isKeyTrigger(kKeyDecide)) {
      playSE(kDecideSound, kMenuSoundWord);
      QEL_CO_CALL_ARGS(coPopup, new PopupArgs(0, "PL_SELECT_END", &L.choice));
      // Only answer 1 goes on; any other returns to the pages, which stay up behind the popup.
      if (L.choice == 1) break;
    } else if (isKeyTrigger(kKeyCancel)) {
      playSE(kCancelSound, kMenuSoundWord);
      if (cHudHowToPlay* pages = mPages.get()) pages->startFadeOut(kFadePriority);
      while (mPages && mPages.get()->isFading()) QEL_CO_YIELD();
      mMode = kModeList;
      QEL_CO_RETURN();
    } else {
      // The index is compared as well, so that a move in a list of one pilot, which ends where it
      // began, still lets the pages turn.
      const int32_t before = mPilotIndex;
      cApplication* app = getApplication();
      if (app && app->updateMenuCursor(mPilotIndex, static_cast<int32_t>(mPilots.size())) && mPilotIndex != before)
        playSE(kCursorSound, kMenuSoundWord);
      else if (cHudHowToPlay* pages = mPages.get())
        turnHowToPlayPage(*this, *pages);
    }
    QEL_CO_YIELD();
  }
  if (cHudHowToPlay* pages = mPages.get()) pages->startFadeOut(kFadePriority);
  while (mPages && mPages.get()->isFading()) QEL_CO_YIELD();
  // sceneMain returns as soon as it sees mStarted and skips its own fade, so the fade has to be
  // done here.
  QEL_CO_CALL(coFadeOut);
  {
    cSceneFileSelectParams::SPtr params(new cSceneFileSelectParams);
    params->mPilot = mPilots[static_cast<size_t>(mPilotIndex)].pilot;
    mStarted = true;
    if (mOwner) mOwner->changeScene(cSceneFileSelect::staticDTI(), params.get(), 1);
  }
  QEL_CO_END();
}
