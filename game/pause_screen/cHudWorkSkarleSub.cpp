/*
 * Runs the guest page on a working copy of the pilot's equipment. loadCopy fills the copy from the
 * guest information and marks the lists from it, coActionMain reads the keys and edits it, and
 * saveEquipment writes it back. A move to another panel goes through beginChange, which stores the
 * target in members, to coActionChange, which switches the active list, waits for the monitor and
 * returns to coActionMain. mFocusPanel tells both actions which list is in charge, and mCopyHeld
 * whether there is still something to write.
 */
#include "game/pause_screen/cHudWorkSkarleSub.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/pause_screen/cHudWorkListPageBaseImpl.h"
#include "game/pause_screen/lists/cHudWorkSubListSkarle.h"
#include "game/pause_screen/lists/cHudWorkSubMonitorBase.h"
#include "game/pause_screen/windows/cSubScreenParts.h"

template class cHudWorkListPageBase<cHudWorkSubSkarleMonitor, 7>;

QEL_DEFINE_DTI(cHudWorkSkarleSub, cHudWorkPoseMenuBase)

namespace {
constexpr uint32_t kPilotNull = hashName("Pilot_Null");
// Monitor records 7 to 15 are the sub-weapons by item.
constexpr int32_t kFirstSubWeaponRecord = 7;
}  // namespace

// Each row is one panel, its columns left, right, up and down. From the main weapons (row 0) left
// and right reach the counter (5), up the keys (2) and down the sub-weapons (1). Rows 3 and 4
// point at themselves, and no other row names them.
const int32_t cHudWorkSkarleSub::kNeighbours[kPanels][4] = {
    {5, 5, 2, 1}, {1, 1, 0, 2}, {6, 6, 1, 0}, {3, 3, 3, 3}, {4, 4, 4, 4}, {0, 0, 6, 6}, {2, 2, 5, 5},
};

cHudWorkSkarleSub::cHudWorkSkarleSub(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkListPageBase(a, b, c, d, {5, hashName("Monitor_BG"), hashName("Base_Menu_In")}) {
  // Bits 16 to 23 of the area code choose the view: 0x00020000 gives 2, hence the top view, while
  // 0x0000ffff gives 0, the side view. Without a game manager the member keeps its 0.
  if (cGameManager* game = getGameManager()) mIsTopView = (game->getAreaCode() >> 16 & 0xff) != 0 ? 1 : 0;
  mMainList = cHudWorkSubListSkarleWeaponMain::create(this);
  mSubList = cHudWorkSubListSkarleWeaponSub::create(this);
  mCounterList = cHudWorkSubListSkarleWeaponCounter::create(this);
  mMiscList = cHudWorkSubListSkarleMisc::create(this);
  mKeyList = cHudWorkSubListSkarleKey::create(this);
  mShortcutList = cHudWorkSubListSkarleShortcut::create(this);
  mPanelLinks[kMain] = mMainList.get();
  mPanelLinks[kSub] = mSubList.get();
  mPanelLinks[kKey] = mKeyList.get();
  mPanelLinks[kShortcut] = mShortcutList.get();
  mPanelLinks[kCounter] = mCounterList.get();
  mPanelLinks[kMisc] = mMiscList.get();
  makeTexts(hashName("Pilot_Skarle"), kPilotNull);
}

cHudWorkSkarleSub::~cHudWorkSkarleSub() {
  // A page ended before its closing wrote the copy back still keeps the
  // player's choices.
  if (mCopyHeld) saveEquipment();
  mKeyList.reset();
  mMiscList.reset();
  mCounterList.reset();
  mShortcutList.reset();
  mSubList.reset();
  mMainList.reset();
}

cHudWorkSkarleSub* cHudWorkSkarleSub::create(cHudWork* pauseMenu) {
  return createSubPanel<cHudWorkSkarleSub>(pauseMenu);
}

int32_t cHudWorkSkarleSub::rowsOf(int32_t panel) const {
  cHudWorkSubListBase* l = list(panel);
  return l ? l->mRowCount : 0;
}

// An empty list is stepped over by taking its own neighbour in the same direction, except that
// empty keys give way to the extra items first. With both empty, down from the sub-weapons goes to
// 2, then 0, the main weapons; up from the counter goes to 6, then back to 5, so the caller sees
// no move.
int32_t cHudWorkSkarleSub::nextPanel(int32_t focused, int32_t direction) const {
  if (focused < 0 || focused >= kPanels || direction < kLeft || direction > kDown) return focused;
  int32_t n = kNeighbours[focused][direction];
  if (n == kKey && rowsOf(kKey) == 0) n = rowsOf(kMisc) > 0 ? kMisc : kNeighbours[kKey][direction];
  if (n == kMisc && rowsOf(kMisc) == 0) n = kNeighbours[kMisc][direction];
  return n;
}

void cHudWorkSkarleSub::loadEquipment() {
  mMainWeapon = mCounter = 0;
  mSideSubWeapon = mTopSubWeapon = 0;
  for (int32_t& item : mShortcutItems) item = 0;
  cGameManager* game = getGameManager();
  cPlSkarleInformation* info = game ? cPlSkarleInformation::dtiCast(game->getGuestInfo()) : nullptr;
  mCopyHeld = info != nullptr;
  if (!info) return;
  mSideSubWeapon = info->mSideWeapon;
  mTopSubWeapon = info->mTopWeapon;
  for (int32_t i = 0; i < 4; ++i) mShortcutItems[i] = info->mShortcut[i];
}

void cHudWorkSkarleSub::saveEquipment() {
  cGameManager* game = getGameManager();
  cPlSkarleInformation* info = game ? cPlSkarleInformation::dtiCast(game->getGuestInfo()) : nullptr;
  // The flag falls only when the write follows. With no guest information at hand the copy stays
  // held and a later call can still write it; after a write a second call does nothing.
  if (!mCopyHeld || !info) return;
  mCopyHeld = false;
  if (mIsTopView)
    info->mTopWeapon = mTopSubWeapon;
  else
    info->mSideWeapon = mSideSubWeapon;
  for (int32_t i = 0; i < 4; ++i) info->mShortcut[i] = uint8_t(mShortcutItems[i]);
}

void cHudWorkSkarleSub::refreshLists() {
  auto equipItemZero = [](cHudWorkSubListBase* l) {
    if (!l) return;
    for (int32_t i = 0; i < l->mRowCount; ++i)
      if (l->mRowItem[i] == 0) {
        l->mEquipped = i;
        break;
      }
    l->updateCursor(true);
  };
  // loadEquipment leaves both numbers at 0, so the first row holding item 0 is marked as equipped;
  // a list without such a row keeps its earlier mark.
  if (mMainWeapon == 0) equipItemZero(mMainList.get());
  if (mCounter == 0) equipItemZero(mCounterList.get());
  if (mMiscList) mMiscList->updateCursor(true);
  if (!mSubList) return;
  if (mIsTopView)
    mSubList->setAssigned(-1, mTopSubWeapon);
  else
    mSubList->setAssigned(mSideSubWeapon, -1);
  for (int32_t i = 0; i < 4 && mShortcutList; ++i)
    if (uint32_t icon = mSubList->findIconForShortcut(mShortcutItems[i], i))
      mShortcutList->putOnRow(i, icon, mShortcutItems[i]);
}

bool cHudWorkSkarleSub::assignShortcut(int32_t button) {
  if (button < 0 || button > 3 || !mShortcutList) return false;
  cHudWorkSubListBase* focused = list(mFocusPanel);
  SubListShortcutItem item;
  if (focused) focused->getRowItem(focused->mCursor, item.iconTrack, item.id);
  if (focused == mSubList.get() && mSubList) {
    const auto* w = mSubList->weaponOfRow(mSubList->mCursor);
    const auto other = mIsTopView ? cHudWorkSubListSkarleWeaponSub::kSide : cHudWorkSubListSkarleWeaponSub::kTop;
    if (w && w->view == other) return false;
  }
  // Buttons 0 and 1 are one pair, 2 and 3 the other, and the cases below keep a choice from
  // landing on both of a pair. With items {4, 7} on buttons 0 and 1, putting 7 on button 0 swaps
  // them to {7, 4}, putting 4 there again clears it to {0, 7}, and putting 9 there gives {9, 7}.
  static constexpr int32_t kPartner[4] = {1, 0, 3, 2};
  const int32_t partner = kPartner[button];
  if (mShortcutItems[partner] == item.id) {
    mShortcutList->moveAssignment(button, partner, item);
    mShortcutItems[partner] = mShortcutItems[button];
    mShortcutItems[button] = item.id;
  } else if (mShortcutItems[button] == item.id) {
    mShortcutList->putOnRow(button, 0, 0);
    mShortcutItems[button] = 0;
  } else {
    mShortcutList->putOnRow(button, item.iconTrack, item.id);
    mShortcutItems[button] = item.id;
  }
  playSubSound(*this, kSubSoundDecide);
  return true;
}

// The target travels in members so that it outlives the action that chose it. Callers return right
// after this, as the change replaces the action they run in.
void cHudWorkSkarleSub::beginChange(int32_t panel, int32_t entry, int32_t column) {
  mChangePanel = panel, mChangeEntry = entry, mChangeColumn = column;
  if (mShortcutList) mShortcutList->setPressed(false, mIsTopView);
  changeAction(&cHudWorkSkarleSub::coActionChange, hashName("coActionChange"));
}

void cHudWorkSkarleSub::loadCopy() {
  loadEquipment();
  refreshLists();
}

void cHudWorkSkarleSub::onMenuOpened() { playSubTrack(mMenuSeq.get(), hashName("Base_Menu")); }

bool cHudWorkSkarleSub::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool pressed = false;);
  QEL_CO_BEGIN();
  for (;;) {
    // Tested before the keys and whether or not the page is active. coActionChange does not look
    // at the request, so one made during a change is met here afterwards.
    if (mEndRequest) {
      if (mShortcutList) mShortcutList->setPressed(false, mIsTopView);
      changeAction(&cHudWorkSkarleSub::coActionEnd, hashName("coActionEnd"));
      QEL_CO_RETURN();
    }
    if (mIsActive) {
      L.pressed = false;
      cHudWorkSubListBase* focused = list(mFocusPanel);
      if (!focused) {
        // nothing to handle
      } else if (mFocusPanel == kMain || mFocusPanel == kCounter) {
        int32_t n = mFocusPanel, entry = 0, column = 0;
        if (keyRepeat(kSubKeyUp)) {
          n = nextPanel(mFocusPanel, kUp);
          if (n == kSub && mSubList) mSubList->getLastRowGridPos(entry, column);
        } else if (keyRepeat(kSubKeyDown)) {
          n = nextPanel(mFocusPanel, kDown);
        } else if (keyRepeat(kSubKeyLeft)) {
          n = nextPanel(mFocusPanel, kLeft);
        } else if (keyRepeat(kSubKeyRight)) {
          n = nextPanel(mFocusPanel, kRight);
        }
        if (n != mFocusPanel) {
          beginChange(n, entry, column);
          QEL_CO_RETURN();
        }
      } else if (mFocusPanel == kSub) {
        const int32_t before = mSubList->mCursor;
        int32_t n = kSub;
        bool moved = false;
        if (isKeyInput(kSubKeyDecide)) {
          if (const auto* w = mSubList->weaponOfRow(before)) {
            using Sub = cHudWorkSubListSkarleWeaponSub;
            if (!mIsTopView && w->view != Sub::kTop) {
              mSubList->mSideAssigned = before;
              mSubList->updateCursor(true);
              mSideSubWeapon = w->number;
              playSubSound(*this, kSubSoundDecide);
            } else if (mIsTopView && w->view != Sub::kSide) {
              mSubList->mTopAssigned = before;
              mSubList->updateCursor(true);
              mTopSubWeapon = w->number;
              playSubSound(*this, kSubSoundDecide);
            }
          }
        } else if (keyRepeat(kSubKeyUp)) {
          n = nextPanel(kSub, kUp);
          mSubList->moveGridCursor(-1, 0);
          moved = true;
        } else if (keyRepeat(kSubKeyDown)) {
          n = nextPanel(kSub, kDown);
          mSubList->moveGridCursor(1, 0);
          moved = true;
        } else if (keyRepeat(kSubKeyLeft)) {
          mSubList->moveGridCursor(0, -1);
          moved = true;
        } else if (keyRepeat(kSubKeyRight)) {
          mSubList->moveGridCursor(0, 1);
          moved = true;
        }
        // The grid cursor tries to move first, and the focus leaves only if it did not. When down
        // changes the cursor, n is ignored; when the cursor stays put, n names the panel to open.
        // Left and right keep n at kSub and so never leave.
        if (moved && mSubList->mCursor != before) {
          if (mMonitor && mSubList->hasRow(mSubList->mCursor))
            mMonitor->showSubWeaponItem(mSubList->mRowItem[mSubList->mCursor]);
        } else if (moved && n != kSub) {
          beginChange(n, 0, 0);
          QEL_CO_RETURN();
        }
        // Reached only on a frame that stays in the sub-weapons, so the shortcut buttons answer
        // there and not in the other panels.
        L.pressed = true;
      } else if (mFocusPanel == kKey || mFocusPanel == kMisc) {
        // These lists run sideways: left and right step through the rows and ask for another panel
        // only at the ends. With 3 rows last is 2, so right from cursor 1 gives step 1, and right
        // from cursor 2 asks nextPanel. Without a key n stays -1.
        const int32_t last = focused->mRowCount - 1;
        int32_t n = -1, entry = 0, column = 0, step = 0;
        auto lastRowOf = [this](int32_t panel) { return rowsOf(panel) - 1; };
        if (keyRepeat(kSubKeyUp)) {
          n = nextPanel(mFocusPanel, kUp);
          if (n == kSub && mSubList) mSubList->getLastRowGridPos(entry, column);
          else entry = lastRowOf(n);
        } else if (keyRepeat(kSubKeyDown)) {
          n = nextPanel(mFocusPanel, kDown);
        } else if (keyRepeat(kSubKeyLeft)) {
          if (focused->mCursor > 0) {
            n = mFocusPanel, step = -1;
          } else {
            n = nextPanel(mFocusPanel, kLeft);
            entry = lastRowOf(n);
            if (n == mFocusPanel) step = -1;
          }
        } else if (keyRepeat(kSubKeyRight)) {
          if (focused->mCursor < last) {
            n = mFocusPanel, step = 1;
          } else {
            n = nextPanel(mFocusPanel, kRight);
            if (n == mFocusPanel) step = 1;
          }
        }
        if (n == mFocusPanel) {
          focused->moveCursor(int8_t(step));
          if (mFocusPanel == kMisc && mMonitor && focused->hasRow(focused->mCursor))
            mMonitor->showMiscItem(focused->mRowItem[focused->mCursor]);
        } else if (n >= 0) {
          beginChange(n, entry, column);
          QEL_CO_RETURN();
        }
      }
      if (mShortcutList) mShortcutList->setPressed(L.pressed, mIsTopView);
      if (L.pressed) {
        if (isKeyInput(kSubKeyShortcutL))
          assignShortcut(mIsTopView ? 2 : 0);
        else if (isKeyInput(kSubKeyShortcutR))
          assignShortcut(mIsTopView ? 3 : 1);
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudWorkSkarleSub::coActionChange(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The old list is switched off a frame before the focus moves, so mFocusPanel must still name
  // the old one here.
  if (cHudWorkSubListBase* l = list(mFocusPanel)) l->setActive(false);
  QEL_CO_YIELD();
  mFocusPanel = mChangePanel;
  if (mMonitor) {
    if (mFocusPanel == kSub && mSubList) {
      const int32_t row = mSubList->setGridCursor(mChangeEntry, mChangeColumn);
      const int32_t item = mSubList->hasRow(row) ? mSubList->mRowItem[row] : 0;
      // Other panels ask for the record of their own number, which ends at 6, so item 3 becomes
      // record 10 without clashing with a panel.
      mMonitor->mRequestedItem = uint8_t(kFirstSubWeaponRecord + item);
    } else {
      mMonitor->mRequestedItem = uint8_t(mFocusPanel);
    }
    // The wait below lasts until this request is cleared; up to then the new list stays inactive
    // and no key is read.
    mMonitor->mChangeRequest = 1;
  }
  while (mMonitor && mMonitor->mChangeRequest) QEL_CO_YIELD();
  if (cHudWorkSubListBase* l = list(mFocusPanel)) {
    l->setActive(true);
    if (mFocusPanel == kSub && mSubList)
      mSubList->setGridCursor(mChangeEntry, mChangeColumn);
    else
      l->setCursor(mChangeEntry);
  }
  changeAction(&cHudWorkSkarleSub::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}
