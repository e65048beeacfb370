/*
 * Supplies the windows and key rules of the page with a sub-weapon panel; the action loop is that
 * of cHudWorkPilotSubBase. handleKeys moves the cursor inside the focused panel or calls leave,
 * which comes back to moveFocus to pick the neighbour and hand it the old cursor position.
 * Sideways, the main weapons, sub-weapons and counters form a ring; up and down join the
 * sub-weapons to the key and extra items. mAxelPage records whether the monitor was sent to the
 * sub-weapon window's special page.
 */
#include "game/pause_screen/cHudWorkPlSub.h"

#include "game/pause_screen/cHudWorkPilotSubBaseImpl.h"
#include "game/pause_screen/windows/cHudWorkSubWinSubWeapon.h"

// The header declares this form extern, so other files link against the member definitions
// instantiated here.
template class cHudWorkPilotSubBase<cHudWorkPlSubWindows>;

QEL_DEFINE_DTI(cHudWorkPlSub, cHudWorkPoseMenuBase)

cHudWorkPlSub::cHudWorkPlSub(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkPilotSubBase(a, b, c, d, {0, kSubPartsPackage}) {
  mMainWin = cHudWorkSubWinMainWeaponVer2::create(this);
  mSubWin = cHudWorkSubWinSubWeapon::create(this);
  mCounterWin = cHudWorkSubWinCounter::create(this);
  mExtraWin = cHudWorkSubWinExtra::create(this, 0);
  mKeyWin = cHudWorkSubWinKey::create(this);
  mShortCut = cHudWorkSubShortCut::create(this);
  makeTexts();
}

cHudWorkPlSub::~cHudWorkPlSub() = default;

cHudWorkPlSub* cHudWorkPlSub::create(cHudWork* pauseMenu) { return createSubPanel<cHudWorkPlSub>(pauseMenu); }

cHudWorkSubWinBase* cHudWorkPlSub::window(int32_t panel) const {
  return panel == kSub ? mSubWin.get() : cHudWorkPilotSubBase::window(panel);
}

cHudWorkSubWinBase* cHudWorkPlSub::subWeapons() const { return mSubWin.get(); }

// These are the panels for which handleKeys writes a code; a panel added here must set one too, or
// a stale code would be bound.
bool cHudWorkPlSub::isAssignable(int32_t panel) const {
  return panel == kMain || panel == kSub || panel == kCounter;
}

void cHudWorkPlSub::enterSub(const QelVec3& at, int32_t side) {
  mSubWin->enterFromSide(at, side);
  mFocusPanel = kSub;
  if (mSubWin->mIsAxelLine) {
    // Set together with the request, so that followAxelLine does not ask for the same page again
    // on the next frame.
    mSubWin->mAxelPage = 1;
    requestPage(kPageAxel);
  } else {
    requestPage(kPageSub);
  }
}

void cHudWorkPlSub::moveFocus(int32_t direction) {
  cHudWorkSubWinBase* from = window(mFocusPanel);
  if (!from || direction < kLeft || direction > kDown) return;
  QelVec3 at;
  from->getCursorPos(at);
  switch (mFocusPanel) {
    case kMain:
      if (direction == kRight) {
        enterSub(at, kLeft);
      } else {
        enterCounter(at);
      }
      break;
    case kSub:
      if (direction == kLeft) {
        enterMain(at);
      } else if (direction == kRight) {
        enterCounter(at);
      } else {
        // Up wraps to the bottom of the key items, down to their top.
        mKeyWin->enterFromSide(at, direction == kUp ? kDown : kUp);
        mFocusPanel = kKey;
        requestPage(kPageKeyEx);
      }
      break;
    case kKey:
    case kExtra:
      if (direction == kLeft || direction == kRight)
        crossKeyExtra(at, direction);
      else
        enterSub(at, direction == kUp ? kDown : kUp);
      break;
    case kCounter:
      if (direction == kLeft) {
        enterSub(at, kRight);
      } else if (direction == kRight) {
        enterMain(at);
      }
      break;
    default:
      break;
  }
}

// True makes coActionMain go through coActionChange although the panel stays the same, which holds
// the keys until the monitor has turned. Stepping onto the line with mAxelPage at 0 requests page
// 2; stepping off it with mAxelPage at 1 requests page 1.
bool cHudWorkPlSub::followAxelLine() {
  if (mSubWin->mIsAxelLine && !mSubWin->mAxelPage) {
    mSubWin->mAxelPage = 1;
    requestPage(kPageAxel);
    return true;
  }
  if (!mSubWin->mIsAxelLine && mSubWin->mAxelPage) {
    mSubWin->mAxelPage = 0;
    requestPage(kPageSub);
    return true;
  }
  return false;
}

bool cHudWorkPlSub::handleKeys(int32_t& code) {
  switch (mFocusPanel) {
    case kMain:
    case kCounter: {
      cHudWorkSubWinBase* w = window(mFocusPanel);
      if (keyRepeat(kSubKeyUp))
        w->moveCursor(-1);
      else if (keyRepeat(kSubKeyDown))
        w->moveCursor(1);
      // Not an else of the row step: with up and left in one frame the cursor moves first, and the
      // neighbour is entered from the new row.
      if (keyRepeat(kSubKeyLeft)) return leave(kLeft);
      if (keyRepeat(kSubKeyRight)) return leave(kRight);
      decideKey(w);
      // Main weapon row 0 gives code 1. For the counters the remainder picks one of three row ids:
      // cursor 4 reads entry 1, and an id of 2 there gives code 19.
      code = mFocusPanel == kMain ? w->mCursor + 1 : 17 + mCounterWin->mRowIds[mCounterWin->mCursor % 3];
      return false;
    }
    case kSub: {
      const bool up = keyRepeat(kSubKeyUp);
      const bool down = !up && keyRepeat(kSubKeyDown);
      if (up || down) {
        if (mSubWin->stepCursor(up ? -1 : 1) && !mKeyWin->mIsEmpty) {
          // Cleared on the way out. Left at 1, a later entry on another line would make
          // followAxelLine request page 1 a second time.
          mSubWin->mAxelPage = 0;
          return leave(up ? kUp : kDown);
        }
      } else if (keyRepeat(kSubKeyLeft)) {
        mSubWin->mAxelPage = 0;
        return leave(kLeft);
      } else if (keyRepeat(kSubKeyRight)) {
        mSubWin->mAxelPage = 0;
        return leave(kRight);
      } else if (isKeyInput(kSubKeyDecide)) {
        playSubSound(*this, kSubSoundDecide);
        mSubWin->decide();
      }
      code = mSubWin->getShortcutCode();
      return followAxelLine();
    }
    case kKey: {
      const bool up = keyRepeat(kSubKeyUp);
      const bool down = !up && keyRepeat(kSubKeyDown);
      if ((up || down) && mKeyWin->stepRow(up ? -1 : 1)) return leave(up ? kUp : kDown);
      if (keyRepeat(kSubKeyLeft)) {
        if (mKeyWin->stepColumn(-1) && !mExtraWin->mIsEmpty) return leave(kLeft);
      } else if (keyRepeat(kSubKeyRight)) {
        if (mKeyWin->stepColumn(1) && !mExtraWin->mIsEmpty) return leave(kRight);
      }
      return false;
    }
    case kExtra: {
      const bool up = keyRepeat(kSubKeyUp);
      const bool down = !up && keyRepeat(kSubKeyDown);
      if ((up || down) && mExtraWin->stepCursor(up ? -1 : 1)) return leave(up ? kUp : kDown);
      if (keyRepeat(kSubKeyLeft)) {
        // There is no column to step through here, so a sideways key leaves at once, unless the
        // key items are empty and could not take the focus.
        if (!mKeyWin->mIsEmpty) return leave(kLeft);
      } else if (keyRepeat(kSubKeyRight)) {
        if (!mKeyWin->mIsEmpty) return leave(kRight);
      }
      return false;
    }
    default:
      return false;
  }
}
