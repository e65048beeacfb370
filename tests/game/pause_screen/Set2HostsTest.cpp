// The pilot-set-2 hosts as the pause menu drives them and a player presses
// keys: the pilot's focus map without a sub-weapon window, the panels on
// which the shortcut keys are dead, the vehicle's locked main weapon, and
// the pilot's page leaving the task tree once it has closed.
#include <gtest/gtest.h>

#include "game/pause_screen/cHudWorkLismeSub.h"
#include "game/pause_screen/cHudWorkOmelleSub.h"
#include "game/pause_screen/windows/cHudWorkSubMonitor.h"
#include "game/pause_screen/windows/cHudWorkSubShortCut.h"
#include "game/pause_screen/windows/cHudWorkSubWinCounter.h"
#include "game/pause_screen/windows/cHudWorkSubWinExtra.h"
#include "game/pause_screen/windows/cHudWorkSubWinKey.h"
#include "game/pause_screen/windows/cHudWorkSubWinMaMain.h"
#include "game/pause_screen/windows/cHudWorkSubWinMaSub.h"
#include "game/pause_screen/windows/cHudWorkSubWinPassenger.h"
#include "game/pause_screen/windows/cHudWorkSubWinMainWeapon.h"
#include "game/pause_screen/windows/cHudWorkSubWinManeuver.h"
#include "tests/game/pause_screen/SubScreenTestEnv.h"

namespace {

using LismePage = menutest::Hearing<cHudWorkLismeSub>;
using OmellePage = menutest::Hearing<cHudWorkOmelleSub>;
using LismePanel = cHudWorkLismeSub::Panel;

constexpr int32_t kLismeKeyFlag = 306, kLismeExtraFlag = 296;

class Set2HostsTest : public SubScreenTest {
 protected:
  template <class H>
  H* open(std::initializer_list<int32_t> flags) {
    setFlags(flags);
    H* h = new H(0, 0, 0, 0);
    attachSubPanel(*host(), h);
    frames(uint32_t(subtest::kMenuInLength) + 2);
    EXPECT_EQ(h->mIsOpened, 1);
    h->resetFocus();
    h->mIsActive = 1;
    settle(h);
    return h;
  }
  template <class H>
  void settle(H* h) {
    for (int i = 0; i < 60 && h->mActionHash != hashName("coActionMain"); ++i) frames(1);
    frames(1);
  }
  template <class H>
  void press(H* h, int32_t key) {
    tap(key);
    settle(h);
  }
};

TEST_F(Set2HostsTest, ThePilotsFocusMapFollowsWhatTheItemWindowsHold) {
  struct Case {
    const char* what;
    std::vector<int32_t> flags;
    std::vector<int32_t> keys;
    LismePanel panel;
    uint8_t page;
  };
  const Case cases[] = {
      {"main up and down stay", {kLismeKeyFlag, kLismeExtraFlag}, {kSubKeyUp, kSubKeyDown}, LismePanel::kMain, 0},
      {"main left", {}, {kSubKeyLeft}, LismePanel::kCounter, 1},
      {"main right", {}, {kSubKeyRight}, LismePanel::kCounter, 1},
      {"counter back left", {}, {kSubKeyRight, kSubKeyLeft}, LismePanel::kMain, 0},
      {"counter up and down, nothing under it", {}, {kSubKeyRight, kSubKeyUp, kSubKeyDown}, LismePanel::kCounter, 1},
      {"counter up to the keys", {kLismeKeyFlag, kLismeExtraFlag}, {kSubKeyRight, kSubKeyUp}, LismePanel::kKey, 2},
      {"counter down, no keys: the extras", {kLismeExtraFlag}, {kSubKeyRight, kSubKeyDown}, LismePanel::kExtra, 2},
      {"keys across to the extras", {kLismeKeyFlag, kLismeExtraFlag}, {kSubKeyRight, kSubKeyUp, kSubKeyLeft}, LismePanel::kExtra, 2},
      {"keys left and right, no extras", {kLismeKeyFlag}, {kSubKeyRight, kSubKeyUp, kSubKeyLeft, kSubKeyRight},
       LismePanel::kKey, 2},
      {"extras up to the counter", {kLismeExtraFlag}, {kSubKeyRight, kSubKeyDown, kSubKeyUp}, LismePanel::kCounter, 1},
  };
  for (const Case& c : cases) {
    for (int32_t f : c.flags) game().setGameFlag(f, true);
    LismePage* h = open<LismePage>({});
    for (int32_t key : c.keys) press(h, key);
    EXPECT_EQ(h->mFocusPanel, c.panel) << c.what;
    EXPECT_EQ(h->mMonitor->mTargetPage, c.page) << c.what;
    EXPECT_EQ(h->count(kSubSoundCursor), int(c.keys.size())) << c.what << ": every key sounds";
    h->setKill(true);
    frames(1);
    game().clearGameFlags();
  }
}

TEST_F(Set2HostsTest, TheCounterWithNothingUnderItRunsNoFocusChange) {
  LismePage* h = open<LismePage>({});
  press(h, kSubKeyRight);
  ASSERT_EQ(h->mFocusPanel, LismePanel::kCounter);
  tap(kSubKeyUp);
  EXPECT_EQ(h->mActionHash, hashName("coActionMain"));
  tap(kSubKeyDown);
  EXPECT_EQ(h->mActionHash, hashName("coActionMain"));
  EXPECT_EQ(h->mCounterWin->mFocusRequest, 0) << "the counter keeps the focus";
}

TEST_F(Set2HostsTest, ThePilotsShortcutKeysBindOnlyOnTheMainWeaponAndTheCounter) {
  LismePage* h = open<LismePage>({kLismeKeyFlag, kLismeExtraFlag});
  tap(kSubKeyShortcutL);
  frames(1);
  EXPECT_EQ(h->mShortCut->mEntries[0], 1) << "the main weapon";
  press(h, kSubKeyRight);
  tap(kSubKeyShortcutR);
  frames(1);
  EXPECT_EQ(h->mShortCut->mEntries[1], 2) << "the counter";
  for (int32_t key : {kSubKeyUp, kSubKeyLeft}) {
    press(h, key);
    ASSERT_TRUE(h->mFocusPanel == LismePanel::kKey || h->mFocusPanel == LismePanel::kExtra);
    EXPECT_EQ(h->mShortCut->mFocusRequest, 1);
    tap(kSubKeyShortcutL);
    frames(1);
    tap(kSubKeyShortcutR);
    frames(1);
    EXPECT_EQ(h->mShortCut->mEntries[0], 1) << "dead on panel " << h->mFocusPanel;
    EXPECT_EQ(h->mShortCut->mEntries[1], 2);
  }
}

TEST_F(Set2HostsTest, ThePilotsPageLeavesTheTaskTreeTheFrameAfterItsClosingEnds) {
  LismePage* h = open<LismePage>({});
  QelTWeakPointer<cHudWorkLismeSub> page(h);
  QelTWeakPointer<cHudWorkSubWinBase> main(h->mMainWin.get());
  h->mEndRequest = 1;
  frames(1);
  EXPECT_EQ(h->mActionHash, hashName("coActionEnd"));
  EXPECT_EQ(h->mKeyWin->mEndRequest, 1);
  EXPECT_EQ(h->mShortCut->mEndRequest, 1);
  int closing = 0;
  while (page.get() && page->mEndRequest && closing < 60) frames(1), ++closing;
  ASSERT_TRUE(page.get());
  EXPECT_TRUE(page->isKill()) << "the kill flag comes with the end request's clearing";
  frames(1);
  EXPECT_FALSE(page.get());
  EXPECT_FALSE(main.get()) << "its panels go with it";
}

TEST_F(Set2HostsTest, TheVehiclesLockedMainWeaponIsNeitherEquippedNorBound) {
  OmellePage* h = open<OmellePage>({});
  EXPECT_TRUE(hangsOn(h->mNameSeq.get(), h->mTextSeq.get(), "Terrun-Vantor_Null"));
  ASSERT_GE(h->mMainWin->mRowCount, 2);
  press(h, kSubKeyDown);
  ASSERT_EQ(h->mMainWin->getCursorWeaponNumber(), cHudWorkOmelleSub::kLockedCode);
  const uint8_t equipped = h->mMainWin->mEquipped;
  tap(kSubKeyDecide);
  frames(1);
  tap(kSubKeyShortcutL);
  frames(1);
  tap(kSubKeyShortcutR);
  frames(1);
  EXPECT_EQ(h->count(kSubSoundRefuse), 3);
  EXPECT_EQ(h->count(kSubSoundDecide), 0);
  EXPECT_EQ(h->mMainWin->mEquipped, equipped);
  EXPECT_EQ(h->mShortCut->mEntries[0], 0);
  EXPECT_EQ(h->mShortCut->mEntries[1], 0);
  // The sub-weapons bind their id + 3.
  press(h, kSubKeyRight);
  tap(kSubKeyShortcutR);
  frames(1);
  EXPECT_EQ(h->mShortCut->mEntries[1], h->mSubWin->cursorId() + 3);
}

TEST_F(Set2HostsTest, TheVehiclesShortcutKeysAreDeadOnThePassengersAndManeuvers) {
  OmellePage* h = open<OmellePage>({});
  press(h, kSubKeyLeft);
  ASSERT_EQ(h->mFocusPanel, cHudWorkOmelleSub::kManeuver);
  tap(kSubKeyDecide);
  frames(1);
  EXPECT_EQ(h->count(kSubSoundDecide), 0) << "the maneuvers have no decide";
  press(h, kSubKeyRight);
  press(h, kSubKeyRight);
  for (int i = 0; i < h->mSubWin->mRowCount; ++i) press(h, kSubKeyDown);
  ASSERT_EQ(h->mFocusPanel, cHudWorkOmelleSub::kPassenger);
  for (int32_t key : {kSubKeyShortcutL, kSubKeyShortcutR}) {
    tap(key);
    frames(1);
  }
  EXPECT_EQ(h->mShortCut->mEntries[0], 0);
  EXPECT_EQ(h->mShortCut->mEntries[1], 0);
  EXPECT_EQ(h->count(kSubSoundRefuse), 0);
}

}  // namespace
