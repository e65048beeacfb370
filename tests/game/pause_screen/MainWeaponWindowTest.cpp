// The pilot's main-weapon windows as the host drives them: rows from the gun
// level and the selection, decide writing the record, the entry by
// position and the look of each focus.
#include <gtest/gtest.h>

#include "game/pause_screen/windows/cHudWorkSubWinMainWeapon.h"
#include "tests/game/pause_screen/SubScreenTestEnv.h"

namespace {

// Builds the main-weapon window from a gun level and a selected weapon written to the game
// beforehand, then starts it, gives it focus and calls it as its host does. Rows are numbered like
// the weapons, so cursor, equipped row and the stored selection can be compared directly. Start,
// focus and end are requests that take effect as frames run; cursor moves and decide act within
// the call. The later fixtures and tests cover a lost scene node and the one-row window of the
// other pilot set.
const std::vector<int> kMainWeaponWindowPlain = {115, 117, 115}, kMainWeaponWindowEquipped = {0, 235, 222}, kMainWeaponWindowWhite = {255, 255, 255};

class MainWeaponWindowTest : public SubScreenTest {
 protected:
  cHudWorkSubWinMainWeaponVer2* open(uint8_t level, uint8_t weapon) {
    // Both values are written before create, which builds the rows and the mark from them.
    game().pilotGunLevel() = level;
    game().pilotMainWeapon() = weapon;
    auto* w = cHudWorkSubWinMainWeaponVer2::create(host());
    frames(1);
    return w;
  }
  // Opens and focuses the window.
  void start(cHudWorkSubWinBase* w) {
    w->setStartRequest(1);
    // The text's in-track has to run out before focus is asked for, or the window would not be
    // ready to show the cursor colours.
    frames(uint32_t(subtest::kTextInLength) + 2);
    w->setFocusRequest(2);
    frames(1);
  }
  static std::vector<int> nameColor(cHudWorkSubWinMainWeaponVer2* w, int row) {
    return colorOf(w->mRows.at(row).mLabelSeq.get());
  }
};

TEST_F(MainWeaponWindowTest, TheGunLevelListsTheRowsAndALevelPastTheTableListsEight) {
  struct Case {
    uint8_t level;
    int rows;
  };
  // A level lists level + 1 rows: 0 gives 1, 3 gives 4, 7 gives 8. Level 200 would give 201 and is
  // held to the 8 weapons of the table.
  for (const Case& c : {Case{0, 1}, Case{3, 4}, Case{7, 8}, Case{200, 8}}) {
    cHudWorkSubWinMainWeaponVer2* w = open(c.level, 0);
    EXPECT_EQ(w->mRowCount, c.rows) << "level " << int(c.level);
    EXPECT_EQ(int(w->mRows.size()), c.rows);
    EXPECT_TRUE(plays(w->mRows.at(0).mLabelSeq.get(), "G-Vollan"));
    EXPECT_TRUE(hangsOn(w->mRows.at(0).mLabelSeq.get(), w->mTextSeq.get(), "g_text01"));
    EXPECT_TRUE(hangsOn(w->mRows.at(0).mIconSeq.get(), w->mTextSeq.get(), "g_icon01"));
    EXPECT_TRUE(plays(w->mRows.at(0).mBackSeq.get(), "Icon_Frame"));
    w->setKill(true);
  }
  cHudWorkSubWinMainWeaponVer2* w = open(0, 0);
  // With one row both directions wrap back to row 0.
  for (int8_t step : {1, -1}) {
    w->moveCursor(step);
    EXPECT_EQ(w->mCursor, 0);
  }
}

TEST_F(MainWeaponWindowTest, TheSelectedWeaponCarriesTheMarkAndTheCursorRowIsWhite) {
  cHudWorkSubWinMainWeaponVer2* w = open(7, 3);
  EXPECT_TRUE(plays(w->mRows.at(3).mLabelSeq.get(), "Persister"));
  // All eight rows are checked, so a mark on a second row would fail as well.
  for (int r = 0; r < 8; ++r) EXPECT_EQ(shown(w->mRows.at(r).mMarkSeq.get()), r == 3) << "row " << r;
  start(w);
  EXPECT_EQ(nameColor(w, 3), kMainWeaponWindowEquipped);
  EXPECT_EQ(nameColor(w, 0), kMainWeaponWindowWhite);
  EXPECT_EQ(nameColor(w, 1), kMainWeaponWindowPlain);
  EXPECT_TRUE(hangsOn(w->mCursorSeq.get(), w->mLayoutSeq.get(), "g_01"));
  EXPECT_TRUE(hangsOn(w->mFrameSeq.get(), w->mTextSeq.get(), "gun"));
  EXPECT_STREQ(w->getInfoText().c_str(), "DORRAN_SUB_GUN1");
  // The argument is a step and not a target; from row 0 it reaches row 3. The colours and the
  // cursor's node change without a frame.
  w->moveCursor(3);
  EXPECT_EQ(nameColor(w, 3), kMainWeaponWindowWhite) << "the cursor colour wins on the equipped row";
  EXPECT_TRUE(hangsOn(w->mCursorSeq.get(), w->mLayoutSeq.get(), "g_04"));
}

TEST_F(MainWeaponWindowTest, ASelectionPastTheRowsMarksNone) {
  // Level 2 lists rows 0 to 2, so selection 6 has no row; the window still opens and simply shows
  // no mark.
  cHudWorkSubWinMainWeaponVer2* w = open(2, 6);
  EXPECT_EQ(w->mRows.size(), 3u);
  for (auto& [i, row] : w->mRows) EXPECT_FALSE(shown(row.mMarkSeq.get())) << "row " << i;
}

TEST_F(MainWeaponWindowTest, DecideEquipsTheCursorRowAndWritesTheRecord) {
  cHudWorkSubWinMainWeaponVer2* w = open(7, 3);
  start(w);
  // Five steps from row 0 reach row 5, which is also the weapon number that decide stores.
  w->moveCursor(5);
  w->decide();
  EXPECT_EQ(game().pilotMainWeapon(), 5);
  EXPECT_EQ(game().recordByte(40), 5);
  // The window keeps its own copy of the equipped row. It has to change together with the record,
  // or the mark would stay on row 3.
  EXPECT_EQ(w->mEquipped, 5);
  EXPECT_TRUE(shown(w->mRows.at(5).mMarkSeq.get()));
  EXPECT_TRUE(plays(w->mRows.at(5).mLabelSeq.get(), "Whip"));
  EXPECT_FALSE(shown(w->mRows.at(3).mMarkSeq.get()));
}

TEST_F(MainWeaponWindowTest, EnteringByPositionPicksTheNearestAnchorAndTheUpperOnATie) {
  cHudWorkSubWinMainWeaponVer2* w = open(7, 0);
  // Exactly halfway between two anchors, so both are equally near and the lower row index wins.
  const float half = (subtest::mainAnchorY(2) + subtest::mainAnchorY(3)) / 2;
  // The result is the height of the anchor chosen, not the height passed in.
  EXPECT_EQ(w->enterAtPos(QelVec3(0, half, 0)), subtest::mainAnchorY(2));
  EXPECT_EQ(w->mCursor, 2);
  w->enterAtPos(QelVec3(0, subtest::mainAnchorY(6) - 1, 0));
  EXPECT_EQ(w->mCursor, 6);
  QelVec3 at;
  w->getCursorPos(at);
  EXPECT_EQ(at.y, subtest::mainAnchorY(6));
}

TEST_F(MainWeaponWindowTest, TheGuardFrameShowsAtTheStartWhileThePlayersGuardIsEmpty) {
  struct Pilot : cWork {
    bool isEnergyGuardEmpty() override { return empty; }
    bool empty = false;
  };
  // The local pointer owns the pilot, while the game is handed the raw pointer.
  cWork::SPtr pilot(new Pilot);
  game().setPlayer(pilot.get());
  for (bool empty : {false, true}) {
    static_cast<Pilot*>(pilot.get())->empty = empty;
    cHudWorkSubWinMainWeaponVer2* w = open(0, 0);
    EXPECT_FALSE(shown(w->mEnFrameSeq.get())) << "hidden until the start";
    start(w);
    // The frame's visibility and its track both follow the guard state; the layer is 30 in either
    // case.
    EXPECT_EQ(shown(w->mEnFrameSeq.get()), empty);
    EXPECT_EQ(plays(w->mEnFrameSeq.get(), "En_Frame"), empty);
    EXPECT_EQ(w->mEnFrameSeq->layer(), 30);
    w->setKill(true);
  }
  // The player is taken out again before the local pilot is released at the end of the test.
  game().setPlayer(nullptr);
}

TEST_F(MainWeaponWindowTest, FocusOutGreysTheNamesAndDarkensTheFrames) {
  cHudWorkSubWinMainWeaponVer2* w = open(3, 2);
  start(w);
  w->setFocusRequest(1);
  frames(1);
  // Row 0 still holds the cursor but loses its white with the focus. Row 2 is left out of the loop
  // because the equipped colour does not depend on focus.
  for (int r : {0, 1, 3}) EXPECT_EQ(nameColor(w, r), kMainWeaponWindowPlain) << "row " << r;
  EXPECT_EQ(nameColor(w, 2), kMainWeaponWindowEquipped);
  EXPECT_FALSE(shown(w->mCursorSeq.get()));
  EXPECT_FALSE(shown(w->mSelectSeq.get()));
  EXPECT_EQ(colorOf(w->mFrameSeq.get()), (std::vector<int>{0, 113, 239}));
  // The guard frame is darkened to red, not hidden, and gets its white back with the focus.
  EXPECT_EQ(colorOf(w->mEnFrameSeq.get()), (std::vector<int>{165, 0, 0}));
  w->setFocusRequest(2);
  frames(1);
  EXPECT_EQ(colorOf(w->mEnFrameSeq.get()), kMainWeaponWindowWhite);
}

TEST_F(MainWeaponWindowTest, ClosingPlaysTextOutHidesAndClearsTheRequestAfterSixtyFrames) {
  cHudWorkSubWinMainWeaponVer2* w = open(1, 0);
  start(w);
  // Written directly, as a host does to close the window; the window sets it back to 0 when it has
  // finished, so the host can wait on it.
  w->mEndRequest = 1;
  frames(2);
  EXPECT_TRUE(plays(w->mTextSeq.get(), "Text_Out"));
  // The rows hang on the text sequence and so go out with its track, while the frame is hidden
  // outright.
  EXPECT_TRUE(hangsOn(w->mRows.at(1).mLabelSeq.get(), w->mTextSeq.get(), "g_text02"));
  EXPECT_FALSE(shown(w->mFrameSeq.get()));
  // 2 + 58 = 60 frames have run and the request is still up; it is down by frame 63.
  frames(58);
  EXPECT_EQ(w->mEndRequest, 1);
  frames(3);
  EXPECT_EQ(w->mEndRequest, 0);
}

class MissingNodeTest : public MainWeaponWindowTest {
 protected:
  // The node named here is the one the window's frame hangs on in the other tests.
  MissingNodeTest() { mSkipNode = "gun"; }
};

TEST_F(MissingNodeTest, AMissingNodeLeavesTheSequenceOnTheWindow) {
  cHudWorkSubWinMainWeaponVer2* w = open(0, 0);
  // The frame falls back to the window itself as its parent. The cast gives the base pointer that
  // mParent is compared with.
  EXPECT_EQ(w->mFrameSeq->mParams.mParent, static_cast<QelObjParams*>(w));
  // The loss stays local: the rows still find their own nodes.
  EXPECT_TRUE(hangsOn(w->mRows.at(0).mLabelSeq.get(), w->mTextSeq.get(), "g_text01"));
}

TEST_F(MainWeaponWindowTest, ThePilotSet2WindowHasOneRowAndWritesNothing) {
  // Weapon 4 has no row in this window, so a write by decide from row 0 would show.
  game().pilotMainWeapon() = 4;
  auto* w = cHudWorkSubWinLismeMain::create(host());
  frames(1);
  ASSERT_EQ(w->mRows.size(), 1u);
  EXPECT_TRUE(plays(w->mRows.at(0).mLabelSeq.get(), "I-Hix"));
  EXPECT_TRUE(hangsOn(w->mRows.at(0).mIconSeq.get(), w->mTextSeq.get(), "m_icon01"));
  // This row's back sequence has no track, where the other window plays Icon_Frame.
  EXPECT_EQ(w->mRows.at(0).mBackSeq->trackHash(), 0u);
  EXPECT_STREQ(w->getInfoText().c_str(), "LISME_SUB_I-HIX");
  // With a single row any height leads to anchor 0, even one far off.
  EXPECT_EQ(w->enterAtPos(QelVec3(0, -500, 0)), subtest::mainAnchorY(0));
  w->decide();
  EXPECT_EQ(game().pilotMainWeapon(), 4);
  EXPECT_TRUE(hangsOn(w->mFrameSeq.get(), w->mTextSeq.get(), "main"));
}

}  // namespace
