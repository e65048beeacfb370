// The pilot-set-1 pilot's host as a pause menu drives it and a player
// presses keys: its opening, the focus ring and its neighbours, the monitor
// pages, the shortcut keys and the closing.
#include <gtest/gtest.h>

#include "game/pause_screen/cHudWorkPlSub.h"
#include "game/pause_screen/windows/cHudWorkSubMonitor.h"
#include "game/pause_screen/windows/cHudWorkSubShortCut.h"
#include "game/pause_screen/windows/cHudWorkSubWinCounter.h"
#include "game/pause_screen/windows/cHudWorkSubWinExtra.h"
#include "game/pause_screen/windows/cHudWorkSubWinKey.h"
#include "game/pause_screen/windows/cHudWorkSubWinMainWeapon.h"
#include "game/pause_screen/windows/cHudWorkSubWinSubWeapon.h"
#include "tests/game/pause_screen/SubScreenTestEnv.h"

namespace {

using Host = menutest::Hearing<cHudWorkPlSub>;

// The tests use the host without a pause menu around it, so they set mIsActive and mEndRequest
// themselves, as the menu would. Two ways of pressing a key matter: tap() alone leaves the host in
// the middle of what the key started, press() waits until it is over.
class PilotHostTest : public SubScreenTest {
 protected:
  // Opens the host on the flags, active and focused as the pause menu
  // leaves it after its slide.
  Host* open(std::initializer_list<int32_t> flags, uint8_t gunLevel = 3) {
    // Flags and gun level are written before the host is constructed, so its panels see them from
    // the start; changing them later in a test is not the same thing.
    setFlags(flags);
    game().pilotGunLevel() = gunLevel;
    Host* h = new Host(0, 0, 0, 0);
    attachSubPanel(*host(), h);
    frames(uint32_t(subtest::kMenuInLength) + 2);
    EXPECT_EQ(h->mIsOpened, 1);
    h->resetFocus();
    h->mIsActive = 1;
    settle(h);
    return h;
  }
  // Frames until the host reads keys again (at most 60).
  void settle(Host* h) {
    // The extra frame after the loop runs even if the host was already in its main action. Running
    // out of frames is not reported here; the caller's next check has to catch it.
    for (int i = 0; i < 60 && h->mActionHash != hashName("coActionMain"); ++i) frames(1);
    frames(1);
  }
  void press(Host* h, int32_t key) {
    tap(key);
    settle(h);
  }
};

TEST_F(PilotHostTest, TheHostOpensOnlyWhenItsMenuTrackHasEnded) {
  Host* h = new Host(0, 0, 0, 0);
  attachSubPanel(*host(), h);
  // Two frames short of the track's end, then four more: the opened flag has to change between the
  // two checks, while the panels were started long before.
  frames(uint32_t(subtest::kMenuInLength) - 2);
  EXPECT_EQ(h->mIsOpened, 0);
  EXPECT_EQ(h->mMainWin->mStartRequest, 1) << "the panels start with the opening";
  EXPECT_EQ(h->mMonitor->mStartRequest, 1);
  frames(4);
  EXPECT_EQ(h->mIsOpened, 1);
  EXPECT_TRUE(hangsOn(h->mNameSeq.get(), h->mTextSeq.get(), "Pilot_Null"));
  EXPECT_TRUE(cHudWorkPoseMenuBase::dtiCast(h) == h);
  EXPECT_FALSE(h->isBusy());
}

TEST_F(PilotHostTest, AHostNotOnScreenIgnoresKeysAndStillCloses) {
  Host* h = open({});
  h->mIsActive = 0;
  h->heard.clear();
  tap(kSubKeyRight);
  frames(2);
  EXPECT_EQ(h->mFocusPanel, cHudWorkPlSub::kMain);
  EXPECT_TRUE(h->heard.empty());
  // The end request is taken although the host is inactive. It doubles as the sign of completion:
  // the host sets it back to 0 once the closing track has ended.
  h->mEndRequest = 1;
  frames(2);
  EXPECT_EQ(h->mActionHash, hashName("coActionEnd"));
  EXPECT_EQ(h->mMainWin->mEndRequest, 1);
  EXPECT_EQ(h->mShortCut->mEndRequest, 1);
  EXPECT_FALSE(shown(h->mTopSeq.get()));
  frames(uint32_t(subtest::kMenuOutLength));
  EXPECT_EQ(h->mEndRequest, 0);
}

TEST_F(PilotHostTest, AnEndRequestBeatsAKeyOfTheSameFrame) {
  Host* h = open({});
  h->mEndRequest = 1;
  // Request and key are both waiting when this frame runs. The focus staying on the main panel
  // shows that the key was not handled first.
  tap(kSubKeyRight);
  EXPECT_EQ(h->mFocusPanel, cHudWorkPlSub::kMain);
  EXPECT_EQ(h->mActionHash, hashName("coActionEnd"));
}

TEST_F(PilotHostTest, TheMainSubAndCounterPanelsFormARingWithTheirPages) {
  Host* h = open({});
  struct Step {
    int32_t key, panel;
    uint8_t page;
  };
  // The ring goes main, sub, counter and back to main, with monitor pages 0, 1 and 3. Pages 2 and
  // 4 belong to the line of sub-weapon 7 and to the key items, which these empty flags do not
  // bring in.
  const Step ring[] = {{kSubKeyRight, cHudWorkPlSub::kSub, 1}, {kSubKeyRight, cHudWorkPlSub::kCounter, 3},
                       {kSubKeyRight, cHudWorkPlSub::kMain, 0}, {kSubKeyLeft, cHudWorkPlSub::kCounter, 3},
                       {kSubKeyLeft, cHudWorkPlSub::kSub, 1},   {kSubKeyLeft, cHudWorkPlSub::kMain, 0}};
  for (const Step& s : ring) {
    h->heard.clear();
    // A plain tap, because the change action is visible only until the host settles.
    tap(s.key);
    EXPECT_EQ(h->mActionHash, hashName("coActionChange"));
    EXPECT_EQ(h->heard.front(), kSubSoundCursor);
    settle(h);
    EXPECT_EQ(h->mFocusPanel, s.panel);
    EXPECT_EQ(h->mMonitor->mCurrentPage, s.page);
    EXPECT_TRUE(shown(h->mMainWin->mCursorSeq.get()) == (s.panel == cHudWorkPlSub::kMain)) << "panel " << s.panel;
  }
}

TEST_F(PilotHostTest, ResetFocusPutsBackTheCursorAndTheMonitorEvenOnTheFirstPanel) {
  Host* h = open({363});
  press(h, kSubKeyDown);
  EXPECT_EQ(h->mMainWin->mCursor, 1);
  h->resetFocus();
  EXPECT_EQ(h->mMainWin->mCursor, 0);
  EXPECT_EQ(h->mMonitor->mCurrentPage, 0);
  press(h, kSubKeyLeft);
  ASSERT_EQ(h->mFocusPanel, cHudWorkPlSub::kCounter);
  press(h, kSubKeyDown);
  EXPECT_EQ(h->mCounterWin->mCursor, 1);
  // This time the reset has to cross panels: focus, monitor page and both cursor pictures must all
  // move back from the counter.
  h->resetFocus();
  frames(2);
  EXPECT_EQ(h->mFocusPanel, cHudWorkPlSub::kMain);
  EXPECT_EQ(h->mMonitor->mCurrentPage, 0);
  EXPECT_TRUE(shown(h->mMainWin->mCursorSeq.get()));
  EXPECT_FALSE(shown(h->mCounterWin->mCursorSeq.get()));
  EXPECT_STREQ(h->getInfoText().c_str(), "DORRAN_SUB_GUN1");
}

TEST_F(PilotHostTest, WithoutKeyItemsTheSubWeaponsWrapAndTheKeyWindowIsNeverEntered) {
  Host* h = open({318, 356});
  press(h, kSubKeyRight);
  ASSERT_EQ(h->mFocusPanel, cHudWorkPlSub::kSub);
  press(h, kSubKeyDown);
  // The cursor goes from 0 to 1 and back to 0. With key items owned, the second press would leave
  // for the key window instead, as the next test shows.
  press(h, kSubKeyDown);
  EXPECT_EQ(h->mFocusPanel, cHudWorkPlSub::kSub);
  EXPECT_EQ(h->mSubWin->mCursor, 0) << "two lines: down twice wraps inside";
}

TEST_F(PilotHostTest, KeyAndExtraItemsSitUnderTheSubWeapons) {
  Host* h = open({248, 249, 296});
  press(h, kSubKeyRight);
  press(h, kSubKeyDown);
  ASSERT_EQ(h->mFocusPanel, cHudWorkPlSub::kKey) << "down from the last line enters the key items on their top";
  EXPECT_EQ(h->mKeyWin->mCursor, 0);
  EXPECT_EQ(h->mMonitor->mCurrentPage, 4);
  EXPECT_STREQ(h->getInfoText().c_str(), "DORRAN_SUB_KEY1");
  press(h, kSubKeyRight);
  EXPECT_EQ(h->mFocusPanel, cHudWorkPlSub::kKey) << "onto the right cell first";
  // The key window uses up the first press by moving between its own two cells; only a press on
  // the right cell passes the focus on to the extra items.
  EXPECT_EQ(h->mKeyWin->mColumn, 1);
  press(h, kSubKeyRight);
  ASSERT_EQ(h->mFocusPanel, cHudWorkPlSub::kExtra);
  EXPECT_STREQ(h->getInfoText().c_str(), "DORRAN_SUB_KEY8");
  h->heard.clear();
  tap(kSubKeyShortcutL);
  EXPECT_EQ(game().recordByte(56), 0) << "no binding from the extra items";
  press(h, kSubKeyLeft);
  EXPECT_EQ(h->mFocusPanel, cHudWorkPlSub::kKey);
  press(h, kSubKeyUp);
  EXPECT_EQ(h->mFocusPanel, cHudWorkPlSub::kSub) << "up from the first key line enters the sub-weapons";
  EXPECT_EQ(h->mSubWin->mCursor, h->mSubWin->mRowCount) << "on their last line";
}

TEST_F(PilotHostTest, WithoutExtraItemsTheKeyWindowKeepsTheFocusAtItsSides) {
  Host* h = open({248});
  press(h, kSubKeyRight);
  press(h, kSubKeyDown);
  ASSERT_EQ(h->mFocusPanel, cHudWorkPlSub::kKey);
  press(h, kSubKeyRight);
  press(h, kSubKeyLeft);
  EXPECT_EQ(h->mFocusPanel, cHudWorkPlSub::kKey);
}

TEST_F(PilotHostTest, TheLineOfSubWeapon7TurnsTheMonitorThroughAChange) {
  Host* h = open({362});
  press(h, kSubKeyRight);
  ASSERT_EQ(h->mFocusPanel, cHudWorkPlSub::kSub);
  EXPECT_EQ(h->mMonitor->mCurrentPage, 1);
  // Tapped without settling to catch the change half done: the target is already page 2 while the
  // host is still in its change action.
  tap(kSubKeyDown);
  EXPECT_EQ(h->mSubWin->mIsAxelLine, 1);
  EXPECT_EQ(h->mSubWin->mAxelPage, 1);
  EXPECT_EQ(h->mMonitor->mTargetPage, 2);
  EXPECT_EQ(h->mActionHash, hashName("coActionChange"));
  settle(h);
  EXPECT_EQ(h->mMonitor->mCurrentPage, 2);
  press(h, kSubKeyUp);
  EXPECT_EQ(h->mSubWin->mAxelPage, 0);
  EXPECT_EQ(h->mMonitor->mCurrentPage, 1);
}

TEST_F(PilotHostTest, TheShortcutKeysBindTheCursorRowOfTheMainSubAndCounterPanels) {
  game().pilotSubWeapon() = 0;
  Host* h = open({364, 357}, 3);
  EXPECT_EQ(h->mShortCut->mFocusRequest, 2);
  press(h, kSubKeyDown);
  press(h, kSubKeyDown);
  tap(kSubKeyShortcutL);
  // Two presses down give row 2, stored as 3. Sub-weapons are stored as 9 plus their id and
  // counters as 17 plus theirs, so sub-weapon 7 gives 16 and stays just below the counters.
  EXPECT_EQ(game().recordByte(56), 3) << "main weapon row + 1";
  press(h, kSubKeyRight);
  EXPECT_EQ(h->mSubWin->mCursor, 1) << "entered on the line nearest to the main weapons' row";
  tap(kSubKeyShortcutR);
  EXPECT_EQ(game().recordByte(57), 9 + 2) << "sub-weapon id + 9";
  press(h, kSubKeyRight);
  ASSERT_EQ(h->mFocusPanel, cHudWorkPlSub::kCounter);
  EXPECT_EQ(h->mCounterWin->mCursor, 1) << "by position again";
  tap(kSubKeyShortcutL);
  // The same key binds again and replaces the 3 stored earlier with 19.
  EXPECT_EQ(game().recordByte(56), 17 + 2) << "17 + counter id";
  tap(kSubKeyDecide);
  EXPECT_EQ(game().pilotCounter(), 2);
}

}  // namespace
