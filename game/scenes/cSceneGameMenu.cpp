/*
 * Runs the pause menu as a chain of coroutines: load, build, fade in, read keys, fade out, then
 * leave. The key loop in coSceneMain runs the chosen row as a nested coroutine and waits for it; a
 * row ends the menu by setting mOutcome, which sceneMain turns into the result in the caller's
 * record. Beside the chain a second coroutine counts play time until mClosed is set. Confirmations
 * and the save message share the one popup in mPopup, so each opens it, waits for it to close and
 * drops it before returning.
 */
#include "game/scenes/cSceneGameMenu.h"

#include <cstdio>
#include <cstring>

#include "engine/core/task/QelCoroutine.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/menus/cHudInfoText.h"
#include "game/menus/cHudPauseMenu.h"
#include "game/menus/cHudPopupWindow.h"
#include "game/menus/cHudTextBase.h"
#include "game/scenes/cSceneHowToPlay.h"
#include "game/scenes/cSceneOption.h"

QEL_DEFINE_SCENE_DTI(cSceneGameMenu, cSceneSub)

using namespace cMenuScene;

cSceneGameMenu::cSceneGameMenu(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
    : cSceneSub(owner, window, params, previous) {
  if (auto* p = dynamic_cast<cSceneGameMenuParams*>(params)) {
    mParams = p;
    // The unsigned comparison rejects negative rows too: -1 becomes 0xFFFFFFFF, fails the test and
    // leaves the cursor on row 0.
    if (static_cast<uint32_t>(p->mCursorRow) < static_cast<uint32_t>(kRows)) mCursor = p->mCursorRow;
  }
}

// A scene destroyed while a popup is still open has to end that popup itself, as the coroutine
// that would have dropped it no longer runs.
cSceneGameMenu::~cSceneGameMenu() { dropPopup(); }

bool cSceneGameMenu::sceneMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mOwner) mOwner->startFadeOut(1.0f);
  while (mOwner && mOwner->isFading()) QEL_CO_YIELD();
  QEL_CO_CALL(coSceneLoad);
  // Started beside the chain instead of called, because it loops until mClosed is set and a call
  // would never reach the next step.
  startCoroutine(&cSceneGameMenu::sceneUpdatePlayTime, nullptr, kPlayTimePriority);
  QEL_CO_CALL(coSceneInit);
  QEL_CO_CALL(coFadeIn);
  QEL_CO_CALL(coSceneMain);
  QEL_CO_CALL(coFadeOut);
  mClosed = true;
  // Only a confirmed exit or retry writes the record. Resuming or cancelling leaves mResult as the
  // caller set it, which is kResume in a new record.
  if (mParams && mOutcome == kExit) mParams->mResult = cSceneGameMenuParams::kQuitToTitle;
  else if (mParams && mOutcome == kRetry) mParams->mResult = cSceneGameMenuParams::kRetry;
  leave(*this);
  QEL_CO_END();
}

bool cSceneGameMenu::sceneUpdatePlayTime(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mClosed = false;
  for (;;) {
    // Tested before the time is added, so nothing more is counted once sceneMain has closed the
    // menu.
    if (mClosed) QEL_CO_RETURN();
    addPlayTime(getApplication(), getTimeStep());
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cSceneGameMenu::coSceneLoad(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs({"Wallpaper01.osb|parts.osb|Cursor.osb|GraphicText02.osb",
                                                  "Wallpaper01.osb", "Popup.osb|Cursor.osb|black.osb",
                                                  "Sub_Pl01_Parts.osb"}));
  QEL_CO_CALL_ARGS(loadTB2List,
                   new NameListArgs({"sys_game_menu.tb2", "txt_info.tb2", "sys_save.tb2", kPopupTable}));
  QEL_CO_END();
}

bool cSceneGameMenu::coSceneInit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  addWallpaper(*this, mHudList);
  mMenuHud = new cHudPauseMenu(0, 0, 0, 0);
  mMenuHud->createMenuItems();
  mMenuHud->attachToLayer(this, kHudLayer);
  mMenuHud->moveCursor(static_cast<uint32_t>(mCursor));
  mInfoHud = new cHudInfoText(0, 0, 0, 0);
  mInfoHud->setup();
  mInfoHud->attachToLayer(this, kHudLayer);
  // The help line takes no part in the fades, so it is hidden here and switched by coFadeIn and
  // coFadeOut.
  mInfoHud->mVisible = 0;
  QEL_CO_END();
}

// Also run when the instructions or options return, so it must bring back everything coFadeOut
// hid. The help line appears only after both the screen and the menu have finished fading.
bool cSceneGameMenu::coFadeIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mOwner) mOwner->startFadeIn(1.0f);
  startFades(mHudList, mMenuHud.get(), true);
  while (mOwner && mOwner->isFading()) QEL_CO_YIELD();
  while (mMenuHud && mMenuHud->isFading()) QEL_CO_YIELD();
  if (mInfoHud) mInfoHud->mVisible = 1;
  QEL_CO_END();
}

// Goes in the reverse order of the fade in: the help line disappears at once, the menu fades, and
// only then does the whole screen go dark.
bool cSceneGameMenu::coFadeOut(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startFades(mHudList, mMenuHud.get(), false);
  if (mInfoHud) mInfoHud->mVisible = 0;
  while (mMenuHud && mMenuHud->isFading()) QEL_CO_YIELD();
  if (mOwner) mOwner->startFadeOut(1.0f);
  while (mOwner && mOwner->isFading()) QEL_CO_YIELD();
  QEL_CO_END();
}

void cSceneGameMenu::showInfo() {
  // mCursor indexes the label table directly, so it must stay within 0 to kRows - 1.
  if (mInfoHud) mInfoHud->show(kInfoLabels[mCursor]);
}

// A decide press is handled in the same pass: pending selects the row's coroutine, and no other
// key is read until that returns. Row 0 finishes without setting mOutcome, so resuming ends with
// kNone where cancelling ends with kClosed; sceneMain treats both alike.
bool cSceneGameMenu::coSceneMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool finished = false; bool pending = false;);
  QEL_CO_BEGIN();
  showInfo();
  mReady = true;
  for (;;) {
    if (L.finished) break;
    if (isKeyTrigger(kKeyDecide)) {
      playSE(mCursor == 0 ? kResumeSound : kDecideSound, kMenuSoundWord);
      L.pending = true;
    } else if (isKeyTrigger(kKeyCancel)) {
      playSE(kCancelSound, kMenuSoundWord);
      mOutcome = kClosed;
      L.finished = true;
    } else if (isKeyTrigger(kKeyGameMenu)) {
      playSE(kResumeSound, kMenuSoundWord);
      mOutcome = kClosed;
      L.finished = true;
    } else if (cApplication* app = getApplication(); app && app->updateMenuCursor(mCursor, kRows)) {
      if (mMenuHud) mMenuHud->moveCursor(static_cast<uint32_t>(mCursor));
      showInfo();
      playSE(kCursorSound, kMenuSoundWord);
    }
    if (L.pending) {
      if (mCursor == 0) {
        L.finished = true;
      } else {
        if (mCursor == 1) {
          QEL_CO_CALL(coSceneHowToPlay);
        } else if (mCursor == 2) {
          QEL_CO_CALL(coSceneRetry);
        } else if (mCursor == 3) {
          QEL_CO_CALL(coSceneOption);
        } else if (mCursor == 4) {
          QEL_CO_CALL(coSceneFileSave);
        } else {
          QEL_CO_CALL(coSceneExitGame);
        }
        L.pending = false;
        // Only a confirmed retry or exit has set an outcome by now. Instructions, options, saving
        // and a declined question leave kNone, and the menu goes on.
        if (mOutcome != kNone) L.finished = true;
      }
    }
    QEL_CO_YIELD();
  }
  mReady = false;
  QEL_CO_END();
}

// ---- Popups ----

void cSceneGameMenu::openPopup(int32_t style, const char* label) {
  // The previous popup is ended first, since mPopup can hold just one. The label is kept as a
  // pointer and not copied, so callers must pass text that outlives the popup, such as a literal.
  dropPopup();
  mPopup = makePopup(*this, style, label, 0);
  if (mPopup) mPopupLabel = label;
}

bool cSceneGameMenu::popupIs(const char* action) const { return mPopup && mPopup->isAction(action); }

void cSceneGameMenu::dropPopup() {
  killPopup(mPopup);
  mPopupLabel = "";
}

// Opens a question, waits for a choice and hands it back through A.answer before the closing
// animation. If no popup could be made, the waits fall through and the answer is -1, which the
// callers take as a refusal because they accept only 1.
bool cSceneGameMenu::coConfirmWindow(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t choice = -1;);
  QEL_CO_BEGIN_ARGS(ConfirmArgs);
  openPopup(0, A.label);
  while (popupIs("coOpen")) QEL_CO_YIELD();
  while (mPopup && !mPopup->updateSelect(getApplication(), L.choice)) QEL_CO_YIELD();
  if (A.answer) *A.answer = L.choice;
  if (mPopup) mPopup->close();
  while (popupIs("coClose")) QEL_CO_YIELD();
  dropPopup();
  QEL_CO_END();
}

bool cSceneGameMenu::coSceneRetry(QEL_CO_PARAMS) {
  // Kept in the coroutine's locals because coConfirmWindow writes through its address many frames
  // later.
  QEL_CO_LOCALS(int32_t answer = 0;);
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coConfirmWindow, new ConfirmArgs("RETRY", &L.answer));
  mOutcome = L.answer == 1 ? kRetry : kNone;
  QEL_CO_END();
}

bool cSceneGameMenu::coSceneExitGame(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t answer = 0;);
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coConfirmWindow, new ConfirmArgs("EXIT_GAME", &L.answer));
  mOutcome = L.answer == 1 ? kExit : kNone;
  QEL_CO_END();
}

bool cSceneGameMenu::coSceneHowToPlay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coFadeOut);
  QEL_CO_YIELD();
  {
    cSceneHowToPlayParams::SPtr params(new cSceneHowToPlayParams);
    params->mMode = cSceneHowToPlay::kModeInGame;
    if (mOwner) mOwner->pushScene("cSceneHowToPlay", params.get(), false, true);
  }
  // Suspended until the instructions leave and resume the menu.
  QEL_CO_YIELD();
  QEL_CO_CALL(coFadeIn);
  QEL_CO_END();
}

// Follows the same path as the instructions: fade out, push the scene, stop at the yield after the
// push, and fade the menu back in on return.
bool cSceneGameMenu::coSceneOption(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coFadeOut);
  QEL_CO_YIELD();
  {
    cSceneOptionParams::SPtr params(new cSceneOptionParams);
    params->mMode = cSceneOption::kModeInGame;
    if (mOwner) mOwner->pushScene("cSceneOption", params.get(), false, true);
  }
  QEL_CO_YIELD();
  QEL_CO_CALL(coFadeIn);
  QEL_CO_END();
}

// One popup serves the whole save: it opens with the waiting text and changes to the outcome in
// place. The choice is needed only to detect that the player has dismissed it. A failed save
// leaves mOutcome alone, so the player returns to the menu and can try again.
bool cSceneGameMenu::coSceneFileSave(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t choice = 0;);
  QEL_CO_BEGIN();
  openPopup(1, "SAVING");
  while (popupIs("coOpen")) QEL_CO_YIELD();
  QEL_CO_CALL(coSave);
  // "Saved" only when the file holds the game.
  if (mLastSaveStatus == cTaskBackup::kOk) {
    mPopupLabel = "SAVED";
    if (mPopup) mPopup->nextText("SAVED");
    playSE(kSavedSound, kMenuSoundWord);
  } else {
    std::fprintf(stderr, "Game menu: the game could not be saved (status %u)\n",
                 static_cast<unsigned>(mLastSaveStatus));
    mPopupLabel = "SAVE_FAILED";
    if (mPopup) mPopup->nextText("SAVE_FAILED");
  }
  while (mPopup && !mPopup->updateSelect(getApplication(), L.choice)) QEL_CO_YIELD();
  if (mPopup) mPopup->close();
  while (popupIs("coClose")) QEL_CO_YIELD();
  dropPopup();
  QEL_CO_END();
}

bool cSceneGameMenu::coSave(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelCoArgs> save;);
  QEL_CO_BEGIN();
  {
    cApplication* app = getApplication();
    cGameManager* game = app ? app->getGameManager() : nullptr;
    cDataManager* data = app ? app->getDataManager() : nullptr;
    // Without a game manager the slot is -1, but both branches below test game first, so -1 is
    // never looked up.
    const int32_t slot = game ? static_cast<int32_t>(game->mSlot) : -1;
    if (game && data && data->isSlotUsed(slot)) {
      // The slot keeps the retry point its last auto-save stored: only the
      // system part and the play time are written.
      game->storeSaveData(*data, -1);
      const cSaveBlock summary = data->slotBlock(slot, cDataManager::kSummary);
      // The copy fills bytes 4 to 7 of the summary, hence the test for at least 8 bytes; the rest
      // of the block stays as stored.
      if (summary && summary.size >= 8) std::memcpy(summary.data + 4, &game->mSlotSummary[1], 4);
    } else if (game && data) {
      // No auto-save has stored this game yet, so the image holds nothing of
      // it: the play time alone would leave an unused slot behind a "saved".
      // The whole slot goes in, as an auto-save would store it, with its
      // used flag and the retry point reached (a new game's stage start).
      game->storeSaveData(*data, slot);
    }
  }
  // The arguments are held in the coroutine's locals so that they outlive the yields: the save
  // runs as its own coroutine, and isEnd on them is how this one learns it has finished.
  L.save = new AutoSaveArgs(false, false, true);
  startCoroutine(&cSceneSub::sceneAutoSave, L.save.get(), kAutoSavePriority);
  while (!L.save->isEnd()) QEL_CO_YIELD();
  QEL_CO_END();
}
