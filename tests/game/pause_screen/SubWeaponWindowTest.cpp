// The pilot's sub-weapon window: the lines and pairs the flags list, the
// pair switch of decide, the ammunition digits, the entries from a side
// and the shared ammunition maxima.
#include <gtest/gtest.h>

#include "game/pause_screen/windows/cHudWorkSubWinSubWeapon.h"
#include "game/player_shots/cPshWorkT02.h"
#include "tests/game/pause_screen/SubScreenTestEnv.h"

namespace {

// These tests open the pilot's sub-weapon window with chosen progress flags and a stored
// selection, then drive it as the pause screen would and read back rows, cursor, colours and
// ammunition digits. Rows are keyed by weapon id, while the grid maps a line and column to an id,
// so cursor and equipped values are lines and the game's stored selection is an id. Flags,
// selection and ammunition go into the game before the window is created. Deciding on a line
// either moves the selection there or, if that line is already selected, swaps the two members of
// its pair.
const std::vector<int> kSubWeaponWindowPlain = {115, 117, 115}, kSelected = {0, 235, 222}, kSubWeaponWindowWhite = {255, 255, 255};

class SubWeaponWindowTest : public SubScreenTest {
 protected:
  // Both inputs are stored before create, and one frame is run so that the tests read a window
  // that has already been stepped. The host holds the window; the returned pointer is only
  // borrowed.
  cHudWorkSubWinSubWeapon* open(std::initializer_list<int32_t> flags, uint8_t selection) {
    setFlags(flags);
    game().pilotSubWeapon() = selection;
    auto* w = cHudWorkSubWinSubWeapon::create(host());
    frames(1);
    return w;
  }
  // Recovers the text a row displays by asking each count sequence which track it plays. A
  // sequence that plays none of the eleven names yields "?", so a wrong track fails the comparison
  // instead of passing unnoticed.
  static std::vector<std::string> digits(const cHudWorkSubWinEquipmentSub& e) {
    std::vector<std::string> out;
    for (const auto& s : e.mCountSeqs) {
      std::string name = "?";
      for (const char* t : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Slash"})
        if (plays(s.get(), t)) name = t;
      out.push_back(name);
    }
    return out;
  }
};

TEST_F(SubWeaponWindowTest, TheAmmunitionMaximaAreOneTable) {
  const int32_t expected[] = {10, 8, 4, 6, 3, 8, 4, 10, 10, 10};
  for (int32_t id = 0; id < 10; ++id) EXPECT_EQ(getSubWeaponAmmoMax(id), expected[id]) << "id " << id;
  // An id below the table must still answer, here with 10, rather than index in front of it.
  EXPECT_EQ(getSubWeaponAmmoMax(-1), 10);
  // The window's own entry table covers ids 0 to 7 only, so ids 8 and 9 are checked against the
  // shared function alone.
  for (int32_t id = 0; id < 8; ++id)
    EXPECT_EQ(cHudWorkSubWinSubWeapon::SubWeaponEntryTable[id].maximum, getSubWeaponAmmoMax(id));
}

TEST_F(SubWeaponWindowTest, OnlyTheGrenadeListsOneLineThatTheCursorNeverLeaves) {
  cHudWorkSubWinSubWeapon* w = open({}, 0);
  EXPECT_EQ(w->mRowCount, 0);
  EXPECT_EQ(w->mRows.size(), 1u);
  for (int8_t step : {1, -1}) {
    w->moveCursor(step);
    EXPECT_EQ(w->mCursor, 0);
  }
  EXPECT_TRUE(w->stepCursor(1));
  EXPECT_TRUE(plays(w->mCursorSeq.get(), "Cursor_Select"));
  EXPECT_STREQ(w->getInfoText().c_str(), "DORRAN_SUB_GRANADE");
  EXPECT_EQ(w->getShortcutCode(), 9);
}

TEST_F(SubWeaponWindowTest, DecidingTheSelectedMemberOfAPairSwitchesThePair) {
  cHudWorkSubWinSubWeapon* w = open({318, 356, 357}, 1);
  ASSERT_EQ(w->mRowCount, 1);
  EXPECT_EQ(w->mGrid[1][0], 1);
  EXPECT_EQ(w->mGrid[1][1], 2);
  EXPECT_TRUE(shown(w->mRows.at(1).mLabelSeq.get()));
  EXPECT_FALSE(shown(w->mRows.at(2).mLabelSeq.get()));
  EXPECT_EQ(w->mCursor, 1);
  EXPECT_TRUE(plays(w->mCursorSeq.get(), "Cursor_Change_Select"));
  w->decide();
  EXPECT_FALSE(w->mRows.at(1).mIsShown);
  EXPECT_TRUE(w->mRows.at(2).mIsShown);
  EXPECT_EQ(colorOf(w->mRows.at(2).mLabelSeq.get()), kSelected);
  EXPECT_EQ(game().pilotSubWeapon(), 2);
  // The line stays 1 although the id changed from 1 to 2, because both members sit on the same
  // line.
  EXPECT_EQ(w->mEquipped, 1);
  // The shortcut code follows the shown id, not the line: 9 for id 0, 11 for id 2 and 16 for id 7
  // in these tests.
  EXPECT_EQ(w->getShortcutCode(), 11);
  w->decide();
  EXPECT_TRUE(w->mRows.at(1).mIsShown);
  EXPECT_EQ(game().pilotSubWeapon(), 1);
}

TEST_F(SubWeaponWindowTest, ASelectionOfTheSecondMemberShowsItAtOpening) {
  // Flag 356 is left out, yet row 1 is still made as the hidden partner; its digits have to be
  // hidden along with its label.
  cHudWorkSubWinSubWeapon* w = open({318, 357}, 2);
  EXPECT_TRUE(w->mRows.at(2).mIsShown);
  EXPECT_FALSE(w->mRows.at(1).mIsShown);
  EXPECT_FALSE(shown(w->mRows.at(1).mCountSeqs[0].get()));
}

TEST_F(SubWeaponWindowTest, DecideOnAnotherLineMovesTheMark) {
  cHudWorkSubWinSubWeapon* w = open({318, 356}, 1);
  EXPECT_TRUE(shown(w->mRows.at(1).mMarkSeq.get()));
  w->moveCursor(-1);
  w->decide();
  EXPECT_EQ(game().pilotSubWeapon(), 0);
  EXPECT_EQ(w->mEquipped, 0);
  EXPECT_TRUE(shown(w->mRows.at(0).mMarkSeq.get()));
  EXPECT_FALSE(shown(w->mRows.at(1).mMarkSeq.get()));
}

TEST_F(SubWeaponWindowTest, TheDigitsShowCountAndMaximum) {
  // The counts are set before opening, so the digits built at creation already have to match them:
  // 7 of 10 reads 0, 7, Slash, 1, 0.
  game().pilotSubWeaponAmmo(0) = 7;
  game().pilotSubWeaponAmmo(4) = 0;
  cHudWorkSubWinSubWeapon* w = open({321, 359}, 0);
  EXPECT_EQ(digits(w->mRows.at(0)), (std::vector<std::string>{"0", "7", "Slash", "1", "0"}));
  EXPECT_EQ(digits(w->mRows.at(4)), (std::vector<std::string>{"0", "0", "Slash", "0", "3"}));
  EXPECT_TRUE(hangsOn(w->mRows.at(4).mCountSeqs[2].get(), w->mTextSeq.get(), "02_03"));
  w->mRows.at(0).setColor(kSubCursor);
  for (const auto& s : w->mRows.at(0).mCountSeqs) EXPECT_EQ(colorOf(s.get()), kSubWeaponWindowWhite) << "digits take the row colour";
}

TEST_F(SubWeaponWindowTest, EveryFlagListsFiveLinesWithTheSecondMembersHidden) {
  cHudWorkSubWinSubWeapon* w = open({356, 357, 358, 359, 360, 361, 362, 318, 321}, 0);
  EXPECT_EQ(w->mRowCount, 4);
  // The value 100 fills the second column of a line that has no pair, here the first and last
  // lines.
  const uint8_t grid[5][2] = {{0, 100}, {1, 2}, {3, 4}, {5, 6}, {7, 100}};
  for (int l = 0; l < 5; ++l)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(w->mGrid[l][c], grid[l][c]) << "line " << l << " column " << c;
  for (int id : {2, 4, 6}) EXPECT_FALSE(w->mRows.at(id).mIsShown) << id;
  EXPECT_TRUE(hangsOn(w->mRows.at(7).mLabelSeq.get(), w->mTextSeq.get(), "s_text05"));
  w->moveCursor(-1);
  EXPECT_EQ(w->mCursor, 4);
  EXPECT_EQ(w->mIsAxelLine, 1);
  EXPECT_EQ(w->getShortcutCode(), 16);
  w->enterFromSide(QelVec3(), 2);
  EXPECT_EQ(w->mCursor, 0);
  EXPECT_EQ(w->mIsAxelLine, 0);
  w->enterFromSide(QelVec3(), 3);
  EXPECT_EQ(w->mCursor, 4);
  w->enterFromSide(QelVec3(0, subtest::subAnchorY(2) + 1, 0), 0);
  EXPECT_EQ(w->mCursor, 2);
}

TEST_F(SubWeaponWindowTest, FocusOutLeavesOnlyTheSelectedEntryColoured) {
  cHudWorkSubWinSubWeapon* w = open({318, 356, 358}, 3);
  w->setStartRequest(1);
  frames(uint32_t(subtest::kTextInLength) + 2);
  EXPECT_FALSE(shown(w->mSelectSeq.get())) << "until the first focus-in";
  // Request 2 brings the focus in and 1 takes it out; each is given a frame to be applied.
  w->setFocusRequest(2);
  frames(1);
  EXPECT_EQ(colorOf(w->mRows.at(3).mLabelSeq.get()), kSubWeaponWindowWhite);
  EXPECT_EQ(colorOf(w->mFrameSeq.get()), kSelected);
  w->setFocusRequest(1);
  frames(1);
  EXPECT_EQ(colorOf(w->mRows.at(3).mLabelSeq.get()), kSelected);
  EXPECT_EQ(colorOf(w->mRows.at(0).mLabelSeq.get()), kSubWeaponWindowPlain);
  EXPECT_EQ(colorOf(w->mFrameSeq.get()), (std::vector<int>{0, 113, 239}));
  EXPECT_FALSE(shown(w->mCursorSeq.get()));
}

TEST_F(SubWeaponWindowTest, AnUnlistedSelectionMarksNothingAndMakesNoEntry) {
  cHudWorkSubWinSubWeapon* w = open({318}, 5);
  // The lookup uses count, since indexing the map with 5 would itself create the entry that must
  // not exist.
  EXPECT_EQ(w->mRows.count(5), 0u);
  for (auto& [id, e] : w->mRows) EXPECT_FALSE(shown(e.mMarkSeq.get())) << id;
  w->moveCursor(1);
  w->decide();
  EXPECT_EQ(w->mRows.count(5), 0u);
}

}  // namespace
