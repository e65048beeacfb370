// The guest's two pages as the pause menu drives them and a player presses
// keys: the pilot's neighbour table past empty lists, its two-view
// sub-weapon choice and shortcut buttons, the tank's maneuvers, buttons and
// passenger, and the copies each page loads when it opens and writes back
// when it has closed.
#include <gtest/gtest.h>

#include "game/actor/cPlShortcut.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cSaveBytes.h"
#include "game/pause_screen/cHudWorkGPibboSub.h"
#include "game/pause_screen/cHudWorkSkarleSub.h"
#include "game/pause_screen/lists/cHudWorkSubListGPibbo.h"
#include "game/pause_screen/lists/cHudWorkSubListSkarle.h"
#include "game/pause_screen/lists/cHudWorkSubMonitorBase.h"
#include "tests/game/pause_screen/SubScreenTestEnv.h"

namespace {

using SkarlePage = menutest::Hearing<cHudWorkSkarleSub>;
using PibboPage = menutest::Hearing<cHudWorkGPibboSub>;
using SkarlePanel = cHudWorkSkarleSub::Panel;
using PibboPanel = cHudWorkGPibboSub::Panel;

constexpr uint32_t kGuestSideArea = 0x1000002, kGuestTopArea = 0x4010020;
const std::vector<int32_t> kGuestAllSubWeapons = {326, 325, 427, 322, 429, 318, 321, 323};

class Set3HostsTest : public SubScreenTest {
 protected:
  void TearDown() override {
    game().setGuestInfo(0);
    game().mAreaCode = 0;
    SubScreenTest::TearDown();
  }
  cPlSkarleInformation* guest(int32_t side, int32_t top) {
    game().setGuestInfo(6);
    cPlSkarleInformation* info = game().getGuestInfo();
    EXPECT_NE(info, nullptr);
    if (info) info->mSideWeapon = side, info->mTopWeapon = top;
    return info;
  }
  template <class H>
  H* open(const std::vector<int32_t>& flags, uint32_t area = kGuestSideArea, bool onScreen = true) {
    for (int32_t f : flags) game().setGameFlag(f, true);
    game().mAreaCode = area;
    H* h = new H(0, 0, 0, 0);
    h->mIsActive = onScreen ? 1 : 0;
    attachSubPanel(*host(), h);
    if (onScreen) settle(h);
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
  template <class H>
  void close(H* h) {
    h->mEndRequest = 1;
    for (int i = 0; i < 60 && h->mEndRequest; ++i) frames(1);
    EXPECT_EQ(h->mEndRequest, 0);
  }
};

TEST_F(Set3HostsTest, EmptyKeyAndExtraListsAreSteppedOver) {
  SkarlePage* h = open<SkarlePage>({});
  EXPECT_EQ(h->nextPanel(SkarlePanel::kMain, cHudWorkSkarleSub::kUp), SkarlePanel::kSub);
  EXPECT_EQ(h->nextPanel(SkarlePanel::kCounter, cHudWorkSkarleSub::kUp), SkarlePanel::kCounter);
  EXPECT_EQ(h->nextPanel(SkarlePanel::kCounter, cHudWorkSkarleSub::kDown), SkarlePanel::kCounter);
  EXPECT_EQ(h->nextPanel(SkarlePanel::kSub, cHudWorkSkarleSub::kDown), SkarlePanel::kMain) << "down past the keys round to the top";
  press(h, kSubKeyUp);
  ASSERT_EQ(h->mFocusPanel, SkarlePanel::kSub);
  EXPECT_EQ(h->mSubList->mCursor, h->mSubList->mRowCount - 1) << "entered at its last row";
  EXPECT_EQ(h->mMonitor->mShownItem, 7) << "the monitor shows that sub-weapon";
  press(h, kSubKeyUp);
  ASSERT_EQ(h->mFocusPanel, SkarlePanel::kMain);
  press(h, kSubKeyLeft);
  ASSERT_EQ(h->mFocusPanel, SkarlePanel::kCounter);
  h->heard.clear();
  for (int32_t key : {kSubKeyUp, kSubKeyDown}) {
    tap(key);
    frames(1);
    EXPECT_EQ(h->mFocusPanel, SkarlePanel::kCounter);
    EXPECT_EQ(h->mActionHash, hashName("coActionMain"));
  }
  EXPECT_EQ(h->count(kSubSoundCursor), 2) << "the keys only sound";
}

TEST_F(Set3HostsTest, TheKeysWrapWhenThereAreNoExtraItems) {
  SkarlePage* h = open<SkarlePage>({248, 249, 250});
  press(h, kSubKeyUp);
  ASSERT_EQ(h->mFocusPanel, SkarlePanel::kKey);
  EXPECT_EQ(h->mKeyList->mCursor, 0) << "entered on the first key";
  press(h, kSubKeyLeft);
  EXPECT_EQ(h->mFocusPanel, SkarlePanel::kKey);
  EXPECT_EQ(h->mKeyList->mCursor, 2) << "left from the first key wraps";
  EXPECT_STREQ(h->getInfoText().c_str(), "DORRAN_SUB_KEY3");
  press(h, kSubKeyLeft);
  EXPECT_EQ(h->mKeyList->mCursor, 1);
  press(h, kSubKeyUp);
  EXPECT_EQ(h->mFocusPanel, SkarlePanel::kSub) << "up from the keys to the grid";
}

TEST_F(Set3HostsTest, ADecideSetsOnlyTheCurrentViewsChoiceAndOnlyThatIsWrittenBack) {
  cPlSkarleInformation* info = guest(3, 0);
  SkarlePage* h = open<SkarlePage>(kGuestAllSubWeapons, kGuestTopArea);
  ASSERT_EQ(h->mIsTopView, 1);
  EXPECT_EQ(h->mSubList->mRowItem[h->mSubList->mTopAssigned], 0) << "loaded from the guest";
  press(h, kSubKeyDown);
  ASSERT_EQ(h->mFocusPanel, SkarlePanel::kSub);
  press(h, kSubKeyRight);
  ASSERT_EQ(h->mSubList->mRowItem[h->mSubList->mCursor], 1) << "CantreTrigger, used in both views";
  tap(kSubKeyDecide);
  frames(1);
  EXPECT_EQ(h->mTopSubWeapon, 1);
  EXPECT_EQ(h->mSideSubWeapon, 3);
  EXPECT_EQ(h->count(kSubSoundDecide), 1);
  EXPECT_EQ(info->mTopWeapon, 0) << "nothing is written while the page is open";
  h->mSideSubWeapon = 5;
  close(h);
  EXPECT_EQ(info->mTopWeapon, 1);
  EXPECT_EQ(info->mSideWeapon, 3) << "the other view's choice is not written";
}

TEST_F(Set3HostsTest, TheSameItemTwiceEmptiesAButtonAndThePartnerTakesItOver) {
  cPlSkarleInformation* info = guest(0, 0);
  SkarlePage* h = open<SkarlePage>(kGuestAllSubWeapons);
  press(h, kSubKeyDown);
  ASSERT_EQ(h->mFocusPanel, SkarlePanel::kSub);
  struct Step {
    int32_t key;
    int32_t zl, zr;
  };
  const Step steps[] = {{kSubKeyShortcutL, 1, 0}, {kSubKeyShortcutL, 0, 0}, {kSubKeyShortcutL, 1, 0},
                        {kSubKeyShortcutR, 0, 1}};
  for (const Step& s : steps) {
    tap(s.key);
    frames(1);
    EXPECT_EQ(h->mShortcutItems[0], s.zl);
    EXPECT_EQ(h->mShortcutItems[1], s.zr);
  }
  EXPECT_EQ(h->mShortcutList->shortcutRow(1)->shownIcon(), hashName("FlintNovar_Sub"));
  EXPECT_EQ(h->mShortcutList->shortcutRow(0)->shownIcon(), 0u);
  EXPECT_EQ(h->count(kSubSoundDecide), 4);
  // A weapon of the other view neither decides nor binds.
  press(h, kSubKeyDown);
  press(h, kSubKeyRight);
  ASSERT_EQ(h->mSubList->weaponOfRow(h->mSubList->mCursor)->view, cHudWorkSubListSkarleWeaponSub::kTop);
  for (int32_t key : {kSubKeyDecide, kSubKeyShortcutL, kSubKeyShortcutR}) {
    tap(key);
    frames(1);
  }
  EXPECT_EQ(h->count(kSubSoundDecide), 4);
  EXPECT_EQ(h->mShortcutItems[0], 0);
  EXPECT_EQ(h->mShortcutItems[1], 1);
  close(h);
  EXPECT_EQ(info->mShortcut[1], 1);
}

TEST_F(Set3HostsTest, WithoutAGuestInformationThePilotsPageLoadsZerosAndWritesNothing) {
  game().mGameRecord[0] = 0;
  SkarlePage* h = open<SkarlePage>({});
  EXPECT_EQ(game().getGuestInfo(), nullptr);
  EXPECT_EQ(h->mSideSubWeapon, 0);
  close(h);
  EXPECT_EQ(game().getGuestInfo(), nullptr);
}

TEST_F(Set3HostsTest, ThePagesStateIsLoadedFromTheRecordAndWrittenBackOnClosing) {
  uint8_t* rec = game().mGameRecord;
  rec[cGameManager::kRecVehicleMainWeapon] = 2;
  rec[cGameManager::kRecVehicleSubWeapon] = 5;
  rec[cPlShortcut::kVehicleTable] = 9;
  rec[cPlShortcut::kVehicleTable + 1] = 0;
  cSaveBytes::put32(rec + cGameManager::kRecAbility, 0x4 | 0x2 | 0x100);
  PibboPage* h = open<PibboPage>({307, 308, 309, 310, 316});
  EXPECT_EQ(std::vector<int>(h->mManeuverOn, h->mManeuverOn + 4), (std::vector<int>{1, 1, 0, 1}));
  EXPECT_EQ(h->mMainList->mEquipped, 2);
  EXPECT_EQ(h->mSubList->mRowItem[h->mSubList->mEquipped], 2) << "Impact, sub-weapon 5";
  EXPECT_EQ(h->mShortcutList->shortcutRow(0)->shownIcon(), hashName("IMPACT_Sub"));
  // Terrun-Sys toggles silently; Dive switches on.
  press(h, kSubKeyLeft);
  ASSERT_EQ(h->mFocusPanel, PibboPanel::kManeuver);
  tap(kSubKeyDecide);
  frames(1);
  EXPECT_EQ(h->count(kSubSoundDecide), 0);
  press(h, kSubKeyDown);
  press(h, kSubKeyDown);
  ASSERT_EQ(h->mManeuverList->mRowItem[h->mManeuverList->mCursor], 2);
  tap(kSubKeyDecide);
  frames(1);
  EXPECT_EQ(h->mManeuverOn[2], 1);
  EXPECT_EQ(cSaveBytes::get32(rec + cGameManager::kRecAbility) & 0x1, 0u) << "not before the closing";
  close(h);
  EXPECT_EQ(cSaveBytes::get32(rec + cGameManager::kRecAbility), 0x4u | 0x2 | 0x1 | 0x100);
  EXPECT_EQ(rec[cPlShortcut::kVehicleTable], 9);
}

TEST_F(Set3HostsTest, TheTanksButtonsEmptyOnTheSameItemAndLookPressedOneFrameOnThePassenger) {
  PibboPage* h = open<PibboPage>({});
  tap(kSubKeyShortcutL);
  frames(1);
  EXPECT_EQ(h->mShortcutItems[0], 1) << "G-Crusher";
  tap(kSubKeyShortcutL);
  frames(1);
  EXPECT_EQ(h->mShortcutItems[0], 0);
  EXPECT_EQ(h->count(kSubSoundClear), 1);
  tap(kSubKeyShortcutL);
  frames(1);
  press(h, kSubKeyRight);
  ASSERT_EQ(h->mFocusPanel, PibboPanel::kSub);
  // Up from the first sub-weapon; the focus change takes one frame, and
  // the first frame on the passenger still binds, with its empty item.
  tap(kSubKeyUp);
  tap(kSubKeyShortcutL);
  ASSERT_EQ(h->mFocusPanel, PibboPanel::kPassenger);
  EXPECT_EQ(h->mShortcutItems[0], 0);
  EXPECT_EQ(h->mShortcutItems[1], 1) << "the other button took the first one's item";
  frames(1);
  tap(kSubKeyShortcutR);
  frames(1);
  EXPECT_EQ(h->mShortcutItems[1], 1) << "from the second frame on nothing binds";
  // Without a wormhole state the passenger is refused.
  tap(kSubKeyDecide);
  frames(1);
  EXPECT_EQ(h->count(kSubSoundRefuse), 1);
  EXPECT_EQ(h->mCloseRequest, 0);
  EXPECT_EQ(h->mActionHash, hashName("coActionMain"));
}

TEST_F(Set3HostsTest, APageOffScreenStaysHiddenWhileItOpensAndHidesAtOnceOnClosing) {
  SkarlePage* h = open<SkarlePage>({}, kGuestSideArea, false);
  frames(1);
  for (int i = 0; i < int(subtest::kGuestMenuInLength); ++i) {
    EXPECT_EQ(h->mVisible, 0) << "frame " << i;
    frames(1);
  }
  settle(h);
  EXPECT_EQ(h->mIsOpened, 1);
  h->mEndRequest = 1;
  frames(1);
  EXPECT_EQ(h->mVisible, 0);
  EXPECT_EQ(h->mMainList->mState, cHudWorkSubListBase::kClose);
}

TEST_F(Set3HostsTest, ATankPageEndedBeforeItsClosingStillWritesItsChoices) {
  PibboPage* h = open<PibboPage>({309});
  press(h, kSubKeyDown);
  tap(kSubKeyDecide);
  frames(1);
  EXPECT_EQ(game().vehicleMainWeapon(), 0);
  h->mEndRequest = 1;
  frames(2);
  h->setKill(true);
  frames(2);
  EXPECT_EQ(game().vehicleMainWeapon(), 1) << "written when the page ended";
}

}  // namespace
