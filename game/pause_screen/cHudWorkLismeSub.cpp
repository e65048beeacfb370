/*
 * Handles input and focus for a page whose focused window is held in mFocusPanel. handleKeys polls
 * the keys for that panel and either works inside its window or returns leave() with a direction,
 * while moveFocus maps a direction to the window to enter next. The two depend on each other:
 * moveFocus does not check that the lower windows have rows, because handleKeys has done so before
 * leaving.
 */
#include "game/pause_screen/cHudWorkLismeSub.h"

#include "game/pause_screen/cHudWorkPilotSubBaseImpl.h"

// The header declares this instance extern, so the base's members for this page are generated
// here; without this line they would not link.
template class cHudWorkPilotSubBase<cHudWorkLismeSubWindows>;

QEL_DEFINE_DTI(cHudWorkLismeSub, cHudWorkPoseMenuBase)

namespace {
// The id of the row under the cursor; 0 without rows.
template <class Rows>
int32_t cursorRowId(const Rows& rows, int32_t cursor) {
  // A cursor without an entry gives 0, the same answer as a row whose id is 0.
  auto it = rows.find(cursor);
  return it != rows.end() ? it->second.mId : 0;
}
}  // namespace

cHudWorkLismeSub::cHudWorkLismeSub(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkPilotSubBase(a, b, c, d, {3, "Sub_Pl02_Parts.osb"}) {
  mMainWin = cHudWorkSubWinLismeMain::create(this);
  mCounterWin = cHudWorkSubWinLismeCounter::create(this);
  mShortCut = cHudWorkSubLismeShortCut::create(this);
  mExtraWin = cHudWorkSubWinExtra::create(this, 1);
  mKeyWin = cHudWorkSubWinLismeKey::create(this);
  makeTexts();
}

cHudWorkLismeSub::~cHudWorkLismeSub() = default;

cHudWorkLismeSub* cHudWorkLismeSub::create(cHudWork* pauseMenu) { return createSubPanel<cHudWorkLismeSub>(pauseMenu); }

void cHudWorkLismeSub::shortcutsUnfocused() {
  mShortCut->onFocusOut();
  mShortCut->setFocusRequest(1);
}

void cHudWorkLismeSub::moveFocus(int32_t direction) {
  cHudWorkSubWinBase* from = window(mFocusPanel);
  if (!from || direction < kLeft || direction > kDown) return;
  QelVec3 at;
  from->getCursorPos(at);
  switch (mFocusPanel) {
    // Every direction leads to the counter, though handleKeys leaves this panel only by left and
    // right.
    case kMain:
      enterCounter(at);
      break;
    case kCounter:
      if (direction == kLeft || direction == kRight) {
        enterMain(at);
      } else {
        // Up comes in at the foot of the items under the counter, down at
        // their top; the keys when there are any, else the extra items.
        const int32_t side = direction == kUp ? kDown : kUp;
        // handleKeys goes up or down from the counter only when one of the two windows has
        // something to enter, so if the keys are empty here the extra items are not.
        if (!mKeyWin->mIsEmpty) {
          mKeyWin->enterFromSide(at, side);
          mFocusPanel = kKey;
        } else {
          mExtraWin->enterFromSide(at, side);
          mFocusPanel = kExtra;
        }
        requestPage(kPageKeyEx);
      }
      break;
    case kKey:
    case kExtra:
      if (direction == kLeft || direction == kRight)
        crossKeyExtra(at, direction);
      else
        enterCounter(at);
      break;
    default:
      break;
  }
}

bool cHudWorkLismeSub::handleKeys(int32_t& code) {
  switch (mFocusPanel) {
    case kMain: {
      if (keyRepeat(kSubKeyUp))
        mMainWin->moveCursor(-1);
      else if (keyRepeat(kSubKeyDown))
        mMainWin->moveCursor(1);
      if (keyRepeat(kSubKeyLeft)) return leave(kLeft);
      if (keyRepeat(kSubKeyRight)) return leave(kRight);
      decideKey(mMainWin.get());
      // Read after the cursor has moved, so it names the row now under it: id 3 gives 4, no row
      // gives 1. A return through leave() does not set it.
      code = cursorRowId(mMainWin->mRows, mMainWin->mCursor) + 1;
      return false;
    }
    case kCounter: {
      const bool up = keyRepeat(kSubKeyUp);
      // Up wins when both keys repeat; down is then not polled.
      const bool down = !up && keyRepeat(kSubKeyDown);
      // One row: every step wraps, and leaves when there is something
      // under the counter to enter.
      if ((up || down) && mCounterWin->stepCursor(up ? -1 : 1) && (!mKeyWin->mIsEmpty || !mExtraWin->mIsEmpty))
        return leave(up ? kUp : kDown);
      if (keyRepeat(kSubKeyLeft)) return leave(kLeft);
      if (keyRepeat(kSubKeyRight)) return leave(kRight);
      decideKey(mCounterWin.get());
      code = cursorRowId(mCounterWin->mRows, mCounterWin->mRowIds[0]) + 2;  // its one row
      return false;
    }
    case kKey:
    case kExtra: {
      const bool onKeys = mFocusPanel == kKey;
      const bool up = keyRepeat(kSubKeyUp);
      const bool down = !up && keyRepeat(kSubKeyDown);
      // Only a step for which stepCursor answers true leaves the pair; other steps stay in the
      // window.
      if ((up || down) && (onKeys ? mKeyWin->stepCursor(up ? -1 : 1) : mExtraWin->stepCursor(up ? -1 : 1)))
        return leave(up ? kUp : kDown);
      // The other window of the pair must have something to enter.
      const bool otherEmpty = onKeys ? mExtraWin->mIsEmpty != 0 : mKeyWin->mIsEmpty != 0;
      if (keyRepeat(kSubKeyLeft)) {
        if (!otherEmpty) return leave(kLeft);
      } else if (keyRepeat(kSubKeyRight)) {
        if (!otherEmpty) return leave(kRight);
      }
      return false;
    }
    default:
      return false;
  }
}
