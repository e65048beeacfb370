#include "game/pause_screen/cHudWorkVantorSub.h"

#include "engine/core/object/QelSAchievement.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/pause_screen/windows/cHudWorkSubMonitor.h"
#include "game/pause_screen/windows/cHudWorkSubShortCut.h"
#include "game/pause_screen/windows/cHudWorkSubWinMaMain.h"
#include "game/pause_screen/windows/cHudWorkSubWinMaSub.h"
#include "game/pause_screen/windows/cHudWorkSubWinManeuver.h"
#include "game/pause_screen/windows/cHudWorkSubWinPassenger.h"

QEL_DEFINE_DTI(cHudWorkVantorSub, cHudWorkPoseMenuBase)

namespace {
constexpr int32_t kColumn = 1;
constexpr uint32_t kNameNull = hashName("Terrun-Vantor_Null");
cHudWorkVantorSub::TalkCreator sTalkCreator = nullptr;
}  // namespace

void cHudWorkVantorSub::setTalkCreator(TalkCreator creator) { sTalkCreator = creator; }
cHudWorkVantorSub::TalkCreator cHudWorkVantorSub::talkCreator() { return sTalkCreator; }

cHudWorkVantorSub::cHudWorkVantorSub(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkPoseMenuBase(a, b, c, d) {
  const char* package = subScreenPackage(kColumn);
  mBgSeq = makeSubSeq(*this, package, kSubLayerBody, hashName("Bg_Anime"));
  mMonitor = cHudWorkSubMaMonitor::create(this);
  mFrameSeq = makeSubSeq(*this, kSubPartsPackage, kSubLayerBody, hashName("Base_01"));
  mMenuSeq = makeSubSeq(*this, package, kSubLayerBody);
  mShortCut = cHudWorkSubMaShortCut::create(this);
  mMainWin = cHudWorkSubWinMaMain::create(this);
  mSubWin = cHudWorkSubWinMaSub::create(this);
  mPassengerWin = cHudWorkSubWinPassenger::create(this);
  mManeuverWin = cHudWorkSubWinMaManeuver::create(this);
  mTextSeq = makeSubSeq(*this, package, kSubLayerText, hashName("Text_In"));
  mTopSeq = makeSubSeq(*this, kSubPartsPackage, kSubLayerText, hashName("Base_Top01_In"));
  mNameSeq = makeSubSeq(*this, kSubNamePackage, kSubLayerText, hashName("Terrun-Vantor"));
  hangOnNode(mNameSeq.get(), mTextSeq.get(), kNameNull);
}

cHudWorkVantorSub::~cHudWorkVantorSub() {
  mManeuverWin.reset();
  mShortCut.reset();
  mPassengerWin.reset();
  mSubWin.reset();
  mMainWin.reset();
  mMonitor.reset();
  mTopSeq.reset();
  mTextSeq.reset();
  mNameSeq.reset();
  mFrameSeq.reset();
  mMenuSeq.reset();
  mBgSeq.reset();
}

cHudWorkVantorSub* cHudWorkVantorSub::create(cHudWork* pauseMenu) {
  return createSubPanel<cHudWorkVantorSub>(pauseMenu);
}

cHudWorkSubWinBase* cHudWorkVantorSub::window(int32_t panel) const {
  switch (panel) {
    case kMain: return mMainWin.get();
    case kSub: return mSubWin.get();
    case kPassenger: return mPassengerWin.get();
    case kManeuver: return mManeuverWin.get();
    default: return nullptr;
  }
}

void cHudWorkVantorSub::resetFocus() {
  mFocusPanel = kMain;
  mMainWin->mCursor = 0;
  mMainWin->updateCursor();
  mMainWin->setFocusRequest(2);
  for (cHudWorkSubWinBase* w : {window(kSub), window(kPassenger), window(kManeuver)}) w->setFocusRequest(1);
  mMonitor->resetPage();
}

QelString cHudWorkVantorSub::getInfoText() {
  cHudWorkSubWinBase* w = window(mFocusPanel);
  return w ? w->getInfoText() : QelString();
}

void cHudWorkVantorSub::requestPage(uint8_t page) { mMonitor->requestPage(page); }

void cHudWorkVantorSub::moveFocus(int32_t direction) {
  cHudWorkSubWinBase* from = window(mFocusPanel);
  if (!from || direction < kLeft || direction > kDown) return;
  QelVec3 at;
  from->getCursorPos(at);
  auto toMain = [&] {
    mMainWin->enterAtPos(at);
    mFocusPanel = kMain;
    requestPage(kPageMain);
  };
  auto toSub = [&](int32_t side) {
    mSubWin->enterFromSide(at, side);
    mFocusPanel = kSub;
    requestPage(kPageSub);
  };
  auto toManeuver = [&] {
    mManeuverWin->enterAtPos(at);
    mFocusPanel = kManeuver;
    requestPage(kPageManeuver);
  };
  switch (mFocusPanel) {
    case kMain:
      if (direction == kRight) toSub(kLeft);
      else toManeuver();
      break;
    case kSub:
      if (direction == kLeft) {
        toMain();
      } else if (direction == kRight) {
        toManeuver();
      } else {
        mPassengerWin->enterAtPos(at);
        mFocusPanel = kPassenger;
        requestPage(kPagePassenger);
      }
      break;
    case kPassenger:
      // Up comes back in at the sub-weapons' foot, down wraps to their top.
      if (direction == kUp) toSub(kDown);
      else if (direction == kDown) toSub(kUp);
      break;
    case kManeuver:
      if (direction == kLeft) toSub(kRight);
      else if (direction == kRight) toMain();
      break;
    default:
      break;
  }
}

bool cHudWorkVantorSub::keyRepeat(int32_t key) {
  if (!isKeyRepeat(key)) return false;
  playSubSound(*this, kSubSoundCursor);
  return true;
}

void cHudWorkVantorSub::focusOut() {
  if (cHudWorkSubWinBase* w = window(mFocusPanel)) w->setFocusRequest(1);
}

int32_t cHudWorkVantorSub::handleKeys(int32_t& code) {
  auto leave = [this](int32_t direction) {
    focusOut();
    moveFocus(direction);
    return 1;
  };
  auto decideKey = [this] {
    if (!isKeyInput(kSubKeyDecide)) return false;
    playSubSound(*this, kSubSoundDecide);
    return true;
  };
  code = 0;
  switch (mFocusPanel) {
    case kMain:
    case kManeuver: {
      cHudWorkSubWinBase* w = window(mFocusPanel);
      if (keyRepeat(kSubKeyUp))
        w->moveCursor(-1);
      else if (keyRepeat(kSubKeyDown))
        w->moveCursor(1);
      if (keyRepeat(kSubKeyLeft)) return leave(kLeft);
      if (keyRepeat(kSubKeyRight)) return leave(kRight);
      if (decideKey()) w->decide();
      if (mFocusPanel == kMain) code = mMainWin->getCursorWeaponNumber();
      return 0;
    }
    case kSub: {
      const bool up = keyRepeat(kSubKeyUp);
      const bool down = !up && keyRepeat(kSubKeyDown);
      if (up || down) {
        if (mSubWin->stepCursor(up ? -1 : 1)) return leave(up ? kUp : kDown);
      } else if (keyRepeat(kSubKeyLeft)) {
        return leave(kLeft);
      } else if (keyRepeat(kSubKeyRight)) {
        return leave(kRight);
      } else if (decideKey()) {
        mSubWin->decide();
      }
      code = mSubWin->getShortcutCode();
      return 0;
    }
    case kPassenger: {
      if (keyRepeat(kSubKeyUp)) return leave(kUp);
      if (keyRepeat(kSubKeyDown)) return leave(kDown);
      if (keyRepeat(kSubKeyLeft)) {
        mPassengerWin->moveCursor(-1);
      } else if (keyRepeat(kSubKeyRight)) {
        mPassengerWin->moveCursor(1);
      } else if (decideKey()) {
        switch (mPassengerWin->choosePassenger()) {
          case cHudWorkSubWinPassenger::kWormholeRequested:
            playSubSound(*this, kSoundWormhole);
            mCloseRequest = 1;
            // Without the store's interface the unlock makes no call.
            if (getGameManager()) qelUnlockAchievement(kWormholeAchievement);
            break;
          case cHudWorkSubWinPassenger::kWormholeRefused:
            playSubSound(*this, kSubSoundRefuse);
            break;
          default:
            playSubSound(*this, kSoundTalk);
            return 2;
        }
      }
      return 0;
    }
    default:
      return 0;
  }
}

bool cHudWorkVantorSub::coActionIn(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> open;);
  QEL_CO_BEGIN();
  L.open = playSubTrack(mMenuSeq.get(), hashName("Base_Menu_In01"));
  mMainWin->setStartRequest(1);
  mSubWin->setStartRequest(1);
  mPassengerWin->setStartRequest(1);
  mMonitor->setStartRequest(1);
  mShortCut->setStartRequest(1);
  mManeuverWin->setStartRequest(1);
  while (!QelObjSeq::QelPlayer::isEnded(L.open.get())) QEL_CO_YIELD();
  mIsOpened = 1;
  changeAction(&cHudWorkVantorSub::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

bool cHudWorkVantorSub::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool assignable = false; int32_t code = 0;);
  QEL_CO_BEGIN();
  for (;;) {
    if (mEndRequest) {
      changeAction(&cHudWorkVantorSub::coActionEnd, hashName("coActionEnd"));
      QEL_CO_RETURN();
    }
    if (mIsActive) {
      switch (handleKeys(L.code)) {
        case 1:
          changeAction(&cHudWorkVantorSub::coActionChange, hashName("coActionChange"));
          QEL_CO_RETURN();
        case 2:
          changeAction(&cHudWorkVantorSub::coActionTalk, hashName("coActionTalk"));
          QEL_CO_RETURN();
        default:
          break;
      }
      L.assignable = (mFocusPanel == kMain || mFocusPanel == kSub) && L.code != 0;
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

bool cHudWorkVantorSub::coActionChange(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // One frame; the monitor is not waited for.
  QEL_CO_YIELD();
  if (cHudWorkSubWinBase* w = window(mFocusPanel)) w->setFocusRequest(2);
  changeAction(&cHudWorkVantorSub::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

bool cHudWorkVantorSub::coActionTalk(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<QelTask> talk;);
  QEL_CO_BEGIN();
  mIsTalking = 1;
  if (cGameManager* game = getGameManager()) {
    game->beginRecvTalk();
    if (sTalkCreator) L.talk = sTalkCreator(*game);
  }
  // A talk that was never made counts as ended, so the menu is not held.
  do QEL_CO_YIELD();
  while (L.talk.get() && L.talk->getParent());
  if (cGameManager* game = getGameManager()) game->endRecvTalk();
  mIsTalking = 0;
  changeAction(&cHudWorkVantorSub::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

bool cHudWorkVantorSub::coActionEnd(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> close;);
  QEL_CO_BEGIN();
  L.close = playSubTrack(mMenuSeq.get(), hashName("Base_Menu_Out"));
  playSubTrack(mTextSeq.get(), hashName("Text_Out"));
  hangOnNode(mNameSeq.get(), mTextSeq.get(), kNameNull);
  mShortCut->mEndRequest = 1;
  for (cHudWorkSubWinBase* w : {window(kMain), window(kSub), window(kPassenger), window(kManeuver)})
    w->mEndRequest = 1;
  showSubSeq(mTopSeq.get(), false);
  while (!QelObjSeq::QelPlayer::isEnded(L.close.get())) QEL_CO_YIELD();
  mEndRequest = 0;
  QEL_CO_END();
}
