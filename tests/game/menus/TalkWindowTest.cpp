// The talk controller as a player meets it: pages typed out one character
// every 3 frames, the decide key that shows the rest and turns the page,
// the speaker's window opened and the other one closed, portraits, the
// automatic mode, and the busy flag on every way a talk ends.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "game/events/cTextRes.h"
#include "game/events/cTextSprite.h"
#include "game/menus/HudWorkTalk.h"
#include "game/menus/cHudTextBase.h"
#include "tests/game/menus/MenuTestEnv.h"

namespace {

using HudWorkTalk::cHudWorkTalk;
using HudWorkTalk::cHudWorkTalkBase;
using menutest::Hearing;
using Talk = Hearing<cHudWorkTalk>;

constexpr int32_t kDecide = cHudWorkTalk::kKeyDecide;

// Runs one talk controller over a small text table. Slot 0 is the MAIN speaker's window, portrait
// and text, slot 1 the SUB speaker's, and each test advances the engine frame by frame because the
// timing itself is under test.
class TalkWindowTest : public MenuTest {
 protected:
  // Registered in the constructor, ahead of SetUp, and left out of the addTable call there, so
  // that the last test finds this table not yet loaded.
  TalkWindowTest() {
    // Loaded by the talk itself.
    mDataTables.push_back({"talk_data.tb2", menutest::table({{"FROM_DATA", {"<SUB>Loaded."}}})});
  }
  void SetUp() override {
    MenuTest::SetUp();
    // Each label maps to a list of pages, so TWO_MAIN and MAIN_SUB have two pages and the others
    // one.
    addTable("talk.tb2",
             menutest::table({{"ONE", {"<MAIN><TFACE/FACE_DORRAN_00>abcdef"}},
                              {"TWO_MAIN", {"<MAIN><TFACE/FACE_DORRAN_00>ab", "<MAIN>xy"}},
                              {"MAIN_SUB", {"<MAIN><TFACE/FACE_DORRAN_00>ab", "<SUB><TFACE/FACE_LISME_00>xy"}},
                              {"NAZO", {"<MAIN><TFACE/FACE_NAZO_00>who"}},
                              {"EMOJI", {"<MAIN><EMOJI/12>"}}}));
    startScene();
    frames(1);
    mTalk = new Talk(0, 0, 0, 0, 0);
    place(mTalk.get(), cHudWorkTalk::kSceneLayer);
    frames(1);
  }
  void TearDown() override {
    // The test's reference goes before the base fixture is torn down; as a plain member it would
    // last until the fixture's destructor.
    mTalk.reset();
    MenuTest::TearDown();
  }
  // A slot without a text object gives "(none)", which keeps it apart from a text that exists but
  // is still empty.
  std::string shown(int32_t slot) const {
    cHudTextBase* t = mTalk->text(slot);
    return t ? t->textSprite()->mText.c_str() : "(none)";
  }
  int32_t windowState(int32_t slot) const { return mTalk->window(slot)->mState; }
  // Runs until the slot shows the text; false after `limit` frames.
  bool runToText(int32_t slot, const std::string& text, uint32_t limit = 60) {
    return mEngine->runUntil([&] { return shown(slot) == text; }, limit, text.c_str());
  }

  QelTSharedPointer<Talk> mTalk;
};

// revealNext takes the position to read from and returns the next one. In "go<emoji/3>" the tag
// starts at 2 and is 9 bytes long, so the next position is 11.
TEST(TalkReveal, EachStepTakesOneCharacterOrAWholeInlineTag) {
  struct Case {
    // A std::string and not a C string, since some cases hold a zero byte inside their length;
    // those are built with an explicit count so the zero is kept.
    std::string chars;
    size_t pos;
    const char* revealed;
    size_t next;
  };
  const Case cases[] = {
      {std::string("ab\0", 3), 0, "a", 1},
      {"\xe3\x81\x82z", 0, "\xe3\x81\x82", 3},
      {"<emoji/12>now", 0, "<emoji/12>", 10},
      {"go<emoji/3>", 2, "<emoji/3>", 11},
      // A stray continuation byte is shown as one byte.
      {"\x80z", 0, "\x80", 1},
      // A lead byte whose character runs past the page's end.
      {std::string("\xe3\x81\0", 3), 0, "\xe3\x81", 2},
      {"\xf0\x9f", 0, "\xf0\x9f", 2},
      // An inline tag cut off by the end takes what is there.
      {"<emo", 0, "<emo", 4},
  };
  for (const Case& c : cases) {
    std::string revealed;
    EXPECT_EQ(HudWorkTalk::revealNext(c.chars, c.pos, revealed), c.next) << c.chars;
    EXPECT_EQ(revealed, c.revealed) << c.chars;
  }
  std::string revealed;
  // The position stays at 1, on the zero byte, and nothing is revealed, so a caller can't step
  // beyond the page's end.
  EXPECT_EQ(HudWorkTalk::revealNext(std::string("a\0b", 3), 1, revealed), 1u) << "nothing past the zero";
  EXPECT_EQ(revealed, "");
  EXPECT_FALSE(HudWorkTalk::hasCharsAt(std::string("a\0b", 3), 1));
}

TEST_F(TalkWindowTest, OneCharacterEveryThreeFramesAndDecideShowsTheRest) {
  mTalk->startText("talk.tb2", "ONE", false);
  // The action is set by the call itself, while busy and the window's opening are checked after a
  // frame has run.
  EXPECT_EQ(mTalk->mActionHash, hashName("coActionText"));
  frames(1);
  EXPECT_TRUE(mTalk->mBusy);
  EXPECT_EQ(windowState(0), cHudWorkTalkBase::kOpening);
  EXPECT_EQ(windowState(1), cHudWorkTalkBase::kClosed);
  EXPECT_EQ(shown(0), "") << "nothing typed while the window opens";
  ASSERT_TRUE(runToText(0, "a"));
  EXPECT_EQ(windowState(0), cHudWorkTalkBase::kOpen);
  EXPECT_EQ(mTalk->face(0)->faceType(), 1);
  EXPECT_EQ(mTalk->face(0)->mState, cHudWorkTalkBase::kOpen);
  // Together with the single frame below this pins the interval: two frames after "a" nothing has
  // changed, the third adds "b".
  frames(2);
  EXPECT_EQ(shown(0), "a");
  frames(1);
  EXPECT_EQ(shown(0), "ab") << "three frames later";
  frames(3);
  EXPECT_EQ(shown(0), "abc");
  tap(kDecide);
  EXPECT_EQ(shown(0), "abc") << "the press is read in its frame";
  frames(1);
  EXPECT_EQ(shown(0), "abcdef") << "the rest in the next frame";

  // The last page's turn ends the talk; the window stays for the next one.
  frames(6);
  tap(kDecide);
  // The count is 1 after two presses: the one that showed the rest of the page made no page sound.
  EXPECT_EQ(mTalk->count(cHudWorkTalk::kPageSound), 1);
  frames(1);
  // The false passed to startText leaves the window and its text standing once the talk is over.
  EXPECT_FALSE(mTalk->mBusy);
  EXPECT_EQ(windowState(0), cHudWorkTalkBase::kOpen);
  EXPECT_EQ(shown(0), "abcdef");
}

TEST_F(TalkWindowTest, TwoPagesOfOneSpeakerOpenTheWindowOnce) {
  mTalk->startText("talk.tb2", "TWO_MAIN", false);
  ASSERT_TRUE(runToText(0, "ab"));
  frames(6);
  tap(kDecide);
  EXPECT_EQ(shown(0), "ab");
  frames(1);
  // The first page had to wait for the window to open; the second needs no such wait, so its first
  // character is there one frame after the press.
  EXPECT_EQ(shown(0), "x") << "typing starts the frame after the press";
  EXPECT_EQ(windowState(0), cHudWorkTalkBase::kOpen);
  EXPECT_EQ(mTalk->window(0)->mActionHash, hashName("coActionOpen")) << "no second opening";
  EXPECT_EQ(mTalk->face(0)->faceType(), 0) << "a page without a portrait tag names none";
}

// The page turn starts both animations in the same frame, MAIN closing and SUB opening, and the
// new text waits for its own window.
TEST_F(TalkWindowTest, ASubPageClosesTheMainSlotAndTypesOnceItsWindowIsOpen) {
  mTalk->startText("talk.tb2", "MAIN_SUB", false);
  ASSERT_TRUE(runToText(0, "ab"));
  frames(6);
  tap(kDecide);
  frames(1);
  EXPECT_EQ(windowState(0), cHudWorkTalkBase::kClosing);
  EXPECT_EQ(shown(0), "") << "the MAIN text is cleared";
  EXPECT_EQ(windowState(1), cHudWorkTalkBase::kOpening);
  frames(1);
  // The portrait is gone one frame after its window began to close.
  EXPECT_EQ(mTalk->face(0)->mState, cHudWorkTalkBase::kClosed);
  EXPECT_EQ(mTalk->face(0)->portrait(), nullptr);
  // Two frames of the opening have passed, so this stops one short of the in-track's length; the
  // wait below then allows 4 more frames.
  frames(menutest::kWindowInLength - 3);
  EXPECT_EQ(shown(1), "") << "still opening";
  ASSERT_TRUE(runToText(1, "x", 4));
  EXPECT_EQ(windowState(1), cHudWorkTalkBase::kOpen);
  EXPECT_EQ(mTalk->face(1)->faceType(), 4);
  EXPECT_EQ(windowState(0), cHudWorkTalkBase::kClosed);
  EXPECT_EQ(mTalk->window(1)->mObjController.mPosition.y, 80.0f);
  EXPECT_EQ(mTalk->window(0)->mObjController.mPosition.y, -86.0f);
  EXPECT_EQ(mTalk->face(1)->mObjController.mPosition.x, menutest::kFaceNode[0]) << "on the frame's node";
  EXPECT_EQ(mTalk->text(1)->mObjController.mPosition.x, -132.0f);
  // The text is a child of its window.
  EXPECT_EQ(mTalk->text(1)->QelObjParams::mParent, mTalk->window(1));
}

TEST_F(TalkWindowTest, TheAutomaticModeIgnoresDecideAndKeepsAPage240Frames) {
  mTalk->startAutoText("talk.tb2", "TWO_MAIN", false);
  ASSERT_TRUE(runToText(0, "a"));
  tap(kDecide);
  frames(1);
  EXPECT_EQ(shown(0), "a") << "no skip";
  ASSERT_TRUE(runToText(0, "ab", 3));
  // A tap takes one frame, so each round takes two and the five rounds take 10. With the 229
  // frames below that makes 239 since the last character, and one more frame turns the page.
  for (int i = 0; i < 5; ++i) {
    tap(kDecide);
    frames(1);
  }
  frames(240 - 11);
  EXPECT_EQ(shown(0), "ab") << "the page stays";
  frames(1);
  EXPECT_EQ(shown(0), "x") << "240 frames after its last character";
  // Pages that turn by themselves make no page sound, and neither did the ignored presses.
  EXPECT_EQ(mTalk->count(cHudWorkTalk::kPageSound), 0);
}

TEST_F(TalkWindowTest, APressInTheFirstSixFramesAfterThePageDoesNotTurnIt) {
  mTalk->startText("talk.tb2", "TWO_MAIN", false);
  ASSERT_TRUE(runToText(0, "ab"));
  // Presses in the frames 1, 3 and 5 after the last character.
  for (int i = 0; i < 3; ++i) {
    tap(kDecide);
    frames(1);
  }
  EXPECT_EQ(shown(0), "ab");
  // The three rounds used up six frames, so this press falls in the seventh. The other tests run 6
  // frames before their turning press for the same reason.
  tap(kDecide);
  frames(1);
  EXPECT_EQ(shown(0), "x") << "a press from the sixth frame on turns it";
}

// Type 0 is also what a page without a portrait tag gives; the window opens and types as usual,
// with no portrait object made.
TEST_F(TalkWindowTest, PortraitZeroShowsTheWindowAloneAndAnEmojiIsOneStep) {
  mTalk->startText("talk.tb2", "NAZO", false);
  ASSERT_TRUE(runToText(0, "w"));
  EXPECT_EQ(windowState(0), cHudWorkTalkBase::kOpen);
  EXPECT_EQ(mTalk->face(0)->faceType(), 0);
  EXPECT_EQ(mTalk->face(0)->portrait(), nullptr);

  // Started while the NAZO page is still typing, so it takes over a window that is already open.
  mTalk->startText("talk.tb2", "EMOJI", false);
  frames(1);
  EXPECT_EQ(shown(0), "<emoji/12>") << "the window is open already: shown at once, whole";
}

TEST_F(TalkWindowTest, ANewTalkEndsTheRunningOneAndKeepsItsWindows) {
  mTalk->startText("talk.tb2", "ONE", false);
  ASSERT_TRUE(runToText(0, "ab"));
  mTalk->startText("talk.tb2", "NAZO", false);
  // Checked before any frame runs: startText ends the old talk at once, and busy rises again when
  // the new one gets its first frame.
  EXPECT_FALSE(mTalk->mBusy) << "the running talk ended at once";
  EXPECT_EQ(windowState(0), cHudWorkTalkBase::kOpen);
  frames(1);
  EXPECT_TRUE(mTalk->mBusy);
  EXPECT_EQ(shown(0), "w") << "no window animation";
}

TEST_F(TalkWindowTest, EveryEndClearsBusy) {
  // closeAll in the middle of a page.
  mTalk->startText("talk.tb2", "MAIN_SUB", false);
  ASSERT_TRUE(runToText(0, "a"));
  // Busy, the action and the text go at once, but the windows still play their closing, hence the
  // wait for isAllClosed.
  mTalk->closeAll();
  EXPECT_FALSE(mTalk->mBusy);
  EXPECT_EQ(mTalk->mActionHash, 0u);
  EXPECT_EQ(mTalk->text(0), nullptr);
  ASSERT_TRUE(mEngine->runUntil([&] { return mTalk->isAllClosed(); }, 30, "closed"));

  // A talk that closes at its end.
  mTalk->startText("talk.tb2", "NAZO", true);
  ASSERT_TRUE(runToText(0, "who"));
  frames(6);
  tap(kDecide);
  frames(1);
  // With true as the last argument the talk itself waits for the closing, so busy outlasts the
  // final press. Code that waits on busy can then rely on the windows being gone.
  EXPECT_TRUE(mTalk->mBusy) << "until everything has closed";
  EXPECT_EQ(windowState(0), cHudWorkTalkBase::kClosing);
  ASSERT_TRUE(mEngine->runUntil([&] { return !mTalk->mBusy; }, 30, "ended"));
  EXPECT_TRUE(mTalk->isAllClosed());
  EXPECT_EQ(mTalk->text(0), nullptr);

  // A label without pages and a table that cannot be read end at once.
  for (const char* table : {"talk.tb2", "absent.tb2"}) {
    // The first round has a readable table without the label, the second no table at all; both
    // must release busy within a frame and open no window.
    mTalk->startText(table, "NO_SUCH_LABEL", true);
    frames(1);
    EXPECT_FALSE(mTalk->mBusy) << table;
    EXPECT_TRUE(mTalk->isAllClosed()) << table;
  }
}

TEST_F(TalkWindowTest, ATableNotLoadedIsLoadedForTheTalkAndHeldByIt) {
  // Guards the test's premise: were the table already present, the load by the talk would go
  // unnoticed.
  ASSERT_EQ(cTextRes::find(hashName("talk_data.tb2")), nullptr);
  mTalk->startText("talk_data.tb2", "FROM_DATA", true);
  frames(1);
  EXPECT_NE(cTextRes::find(hashName("talk_data.tb2")), nullptr);
  // The page is tagged SUB, so its text appears in slot 1.
  ASSERT_TRUE(runToText(1, "L"));
  tap(kDecide);
  frames(1);
  EXPECT_EQ(shown(1), "Loaded.");
  frames(6);
  tap(kDecide);
  ASSERT_TRUE(mEngine->runUntil([&] { return !mTalk->mBusy; }, 30, "ended"));
  // The lookup finds nothing again once the talk has ended, so the table's lifetime matches the
  // talk's.
  EXPECT_EQ(cTextRes::find(hashName("talk_data.tb2")), nullptr) << "let go with the talk";
}

}  // namespace
