#include "game/pause_screen/cHudWorkPlSub.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/pause_screen/windows/cHudWorkSubMonitor.h"
#include "game/pause_screen/windows/cHudWorkSubShortCut.h"
#include "game/pause_screen/windows/cHudWorkSubWinCounter.h"
#include "game/pause_screen/windows/cHudWorkSubWinExtra.h"
#include "game/pause_screen/windows/cHudWorkSubWinKey.h"
#include "game/pause_screen/windows/cHudWorkSubWinMainWeapon.h"
#include "game/pause_screen/windows/cHudWorkSubWinSubWeapon.h"

QEL_DEFINE_DTI(cHudWorkPlSub, cHudWorkPoseMenuBase)

namespace {
constexpr int32_t kColumn = 0;
constexpr uint32_t kPilotNull = hashName("Pilot_Null");
}  // namespace

cHudWorkPlSub::cHudWorkPlSub(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkPoseMenuBase(a, b, c, d) {
  const char* package = subScreenPackage(kColumn);
  mBgSeq = makeSubSeq(*this, package, kSubLayerBody, hashName("Bg_Anime"));
  mMonitor = cHudWorkSubMonitor::create(this);
  mFrameSeq = makeSubSeq(*this, kSubPartsPackage, kSubLayerBody, hashName("Base_01"));
  mMenuSeq = makeSubSeq(*this, package, kSubLayerBody);
  mMainWin = cHudWorkSubWinMainWeaponVer2::create(this);
  mSubWin = cHudWorkSubWinSubWeapon::create(this);
  mCounterWin = cHudWorkSubWinCounter::create(this);
  mExtraWin = cHudWorkSubWinExtra::create(this, 0);
  mKeyWin = cHudWorkSubWinKey::create(this);
  mShortCut = cHudWorkSubShortCut::create(this);
  mTextSeq = makeSubSeq(*this, package, kSubLayerText, hashName("Text_In"));
  mTopSeq = makeSubSeq(*this, kSubPartsPackage, kSubLayerText, hashName("Base_Top01_In"));
  mNameSeq = makeSubSeq(*this, kSubNamePackage, kSubLayerText, hashName("Pilot"));
  hangOnNode(mNameSeq.get(), mTextSeq.get(), kPilotNull);
}

cHudWorkPlSub::~cHudWorkPlSub() {
  mShortCut.reset();
  mMonitor.reset();
  mKeyWin.reset();
  mExtraWin.reset();
  mCounterWin.reset();
  mSubWin.reset();
  mMainWin.reset();
  mTopSeq.reset();
  mTextSeq.reset();
  mNameSeq.reset();
  mFrameSeq.reset();
  mMenuSeq.reset();
  mBgSeq.reset();
}

cHudWorkPlSub* cHudWorkPlSub::create(cHudWork* pauseMenu) { return createSubPanel<cHudWorkPlSub>(pauseMenu); }

cHudWorkSubWinBase* cHudWorkPlSub::window(int32_t panel) const {
  switch (panel) {
    case kMain: return mMainWin.get();
    case kSub: return mSubWin.get();
    case kKey: return mKeyWin.get();
    case kExtra: return mExtraWin.get();
    case kCounter: return mCounterWin.get();
    default: return nullptr;
  }
}

void cHudWorkPlSub::resetFocus() {
  mFocusPanel = kMain;
  mMainWin->mCursor = 0;
  mMainWin->updateCursor();
  mMainWin->setFocusRequest(2);
  for (cHudWorkSubWinBase* w : {window(kSub), window(kCounter), window(kExtra), window(kKey)}) w->setFocusRequest(1);
  mMonitor->resetPage();
}

QelString cHudWorkPlSub::getInfoText() {
  cHudWorkSubWinBase* w = window(mFocusPanel);
  return w ? w->getInfoText() : QelString();
}

void cHudWorkPlSub::requestPage(uint8_t page) { mMonitor->requestPage(page); }

void cHudWorkPlSub::enterSub(const QelVec3& at, int32_t side) {
  mSubWin->enterFromSide(at, side);
  mFocusPanel = kSub;
  if (mSubWin->mIsAxelLine) {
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
        mCounterWin->enterAtPos(at);
        mFocusPanel = kCounter;
        requestPage(kPageCounter);
      }
      break;
    case kSub:
      if (direction == kLeft) {
        mMainWin->enterAtPos(at);
        mFocusPanel = kMain;
        requestPage(kPageMain);
      } else if (direction == kRight) {
        mCounterWin->enterAtPos(at);
        mFocusPanel = kCounter;
        requestPage(kPageCounter);
      } else {
        // Up wraps to the bottom of the key items, down to their top.
        mKeyWin->enterFromSide(at, direction == kUp ? kDown : kUp);
        mFocusPanel = kKey;
        requestPage(kPageKeyEx);
      }
      break;
    case kKey:
      if (direction == kLeft || direction == kRight) {
        mExtraWin->enterAtPos(at);
        mFocusPanel = kExtra;
        requestPage(kPageKeyEx);
      } else {
        enterSub(at, direction == kUp ? kDown : kUp);
      }
      break;
    case kExtra:
      if (direction == kLeft || direction == kRight) {
        mKeyWin->enterFromSide(at, direction == kLeft ? kRight : kLeft);
        mFocusPanel = kKey;
        requestPage(kPageKeyEx);
      } else {
        enterSub(at, direction == kUp ? kDown : kUp);
      }
      break;
    case kCounter:
      if (direction == kLeft) {
        enterSub(at, kRight);
      } else if (direction == kRight) {
        mMainWin->enterAtPos(at);
        mFocusPanel = kMain;
        requestPage(kPageMain);
      }
      break;
    default:
      break;
  }
}

bool cHudWorkPlSub::keyRepeat(int32_t key) {
  if (!isKeyRepeat(key)) return false;
  playSubSound(*this, kSubSoundCursor);
  return true;
}

void cHudWorkPlSub::focusOut() {
  if (cHudWorkSubWinBase* w = window(mFocusPanel)) w->setFocusRequest(1);
}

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
  // A side key: the focus leaves for that side's neighbour.
  auto leave = [this](int32_t direction) {
    focusOut();
    moveFocus(direction);
    return true;
  };
  switch (mFocusPanel) {
    case kMain:
    case kCounter: {
      cHudWorkSubWinBase* w = window(mFocusPanel);
      if (keyRepeat(kSubKeyUp))
        w->moveCursor(-1);
      else if (keyRepeat(kSubKeyDown))
        w->moveCursor(1);
      if (keyRepeat(kSubKeyLeft)) return leave(kLeft);
      if (keyRepeat(kSubKeyRight)) return leave(kRight);
      if (isKeyInput(kSubKeyDecide)) {
        playSubSound(*this, kSubSoundDecide);
        w->decide();
      }
      code = mFocusPanel == kMain ? w->mCursor + 1 : 17 + mCounterWin->mRowIds[mCounterWin->mCursor % 3];
      return false;
    }
    case kSub: {
      const bool up = keyRepeat(kSubKeyUp);
      const bool down = !up && keyRepeat(kSubKeyDown);
      if (up || down) {
        if (mSubWin->stepCursor(up ? -1 : 1) && !mKeyWin->mIsEmpty) {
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

bool cHudWorkPlSub::coActionIn(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> open;);
  QEL_CO_BEGIN();
  L.open = playSubTrack(mMenuSeq.get(), hashName("Base_Menu_In01"));
  mMainWin->setStartRequest(1);
  mSubWin->setStartRequest(1);
  mCounterWin->setStartRequest(1);
  mMonitor->setStartRequest(1);
  mExtraWin->setStartRequest(1);
  mShortCut->setStartRequest(1);
  mKeyWin->setStartRequest(1);
  while (!QelObjSeq::QelPlayer::isEnded(L.open.get())) QEL_CO_YIELD();
  mIsOpened = 1;
  changeAction(&cHudWorkPlSub::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

bool cHudWorkPlSub::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool assignable = true; int32_t code = 0;);
  QEL_CO_BEGIN();
  for (;;) {
    if (mEndRequest) {
      changeAction(&cHudWorkPlSub::coActionEnd, hashName("coActionEnd"));
      QEL_CO_RETURN();
    }
    if (mIsActive) {
      if (handleKeys(L.code)) {
        changeAction(&cHudWorkPlSub::coActionChange, hashName("coActionChange"));
        QEL_CO_RETURN();
      }
      L.assignable = mFocusPanel == kMain || mFocusPanel == kSub || mFocusPanel == kCounter;
      mShortCut->setFocusRequest(L.assignable ? 2 : 1);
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

bool cHudWorkPlSub::coActionChange(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mMonitor->mChangeRequest != 0) QEL_CO_YIELD();
  QEL_CO_YIELD();
  if (cHudWorkSubWinBase* w = window(mFocusPanel)) w->setFocusRequest(2);
  changeAction(&cHudWorkPlSub::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

bool cHudWorkPlSub::coActionEnd(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> close;);
  QEL_CO_BEGIN();
  L.close = playSubTrack(mMenuSeq.get(), hashName("Base_Menu_Out"));
  playSubTrack(mTextSeq.get(), hashName("Text_Out"));
  hangOnNode(mNameSeq.get(), mTextSeq.get(), kPilotNull);
  for (cHudWorkSubWinBase* w : {window(kMain), window(kSub), window(kKey), window(kExtra), window(kCounter)})
    w->mEndRequest = 1;
  mShortCut->mEndRequest = 1;
  showSubSeq(mTopSeq.get(), false);
  while (!QelObjSeq::QelPlayer::isEnded(L.close.get())) QEL_CO_YIELD();
  mEndRequest = 0;
  QEL_CO_END();
}
