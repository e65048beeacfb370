/*
 * Runs a list page's life as two coroutines over the tracks and panel links that the constructor,
 * makeTexts and the derived page set up. coActionIn starts the menu track, loads the copy while it
 * plays, opens the lists once it has ended and hands over to the page's coActionMain. coActionEnd
 * closes the lists, plays the out tracks and writes the copy back after the menu's track. Both
 * wait on the menu's track alone; the other tracks just run alongside.
 */
#pragma once
// The member definitions of cHudWorkListPageBase. Include this only from
// the file of a page that instantiates its form.
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/pause_screen/cHudWorkListPageBase.h"
#include "game/pause_screen/lists/cHudWorkSubListBase.h"
#include "game/pause_screen/lists/cHudWorkSubMonitorBase.h"
#include "game/pause_screen/windows/cSubScreenParts.h"

inline constexpr const char* kListPagePartsPackage = "Sub_Pl03_Parts.osb";

template <class Monitor, int32_t Panels>
cHudWorkListPageBase<Monitor, Panels>::cHudWorkListPageBase(int32_t a, int32_t b, int32_t c, int32_t d,
                                                            const Look& look)
    : cHudWorkPoseMenuBase(a, b, c, d), mPackage(subScreenPackage(look.column)), mMenuIn(look.menuIn) {
  // The derived page's lists do not exist yet, so the monitor is asked by panel number;
  // mFocusPanel is still 0 here, which requests panel 0.
  mMonitorBgSeq = makeSubSeq(*this, mPackage, kSubLayerBody, look.monitorBg);
  mMonitor = Monitor::create(this);
  mMonitor->mRequestedItem = uint8_t(mFocusPanel);
  mMonitor->mChangeRequest = 1;
  mBgSeq = makeSubSeq(*this, mPackage, kSubLayerBody, hashName("BG_In"));
  // Made without a track; coActionIn starts mMenuIn on it.
  mMenuSeq = makeSubSeq(*this, mPackage, kSubLayerOverlay);
}

template <class Monitor, int32_t Panels>
void cHudWorkListPageBase<Monitor, Panels>::makeTexts(uint32_t name, uint32_t nameNull) {
  mFrameSeq = makeSubSeq(*this, kListPagePartsPackage, kSubLayerOverlay, hashName("Base_01_In"));
  mTextSeq = makeSubSeq(*this, mPackage, kSubLayerText, hashName("Text_In"));
  mTopSeq = makeSubSeq(*this, kListPagePartsPackage, kSubLayerText, hashName("Base_Top01_In"));
  // The text must be made before this point, since the name plate is hung from one of its nodes.
  mNameSeq = makeSubSeq(*this, kSubNamePackage, kSubLayerText, name);
  hangOnNode(mNameSeq.get(), mTextSeq.get(), nameNull);
}

// The derived page's own members, its lists among them, are already destroyed when this runs.
template <class Monitor, int32_t Panels>
cHudWorkListPageBase<Monitor, Panels>::~cHudWorkListPageBase() {
  mMonitor.reset();
  mTextSeq.reset();
  mNameSeq.reset();
  mTopSeq.reset();
  mFrameSeq.reset();
  mMenuSeq.reset();
  mMonitorBgSeq.reset();
  mBgSeq.reset();
}

// With 6 panels, 0 to 5 give their link and -1 or 6 gives null.
template <class Monitor, int32_t Panels>
cHudWorkSubListBase* cHudWorkListPageBase<Monitor, Panels>::list(int32_t panel) const {
  return panel >= 0 && panel < kPanels ? mPanelLinks[panel].get() : nullptr;
}

template <class Monitor, int32_t Panels>
QelString cHudWorkListPageBase<Monitor, Panels>::getInfoText() {
  cHudWorkSubListBase* l = list(mFocusPanel);
  return l ? QelString(l->getRowTextLabel(l->mCursor)) : QelString();
}

template <class Monitor, int32_t Panels>
bool cHudWorkListPageBase<Monitor, Panels>::coActionIn(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> open;);
  QEL_CO_BEGIN();
  if (!mIsActive) mVisible = 0;
  QEL_CO_YIELD();
  // Kept in the coroutine's locals because the wait below reads it again after each yield.
  L.open = playSubTrack(mMenuSeq.get(), mMenuIn);
  playSubTrack(mBgSeq.get(), hashName("BG_In"));
  playSubTrack(mFrameSeq.get(), hashName("Base_01_In"));
  // Loaded before the wait, so the lists hold their contents by the time they are set to kOpen.
  loadCopy();
  while (!QelObjSeq::QelPlayer::isEnded(L.open.get())) QEL_CO_YIELD();
  onMenuOpened();
  for (auto& link : mPanelLinks)
    if (link) link->mState = cHudWorkSubListBase::kOpen;
  if (mMonitor) mMonitor->mVisible = 1;
  if (cHudWorkSubListBase* first = list(0)) first->setActive(true);
  mVisible = 1;
  mIsOpened = 1;
  // coActionMain is pure virtual here; the member pointer still reaches the derived page's
  // override.
  changeAction(&cHudWorkListPageBase<Monitor, Panels>::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

template <class Monitor, int32_t Panels>
bool cHudWorkListPageBase<Monitor, Panels>::coActionEnd(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> close;);
  QEL_CO_BEGIN();
  // A page that is not on screen is hidden at once.
  if (!mIsActive) mVisible = 0;
  for (auto& link : mPanelLinks)
    if (link) link->mState = cHudWorkSubListBase::kClose;
  L.close = playSubTrack(mMenuSeq.get(), hashName("Base_Menu_Out"));
  playSubTrack(mBgSeq.get(), hashName("BG_Out"));
  playSubTrack(mFrameSeq.get(), hashName("Base_01_Out"));
  playSubTrack(mTopSeq.get(), hashName("Base_Top01_Out"));
  playSubTrack(mTextSeq.get(), hashName("Text_Out"));
  if (mMonitor) mMonitor->mVisible = 0;
  while (!QelObjSeq::QelPlayer::isEnded(L.close.get())) QEL_CO_YIELD();
  // The record is written before mEndRequest drops to 0, so whoever sees the request cleared finds
  // the copy already written back.
  writeBack();
  mEndRequest = 0;
  QEL_CO_END();
}
