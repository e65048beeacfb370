/*
 * Runs the save-slot screen: it loads and builds the list, lets the player start, copy or delete a
 * slot, and after the fade either starts the game or goes back. The slot under the cursor is kept
 * as mSlot, worked out from the page's first slot and mRow, and the later steps act on it. Copying
 * and deleting change the save image in the data manager first, then call coSave, and put the old
 * bytes back when mLastSaveStatus is not kOk. One popup at a time is held in mPopup, and
 * coroutines wait on its state frame by frame.
 */
#include "game/scenes/cSceneFileSelect.h"

#include <cstdio>
#include <cstring>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cHudWork.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/menus/cHudFileSelectData.h"
#include "game/menus/cHudPopupWindow.h"
#include "game/scenes/cSceneGameParams.h"
#include "game/scenes/cSceneMenuFrame.h"

QEL_DEFINE_DTI(cSceneFileSelectParams, cSceneParams)
QEL_DEFINE_SCENE_DTI(cSceneFileSelect, cScene)

using namespace cMenuScene;

namespace {

// The last slot played: the first word of the system area's last block.
int32_t readLastSlot(const cDataManager* data) { return data ? data->lastSlot() : 0; }

// Changes only the block in memory. With no data manager the block is empty, and then, as with one
// shorter than four bytes, nothing is written.
void writeLastSlot(cDataManager* data, int32_t slot) {
  const cSaveBlock block = data ? data->systemBlock(cDataManager::kSystemReserved) : cSaveBlock{};
  if (block && block.size >= 4) std::memcpy(block.data, &slot, 4);
}

// What a copy or delete leaves behind however it ends: the screen back to
// choosing, and the popup the scene holds, if any, ended.
struct CopyEnd {
  CopyEnd() = default;
  CopyEnd(const CopyEnd&) = delete;
  CopyEnd& operator=(const CopyEnd&) = delete;
  // Runs when the locals of coSelectCopy are released, whichever return was taken. The source mark
  // is cleared before updateSlots, so the rows are refreshed without it. coSelectCopy closes its
  // popup but leaves the release of it to this.
  ~CopyEnd() {
    cSceneFileSelect* s = scene.get();
    if (!s) return;
    if (cHudFileSelect* hud = s->mHud.get()) {
      hud->mCopySource = -1;
      hud->updateSlots();
      hud->setMode(cHudFileSelect::kSelect);
      hud->setPalette(0);
    }
    s->dropPopup();
  }
  QelTWeakPointer<cSceneFileSelect> scene;
};

struct DeleteEnd {
  DeleteEnd() = default;
  DeleteEnd(const DeleteEnd&) = delete;
  DeleteEnd& operator=(const DeleteEnd&) = delete;
  // Unlike the copy's ending this does not refresh the rows, because coDataSlotDelete and
  // restoreSlot have already done so after each change of the image.
  ~DeleteEnd() {
    cSceneFileSelect* s = scene.get();
    if (!s) return;
    if (cHudFileSelect* hud = s->mHud.get()) {
      hud->setMode(cHudFileSelect::kSelect);
      hud->setDeleteTarget(0);
      hud->setPalette(0);
    }
    s->dropPopup();
  }
  QelTWeakPointer<cSceneFileSelect> scene;
};

// The wallpaper, the popups' packages and the screen's own.
std::vector<std::string> spriteFiles() {
  std::vector<std::string> names = {"Wallpaper01.osb", "Popup.osb|Cursor.osb|black.osb"};
  std::vector<QelString> hud;
  cHudFileSelect::addResources(hud);
  for (QelString& n : hud) names.push_back(n.toStdString());
  return names;
}

}  // namespace

cSceneFileSelect::cSceneFileSelect(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
    : cSceneMenu(owner, window, params, previous) {
  // Starts as pending, so that nothing reads as a successful save before coSave has run.
  mLastSaveStatus = cTaskBackup::kPending;
  // The cast gives null for missing parameters or those of another type, and the screen then works
  // in its normal mode.
  if (auto* p = dynamic_cast<cSceneFileSelectParams*>(params); p && p->mPilot == kGuestPilot) {
    mPlayer = kGuestPilot;
    mGuestMode = 1;
  }
}

cSceneFileSelect::~cSceneFileSelect() {
  if (cHudPopupWindow* popup = mPopup.get()) popup->setKill(true);
}

bool cSceneFileSelect::isSlotUsed(int32_t slot) { return cHudFileSelect::cHudFileSelectData::slotHasData(slot); }

void cSceneFileSelect::showSlot(int32_t slot) {
  // Does nothing until the screen and its data panel exist.
  if (mHud && mHud->data()) mHud->data()->showSlotData(slot);
}

// ---- The step chain ----

bool cSceneFileSelect::sceneMain(QEL_CO_PARAMS) {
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
  mStep = kStepSelect;
  QEL_CO_CALL(coSelectFile);
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepFadeOut;
  QEL_CO_CALL(coFadeOut);
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepLeave;
  // Both ways out come after the fade. mSlot is still the slot confirmed in coSelectFile, as
  // nothing moves the cursor after that.
  if (mDecision == kStart) startGame(mSlot);
  else cMenuScene::leave(*this);
  QEL_CO_END();
}

bool cSceneFileSelect::coSceneLoad(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs(spriteFiles()));
  QEL_CO_CALL_ARGS(loadTB2List, new NameListArgs({"sys_save.tb2", kPopupTable}));
  QEL_CO_END();
}

bool cSceneFileSelect::coSceneInit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mRow = 0;
  mSlot = 0;
  mSlotCount = kSlotCount;
  cMenuScene::addWallpaper(*this, mHudList);
  {
    mHud = new cHudFileSelect(0, 0, 0, 0);
    mHud->attachToLayer(this, kHudLayer);
    cApplication* app = getApplication();
    const int32_t last = readLastSlot(app ? app->getDataManager() : nullptr);
    // A negative slot from a damaged file is no slot: the screen opens on 0.
    if (last >= 0 && last < kSlotCount && isSlotUsed(last)) {
      mSlot = last;
      mRow = last % kRowsPerPage;
    }
  }
  QEL_CO_YIELD();
  // The division drops the remainder, which gives the first slot of the page: slot kRowsPerPage +
  // 2 gives kRowsPerPage here, and its row was set to 2 above. Slot and row must agree, as
  // moveCursor works out the slot from the two.
  mHud->mFirstSlot = static_cast<uint32_t>(mSlot / kRowsPerPage * kRowsPerPage);
  mHud->updateSlots();
  updatePageArrows(0);
  mHud->setCursor(static_cast<uint32_t>(mRow));
  showSlot(mSlot);
  QEL_CO_END();
}

cHudWork* cSceneFileSelect::menuHud() const { return mHud.get(); }

// ---- The cursor ----

void cSceneFileSelect::updatePageArrows(int32_t direction) {
  const uint32_t first = mHud->mFirstSlot;
  // Direction 0 refreshes the arrows without a page turn. On the first page, where the first slot
  // is 0, the left flag is 0; the right flag is 1 only while a slot exists past this page.
  mHud->changePage(direction, first > 8 ? 1 : 0, first + kRowsPerPage < static_cast<uint32_t>(mSlotCount) ? 1 : 0);
}

// Returns true only when the cursor moved or the page turned, and the caller then refreshes what
// it shows. The rowCount argument limits the up and down keys: the main list passes kMainRows, the
// copy and delete modes kRowsPerPage. A page turn keeps mRow.
bool cSceneFileSelect::moveCursor(int32_t rowCount) {
  bool moved = false;
  if (isKeyTrigger(kKeyPageLeft)) {
    // Slots 0 to 8 have no page before them. The first slot is held unsigned, so taking a page off
    // 0 would wrap to a huge number.
    if (mSlot <= 8) return false;
    mHud->mFirstSlot -= kRowsPerPage;
    mHud->updateSlots();
    updatePageArrows(-1);
    playSE(kPageSound, kMenuSoundWord);
    moved = true;
  } else if (isKeyTrigger(kKeyPageRight)) {
    // Tests the slot under the cursor, not the page: the turn is refused when the same row of the
    // next page would lie past the last slot.
    if (mSlot + kRowsPerPage >= mSlotCount) return false;
    mHud->mFirstSlot += kRowsPerPage;
    mHud->updateSlots();
    updatePageArrows(1);
    playSE(kPageSound, kMenuSoundWord);
    moved = true;
  } else if (isKeyRepeat(kKeyUp)) {
    mRow = mRow == 0 ? rowCount - 1 : mRow - 1;
    playSE(kCursorSound, kMenuSoundWord);
    moved = true;
  } else if (isKeyRepeat(kKeyDown)) {
    mRow = mRow == rowCount - 1 ? 0 : mRow + 1;
    playSE(kCursorSound, kMenuSoundWord);
    moved = true;
  } else if (isKeyOn(kKeyUp) || isKeyOn(kKeyDown)) {
    // While up or down is held between two repeats, left and right are not read.
    return false;
  } else if (isKeyRepeat(kKeyLeft) || isKeyRepeat(kKeyRight)) {
    // Left and right only swap the copy and delete rows; on a slot row they do nothing.
    if (mRow != kCopyRow && mRow != kDeleteRow) return false;
    mRow = mRow == kCopyRow ? kDeleteRow : kCopyRow;
    playSE(kCursorSound, kMenuSoundWord);
    moved = true;
  }
  if (!moved) return false;
  // Rows 0 to 7 add themselves to the first slot, and every row from 8 up adds 8. With first slot
  // 0, row 3 gives slot 3 and row 10 gives slot 8, so the rows below the slots cannot push mSlot
  // further.
  mSlot = static_cast<int32_t>(mHud->mFirstSlot) + (mRow < 8 ? mRow : 8);
  mHud->setCursor(static_cast<uint32_t>(mRow));
  return true;
}

// ---- Choosing ----

bool cSceneFileSelect::coSelectFile(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t confirmed = 0;);
  QEL_CO_BEGIN();
  mHud->setMode(cHudFileSelect::kSelect);
  showSlot(mSlot);
  mDecision = kNone;
  for (;;) {
    if (isKeyTrigger(kKeyDecide)) {
      playSE(kDecideSound, kMenuSoundWord);
      // The copy and delete modes test the decide key on their first pass, so a frame goes by to
      // keep this press from also choosing a slot there.
      QEL_CO_YIELD();
      if (mRow == kCopyRow) {
        QEL_CO_CALL(coSelectCopy);
      } else if (mRow == kDeleteRow) {
        QEL_CO_CALL(coSelectDelete);
      } else {
        L.confirmed = 0;
        QEL_CO_CALL_ARGS(coStartGame, new AnswerArgs(&L.confirmed));
        if (L.confirmed == 1) {
          stopBGM(0.0f);
          mDecision = kStart;
          QEL_CO_RETURN();
        }
      }
      QEL_CO_YIELD();
      continue;
    }
    if (isKeyTrigger(kKeyCancel)) {
      mDecision = kBack;
      playSE(kCancelSound, kMenuSoundWord);
      QEL_CO_RETURN();
    }
    // moveCursor has to come first, as it changes mRow. On the copy and delete rows the panel
    // keeps the slot it showed before.
    if (moveCursor(kMainRows) && mRow < kCopyRow) showSlot(mSlot);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Reports 1 only when the game may start in mSlot. Outside guest mode, or on an empty slot, the
// first answer decides. On a used slot in guest mode the second question does: answer 1 with the
// slot emptied gives 1, while a failed save puts the bytes back, isSlotUsed is true again and the
// result is 0.
bool cSceneFileSelect::coStartGame(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t answer = 0; int32_t copy = 0; int32_t decide = 0;);
  QEL_CO_BEGIN_ARGS(AnswerArgs);
  mHud->setPalette(1);
  QEL_CO_CALL_ARGS(coPopupWindow, new PopupArgs("SAVE_START_FILE", kQuestion, &L.answer, 1));
  L.decide = L.answer;
  if (isSlotUsed(mSlot) && mGuestMode) {
    // A guest game needs an empty slot: the saved one is offered for
    // deletion whatever the first answer was.
    QEL_CO_CALL_ARGS(coPopupWindowCopyConfirm, new AnswerArgs(&L.copy));
    if (L.copy == 1) QEL_CO_CALL_ARGS(coDataSlotDelete, new SlotArgs(mSlot));
    // A deletion the file did not receive left the saved game in place.
    L.decide = L.copy == 1 && !isSlotUsed(mSlot) ? 1 : 0;
  }
  mHud->setPalette(0);
  if (A.result) *A.result = L.decide == 1 ? 1 : 0;
  QEL_CO_END();
}

void cSceneFileSelect::startGame(int32_t slot) {
  cApplication* app = getApplication();
  cGameManager* game = app ? app->getGameManager() : nullptr;
  cDataManager* data = app ? app->getDataManager() : nullptr;
  cSceneGameParams::SPtr params;
  if (game) {
    // The new game state is set up first and a used slot is loaded over it; the other order would
    // put the loaded data at risk.
    game->startNewGame();
    game->mSlot = static_cast<uint32_t>(slot);
    if (isSlotUsed(slot) && data) {
      game->loadSlotData(*data, slot);
      std::memcpy(&game->mAreaCode, game->mResume + cGameManager::kResArea, 4);
      std::memcpy(game->mStartPos, game->mResume + cGameManager::kResPos, 12);
      std::memcpy(&game->mStartFacing, game->mResume + cGameManager::kResValue, 4);
      // The old entry map has to be kept as the previous one before the next line overwrites it.
      game->mWarp->mPrevEntryMap = game->mWarp->mEntryMap;
      std::memcpy(&game->mWarp->mEntryMap, game->mResume + cGameManager::kResMapId, 4);
    } else {
      // Parameters are made only for a new game, so a loaded slot hands null parameters to the
      // game scene.
      params = new cSceneGameParams;
      params->mNewGame = true;
      if (mGuestMode) {
        game->pilotSet() = mPlayer;
        // The kind is three times the pilot number, so pilot 2 gives kind 6. It is set before
        // setPilotMode below, which is given the kind read back from the game.
        game->setPlayerKind(3 * mPlayer);
      }
      game->setPilotMode(game->playerKind());
      if (cPlSkarleInformation* guest = game->getGuestInfo()) guest->resetGameInfo(*game);
    }
    game->mAutoSaveRequest = 0;
    game->mSaving = 0;
    // Byte 0 of the slot summary: the slot's used flag when the game saves.
    game->mSlotSummary[0] = (game->mSlotSummary[0] & ~0xffu) | 1u;
  } else {
    params = new cSceneGameParams;
    params->mNewGame = true;
  }
  // Noted for new games as well. coSceneInit opens on this slot only if it is in use by then, so a
  // new game that was never saved does no harm.
  writeLastSlot(data, slot);
  if (mOwner) mOwner->changeScene("cSceneGame", params.get(), 1);
}

// A copy or deletion whose save failed is undone in the image, so that the
// screen shows what the file holds and no later save writes it unasked.
void cSceneFileSelect::restoreSlot(int32_t slot, const std::vector<uint8_t>& bytes) {
  cApplication* app = getApplication();
  cDataManager* data = app ? app->getDataManager() : nullptr;
  // Empty bytes mean there was no data manager to take them from, and so no change to undo.
  if (!data || bytes.empty()) return;
  data->putSlotBytes(slot, bytes);
  if (mHud) mHud->updateSlots();
}

// ---- Popups ----

void cSceneFileSelect::openPopup(int32_t style, const char* label, int32_t choice) {
  // The popup before is ended first, so mPopup is the only one this scene has to release.
  dropPopup();
  mPopup = cMenuScene::makePopup(*this, style, label, choice);
  if (mPopup) mPopupLabel = label;
}

// Changes the text of the popup already open, so a result takes the place of the progress message
// without a close and a new opening.
void cSceneFileSelect::nextPopupText(const char* label) {
  if (!mPopup) return;
  mPopupLabel = label;
  mPopup->nextText(label);
}

void cSceneFileSelect::dropPopup() {
  cMenuScene::killPopup(mPopup);
  mPopupLabel.clear();
}

// False when there is no popup, so the loops that wait for an opening or closing end if the popup
// goes away.
bool cSceneFileSelect::popupIs(const char* action) const { return mPopup && mPopup->isAction(action); }

bool cSceneFileSelect::coPopupWindow(QEL_CO_PARAMS) {
  // Callers go on only with answer 1, so the -1 left when no popup could be made, or when it went
  // away unanswered, counts as a refusal.
  QEL_CO_LOCALS(int32_t choice = -1;);
  QEL_CO_BEGIN_ARGS(PopupArgs);
  openPopup(A.style, A.label, A.choice);
  while (popupIs("coOpen")) QEL_CO_YIELD();
  while (mPopup && !mPopup->updateSelect(getApplication(), L.choice)) QEL_CO_YIELD();
  if (mPopup) mPopup->close();
  while (popupIs("coClose")) QEL_CO_YIELD();
  dropPopup();
  if (A.result) *A.result = L.choice;
  QEL_CO_END();
}

bool cSceneFileSelect::coPopupWindowCopyConfirm(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t answer = 0;);
  QEL_CO_BEGIN_ARGS(AnswerArgs);
  QEL_CO_CALL_ARGS(coPopupWindow, new PopupArgs("SAVE_COPY", kQuestion, &L.answer, 0));
  // The second question writes to the same variable, so the result is 1 only when both were
  // answered with 1.
  if (L.answer == 1) QEL_CO_CALL_ARGS(coPopupWindow, new PopupArgs("SAVE_COPY_2", kQuestion, &L.answer, 0));
  if (A.result) *A.result = L.answer;
  QEL_CO_END();
}

// ---- Copying and deleting ----

bool cSceneFileSelect::coSelectCopy(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(CopyEnd end; int32_t source = -1; int32_t answer = 0; int32_t choice = 0;
                std::vector<uint8_t> before;);
  QEL_CO_BEGIN();
  L.end.scene = this;
  mHud->setMode(cHudFileSelect::kCopy);
  mRow = 0;
  // Starts on the first slot of the page on show, because the main list was left on the copy row,
  // which is no slot.
  mSlot = static_cast<int32_t>(mHud->mFirstSlot);
  showSlot(mSlot);
  mHud->setCursor(0);
  for (;;) {
    if (isKeyTrigger(kKeyDecide)) {
      if (isSlotUsed(mSlot)) {
        playSE(kDecideSound, kMenuSoundWord);
        mHud->markCopySource(static_cast<uint32_t>(mSlot));
        L.source = mSlot;
        // The second loop also tests the decide key first; without this frame the same press would
        // choose the source as the target too.
        QEL_CO_YIELD();
        break;
      }
      playSE(kRefusedSound, kMenuSoundWord);
    } else if (isKeyTrigger(kKeyCancel)) {
      playSE(kCancelSound, kMenuSoundWord);
      QEL_CO_RETURN();
    } else if (moveCursor(kRowsPerPage)) {
      showSlot(mSlot);
    }
    QEL_CO_YIELD();
  }
  for (;;) {
    if (isKeyTrigger(kKeyDecide)) {
      playSE(kDecideSound, kMenuSoundWord);
      mHud->setPalette(1);
      QEL_CO_CALL_ARGS(coPopupWindowCopyConfirm, new AnswerArgs(&L.answer));
      break;
    }
    if (isKeyTrigger(kKeyCancel)) {
      playSE(kCancelSound, kMenuSoundWord);
      QEL_CO_RETURN();
    }
    if (moveCursor(kRowsPerPage)) {
      showSlot(mSlot);
      // The move may have turned the page, so the source is marked again among the rows now shown.
      mHud->markCopySource(static_cast<uint32_t>(L.source));
    }
    QEL_CO_YIELD();
  }
  if (L.answer != 1) QEL_CO_RETURN();
  openPopup(kMessage, "SAVE_COPYING", 0);
  while (popupIs("coOpen")) QEL_CO_YIELD();
  {
    cApplication* app = getApplication();
    if (cDataManager* data = app ? app->getDataManager() : nullptr) {
      // Taken before copySlot overwrites the target, as these bytes are what restoreSlot puts back
      // if the save fails.
      L.before = data->slotBytes(mSlot);
      data->copySlot(mSlot, L.source);
    }
  }
  QEL_CO_CALL(coSave);
  // "Copied" only when the file holds the copy.
  if (mLastSaveStatus == cTaskBackup::kOk) {
    nextPopupText("SAVE_COPYED");
    playSE(kCopiedSound, kResultSoundWord);
  } else {
    nextPopupText("SAVE_FAILED");
    restoreSlot(mSlot, L.before);
  }
  while (mPopup && !mPopup->updateSelect(getApplication(), L.choice)) QEL_CO_YIELD();
  showSlot(mSlot);
  updatePageArrows(0);
  if (mPopup) mPopup->close();
  while (popupIs("coClose")) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cSceneFileSelect::coSelectDelete(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(DeleteEnd end; int32_t answer = 0;);
  QEL_CO_BEGIN();
  L.end.scene = this;
  mHud->setMode(cHudFileSelect::kDelete);
  mRow = 0;
  mSlot = static_cast<int32_t>(mHud->mFirstSlot);
  showSlot(mSlot);
  // The delete mark is shown only on a used slot, and decide refuses an empty one below.
  mHud->setDeleteTarget(isSlotUsed(mSlot) ? 1 : 0);
  mHud->setCursor(0);
  for (;;) {
    if (isKeyTrigger(kKeyDecide)) {
      if (isSlotUsed(mSlot)) {
        playSE(kDecideSound, kMenuSoundWord);
        QEL_CO_YIELD();
        break;
      }
      playSE(kRefusedSound, kMenuSoundWord);
    } else if (isKeyTrigger(kKeyCancel)) {
      playSE(kCancelSound, kMenuSoundWord);
      QEL_CO_RETURN();
    } else if (moveCursor(kRowsPerPage)) {
      showSlot(mSlot);
      mHud->setDeleteTarget(isSlotUsed(mSlot) ? 1 : 0);
    }
    QEL_CO_YIELD();
  }
  mHud->setPalette(1);
  QEL_CO_CALL_ARGS(coPopupWindow, new PopupArgs("SAVE_DELETE", kQuestion, &L.answer, 0));
  // A refusal of either question returns before the image is touched, and DeleteEnd resets the
  // mode, the mark and the palette.
  if (L.answer != 1) QEL_CO_RETURN();
  QEL_CO_CALL_ARGS(coPopupWindow, new PopupArgs("SAVE_DELETE_2", kQuestion, &L.answer, 0));
  if (L.answer != 1) QEL_CO_RETURN();
  QEL_CO_CALL_ARGS(coDataSlotDelete, new SlotArgs(mSlot));
  QEL_CO_END();
}

// Serves both the delete mode and the guest start, so it takes the slot as an argument. It also
// releases its popup itself, because coStartGame has no ending object to do that.
bool cSceneFileSelect::coDataSlotDelete(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t choice = 0; std::vector<uint8_t> before;);
  QEL_CO_BEGIN_ARGS(SlotArgs);
  openPopup(kMessage, "SAVE_DELETING", 0);
  while (popupIs("coOpen")) QEL_CO_YIELD();
  {
    cApplication* app = getApplication();
    if (cDataManager* data = app ? app->getDataManager() : nullptr) {
      // The old bytes are kept before the slot is cleared, for the case that the save fails.
      L.before = data->slotBytes(A.slot);
      data->clearSlot(A.slot);
    }
    // The row shows the slot empty at once.
    if (mHud) mHud->updateSlots();
  }
  QEL_CO_CALL(coSave);
  // The popup stays up with the result until it is answered. After a failure the slot is in the
  // image again, which coStartGame finds out by asking isSlotUsed.
  if (mLastSaveStatus == cTaskBackup::kOk) {
    nextPopupText("SAVE_DELETED");
    playSE(kDeletedSound, kResultSoundWord);
  } else {
    nextPopupText("SAVE_FAILED");
    restoreSlot(A.slot, L.before);
  }
  while (mPopup && !mPopup->updateSelect(getApplication(), L.choice)) QEL_CO_YIELD();
  // Comes after a possible restore, so the panel shows the slot as the image now holds it.
  showSlot(A.slot);
  if (mPopup) mPopup->close();
  while (popupIs("coClose")) QEL_CO_YIELD();
  dropPopup();
  QEL_CO_END();
}
