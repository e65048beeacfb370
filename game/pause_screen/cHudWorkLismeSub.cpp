#include "game/pause_screen/cHudWorkLismeSub.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/pause_screen/windows/cHudWorkSubMonitor.h"
#include "game/pause_screen/windows/cHudWorkSubShortCut.h"
#include "game/pause_screen/windows/cHudWorkSubWinCounter.h"
#include "game/pause_screen/windows/cHudWorkSubWinExtra.h"
#include "game/pause_screen/windows/cHudWorkSubWinKey.h"
#include "game/pause_screen/windows/cHudWorkSubWinMainWeapon.h"

QEL_DEFINE_DTI(cHudWorkLismeSub, cHudWorkPoseMenuBase)

namespace {
constexpr int32_t kColumn = 3;
constexpr const char* kPartsPackage = "Sub_Pl02_Parts.osb";
constexpr uint32_t kPilotNull = hashName("Pilot_Null");

// The id of the row under the cursor; 0 without rows.
template <class Rows>
int32_t cursorRowId(const Rows& rows, int32_t cursor) {
  auto it = rows.find(cursor);
  return it != rows.end() ? it->second.mId : 0;
}
}  // namespace

cHudWorkLismeSub::cHudWorkLismeSub(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkPoseMenuBase(a, b, c, d) {
  const char* package = subScreenPackage(kColumn);
  mBgSeq = makeSubSeq(*this, package, kSubLayerBody, hashName("Bg_Anime"));
  mMonitor = cHudWorkSubLismeMonitor::create(this);
  mFrameSeq = makeSubSeq(*this, kSubPartsPackage, kSubLayerBody, hashName("Base_01"));
  mMenuSeq = makeSubSeq(*this, package, kSubLayerBody);
  mMainWin = cHudWorkSubWinLismeMain::create(this);
  mCounterWin = cHudWorkSubWinLismeCounter::create(this);
  mShortCut = cHudWorkSubLismeShortCut::create(this);
  mExtraWin = cHudWorkSubWinExtra::create(this, 1);
  mKeyWin = cHudWorkSubWinLismeKey::create(this);
  mTextSeq = makeSubSeq(*this, package, kSubLayerText, hashName("Text_In"));
  mTopSeq = makeSubSeq(*this, kPartsPackage, kSubLayerText, hashName("Base_Top01_In"));
  mNameSeq = makeSubSeq(*this, kSubNamePackage, kSubLayerText, hashName("Pilot"));
  hangOnNode(mNameSeq.get(), mTextSeq.get(), kPilotNull);
}

cHudWorkLismeSub::~cHudWorkLismeSub() {
  mShortCut.reset();
  mKeyWin.reset();
  mExtraWin.reset();
  mCounterWin.reset();
  mMonitor.reset();
  mMainWin.reset();
  mTopSeq.reset();
  mTextSeq.reset();
  mNameSeq.reset();
  mFrameSeq.reset();
  mMenuSeq.reset();
  mBgSeq.reset();
}

cHudWorkLismeSub* cHudWorkLismeSub::create(cHudWork* pauseMenu) { return createSubPanel<cHudWorkLismeSub>(pauseMenu); }

cHudWorkSubWinBase* cHudWorkLismeSub::window(int32_t panel) const {
  switch (panel) {
    case kMain: return mMainWin.get();
    case kKey: return mKeyWin.get();
    case kExtra: return mExtraWin.get();
    case kCounter: return mCounterWin.get();
    default: return nullptr;
  }
}

void cHudWorkLismeSub::resetFocus() {
  mFocusPanel = kMain;
  mMainWin->mCursor = 0;
  mMainWin->updateCursor();
  mMainWin->setFocusRequest(2);
  for (cHudWorkSubWinBase* w : {window(kCounter), window(kExtra), window(kKey)}) w->setFocusRequest(1);
  mMonitor->resetPage();
}

QelString cHudWorkLismeSub::getInfoText() {
  cHudWorkSubWinBase* w = window(mFocusPanel);
  return w ? w->getInfoText() : QelString();
}

void cHudWorkLismeSub::requestPage(uint8_t page) { mMonitor->requestPage(page); }

void cHudWorkLismeSub::moveFocus(int32_t direction) {
  cHudWorkSubWinBase* from = window(mFocusPanel);
  if (!from || direction < kLeft || direction > kDown) return;
  QelVec3 at;
  from->getCursorPos(at);
  auto toCounter = [&] {
    mCounterWin->enterAtPos(at);
    mFocusPanel = kCounter;
    requestPage(kPageCounter);
  };
  switch (mFocusPanel) {
    case kMain:
      toCounter();
      break;
    case kCounter:
      if (direction == kLeft || direction == kRight) {
        mMainWin->enterAtPos(at);
        mFocusPanel = kMain;
        requestPage(kPageMain);
      } else {
        // Up comes in at the foot of the items under the counter, down at
        // their top; the keys when there are any, else the extra items.
        const int32_t side = direction == kUp ? kDown : kUp;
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
      if (direction == kLeft || direction == kRight) {
        mExtraWin->enterAtPos(at);
        mFocusPanel = kExtra;
        requestPage(kPageKeyEx);
      } else {
        toCounter();
      }
      break;
    case kExtra:
      if (direction == kLeft || direction == kRight) {
        mKeyWin->enterFromSide(at, direction == kLeft ? kRight : kLeft);
        mFocusPanel = kKey;
        requestPage(kPageKeyEx);
      } else {
        toCounter();
      }
      break;
    default:
      break;
  }
}

bool cHudWorkLismeSub::keyRepeat(int32_t key) {
  if (!isKeyRepeat(key)) return false;
  playSubSound(*this, kSubSoundCursor);
  return true;
}

void cHudWorkLismeSub::focusOut() {
  if (cHudWorkSubWinBase* w = window(mFocusPanel)) w->setFocusRequest(1);
}

bool cHudWorkLismeSub::handleKeys(int32_t& code) {
  auto leave = [this](int32_t direction) {
    focusOut();
    moveFocus(direction);
    return true;
  };
  auto decideKey = [this](cHudWorkSubWinBase* w) {
    if (!isKeyInput(kSubKeyDecide)) return;
    playSubSound(*this, kSubSoundDecide);
    w->decide();
  };
  switch (mFocusPanel) {
    case kMain: {
      if (keyRepeat(kSubKeyUp))
        mMainWin->moveCursor(-1);
      else if (keyRepeat(kSubKeyDown))
        mMainWin->moveCursor(1);
      if (keyRepeat(kSubKeyLeft)) return leave(kLeft);
      if (keyRepeat(kSubKeyRight)) return leave(kRight);
      decideKey(mMainWin.get());
      code = cursorRowId(mMainWin->mRows, mMainWin->mCursor) + 1;
      return false;
    }
    case kCounter: {
      const bool up = keyRepeat(kSubKeyUp);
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

bool cHudWorkLismeSub::coActionIn(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> open;);
  QEL_CO_BEGIN();
  L.open = playSubTrack(mMenuSeq.get(), hashName("Base_Menu_In01"));
  mMainWin->setStartRequest(1);
  mCounterWin->setStartRequest(1);
  mMonitor->setStartRequest(1);
  mExtraWin->setStartRequest(1);
  mShortCut->setStartRequest(1);
  mKeyWin->setStartRequest(1);
  while (!QelObjSeq::QelPlayer::isEnded(L.open.get())) QEL_CO_YIELD();
  mIsOpened = 1;
  changeAction(&cHudWorkLismeSub::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

bool cHudWorkLismeSub::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool assignable = true; int32_t code = 0;);
  QEL_CO_BEGIN();
  for (;;) {
    if (mEndRequest) {
      changeAction(&cHudWorkLismeSub::coActionEnd, hashName("coActionEnd"));
      QEL_CO_RETURN();
    }
    if (mIsActive) {
      if (handleKeys(L.code)) {
        changeAction(&cHudWorkLismeSub::coActionChange, hashName("coActionChange"));
        QEL_CO_RETURN();
      }
      L.assignable = mFocusPanel == kMain || mFocusPanel == kCounter;
      if (L.assignable) {
        mShortCut->setFocusRequest(2);
      } else {
        mShortCut->onFocusOut();
        mShortCut->setFocusRequest(1);
      }
      if (L.assignable) {
        if (isKeyInput(kSubKeyShortcutL))
          mShortCut->assignShortcut(0, L.code);
        else if (isKeyInput(kSubKeyShortcutR))
          mShortCut->assignShortcut(1, L.code);
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudWorkLismeSub::coActionChange(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mMonitor->mChangeRequest != 0) QEL_CO_YIELD();
  QEL_CO_YIELD();
  if (cHudWorkSubWinBase* w = window(mFocusPanel)) w->setFocusRequest(2);
  changeAction(&cHudWorkLismeSub::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

bool cHudWorkLismeSub::coActionEnd(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> close;);
  QEL_CO_BEGIN();
  L.close = playSubTrack(mMenuSeq.get(), hashName("Base_Menu_Out"));
  playSubTrack(mTextSeq.get(), hashName("Text_Out"));
  hangOnNode(mNameSeq.get(), mTextSeq.get(), kPilotNull);
  for (cHudWorkSubWinBase* w : {window(kMain), window(kKey), window(kExtra), window(kCounter)}) w->mEndRequest = 1;
  mShortCut->mEndRequest = 1;
  showSubSeq(mTopSeq.get(), false);
  while (!QelObjSeq::QelPlayer::isEnded(L.close.get())) QEL_CO_YIELD();
  mEndRequest = 0;
  // The page leaves the task tree with its panels at once.
  setKill(true);
  QEL_CO_END();
}
