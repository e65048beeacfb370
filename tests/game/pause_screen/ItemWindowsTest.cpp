// The counter, key-item and extra-item windows: what the flags list, where
// the cursor goes and leaves, and what the information text says.
#include <gtest/gtest.h>

#include "game/pause_screen/windows/cHudWorkSubWinCounter.h"
#include "game/pause_screen/windows/cHudWorkSubWinExtra.h"
#include "game/pause_screen/windows/cHudWorkSubWinKey.h"
#include "tests/game/pause_screen/SubScreenTestEnv.h"

namespace {

// Opens the windows with a chosen set of game flags, then drives them by direct calls and start or
// focus requests. The flags go in before creation because the rows are built from them. Cursor
// moves and decide show their result at once, while start and focus requests are checked after
// frames have run. The colours here tell the row states apart: grey for plain names, cyan for the
// equipped one, white for the row under a focused cursor.
const std::vector<int> kPlain = {115, 117, 115}, kEquipped = {0, 235, 222}, kWhite = {255, 255, 255};

class ItemWindowsTest : public SubScreenTest {
 protected:
  // The factory comes in as a plain function pointer, so windows whose create takes further
  // arguments can be opened through a small wrapper.
  template <class W>
  W* open(std::initializer_list<int32_t> flags, W* (*make)(cHudWork*)) {
    setFlags(flags);
    W* w = make(host());
    frames(1);
    return w;
  }
};

// ---- Counters ----

TEST_F(ItemWindowsTest, CountersAreListedByFlagAndKeyedById) {
  // Counter 0 needs no flag, so the list still has one row, and a step from it wraps back to it.
  cHudWorkSubWinCounter* none = open({}, &cHudWorkSubWinCounter::create);
  EXPECT_EQ(none->mRowCount, 1);
  none->moveCursor(1);
  EXPECT_EQ(none->mCursor, 0);
  none->decide();
  EXPECT_EQ(game().pilotCounter(), 0);
  none->setKill(true);

  cHudWorkSubWinCounter* w = open({364}, &cHudWorkSubWinCounter::create);
  EXPECT_EQ(w->mRowCount, 2);
  // mRowIds turns a row position into a counter id. Flag 364 alone gives ids 0 and 2; id 1 belongs
  // to flag 363 and is skipped.
  EXPECT_EQ(w->mRowIds[0], 0);
  EXPECT_EQ(w->mRowIds[1], 2);
  // mRows is keyed by id, so key 2 exists although there are two rows. The nodes go by position
  // instead: id 2 stands second and hangs on c_text02 and c_icon02.
  EXPECT_TRUE(plays(w->mRows.at(2).mLabelSeq.get(), "B-Reflector"));
  EXPECT_TRUE(hangsOn(w->mRows.at(2).mLabelSeq.get(), w->mTextSeq.get(), "c_text02"));
  EXPECT_TRUE(hangsOn(w->mRows.at(2).mIconSeq.get(), w->mTextSeq.get(), "c_icon02"));
  w->moveCursor(1);
  EXPECT_TRUE(hangsOn(w->mCursorSeq.get(), w->mLayoutSeq.get(), "c_02"));
  EXPECT_STREQ(w->getInfoText().c_str(), "DORRAN_SUB_REFLECTER");
  w->decide();
  // The id 2 is written, not the cursor position 1, and the same value is found in byte 42 of the
  // record.
  EXPECT_EQ(game().pilotCounter(), 2);
  EXPECT_EQ(game().recordByte(42), 2);
}

TEST_F(ItemWindowsTest, TheEquippedCounterIsCyanAtOpeningAndTheCursorRowWhiteOnFocus) {
  // Set before the window is made, which takes the equipped row from it at opening.
  game().pilotCounter() = 1;
  cHudWorkSubWinCounter* w = open({363, 364}, &cHudWorkSubWinCounter::create);
  EXPECT_EQ(colorOf(w->mRows.at(1).mLabelSeq.get()), kEquipped);
  EXPECT_EQ(colorOf(w->mRows.at(0).mLabelSeq.get()), kPlain);
  EXPECT_TRUE(shown(w->mRows.at(1).mMarkSeq.get()));
  EXPECT_FALSE(shown(w->mRows.at(0).mMarkSeq.get()));
  w->setStartRequest(1);
  frames(uint32_t(subtest::kTextInLength) + 2);
  // Focus value 2 gives the window the cursor and 1 takes it away. The cursor stands on row 0, so
  // that name turns white and later falls back to grey, while equipped row 1 stays cyan.
  w->setFocusRequest(2);
  frames(1);
  EXPECT_EQ(colorOf(w->mRows.at(0).mLabelSeq.get()), kWhite);
  w->setFocusRequest(1);
  frames(1);
  EXPECT_EQ(colorOf(w->mRows.at(0).mLabelSeq.get()), kPlain);
  EXPECT_EQ(colorOf(w->mRows.at(1).mLabelSeq.get()), kEquipped);
  EXPECT_EQ(colorOf(w->mFrameSeq.get()), (std::vector<int>{0, 113, 239}));
}

// ---- Key items ----

TEST_F(ItemWindowsTest, NoKeyItemLeavesTheWindowEmpty) {
  cHudWorkSubWinKey* w = open({}, &cHudWorkSubWinKey::create);
  EXPECT_EQ(w->mIsEmpty, 1);
  EXPECT_TRUE(w->mRows.empty());
  EXPECT_FALSE(shown(w->mCursorSeq.get()));
  // Without items a cursor step has nowhere to go and leaves position 0 as it is.
  w->moveCursor(-1);
  EXPECT_EQ(w->mCursor, 0);
}

TEST_F(ItemWindowsTest, ThreeKeyItemsFillAGridWithAShortLastRow) {
  cHudWorkSubWinKey* w = open({248, 250, 253}, &cHudWorkSubWinKey::create);
  // The grid is two cells wide: three items make two rows, the last with one cell filled.
  EXPECT_EQ(w->mGridRows, 2);
  EXPECT_EQ(w->mLastRowSingle, 1);
  // Rows are keyed by list place, but the track follows the flag counted from 248: 250 is the
  // third flag and plays 03_Icon, 253 the sixth and plays 06_Icon.
  EXPECT_TRUE(plays(w->mRows.at(1).mLabelSeq.get(), "03_Icon"));
  EXPECT_TRUE(plays(w->mRows.at(2).mLabelSeq.get(), "06_Icon"));
  EXPECT_TRUE(plays(w->mRows.at(2).mIconSeq.get(), "Key_Icon"));
  EXPECT_TRUE(hangsOn(w->mRows.at(2).mIconSeq.get(), w->mTextSeq.get(), "k_icon03"));
  EXPECT_FALSE(shown(w->mRows.at(2).mMarkSeq.get()));
  w->mCursor = 0;
  w->mColumn = 1;
  // Down from (0, 1) would reach the empty cell (1, 1), so the column falls back to 0. The step
  // inside the grid returns false; the next one, from the last row round to the first, returns
  // true.
  EXPECT_FALSE(w->stepRow(1));
  EXPECT_EQ(w->mCursor, 1);
  EXPECT_EQ(w->mColumn, 0);
  EXPECT_TRUE(w->stepRow(1));
  EXPECT_EQ(w->mCursor, 0);
  w->mCursor = 1;
  w->mColumn = 0;
  // Unlike a row step, a column step is not moved off an empty cell. The cursor may rest there,
  // and the information text is then empty.
  EXPECT_TRUE(w->stepColumn(1));
  EXPECT_EQ(w->mColumn, 1) << "onto the empty cell";
  EXPECT_STREQ(w->getInfoText().c_str(), "");
}

TEST_F(ItemWindowsTest, FourKeyItemsWrapSidewaysAndFiveEnterFromBelowOnTheLeft) {
  cHudWorkSubWinKey* four = open({248, 249, 250, 251}, &cHudWorkSubWinKey::create);
  four->mCursor = 1;
  four->mColumn = 1;
  EXPECT_TRUE(four->stepColumn(1));
  EXPECT_EQ(four->mColumn, 0);
  EXPECT_TRUE(four->stepColumn(-1));
  EXPECT_EQ(four->mColumn, 1);
  four->setKill(true);
  // Cleared so that the second window is built from its own five flags.
  game().clearGameFlags();

  cHudWorkSubWinKey* five = open({248, 249, 250, 251, 252}, &cHudWorkSubWinKey::create);
  five->mColumn = 1;
  // Side 3 enters on the last row. Five items leave one cell there, so the column set to 1 above
  // drops to 0, and the cell is number 2 * 2 + 0 + 1 = 5, node k_05.
  five->enterFromSide(QelVec3(), 3);
  EXPECT_EQ(five->mCursor, 2);
  EXPECT_EQ(five->mColumn, 0);
  EXPECT_TRUE(hangsOn(five->mCursorSeq.get(), five->mLayoutSeq.get(), "k_05"));
  // Side 1 with a height taken from the anchors lands in the right column of row 1, which is
  // filled because it holds the third and fourth items.
  five->enterFromSide(QelVec3(0, subtest::keyAnchorY(2), 0), 1);
  EXPECT_EQ(five->mCursor, 1);
  EXPECT_EQ(five->mColumn, 1);
}

TEST_F(ItemWindowsTest, TheKeyTextFollowsTheCell) {
  cHudWorkSubWinKey* w = open({249, 251, 252}, &cHudWorkSubWinKey::create);
  w->mCursor = 1;
  w->mColumn = 0;
  // Cell (1, 0) is list place 1 * 2 + 0 = 2, the third item. Its flag 252 is the fifth from 248,
  // hence KEY5 and not KEY3.
  EXPECT_STREQ(w->getInfoText().c_str(), "DORRAN_SUB_KEY5");
}

// ---- Extra items ----

TEST_F(ItemWindowsTest, TwoCoinFlagsListTheCoinsWithTheirCount) {
  // The unary plus turns the lambda into a function pointer; without it the template could not
  // deduce W, since deduction does not convert lambdas.
  cHudWorkSubWinExtra* w = open({287, 291}, +[](cHudWork* h) { return cHudWorkSubWinExtra::create(h, 0); });
  ASSERT_EQ(w->mRowCount, 1);
  const cHudWorkSubWinKeyItem& coins = w->mRows.at(0);
  EXPECT_TRUE(plays(coins.mIconSeq.get(), "Coin_Icon"));
  // Both coin flags fold into a single row, and the label sequence carries their number, 2.
  EXPECT_TRUE(plays(coins.mLabelSeq.get(), "02_Icon"));
  EXPECT_TRUE(plays(coins.mMarkSeq.get(), "X_Icon"));
  for (const auto& s : {coins.mIconSeq, coins.mBackSeq, coins.mLabelSeq, coins.mMarkSeq}) EXPECT_TRUE(shown(s.get()));
  EXPECT_STREQ(w->getInfoText().c_str(), "DORRAN_SUB_KEY7");
  // With one row the step wraps onto the same row and still reports true.
  EXPECT_TRUE(w->stepCursor(1));
  EXPECT_EQ(w->mCursor, 0);
}

TEST_F(ItemWindowsTest, SingleItemsTakeTheNextPlacesWithoutGaps) {
  cHudWorkSubWinExtra* w = open({296, 298}, +[](cHudWork* h) { return cHudWorkSubWinExtra::create(h, 0); });
  ASSERT_EQ(w->mRowCount, 2);
  EXPECT_TRUE(plays(w->mRows.at(0).mIconSeq.get(), "Zudrel_Icon"));
  // The node follows the place in the list, not the flag: 298 is the second item present and takes
  // e_icon02.
  EXPECT_TRUE(hangsOn(w->mRows.at(1).mIconSeq.get(), w->mTextSeq.get(), "e_icon02"));
  EXPECT_TRUE(plays(w->mRows.at(1).mIconSeq.get(), "Pellit_Icon"));
  // A single item has no count, so the back and the label that the coins use stay hidden.
  EXPECT_FALSE(shown(w->mRows.at(1).mBackSeq.get()));
  EXPECT_FALSE(shown(w->mRows.at(1).mLabelSeq.get()));
}

TEST_F(ItemWindowsTest, MoreThanThreeExtraItemsListThree) {
  cHudWorkSubWinExtra* w =
      open({286, 294, 295, 296, 297, 298}, +[](cHudWork* h) { return cHudWorkSubWinExtra::create(h, 0); });
  // Six flags are set but the list stops at three rows, so stepping back from row 0 wraps to row 2
  // and not to a later item.
  EXPECT_EQ(w->mRowCount, 3);
  EXPECT_EQ(w->mRows.size(), 3u);
  EXPECT_STREQ(w->getInfoText().c_str(), "DORRAN_SUB_KEY8");
  EXPECT_TRUE(w->stepCursor(-1));
  EXPECT_EQ(w->mCursor, 2);
  EXPECT_STREQ(w->getInfoText().c_str(), "DORRAN_SUB_KEY10");
}

TEST_F(ItemWindowsTest, NoExtraItemLeavesTheWindowEmptyAndSetTwoFramesGreen) {
  cHudWorkSubWinExtra* w = open({}, +[](cHudWork* h) { return cHudWorkSubWinExtra::create(h, 1); });
  EXPECT_EQ(w->mIsEmpty, 1);
  EXPECT_FALSE(shown(w->mCursorSeq.get()));
  // The last argument of create is kept as the first create argument and picks the item set.
  EXPECT_EQ(w->mCreateArgs[0], 1);
  // An empty window still opens; its frame gets its colour and place as one with items does.
  w->setStartRequest(1);
  frames(uint32_t(subtest::kTextInLength) + 2);
  EXPECT_EQ(colorOf(w->mFrameSeq.get()), (std::vector<int>{0, 146, 57}));
  EXPECT_TRUE(hangsOn(w->mFrameSeq.get(), w->mTextSeq.get(), "extra"));
}

TEST_F(ItemWindowsTest, ThePilotSet2KeyAndCounterWindowsHoldOneRow) {
  cHudWorkSubWinLismeKey* key = open({306}, &cHudWorkSubWinLismeKey::create);
  ASSERT_EQ(key->mItemCount, 1);
  EXPECT_TRUE(plays(key->mRows.at(0).mIconSeq.get(), "KeyRifle_Icon"));
  EXPECT_FALSE(shown(key->mRows.at(0).mBackSeq.get()));
  EXPECT_TRUE(key->stepCursor(1));
  EXPECT_STREQ(key->getInfoText().c_str(), "LISME_SUB_KEY13");
  // Made without setting a flag for it: the one row is there regardless.
  cHudWorkSubWinLismeCounter* counter = cHudWorkSubWinLismeCounter::create(host());
  frames(1);
  EXPECT_TRUE(plays(counter->mRows.at(0).mLabelSeq.get(), "Unchained.D.D.F"));
  EXPECT_TRUE(counter->stepCursor(-1));
  // A value is put in beforehand so that a write by decide would show.
  game().pilotCounter() = 2;
  counter->decide();
  EXPECT_EQ(game().pilotCounter(), 2) << "writes nothing";
  EXPECT_STREQ(counter->getInfoText().c_str(), "LISME_SUB_UNCHAIN");
}

}  // namespace
