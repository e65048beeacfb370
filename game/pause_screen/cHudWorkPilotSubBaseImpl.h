/*
 * Runs a pilot page as a chain of coroutine actions. coActionIn opens it and hands over to
 * coActionMain, which passes the keys to the page's handleKeys each frame while the page is
 * active. When that answers true, coActionChange waits for the monitor and returns to
 * coActionMain; an end request leads to coActionEnd instead. mFocusPanel is the state they share,
 * and windows learn of it by focus requests, 1 for losing the focus and 2 for having it. The
 * actions use most windows without a null test, so the derived constructor must have made them.
 */
#pragma once
// The member definitions of cHudWorkPilotSubBase. Include this only from
// the file of a page that instantiates its form.
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/pause_screen/cHudWorkPilotSubBase.h"
#include "game/pause_screen/windows/cHudWorkSubMonitor.h"
#include "game/pause_screen/windows/cHudWorkSubShortCut.h"
#include "game/pause_screen/windows/cHudWorkSubWinCounter.h"
#include "game/pause_screen/windows/cHudWorkSubWinExtra.h"
#include "game/pause_screen/windows/cHudWorkSubWinKey.h"
#include "game/pause_screen/windows/cHudWorkSubWinMainWeapon.h"

inline constexpr uint32_t kPilotSubNameNull = hashName("Pilot_Null");

template <class Windows>
cHudWorkPilotSubBase<Windows>::cHudWorkPilotSubBase(int32_t a, int32_t b, int32_t c, int32_t d, const Look& look)
    : cHudWorkPoseMenuBase(a, b, c, d), mPackage(subScreenPackage(look.column)), mTopPackage(look.topPackage) {
  mBgSeq = makeSubSeq(*this, mPackage, kSubLayerBody, hashName("Bg_Anime"));
  mMonitor = Monitor::create(this);
  mFrameSeq = makeSubSeq(*this, kSubPartsPackage, kSubLayerBody, hashName("Base_01"));
  // Made without naming a track; coActionIn starts the opening track on it and times the opening
  // by that player.
  mMenuSeq = makeSubSeq(*this, mPackage, kSubLayerBody);
}

template <class Windows>
void cHudWorkPilotSubBase<Windows>::makeTexts() {
  mTextSeq = makeSubSeq(*this, mPackage, kSubLayerText, hashName("Text_In"));
  mTopSeq = makeSubSeq(*this, mTopPackage, kSubLayerText, hashName("Base_Top01_In"));
  // The name hangs from a node of the text sequence, so mTextSeq has to be made before it.
  mNameSeq = makeSubSeq(*this, kSubNamePackage, kSubLayerText, hashName("Pilot"));
  hangOnNode(mNameSeq.get(), mTextSeq.get(), kPilotSubNameNull);
}

template <class Windows>
cHudWorkPilotSubBase<Windows>::~cHudWorkPilotSubBase() {
  mShortCut.reset();
  mMonitor.reset();
  mKeyWin.reset();
  mExtraWin.reset();
  mCounterWin.reset();
  mMainWin.reset();
  mTopSeq.reset();
  mTextSeq.reset();
  mNameSeq.reset();
  mFrameSeq.reset();
  mMenuSeq.reset();
  mBgSeq.reset();
}

template <class Windows>
cHudWorkSubWinBase* cHudWorkPilotSubBase<Windows>::window(int32_t panel) const {
  switch (panel) {
    case Windows::kMain: return mMainWin.get();
    case Windows::kKey: return mKeyWin.get();
    case Windows::kExtra: return mExtraWin.get();
    case Windows::kCounter: return mCounterWin.get();
    default: return nullptr;
  }
}

// The pause menu calls this on the page it is about to slide in, before making it active. The
// focus requests are therefore given here directly, without passing through coActionChange. A set
// without sub-weapons yields null in the list and is skipped.
template <class Windows>
void cHudWorkPilotSubBase<Windows>::resetFocus() {
  mFocusPanel = Windows::kMain;
  mMainWin->mCursor = 0;
  mMainWin->updateCursor();
  mMainWin->setFocusRequest(2);
  for (cHudWorkSubWinBase* w : {subWeapons(), window(Windows::kCounter), window(Windows::kExtra), window(Windows::kKey)})
    if (w) w->setFocusRequest(1);
  mMonitor->resetPage();
}

template <class Windows>
QelString cHudWorkPilotSubBase<Windows>::getInfoText() {
  cHudWorkSubWinBase* w = window(mFocusPanel);
  return w ? w->getInfoText() : QelString();
}

template <class Windows>
void cHudWorkPilotSubBase<Windows>::requestPage(uint8_t page) {
  mMonitor->requestPage(page);
}

template <class Windows>
void cHudWorkPilotSubBase<Windows>::decideKey(cHudWorkSubWinBase* w) {
  if (!isKeyInput(kSubKeyDecide)) return;
  playSubSound(*this, kSubSoundDecide);
  w->decide();
}

template <class Windows>
void cHudWorkPilotSubBase<Windows>::focusOut() {
  if (cHudWorkSubWinBase* w = window(mFocusPanel)) w->setFocusRequest(1);
}

template <class Windows>
bool cHudWorkPilotSubBase<Windows>::leave(int32_t direction) {
  // Has to come before moveFocus, which changes mFocusPanel: the other way round, the newly
  // entered panel would be told that it lost the focus. If moveFocus keeps the panel,
  // coActionChange gives the focus back to it.
  focusOut();
  moveFocus(direction);
  return true;
}

template <class Windows>
void cHudWorkPilotSubBase<Windows>::enterMain(const QelVec3& at) {
  mMainWin->enterAtPos(at);
  mFocusPanel = Windows::kMain;
  requestPage(Windows::kPageMain);
}

template <class Windows>
void cHudWorkPilotSubBase<Windows>::enterCounter(const QelVec3& at) {
  mCounterWin->enterAtPos(at);
  mFocusPanel = Windows::kCounter;
  requestPage(Windows::kPageCounter);
}

template <class Windows>
void cHudWorkPilotSubBase<Windows>::crossKeyExtra(const QelVec3& at, int32_t direction) {
  if (mFocusPanel == Windows::kKey) {
    mExtraWin->enterAtPos(at);
    mFocusPanel = Windows::kExtra;
  } else {
    // Moving left out of the extra items enters the key items at their right side, and moving
    // right enters at their left, so the cursor appears to travel on in one direction.
    mKeyWin->enterFromSide(at, direction == kLeft ? kRight : kLeft);
    mFocusPanel = Windows::kKey;
  }
  requestPage(Windows::kPageKeyEx);
}

template <class Windows>
void cHudWorkPilotSubBase<Windows>::shortcutsUnfocused() {
  mShortCut->setFocusRequest(1);
}

template <class Windows>
bool cHudWorkPilotSubBase<Windows>::coActionIn(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> open;);
  QEL_CO_BEGIN();
  L.open = playSubTrack(mMenuSeq.get(), hashName("Base_Menu_In01"));
  mMainWin->setStartRequest(1);
  if (cHudWorkSubWinBase* sub = subWeapons()) sub->setStartRequest(1);
  mCounterWin->setStartRequest(1);
  mMonitor->setStartRequest(1);
  mExtraWin->setStartRequest(1);
  mShortCut->setStartRequest(1);
  mKeyWin->setStartRequest(1);
  while (!QelObjSeq::QelPlayer::isEnded(L.open.get())) QEL_CO_YIELD();
  // The pause menu reads no page keys until this is set. Only the menu track was waited for; the
  // windows were started alongside it and may still be opening.
  mIsOpened = 1;
  changeAction(&cHudWorkPilotSubBase<Windows>::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

template <class Windows>
bool cHudWorkPilotSubBase<Windows>::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool assignable = true; int32_t code = 0;);
  QEL_CO_BEGIN();
  for (;;) {
    // Tested before mIsActive because the pause menu also closes while another page is on screen,
    // when this one is inactive and must still play its closing.
    if (mEndRequest) {
      changeAction(&cHudWorkPilotSubBase<Windows>::coActionEnd, hashName("coActionEnd"));
      QEL_CO_RETURN();
    }
    if (mIsActive) {
      if (handleKeys(L.code)) {
        changeAction(&cHudWorkPilotSubBase<Windows>::coActionChange, hashName("coActionChange"));
        QEL_CO_RETURN();
      }
      // Asked anew each frame for the panel that kept the focus. Where it answers false, L.code
      // may still hold the code of an earlier frame, but nothing reads it.
      L.assignable = isAssignable(mFocusPanel);
      if (L.assignable) {
        mShortCut->setFocusRequest(2);
        if (isKeyInput(kSubKeyShortcutL))
          mShortCut->assignShortcut(0, L.code);
        else if (isKeyInput(kSubKeyShortcutR))
          mShortCut->assignShortcut(1, L.code);
      } else {
        shortcutsUnfocused();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Keys are not handled here, so a second move cannot start while the monitor is still changing its
// page. The old panel already lost the focus in leave; the new one gets it only after the monitor
// has finished and one more frame has passed. An end request made meanwhile is picked up by
// coActionMain.
template <class Windows>
bool cHudWorkPilotSubBase<Windows>::coActionChange(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mMonitor->mChangeRequest != 0) QEL_CO_YIELD();
  QEL_CO_YIELD();
  if (cHudWorkSubWinBase* w = window(mFocusPanel)) w->setFocusRequest(2);
  changeAction(&cHudWorkPilotSubBase<Windows>::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

template <class Windows>
bool cHudWorkPilotSubBase<Windows>::coActionEnd(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> close;);
  QEL_CO_BEGIN();
  L.close = playSubTrack(mMenuSeq.get(), hashName("Base_Menu_Out"));
  playSubTrack(mTextSeq.get(), hashName("Text_Out"));
  hangOnNode(mNameSeq.get(), mTextSeq.get(), kPilotSubNameNull);
  for (cHudWorkSubWinBase* w : {window(Windows::kMain), subWeapons(), window(Windows::kKey), window(Windows::kExtra),
                                window(Windows::kCounter)})
    if (w) w->mEndRequest = 1;
  mShortCut->mEndRequest = 1;
  showSubSeq(mTopSeq.get(), false);
  while (!QelObjSeq::QelPlayer::isEnded(L.close.get())) QEL_CO_YIELD();
  // This is the signal the pause menu waits for after asking for the close, so it must not be
  // cleared before the closing track has ended.
  mEndRequest = 0;
  onClosed();
  QEL_CO_END();
}
