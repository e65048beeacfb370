/*
 * Runs the tank's page of the pause menu on a working copy of its weapons, maneuvers and two
 * shortcuts. loadCopy reads the game record into the copy and shows it in the lists, the main
 * action changes the copy from key input, and saveState writes it back. Moving between panels goes
 * through a separate change action that returns to the main one. Choosing the wormhole ends the
 * page by a path of its own, which sends the request after a sound has finished.
 */
#include "game/pause_screen/cHudWorkGPibboSub.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cPlShortcut.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventHobbWormholeState.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSaveBytes.h"
#include "game/pause_screen/cHudWorkListPageBaseImpl.h"
#include "game/pause_screen/lists/cHudWorkSubListGPibbo.h"
#include "game/pause_screen/lists/cHudWorkSubMonitorBase.h"
#include "game/pause_screen/windows/cSubScreenParts.h"

// The template's member bodies come from the Impl header, so this line generates them for this
// monitor type and six panels.
template class cHudWorkListPageBase<cHudWorkSubGPibboMonitor, 6>;

QEL_DEFINE_DTI(cHudWorkGPibboSub, cHudWorkPoseMenuBase)

namespace {
constexpr uint32_t kNameNull = hashName("Terrun-Vantor_Null");
// The tank's name plate by language: the plain name, then the other
// languages' name.
constexpr uint32_t kNameTracks[kSubScreenLanguages] = {
    hashName("G-PibBo"), hashName("G-Nimma"), hashName("G-Nimma"), hashName("G-Nimma"),
    hashName("G-Nimma"), hashName("G-Nimma"), hashName("G-Nimma"), hashName("G-Nimma"),
    hashName("G-Nimma"), hashName("G-Nimma"), hashName("G-Nimma"), hashName("G-Nimma")};
// Neighbours left, right, up, down; rows 3 and 4 are never focused.
constexpr int32_t kNeighbours[cHudWorkGPibboSub::kPanels][4] = {
    {5, 1, 0, 0}, {0, 5, 1, 1}, {2, 2, 1, 1}, {3, 3, 3, 3}, {4, 4, 4, 4}, {1, 0, 5, 5}};
}  // namespace

cHudWorkGPibboSub::cHudWorkGPibboSub(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkListPageBase(a, b, c, d, {4, hashName("Bg_Anime"), hashName("Base_Menu_In01")}) {
  mMainList = cHudWorkSubListGPibboWeaponMain::create(this);
  mSubList = cHudWorkSubListGPibboWeaponSub::create(this);
  mManeuverList = cHudWorkSubListGPibboManeuver::create(this);
  mPassengerList = cHudWorkSubListGPibboPassenger::create(this);
  mShortcutList = cHudWorkSubListGPibboShortcut::create(this);
  mPanelLinks[kMain] = mMainList.get();
  mPanelLinks[kSub] = mSubList.get();
  mPanelLinks[kPassenger] = mPassengerList.get();
  mPanelLinks[kShortcut] = mShortcutList.get();
  mPanelLinks[kManeuver] = mManeuverList.get();
  makeTexts(kNameTracks[subScreenLanguage()], kNameNull);
}

cHudWorkGPibboSub::~cHudWorkGPibboSub() {
  // The pause menu waits only for the pilot's page: a tank page ended
  // before its closing wrote the copy back writes it now.
  if (mCopyHeld) saveState();
  // Nor is a wormhole chosen before the menu ended lost.
  if (mWormholePending)
    if (cEventHobbWormholeState* w = wormhole()) w->requestFromPauseMenu();
  mShortcutList.reset();
  mPassengerList.reset();
  mManeuverList.reset();
  mSubList.reset();
  mMainList.reset();
}

cHudWorkGPibboSub* cHudWorkGPibboSub::create(cHudWork* pauseMenu) {
  return createSubPanel<cHudWorkGPibboSub>(pauseMenu);
}

// Direction indexes the table's columns: from panel 0, left (0) leads to 5 and right (1) to 1. A
// focus or direction out of range leaves the focus where it is.
int32_t cHudWorkGPibboSub::nextPanel(int32_t focused, int32_t direction) const {
  if (focused < 0 || focused >= kPanels || direction < 0 || direction > 3) return focused;
  return kNeighbours[focused][direction];
}

void cHudWorkGPibboSub::loadState() {
  cGameManager* game = getGameManager();
  // Marks the copy as real. Without a game nothing was read, and saveState must not write the
  // unfilled values into a record.
  mCopyHeld = game != nullptr;
  if (!game) return;
  mMainWeapon = game->vehicleMainWeapon();
  mSubWeapon = game->vehicleSubWeapon();
  mShortcutItems[0] = game->recordByte(cPlShortcut::kVehicleTable);
  mShortcutItems[1] = game->recordByte(cPlShortcut::kVehicleTable + 1);
  const uint32_t word = cSaveBytes::get32(game->mGameRecord + cGameManager::kRecAbility);
  // Maneuver 0 has no bit in the record: it is on after each load, and saveState leaves it out.
  mManeuverOn[0] = 1;
  for (int32_t m = 1; m < 4; ++m) mManeuverOn[m] = (word & kManeuverBits[m]) ? 1 : 0;
}

void cHudWorkGPibboSub::saveState() {
  cGameManager* game = getGameManager();
  if (!mCopyHeld || !game) return;
  // Cleared before writing, so the copy goes back once per load and the destructor's check finds
  // nothing left to do after a normal close.
  mCopyHeld = false;
  game->vehicleMainWeapon() = uint8_t(mMainWeapon);
  game->vehicleSubWeapon() = uint8_t(mSubWeapon);
  game->mGameRecord[cPlShortcut::kVehicleTable] = uint8_t(mShortcutItems[0]);
  game->mGameRecord[cPlShortcut::kVehicleTable + 1] = uint8_t(mShortcutItems[1]);
  uint32_t word = cSaveBytes::get32(game->mGameRecord + cGameManager::kRecAbility);
  // Only the bits of maneuvers 1 to 3 change; the rest of the ability word goes back as read. For
  // a maneuver whose bit were 4, a word of 15 would become 11 when off and stay 15 when on.
  for (int32_t m = 1; m < 4; ++m) word = mManeuverOn[m] ? word | kManeuverBits[m] : word & ~kManeuverBits[m];
  cSaveBytes::put32(game->mGameRecord + cGameManager::kRecAbility, word);
}

void cHudWorkGPibboSub::refreshLists() {
  if (mMainList) mMainList->markEquippedByNumber(mMainWeapon);
  if (mSubList) mSubList->markEquippedByNumber(mSubWeapon);
  if (mManeuverList)
    for (int32_t i = 0; i < 4; ++i) mManeuverList->setSwitchByItem(i, mManeuverOn[i] != 0);
  for (int32_t b = 0; b < 2 && mShortcutList; ++b) {
    // A shortcut may hold a main or a sub weapon, so both lists are searched. An id found in
    // neither leaves its row untouched.
    uint32_t icon = mMainList ? mMainList->findIconById(mShortcutItems[b]) : 0;
    if (!icon && mSubList) icon = mSubList->findIconById(mShortcutItems[b]);
    if (icon) mShortcutList->putOnRow(b, icon, mShortcutItems[b]);
  }
}

bool cHudWorkGPibboSub::assignShortcut(int32_t button) {
  if (button < 0 || button > 1 || !mShortcutList) return false;
  SubListShortcutItem item;
  if (cHudWorkSubListBase* focused = list(mFocusPanel)) focused->getRowItem(focused->mCursor, item.iconTrack, item.id);
  const int32_t other = 1 - button;
  // With shortcuts {5, 7} and button 0 pressed, id 7 swaps them to {7, 5}, id 5 clears the button
  // to {0, 7}, and id 9 replaces its entry to give {9, 7}. One id is therefore not put on both
  // buttons by a press.
  if (mShortcutItems[other] == item.id) {
    mShortcutList->assignToRow(button, item);
    mShortcutItems[other] = mShortcutItems[button];
    mShortcutItems[button] = item.id;
    playSubSound(*this, kSubSoundDecide);
  } else if (mShortcutItems[button] == item.id) {
    mShortcutList->putOnRow(button, 0, 0);
    mShortcutItems[button] = 0;
    playSubSound(*this, kSubSoundClear);
  } else {
    mShortcutList->putOnRow(button, item.iconTrack, item.id);
    mShortcutItems[button] = item.id;
    playSubSound(*this, kSubSoundDecide);
  }
  return true;
}

// Each link of the chain may be absent, and the result is then null, which canCallWormhole treats
// as not usable.
cEventHobbWormholeState* cHudWorkGPibboSub::wormhole() const {
  cGameManager* game = getGameManager();
  EvCmdSeq::cDemo* demo = game ? game->getDemo() : nullptr;
  cEventStateControl* states = demo ? demo->getEventStates() : nullptr;
  return states ? cEventHobbWormholeState::dtiCast(states->wormholeState()) : nullptr;
}

bool cHudWorkGPibboSub::canCallWormhole() {
  cEventHobbWormholeState* w = wormhole();
  return w && w->isWormholeUsable();
}

// Stores the target for coActionChange, which reads it a frame later. A coroutine that calls this
// must return at once, because another action has taken its place.
void cHudWorkGPibboSub::beginChange(int32_t panel, int32_t entry) {
  mChangePanel = panel, mChangeEntry = entry;
  if (mShortcutList) mShortcutList->setPressed(false);
  changeAction(&cHudWorkGPibboSub::coActionChange, hashName("coActionChange"));
}

void cHudWorkGPibboSub::loadCopy() {
  // Loading comes first, since refreshLists shows whatever the copy holds.
  loadState();
  refreshLists();
}

bool cHudWorkGPibboSub::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool pressed = true; bool chosen = false;);
  QEL_CO_BEGIN();
  for (;;) {
    // Tested before mIsActive, so a request to end is honoured even while the page takes no input.
    if (mEndRequest) {
      if (mShortcutList) mShortcutList->setPressed(false);
      changeAction(&cHudWorkGPibboSub::coActionEnd, hashName("coActionEnd"));
      QEL_CO_RETURN();
    }
    if (mIsActive) {
      cHudWorkSubListBase* focused = list(mFocusPanel);
      if (focused && (mFocusPanel == kMain || mFocusPanel == kManeuver)) {
        int32_t n = mFocusPanel;
        // The tests form one chain, so a frame handles a single key and decide wins over movement.
        if (isKeyInput(kSubKeyDecide)) {
          if (mFocusPanel == kManeuver) {
            // The toggle can refuse, in which case there is no sound and the copy is left alone.
            L.chosen = mManeuverList->toggleCursorRow();
          } else {
            focused->equipCursorRow();
            L.chosen = true;
          }
          if (L.chosen) playSubSound(*this, kSubSoundDecide);
        } else if (keyRepeat(kSubKeyUp)) {
          focused->moveCursor(-1);
        } else if (keyRepeat(kSubKeyDown)) {
          focused->moveCursor(1);
        } else if (keyRepeat(kSubKeyLeft)) {
          n = nextPanel(mFocusPanel, 0);
        } else if (keyRepeat(kSubKeyRight)) {
          n = nextPanel(mFocusPanel, 1);
        }
        if (n != mFocusPanel) {
          beginChange(n, focused->mCursor);
          QEL_CO_RETURN();
        }
        // Shortcuts can be assigned from the weapon lists but not from the maneuver list.
        L.pressed = mFocusPanel == kMain;
      } else if (focused && mFocusPanel == kSub) {
        int32_t n = kSub;
        if (isKeyInput(kSubKeyDecide)) {
          focused->equipCursorRow();
          L.chosen = true;
          playSubSound(*this, kSubSoundDecide);
        } else if (keyRepeat(kSubKeyUp)) {
          // The sub weapons and the passenger panel form a ring. With three rows, up on row 0 or
          // down on row 2 leaves for the passenger; from there, up enters at row 2 and down at row
          // 0.
          if (focused->mCursor > 0) focused->moveCursor(-1);
          else n = kPassenger;
        } else if (keyRepeat(kSubKeyDown)) {
          if (focused->mCursor < focused->mRowCount - 1) focused->moveCursor(1);
          else n = kPassenger;
        } else if (keyRepeat(kSubKeyLeft)) {
          n = kMain;
        } else if (keyRepeat(kSubKeyRight)) {
          n = kManeuver;
        }
        if (n != kSub) {
          beginChange(n, focused->mCursor);
          QEL_CO_RETURN();
        }
        L.pressed = true;
      } else if (focused && mFocusPanel == kPassenger) {
        if (isKeyInput(kSubKeyDecide)) {
          if (canCallWormhole()) {
            mCloseRequest = 1;
            if (mShortcutList) mShortcutList->setPressed(false);
            changeAction(&cHudWorkGPibboSub::coActionEndHobb, hashName("coActionEndHobb"));
            QEL_CO_RETURN();
          }
          playSubSound(*this, kSubSoundRefuse);
        } else if (keyRepeat(kSubKeyUp) && mSubList) {
          mSubList->setCursor(mSubList->mRowCount - 1);
          beginChange(kSub, mSubList->mCursor);
          QEL_CO_RETURN();
        } else if (keyRepeat(kSubKeyDown) && mSubList) {
          mSubList->setCursor(0);
          beginChange(kSub, 0);
          QEL_CO_RETURN();
        }
      }
      if (mShortcutList) mShortcutList->setPressed(L.pressed);
      // Carries the choice from the list into the copy. A negative number marks no usable weapon
      // and keeps the old one; the game record is not touched here.
      if (L.chosen && focused) {
        const int32_t row = focused->mCursor;
        if (mFocusPanel == kMain && mMainList->numberOfRow(row) >= 0) {
          mMainWeapon = mMainList->numberOfRow(row);
        } else if (mFocusPanel == kSub && mSubList->numberOfRow(row) >= 0) {
          mSubWeapon = mSubList->numberOfRow(row);
        } else if (mFocusPanel == kManeuver && mManeuverList->hasRow(row)) {
          // The switches are indexed by item, not by row, so the row has to be translated first.
          const int32_t item = mManeuverList->mRowItem[row];
          if (auto* r = mManeuverList->maneuverRow(row); r && item >= 0 && item < 4) mManeuverOn[item] = r->mOn;
        }
      }
      if (L.pressed) {
        if (isKeyInput(kSubKeyShortcutL))
          assignShortcut(0);
        else if (isKeyInput(kSubKeyShortcutR))
          assignShortcut(1);
      }
      // Both flags outlive the yield, so they are cleared by hand; otherwise one decision would be
      // applied again on the next frame.
      L.pressed = false;
      L.chosen = false;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudWorkGPibboSub::coActionChange(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The old list has to be found before mFocusPanel changes. The yield then leaves a frame between
  // switching it off and switching the new one on, so the key that moved the focus is not handled
  // there in the same frame.
  if (cHudWorkSubListBase* l = list(mFocusPanel)) l->setActive(false);
  QEL_CO_YIELD();
  mFocusPanel = mChangePanel;
  if (mMonitor) {
    mMonitor->mRequestedItem = uint8_t(mFocusPanel);
    mMonitor->mChangeRequest = 1;
  }
  if (cHudWorkSubListBase* l = list(mFocusPanel)) {
    l->setActive(true);
    l->setCursor(mChangeEntry);
  }
  changeAction(&cHudWorkGPibboSub::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

bool cHudWorkGPibboSub::coActionEndHobb(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cWork::SoundSPtr sound;);
  QEL_CO_BEGIN();
  // Set before the wait: if the menu ends while the sound is still playing, the destructor sees
  // the flag and sends the request.
  mWormholePending = true;
  playSound(L.sound, kSoundWormholeEnd, kSubSoundGroup, 0.0f, cWork::kSoundPriority);
  while (L.sound && L.sound->isPlaying()) QEL_CO_YIELD();
  mCloseRequest = 1;
  // Cleared before the request goes out, so that the destructor does not send it a second time.
  mWormholePending = false;
  if (cEventHobbWormholeState* w = wormhole()) w->requestFromPauseMenu();
  QEL_CO_CALL(coActionEnd);
  QEL_CO_END();
}
