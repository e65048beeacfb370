/*
 * Builds a vehicle page's panels and runs it as a chain of actions. coActionIn starts the panels,
 * waits for the opening track and hands over to coActionMain, which reads the keys through
 * handleKeys once a frame while the page is active. Its answer leads to coActionChange or
 * coActionTalk, and both come back to coActionMain; mEndRequest leads to coActionEnd instead.
 * mFocusPanel is the shared state: moveFocus sets it, and the key handling and the focus requests
 * go by it.
 */
#pragma once
// The member definitions of cHudWorkVehicleSubBase. Include this only from
// the file of a page that instantiates its form.
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/pause_screen/cHudWorkVehicleSubBase.h"
#include "game/pause_screen/windows/cHudWorkSubMonitor.h"
#include "game/pause_screen/windows/cHudWorkSubShortCut.h"
#include "game/pause_screen/windows/cHudWorkSubWinMaMain.h"
#include "game/pause_screen/windows/cHudWorkSubWinMaSub.h"
#include "game/pause_screen/windows/cHudWorkSubWinManeuver.h"
#include "game/pause_screen/windows/cHudWorkSubWinPassenger.h"

inline constexpr uint32_t kVehicleSubNameNull = hashName("Terrun-Vantor_Null");

template <class Windows>
cHudWorkVehicleSubBase<Windows>::cHudWorkVehicleSubBase(int32_t a, int32_t b, int32_t c, int32_t d,
                                                        const Look& look)
    : cHudWorkPoseMenuBase(a, b, c, d) {
  const char* package = subScreenPackage(look.column);
  mBgSeq = makeSubSeq(*this, package, kSubLayerBody, hashName("Bg_Anime"));
  mMonitor = Monitor::create(this);
  mFrameSeq = makeSubSeq(*this, look.partsPackage, kSubLayerBody, hashName("Base_01"));
  mMenuSeq = makeSubSeq(*this, package, kSubLayerBody);
  mShortCut = ShortCut::create(this);
  mMainWin = MainWin::create(this);
  mSubWin = SubWin::create(this);
  mPassengerWin = PassengerWin::create(this);
  mManeuverWin = ManeuverWin::create(this);
  mTextSeq = makeSubSeq(*this, package, kSubLayerText, hashName("Text_In"));
  mTopSeq = makeSubSeq(*this, look.partsPackage, kSubLayerText, hashName("Base_Top01_In"));
  mNameSeq = makeSubSeq(*this, kSubNamePackage, kSubLayerText, look.name);
  // Comes last because it needs both the name and the text sequence to exist.
  hangOnNode(mNameSeq.get(), mTextSeq.get(), kVehicleSubNameNull);
}

template <class Windows>
cHudWorkVehicleSubBase<Windows>::~cHudWorkVehicleSubBase() {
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

template <class Windows>
bool cHudWorkVehicleSubBase<Windows>::decideKey() {
  if (!isKeyInput(kSubKeyDecide)) return false;
  playSubSound(*this, kSubSoundDecide);
  return true;
}

// The numbers 3 and 4 have no panel here and give null, which getInfoText, moveFocus, focusOut and
// coActionChange test for.
template <class Windows>
cHudWorkSubWinBase* cHudWorkVehicleSubBase<Windows>::window(int32_t panel) const {
  switch (panel) {
    case kMain: return mMainWin.get();
    case kSub: return mSubWin.get();
    case kPassenger: return mPassengerWin.get();
    case kManeuver: return mManeuverWin.get();
    default: return nullptr;
  }
}

template <class Windows>
void cHudWorkVehicleSubBase<Windows>::resetFocus() {
  mFocusPanel = kMain;
  mMainWin->mCursor = 0;
  mMainWin->updateCursor();
  // Throughout this class a request of 2 gives a panel the focus and 1 takes it away, so just one
  // panel is sent a 2 here.
  mMainWin->setFocusRequest(2);
  for (cHudWorkSubWinBase* w : {window(kSub), window(kPassenger), window(kManeuver)}) w->setFocusRequest(1);
  mMonitor->resetPage();
}

template <class Windows>
QelString cHudWorkVehicleSubBase<Windows>::getInfoText() {
  cHudWorkSubWinBase* w = window(mFocusPanel);
  return w ? w->getInfoText() : QelString();
}

template <class Windows>
void cHudWorkVehicleSubBase<Windows>::requestPage(uint8_t page) { mMonitor->requestPage(page); }

template <class Windows>
void cHudWorkVehicleSubBase<Windows>::moveFocus(int32_t direction) {
  cHudWorkSubWinBase* from = window(mFocusPanel);
  if (!from || direction < kLeft || direction > kDown) return;
  // Read from the panel being left, before mFocusPanel changes, so that the new panel can be
  // entered at a matching place.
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
      // Any direction but right leads to the maneuvers, though handleKeys sends only left and
      // right from here. Going right three times walks main weapons, sub-weapons, maneuvers and
      // main weapons again.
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

template <class Windows>
void cHudWorkVehicleSubBase<Windows>::focusOut() {
  if (cHudWorkSubWinBase* w = window(mFocusPanel)) w->setFocusRequest(1);
}

template <class Windows>
int32_t cHudWorkVehicleSubBase<Windows>::handleKeys(int32_t& code) {
  auto leave = [this](int32_t direction) {
    // Must precede moveFocus, which changes mFocusPanel: the other way round the new panel would
    // be told to give up the focus and the old one would keep it.
    focusOut();
    moveFocus(direction);
    return 1;
  };
  code = 0;
  switch (mFocusPanel) {
    case kMain:
    case kManeuver: {
      cHudWorkSubWinBase* w = window(mFocusPanel);
      // Not joined to the sideways keys by an else, so a row step and a change of panel can fall
      // in one frame. Without a change, listKeys sees the cursor after the step.
      if (keyRepeat(kSubKeyUp))
        w->moveCursor(-1);
      else if (keyRepeat(kSubKeyDown))
        w->moveCursor(1);
      if (keyRepeat(kSubKeyLeft)) return leave(kLeft);
      if (keyRepeat(kSubKeyRight)) return leave(kRight);
      code = listKeys(w);
      return 0;
    }
    case kSub: {
      // Down is not even polled when up repeats, since each keyRepeat that succeeds plays the
      // cursor sound.
      const bool up = keyRepeat(kSubKeyUp);
      const bool down = !up && keyRepeat(kSubKeyDown);
      if (up || down) {
        // A true answer is taken as a step off the list, and either way out leads to the
        // passengers; otherwise the focus stays and the shortcut code of the new row is read
        // below.
        if (mSubWin->stepCursor(up ? -1 : 1)) return leave(up ? kUp : kDown);
      } else if (keyRepeat(kSubKeyLeft)) {
        return leave(kLeft);
      } else if (keyRepeat(kSubKeyRight)) {
        return leave(kRight);
      } else if (decideKey()) {
        mSubWin->decide();
      }
      code = subShortcutCode();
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
        // decideKey has already played the decide sound; each outcome adds its own. A granted
        // wormhole raises mCloseRequest and stays in this action, a refusal only sounds, and any
        // other answer starts a talk by returning 2.
        switch (mPassengerWin->choosePassenger()) {
          case PassengerWin::kWormholeRequested:
            playSubSound(*this, kSoundWormhole);
            mCloseRequest = 1;
            onWormhole();
            break;
          case PassengerWin::kWormholeRefused:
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

template <class Windows>
bool cHudWorkVehicleSubBase<Windows>::coActionIn(QEL_CO_PARAMS) {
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
  // Raised only after the opening track has ended, since the pause menu waits for it before it
  // reads keys.
  mIsOpened = 1;
  changeAction(&cHudWorkVehicleSubBase<Windows>::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

template <class Windows>
bool cHudWorkVehicleSubBase<Windows>::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool assignable = false; int32_t code = 0;);
  QEL_CO_BEGIN();
  for (;;) {
    // Looked at before the keys and also on an inactive page, so a page that is off screen can be
    // closed. The change and talk actions do not test it; a request made during them is met here
    // when they return.
    if (mEndRequest) {
      changeAction(&cHudWorkVehicleSubBase<Windows>::coActionEnd, hashName("coActionEnd"));
      QEL_CO_RETURN();
    }
    if (mIsActive) {
      switch (handleKeys(L.code)) {
        case 1:
          changeAction(&cHudWorkVehicleSubBase<Windows>::coActionChange, hashName("coActionChange"));
          QEL_CO_RETURN();
        case 2:
          changeAction(&cHudWorkVehicleSubBase<Windows>::coActionTalk, hashName("coActionTalk"));
          QEL_CO_RETURN();
        default:
          break;
      }
      // The shortcut buttons light up only for a bindable row of the two weapon panels. A maneuver
      // never qualifies, even if listKeys were to answer a code for it.
      L.assignable = (mFocusPanel == kMain || mFocusPanel == kSub) && L.code != 0;
      mShortCut->setFocusRequest(L.assignable ? 2 : 1);
      if (L.assignable) {
        // The left button wins when both are pressed in one frame; -1 stands for neither.
        const int32_t button = isKeyInput(kSubKeyShortcutL) ? 0 : isKeyInput(kSubKeyShortcutR) ? 1 : -1;
        if (button >= 0 && !canBind(L.code))
          playSubSound(*this, kSubSoundRefuse);
        else if (button >= 0)
          mShortCut->assignShortcut(button, L.code);
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

template <class Windows>
bool cHudWorkVehicleSubBase<Windows>::coActionChange(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // One frame; the monitor is not waited for.
  QEL_CO_YIELD();
  // mFocusPanel already names the new panel, as moveFocus set it before this action began. The old
  // panel was sent its 1 then, so the new one gets the focus a frame later.
  if (cHudWorkSubWinBase* w = window(mFocusPanel)) w->setFocusRequest(2);
  changeAction(&cHudWorkVehicleSubBase<Windows>::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

template <class Windows>
bool cHudWorkVehicleSubBase<Windows>::coActionTalk(QEL_CO_PARAMS) {
  // A weak pointer, so the page does not keep the talk's task alive. The loop below ends once the
  // task is gone or has no parent, and isBusy holds the menu until then.
  QEL_CO_LOCALS(QelTWeakPointer<QelTask> talk;);
  QEL_CO_BEGIN();
  mIsTalking = 1;
  if (cGameManager* game = getGameManager()) {
    game->beginRecvTalk();
    L.talk = createTalk(*game);
  }
  // A talk that was never made counts as ended, so the menu is not held.
  do QEL_CO_YIELD();
  while (L.talk.get() && L.talk->getParent());
  if (cGameManager* game = getGameManager()) game->endRecvTalk();
  mIsTalking = 0;
  changeAction(&cHudWorkVehicleSubBase<Windows>::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

template <class Windows>
bool cHudWorkVehicleSubBase<Windows>::coActionEnd(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> close;);
  QEL_CO_BEGIN();
  L.close = playSubTrack(mMenuSeq.get(), hashName("Base_Menu_Out"));
  playSubTrack(mTextSeq.get(), hashName("Text_Out"));
  hangOnNode(mNameSeq.get(), mTextSeq.get(), kVehicleSubNameNull);
  mShortCut->mEndRequest = 1;
  for (cHudWorkSubWinBase* w : {window(kMain), window(kSub), window(kPassenger), window(kManeuver)})
    w->mEndRequest = 1;
  showSubSeq(mTopSeq.get(), false);
  while (!QelObjSeq::QelPlayer::isEnded(L.close.get())) QEL_CO_YIELD();
  // Cleared as the last step, once the closing track has ended, so the request stays visible for
  // as long as the closing runs. No further action is started.
  mEndRequest = 0;
  QEL_CO_END();
}
