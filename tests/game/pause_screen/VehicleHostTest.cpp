// The tank's host as the pause menu drives it and a player presses keys:
// the ring of weapon and maneuver windows, the passengers under the
// sub-weapons, the shortcut keys only on bindable rows, and the passenger
// talk that holds the pause menu until its task has ended.
#include <gtest/gtest.h>

#include "game/events/EvCmdSeqDemo.h"
#include "game/pause_screen/cHudWorkPauseMenuDorran.h"
#include "game/pause_screen/cHudWorkVantorSub.h"
#include "game/pause_screen/windows/cHudWorkSubMonitor.h"
#include "game/pause_screen/windows/cHudWorkSubShortCut.h"
#include "game/pause_screen/windows/cHudWorkSubWinMaMain.h"
#include "game/pause_screen/windows/cHudWorkSubWinMaSub.h"
#include "game/pause_screen/windows/cHudWorkSubWinManeuver.h"
#include "game/pause_screen/windows/cHudWorkSubWinPassenger.h"
#include "tests/game/pause_screen/SubScreenTestEnv.h"

namespace {

using Host = menutest::Hearing<cHudWorkVantorSub>;
using Panel = cHudWorkVantorSub::Panel;

// A receiver talk that ends after a set number of frames.
class RecordingTalk : public QelTask {
 public:
  // The creator is a plain function pointer and cannot carry state, so its settings and its call
  // count are static. They outlive a test, and whoever uses them has to set them first.
  static int sMade;
  static int sFrames;
  static QelTask* sParent;
  // The talk becomes a child of sParent, so it runs and ends with that task tree. sParent must be
  // set before the creator is called, as it is used without a check.
  static QelTask* make(cGameManager&) {
    ++sMade;
    auto* talk = new RecordingTalk;
    talk->mLeft = sFrames;
    sParent->addChild(talk);
    return talk;
  }
  bool main(QEL_CO_PARAMS) override {
    (void)coCtx, (void)coFrame;
    // The count drops before it is compared, so 20 frames means the task kills itself on its 20th
    // run, and a setting of 0 or 1 ends it on the first.
    if (--mLeft <= 0) setKill(true);
    return false;
  }
  int mLeft = 0;
};
int RecordingTalk::sMade = 0;
int RecordingTalk::sFrames = 0;
QelTask* RecordingTalk::sParent = nullptr;

class VehicleHostTest : public SubScreenTest {
 protected:
  // The creator is static in the host class, so it is cleared here; otherwise a later test would
  // still make recording talks.
  void TearDown() override {
    cHudWorkVantorSub::setTalkCreator(nullptr);
    SubScreenTest::TearDown();
  }
  // Flags go in before the host is built. It then gets the frames of its opening, and only after
  // that are the focus and the active state set, so the returned host is ready for keys.
  Host* open(std::initializer_list<int32_t> flags) {
    setFlags(flags);
    Host* h = new Host(0, 0, 0, 0);
    attachSubPanel(*host(), h);
    frames(uint32_t(subtest::kMenuInLength) + 2);
    EXPECT_EQ(h->mIsOpened, 1);
    h->resetFocus();
    h->mIsActive = 1;
    settle(h);
    return h;
  }
  void settle(Host* h) {
    // At most 60 frames are spent waiting for the main action, so a host that never returns to it
    // cannot hang the test; the caller's expectations fail instead. The extra frame lets the main
    // action run once.
    for (int i = 0; i < 60 && h->mActionHash != hashName("coActionMain"); ++i) frames(1);
    frames(1);
  }
  // Use this when the next key needs a settled host. Tests that look at the state right after a
  // key call tap directly.
  void press(Host* h, int32_t key) {
    tap(key);
    settle(h);
  }
};

TEST_F(VehicleHostTest, TheWeaponAndManeuverWindowsFormARingWithTheirPages) {
  Host* h = open({351, 345});
  EXPECT_TRUE(hangsOn(h->mNameSeq.get(), h->mTextSeq.get(), "Terrun-Vantor_Null"));
  struct Step {
    int32_t key;
    Panel panel;
    uint8_t page;
  };
  // Three steps right go through sub-weapons and maneuvers back to the main weapons, and three
  // steps left undo them, so both wraps of the ring are crossed.
  const Step ring[] = {{kSubKeyRight, Panel::kSub, 1}, {kSubKeyRight, Panel::kManeuver, 2},
                       {kSubKeyRight, Panel::kMain, 0}, {kSubKeyLeft, Panel::kManeuver, 2},
                       {kSubKeyLeft, Panel::kSub, 1},   {kSubKeyLeft, Panel::kMain, 0}};
  for (const Step& s : ring) {
    // Focus and monitor page are read before the host settles, so both must change with the key
    // itself.
    tap(s.key);
    EXPECT_EQ(h->mFocusPanel, s.panel);
    EXPECT_EQ(h->mMonitor->mTargetPage, s.page);
    frames(1);
    EXPECT_EQ(h->mActionHash, hashName("coActionMain")) << "the focus change takes one frame";
  }
  // Six steps, six cursor sounds: the wraps sound like any other move.
  EXPECT_EQ(h->count(kSubSoundCursor), 6);
  EXPECT_STREQ(h->getInfoText().c_str(), "GVANTOR_SUB_CRUSHER");
}

TEST_F(VehicleHostTest, ThePassengersAreEnteredAndLeftOnlyThroughTheSubWeapons) {
  Host* h = open({351});
  press(h, kSubKeyRight);
  // Flag 351 gives a second sub-weapon row, so the first step down stays inside the window and
  // only the next one leaves it.
  press(h, kSubKeyDown);
  ASSERT_EQ(h->mFocusPanel, Panel::kSub);
  EXPECT_EQ(h->mSubWin->mCursor, 1);
  press(h, kSubKeyDown);
  EXPECT_EQ(h->mFocusPanel, Panel::kPassenger) << "down past the last sub-weapon";
  EXPECT_EQ(h->mMonitor->mTargetPage, 3);
  press(h, kSubKeyRight);
  EXPECT_EQ(h->mFocusPanel, Panel::kPassenger) << "left and right move the cursor";
  EXPECT_EQ(h->mPassengerWin->mCursor, 1);
  EXPECT_STREQ(h->getInfoText().c_str(), "GVANTOR_SUB_HOBB");
  // Leaving downward enters the sub-weapons at row 0 and leaving upward enters them at row 1, so
  // the passengers act as one more stop in a vertical ring.
  press(h, kSubKeyDown);
  EXPECT_EQ(h->mFocusPanel, Panel::kSub);
  EXPECT_EQ(h->mSubWin->mCursor, 0) << "down wraps to the top";
  press(h, kSubKeyUp);
  EXPECT_EQ(h->mFocusPanel, Panel::kPassenger);
  press(h, kSubKeyUp);
  EXPECT_EQ(h->mFocusPanel, Panel::kSub);
  EXPECT_EQ(h->mSubWin->mCursor, 1) << "up comes in at the foot";
}

TEST_F(VehicleHostTest, TheShortcutKeysBindOnlyWeaponRows) {
  Host* h = open({347});
  press(h, kSubKeyDown);
  tap(kSubKeyShortcutL);
  // Record byte 62 belongs to the left shortcut key and 63 to the right one. Both weapon windows
  // share one run of codes, with 2 for a main weapon and 4 for a sub-weapon.
  EXPECT_EQ(game().recordByte(62), 2) << "the second main weapon";
  press(h, kSubKeyRight);
  tap(kSubKeyShortcutR);
  EXPECT_EQ(game().recordByte(63), 4) << "the first sub-weapon";
  press(h, kSubKeyRight);
  ASSERT_EQ(h->mFocusPanel, Panel::kManeuver);
  tap(kSubKeyShortcutL);
  tap(kSubKeyShortcutR);
  // One more frame is run before reading, so a binding written late would show up too.
  frames(1);
  EXPECT_EQ(game().recordByte(62), 2) << "a maneuver binds nothing";
  EXPECT_EQ(game().recordByte(63), 4);
}

TEST_F(VehicleHostTest, DecideEquipsAndSwitchesFromTheHost) {
  // The four ability bytes are zeroed first, so the bit tested at the end can only have been set
  // by the decide on the maneuver row.
  std::fill(game().mGameRecord + cGameManager::kRecAbility, game().mGameRecord + cGameManager::kRecAbility + 4, 0);
  Host* h = open({348, 352, 345});
  press(h, kSubKeyDown);
  tap(kSubKeyDecide);
  EXPECT_EQ(game().vehicleMainWeapon(), 2);
  press(h, kSubKeyRight);
  // The main cursor stood on its second row, so entering at the same height lands on row 1 and not
  // on the top row.
  EXPECT_EQ(h->mSubWin->mCursor, 1) << "entered from the left by position";
  tap(kSubKeyDecide);
  EXPECT_EQ(game().vehicleSubWeapon(), 3);
  press(h, kSubKeyLeft);
  ASSERT_EQ(h->mFocusPanel, Panel::kMain);
  press(h, kSubKeyLeft);
  ASSERT_EQ(h->mFocusPanel, Panel::kManeuver);
  EXPECT_EQ(h->mManeuverWin->mCursor, 1) << "entered by position";
  tap(kSubKeyDecide);
  EXPECT_EQ(game().mGameRecord[cGameManager::kRecAbility] & 0x1, 0x1) << "Dive on";
  // One sound for each of the three decides: main weapon, sub-weapon and maneuver.
  EXPECT_EQ(h->count(kSubSoundDecide), 3);
}

TEST_F(VehicleHostTest, ATalkHoldsThePauseMenuUntilItsTaskHasEnded) {
  RecordingTalk::sMade = 0;
  RecordingTalk::sFrames = 20;
  // The talk is hung under the test's host, so it advances with the same frames as the menu. All
  // three settings are made before the creator is handed over.
  RecordingTalk::sParent = host();
  cHudWorkVantorSub::setTalkCreator(&RecordingTalk::make);
  auto* menu = new menutest::Hearing<cHudWorkPauseMenuDorran>(0, 1, 0, 0);
  attachSubPanel(*host(), menu);
  frames(uint32_t(subtest::kMenuInLength) + 4);
  // The vehicle host belongs to the menu here, so this pointer is valid only as long as the menu
  // is.
  cHudWorkVantorSub* h = menu->mVehicleSub.get();
  ASSERT_EQ(menu->hostOn(0), h);
  h->resetFocus();
  frames(2);
  tap(kSubKeyRight);
  frames(2);
  tap(kSubKeyDown);
  frames(2);
  ASSERT_EQ(h->mFocusPanel, Panel::kPassenger);
  tap(kSubKeyDecide);
  EXPECT_EQ(RecordingTalk::sMade, 1);
  EXPECT_TRUE(h->isBusy());
  EXPECT_EQ(game().getDemo()->mRecvTalk, 1);
  // The four keys are pressed while the talk's 20 frames are still running. Busy has to block them
  // at the menu as well as at the host, so neither a page turn nor a close may be left pending.
  for (int32_t key : {kSubKeyNextPage, kSubKeyPrevPage, kSubKeyClose, kSubKeyCancel}) {
    tap(key);
    frames(1);
  }
  EXPECT_EQ(menu->mPage, 0) << "no page turns";
  EXPECT_EQ(h->mEndRequest, 0) << "no close";
  EXPECT_EQ(menu->count(kSubSoundPage), 0);
  // The keys already used up part of the talk, so 20 more frames are sure to outlast it.
  frames(20);
  EXPECT_FALSE(h->isBusy());
  EXPECT_EQ(game().getDemo()->mRecvTalk, 0);
  EXPECT_EQ(h->mFocusPanel, Panel::kPassenger) << "back on the passengers";
  EXPECT_EQ(h->mActionHash, hashName("coActionMain"));
  // The same key that was ignored during the talk now turns the page, which shows that the hold
  // was lifted.
  tap(kSubKeyNextPage);
  EXPECT_EQ(menu->count(kSubSoundPage), 1) << "the menu pages again";
}

TEST_F(VehicleHostTest, WithoutATalkTaskTheTalkEndsOnItsNextFrame) {
  Host* h = open({});
  press(h, kSubKeyRight);
  // Without flags a single step down already leaves the sub-weapons, where the test with flag 351
  // needed two.
  press(h, kSubKeyDown);
  ASSERT_EQ(h->mFocusPanel, Panel::kPassenger);
  tap(kSubKeyDecide);
  EXPECT_EQ(h->count(cHudWorkVantorSub::kSoundTalk), 1);
  // No creator is set, so no task exists to wait for. The host is still busy right after the key
  // and lets go one frame later, so a missing talk cannot lock the menu.
  EXPECT_TRUE(h->isBusy());
  frames(1);
  EXPECT_FALSE(h->isBusy());
  EXPECT_EQ(game().getDemo()->mRecvTalk, 0) << "begun and ended";
  // The second passenger where the wormhole cannot be used: refused.
  game().getDemo()->bootEvents(0, EvCmdSeq::cDemo::kBootEventStates);
  // Right moves from the first passenger to the second. Its refusal is heard as a sound and must
  // leave no close request behind.
  press(h, kSubKeyRight);
  tap(kSubKeyDecide);
  EXPECT_EQ(h->count(kSubSoundRefuse), 1);
  EXPECT_EQ(h->mCloseRequest, 0);
}

}  // namespace
