#pragma once
// The close shared by the pilot-set-3 pages built of lists (the guest's tank
// and the guest on foot).
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/pause_screen/lists/cHudWorkSubListBase.h"
#include "game/pause_screen/windows/cSubScreenParts.h"

// Starts the close of a list page: a page that is not active is hidden at
// once, every list is told to close, the menu, background, frame, top and
// text play their out tracks and the monitor is hidden. Answers the menu's
// out track; the page's close waits for its end before it writes back.
template <class Page>
QelTSharedPointer<QelObjSeq::QelPlayer> beginListPageClose(Page& page) {
  if (!page.mIsActive) page.mVisible = 0;
  for (auto& link : page.mPanelLinks)
    if (link) link->mState = cHudWorkSubListBase::kClose;
  QelTSharedPointer<QelObjSeq::QelPlayer> close(playSubTrack(page.mMenuSeq.get(), hashName("Base_Menu_Out")));
  playSubTrack(page.mBgSeq.get(), hashName("BG_Out"));
  playSubTrack(page.mFrameSeq.get(), hashName("Base_01_Out"));
  playSubTrack(page.mTopSeq.get(), hashName("Base_Top01_Out"));
  playSubTrack(page.mTextSeq.get(), hashName("Text_Out"));
  if (page.mMonitor) page.mMonitor->mVisible = 0;
  return close;
}
