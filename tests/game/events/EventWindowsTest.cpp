// The talk and popup commands with the real windows: a talk is waited for
// to its last page, the popup until the player has decided and the window
// has closed, and a stop ends both.
#include "game/events/EvCmdSeqCommand.h"
#include "game/events/cTextSprite.h"
#include "game/menus/HudWorkTalk.h"
#include "game/menus/cHudTextBase.h"
#include "game/menus/cHudPopupWindow.h"
#include "tests/game/events/EventTestEnv.h"

namespace {

using EvCmdSeq::cEvCmd;

constexpr int32_t kDecide = 36;
constexpr int32_t kDoneFlag = 24;

class EventWindows : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    addTable("talk.tb2", menutest::table({{"TWO", {"<MAIN>ab", "<MAIN>cd"}}}));
    addTable("sys_popup_msg.tb2", menutest::popupTable());
  }
  bool done() const { return demo->checkFlagBit(kDoneFlag); }
};

TEST_F(EventWindows, ATalkIsWaitedForToItsLastPage) {
  ASSERT_NE(demo->getTalk(), nullptr) << "the controller made its talk window";
  run({cEvCmd(15, "talk.tb2", "TWO", 1), cEvCmd(17), cEvCmd(5, kDoneFlag, 1)});
  frames(2);
  EXPECT_TRUE(demo->isTalkRunning());
  // Each decide turns a finished page (or shows the rest of one).
  for (int n = 0; n < 12 && !done(); ++n) {
    frames(20);
    tap(kDecide);
  }
  frames(2);
  EXPECT_TRUE(done());
  EXPECT_FALSE(demo->isTalkRunning());
}

TEST_F(EventWindows, ThePopupIsWaitedForUntilTheDecisionAndTheCloseAnimation) {
  run({cEvCmd(29, "sys_popup_msg.tb2", "SAVE_ASK"), cEvCmd(30), cEvCmd(5, kDoneFlag, 1)});
  frames(2);
  cHudPopupWindow* popup = seq->getPopup();
  ASSERT_NE(popup, nullptr);
  frames(menutest::kPopupInLength + 5);
  EXPECT_FALSE(done()) << "waiting for the decision";
  tap(kDecide);
  frames(1);
  EXPECT_FALSE(done()) << "the window is closing";
  ASSERT_TRUE(mEngine->runUntil([&] { return done(); }, 20, "popup closed"));
  EXPECT_EQ(seq->getPopup(), nullptr);
}

TEST_F(EventWindows, AStopEndsThePopupAndTheTalkAtOnce) {
  run({cEvCmd(15, "talk.tb2", "TWO", 1), cEvCmd(29, "sys_popup_msg.tb2", "SAVE_ASK"), cEvCmd(30)});
  frames(4);
  ASSERT_NE(seq->getPopup(), nullptr);
  seq->stop();
  frames(2);
  EXPECT_EQ(seq->getPopup(), nullptr) << "closed and released without a decision";
  EXPECT_FALSE(demo->isTalkRunning());
  EXPECT_TRUE(seq->isEnd());
}

TEST_F(EventWindows, APopupTableOutsideThePoolIsLoadedBeforeTheWindowIsMade) {
  run({cEvCmd(29, "txt_item_get.tb2", "ITEM_GET_00")});
  frames(2);
  cHudPopupWindow* popup = seq->getPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->message(), nullptr);
  EXPECT_EQ(std::string(popup->message()->textSprite()->mText.c_str()), "Got the key.");
}

}  // namespace
