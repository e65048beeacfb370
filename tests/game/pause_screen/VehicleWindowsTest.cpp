// The vehicles' windows as their hosts drive them: the tank's main weapons
// and sub-weapons listed by their flags and written to the record, the
// maneuvers switched in the ability word, the passengers' choice against
// the wormhole state, and the second set's fixed rows and green frames.
#include <gtest/gtest.h>

#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventHobbWormholeState.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cSaveBytes.h"
#include "game/pause_screen/windows/cHudWorkSubWinMaMain.h"
#include "game/pause_screen/windows/cHudWorkSubWinMaSub.h"
#include "game/pause_screen/windows/cHudWorkSubWinManeuver.h"
#include "game/pause_screen/windows/cHudWorkSubWinPassenger.h"
#include "tests/game/pause_screen/SubScreenTestEnv.h"

namespace {

// Label colors: kPlain is an unmarked row in a window without focus, kWhite the same row while the
// window has focus, and kOn a marked row, which keeps that color with or without focus.
const std::vector<int> kPlain = {115, 117, 115}, kOn = {0, 235, 222}, kWhite = {255, 255, 255};
// Frame colors read after a window has lost the focus: blue for the tank's windows and its
// passengers, green for the second set's.
const std::vector<int> kBlue = {0, 113, 239}, kGreen = {0, 146, 57};

class VehicleWindowsTest : public SubScreenTest {
 protected:
  // Runs one frame after creating the window, so its rows are built before a test reads them.
  // Flags, selections and ability bits that a test depends on are therefore set before this call.
  template <class W>
  W* open() {
    W* w = W::create(host());
    frames(1);
    return w;
  }
  // Started and focused, as the host leaves a window it hands the focus.
  void focus(cHudWorkSubWinBase* w) {
    // The start request comes first and the focus request waits two frames beyond kTextInLength,
    // so the focus arrives once the text has come in. Request 2 gives the focus; the tests use
    // request 1 to take it away again.
    w->setStartRequest(1);
    frames(uint32_t(subtest::kTextInLength) + 2);
    w->setFocusRequest(2);
    frames(1);
  }
  // Reads the word straight from the record's bytes, so a test sees what decide() wrote there and
  // not the window's own copy in mManeuverOn.
  static uint32_t abilityWord() { return cSaveBytes::get32(game().mGameRecord + cGameManager::kRecAbility); }
  static void setAbilityWord(uint32_t v) { cSaveBytes::put32(game().mGameRecord + cGameManager::kRecAbility, v); }
};

// Turns the first count entries of order, which are ids and not row numbers, into the names their
// labels play. A listed id without a row makes at() throw, and a label playing none of the names
// leaves the result shorter than expected, so either mistake fails the comparison.
template <class Rows>
std::vector<std::string> names(Rows& rows, const uint8_t* order, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    const QelObjSeq* s = rows.at(order[i]).mLabelSeq.get();
    for (const char* n : {"G-Crusher", "A-Cluater", "R-Buster", "Missile", "H-Missile", "Burn", "Spiral", "Repulsion",
                          "Impact", "Fa-Blast", "Terrun-Sys", "Dive", "Hover", "R-Jump"})
      if (plays(s, n)) out.push_back(n);
  }
  return out;
}

TEST_F(VehicleWindowsTest, TheTanksMainWeaponsFollowTheirFlagsInWeaponOrder) {
  struct Case {
    std::vector<int32_t> flags;
    std::vector<std::string> rows;
  };
  // Weapon 0 needs no flag, 347 adds weapon 1 and 348 adds weapon 2. The last case leaves a gap at
  // weapon 1, which the list must close.
  const Case cases[] = {{{}, {"G-Crusher"}},
                        {{347, 348}, {"G-Crusher", "A-Cluater", "R-Buster"}},
                        {{348}, {"G-Crusher", "R-Buster"}}};
  for (const Case& c : cases) {
    // The cases share one game, so flags left from the case before would add rows to this one.
    game().clearGameFlags();
    for (int32_t f : c.flags) game().setGameFlag(f, true);
    auto* w = open<cHudWorkSubWinMaMain>();
    EXPECT_EQ(names(w->mRows, w->mRowWeapon, w->mRowCount), c.rows);
    // The last label must hang on the text place numbered by its row. With flag 348 alone the
    // count is 2, so weapon 2 hangs on place 2 and not on place 3.
    EXPECT_TRUE(hangsOn(w->mRows.at(w->mRowWeapon[w->mRowCount - 1]).mLabelSeq.get(), w->mTextSeq.get(),
                        subtest::numbered("m_text", w->mRowCount).c_str()))
        << "a later weapon moves up into the free row";
    w->setKill(true);
    frames(1);
  }
  // Flag 348 alone: row 1 is weapon 2.
  game().clearGameFlags();
  setFlags({348});
  auto* w = open<cHudWorkSubWinMaMain>();
  focus(w);
  w->moveCursor(1);
  // The cursor's number counts from one while the record counts from zero: row 1 holds weapon 2,
  // which gives 3 here and 2 in the record after decide().
  EXPECT_EQ(w->getCursorWeaponNumber(), 3);
  EXPECT_STREQ(w->getInfoText().c_str(), "GVANTOR_SUB_R-BASTER");
  // The cursor goes by row, so it stands on the second place although the weapon there has id 2.
  EXPECT_TRUE(hangsOn(w->mCursorSeq.get(), w->mLayoutSeq.get(), "m_02"));
  w->decide();
  EXPECT_EQ(game().vehicleMainWeapon(), 2);
  // mRows is keyed by weapon id, so at(2) is the label in the second row.
  EXPECT_TRUE(shown(w->mRows.at(2).mMarkSeq.get()));
  EXPECT_FALSE(shown(w->mRows.at(0).mMarkSeq.get()));
}

TEST_F(VehicleWindowsTest, TheMainWeaponsMarkTheSelectionAndAnUnlistedOneMarksNothing) {
  setFlags({347, 348});
  // The selection is written before the window opens, and the mark must already be there without
  // any decide().
  game().vehicleMainWeapon() = 2;
  auto* w = open<cHudWorkSubWinMaMain>();
  focus(w);
  EXPECT_TRUE(shown(w->mRows.at(2).mMarkSeq.get()));
  EXPECT_EQ(colorOf(w->mRows.at(2).mLabelSeq.get()), kOn);
  EXPECT_EQ(colorOf(w->mRows.at(0).mLabelSeq.get()), kWhite);
  // Without the focus the unmarked labels drop from white to plain and the frame shows its blue.
  w->setFocusRequest(1);
  frames(1);
  EXPECT_EQ(colorOf(w->mFrameSeq.get()), kBlue);
  EXPECT_EQ(colorOf(w->mRows.at(0).mLabelSeq.get()), kPlain);
  w->setKill(true);
  // A selection from a save past the weapons: no row is marked and nothing
  // reads a row that is not there.
  game().vehicleMainWeapon() = 9;
  w = open<cHudWorkSubWinMaMain>();
  focus(w);
  for (auto& [id, row] : w->mRows) EXPECT_FALSE(shown(row.mMarkSeq.get())) << id;
}

TEST_F(VehicleWindowsTest, TheTanksSubWeaponsListTheirFlagsAndDecideWritesTheId) {
  // The flags are given in descending order, yet the rows must come out in order of weapon id.
  setFlags({351, 349});
  auto* w = open<cHudWorkSubWinMaSub>();
  focus(w);
  EXPECT_EQ(names(w->mRows, w->mList, w->mRowCount), (std::vector<std::string>{"Missile", "Burn", "Fa-Blast"}));
  // Three rows fill slots 0 to 2 with ids; slot 3 holds 100, which is no weapon, so mRowCount
  // bounds what may be read as an id.
  EXPECT_EQ(std::vector<int>(w->mList, w->mList + 4), (std::vector<int>{0, 2, 6, 100}));
  // stepCursor returns true when the step wraps. From row 0 the two steps to rows 1 and 2 return
  // false, and the third one below goes back to row 0 and returns true.
  EXPECT_FALSE(w->stepCursor(1));
  EXPECT_FALSE(w->stepCursor(1));
  EXPECT_STREQ(w->getInfoText().c_str(), "GVANTOR_SUB_FA-BLAST");
  EXPECT_EQ(w->getShortcutCode(), 10);
  w->decide();
  // The record takes the weapon's id, 6, and not the cursor's row, 2.
  EXPECT_EQ(game().vehicleSubWeapon(), 6);
  EXPECT_TRUE(w->stepCursor(1)) << "past the last row wraps to the first";
  EXPECT_EQ(w->mCursor, 0);
  EXPECT_TRUE(w->stepCursor(-1));
  EXPECT_EQ(w->mCursor, 2);
  // Entering from the bottom takes the last row.
  w->mCursor = 0;
  w->enterFromSide(QelVec3(), 3);
  EXPECT_EQ(w->mCursor, 2);
  EXPECT_TRUE(hangsOn(w->mCursorSeq.get(), w->mLayoutSeq.get(), "s_03"));
  // Side 2 is the opposite case: the cursor goes from the last row to the first.
  w->enterFromSide(QelVec3(), 2);
  EXPECT_EQ(w->mCursor, 0);
}

TEST_F(VehicleWindowsTest, TheSubWeaponCursorStartsOnTheFirstRowWithTheSelectionMarked) {
  // Flag 352 lists weapon 3; without it there would be no row to carry the mark.
  setFlags({352});
  game().vehicleSubWeapon() = 3;
  auto* w = open<cHudWorkSubWinMaSub>();
  focus(w);
  // The cursor does not follow the selection: weapon 3 is marked while the cursor waits on row 0.
  EXPECT_EQ(w->mCursor, 0);
  EXPECT_TRUE(shown(w->mRows.at(3).mMarkSeq.get()));
  EXPECT_EQ(colorOf(w->mRows.at(3).mLabelSeq.get()), kOn);
  w->setKill(true);
  // Without flags the one row never leaves the cursor but reports the wrap.
  game().clearGameFlags();
  w = open<cHudWorkSubWinMaSub>();
  EXPECT_EQ(w->mRowCount, 1);
  // With one row a step either way lands on row 0 again, which counts as a wrap in both
  // directions.
  for (int8_t step : {1, -1}) {
    EXPECT_TRUE(w->stepCursor(step));
    EXPECT_EQ(w->mCursor, 0);
  }
}

TEST_F(VehicleWindowsTest, TheSecondSetsWeaponWindowsListEverythingAndFrameInGreen) {
  // The tank's selection is set to 1, away from the default, so that an equipped value of 0 below
  // proves the second set does not read it.
  game().vehicleMainWeapon() = 1;
  auto* main = open<cHudWorkSubWinOmlMain>();
  auto* sub = open<cHudWorkSubWinOmlSub>();
  focus(main);
  focus(sub);
  EXPECT_EQ(main->mRowCount, 2);
  EXPECT_EQ(main->mEquipped, 0) << "opens with its first weapon whatever the tank uses";
  main->moveCursor(1);
  main->decide();
  EXPECT_EQ(game().vehicleMainWeapon(), 1) << "the record is the host's to write";
  // Row 1 gives number 2, so a host can take the choice from the cursor after decide().
  EXPECT_EQ(main->getCursorWeaponNumber(), 2);
  EXPECT_EQ(sub->mRowCount, 3);
  sub->stepCursor(1);
  sub->decide();
  // The second set's sub-weapon has its own place in the record; the tank's stays at 0.
  EXPECT_EQ(game().vehicle2SubWeapon(), 1);
  EXPECT_EQ(game().vehicleSubWeapon(), 0);
  // The two windows differ in type, so the loop takes them through their common base.
  for (cHudWorkSubWinBase* w : {static_cast<cHudWorkSubWinBase*>(main), static_cast<cHudWorkSubWinBase*>(sub)}) {
    w->setFocusRequest(1);
    frames(1);
    EXPECT_EQ(colorOf(w->mFrameSeq.get()), kGreen);
  }
}

TEST_F(VehicleWindowsTest, TheManeuversCloseUpAndShowTheirSwitchesFromTheAbilityWord) {
  // Flag 346 without 345 leaves out maneuver 2, so maneuver 3 moves up into the third row.
  setFlags({346});
  auto* w = open<cHudWorkSubWinMaManeuver>();
  EXPECT_EQ(names(w->mRows, w->mRowManeuver, w->mRowCount), (std::vector<std::string>{"Terrun-Sys", "Dive", "R-Jump"}));
  EXPECT_EQ(w->mRows.count(3), 1u);
  EXPECT_TRUE(hangsOn(w->mRows.at(3).mLabelSeq.get(), w->mTextSeq.get(), "ma_text03"));
  // Switch places are numbered one behind the text places, because row zero has no switch: the
  // third row uses text 03 but switch 02.
  EXPECT_TRUE(hangsOn(w->mRows.at(3).mSwitchSeq.get(), w->mTextSeq.get(), "OnOff02"));
  // The icon's name is spelled with the Unicode hyphen U+2010, written as its three UTF-8 bytes;
  // an ASCII hyphen, as in the label's name, would not match.
  EXPECT_TRUE(plays(w->mRows.at(0).mIconSeq.get(), "TERRUN\xE2\x80\x90SYS"));
  focus(w);
  w->moveCursor(1);
  w->moveCursor(1);
  EXPECT_STREQ(w->getInfoText().c_str(), "GVANTOR_SUB_R-JUMP");
  EXPECT_TRUE(hangsOn(w->mCursorSeq.get(), w->mLayoutSeq.get(), "ma_03"));
  w->moveCursor(1);
  EXPECT_EQ(w->mCursor, 0) << "wraps";
  w->setKill(true);
  game().clearGameFlags();
  setFlags({345, 346});
  // 0x5 sets bits 0 and 2. The bits do not follow the maneuver numbers: maneuver 2 is on although
  // bit 1 is clear, and maneuver 3 is off although bit 2 is set.
  setAbilityWord(0x5);
  w = open<cHudWorkSubWinMaManeuver>();
  struct Row {
    int maneuver;
    bool on;
  };
  // Each row shows its state in three places that must agree: the mManeuverOn entry, the mark, and
  // the switch's animation.
  for (const Row r : {Row{1, true}, Row{2, true}, Row{3, false}}) {
    EXPECT_EQ(w->mManeuverOn[r.maneuver], r.on ? 1 : 0) << r.maneuver;
    EXPECT_EQ(shown(w->mRows.at(r.maneuver).mMarkSeq.get()), r.on) << r.maneuver;
    EXPECT_TRUE(plays(w->mRows.at(r.maneuver).mSwitchSeq.get(), r.on ? "Cursor_On" : "Cursor_Off")) << r.maneuver;
  }
}

TEST_F(VehicleWindowsTest, DecideFlipsTheManeuverUnderTheCursorAndItsBitsAndRowZeroHasNone) {
  setAbilityWord(0x1);
  auto* w = open<cHudWorkSubWinMaManeuver>();
  focus(w);
  w->decide();
  EXPECT_EQ(abilityWord(), 0x1u) << "Terrun-Sys cannot be switched";
  // The cursor has three looks: a plain one on row zero, which has no switch, and an on and an off
  // one that follow the switch of the row beneath it.
  EXPECT_TRUE(plays(w->mCursorSeq.get(), "Cursor_Select"));
  EXPECT_EQ(colorOf(w->mRows.at(0).mLabelSeq.get()), kWhite);
  w->moveCursor(1);
  EXPECT_TRUE(plays(w->mCursorSeq.get(), "Cursor_On_Select"));
  // Bit 0 belongs to Dive, so deciding twice takes the word from 0x1 to 0x0 and back. The cursor,
  // switch and mark must change with each decide.
  w->decide();
  EXPECT_EQ(abilityWord(), 0x0u) << "Dive off";
  EXPECT_TRUE(plays(w->mCursorSeq.get(), "Cursor_Off_Select"));
  EXPECT_TRUE(plays(w->mRows.at(1).mSwitchSeq.get(), "Cursor_Off"));
  EXPECT_FALSE(shown(w->mRows.at(1).mMarkSeq.get()));
  w->decide();
  EXPECT_EQ(abilityWord(), 0x1u) << "and on again";
  EXPECT_TRUE(plays(w->mCursorSeq.get(), "Cursor_On_Select"));
  EXPECT_TRUE(shown(w->mRows.at(1).mMarkSeq.get()));
  w->setFocusRequest(1);
  frames(1);
  EXPECT_EQ(colorOf(w->mRows.at(1).mLabelSeq.get()), kOn);
  EXPECT_EQ(colorOf(w->mFrameSeq.get()), kBlue);
}

TEST_F(VehicleWindowsTest, TheSecondSetsManeuversAreAlwaysOnAndCannotBeSwitched) {
  // An empty ability word shows that these rows are on without any bit, and that decide() leaves
  // the word at 0.
  setAbilityWord(0);
  auto* w = open<cHudWorkSubWinOmlManeuver>();
  focus(w);
  EXPECT_EQ(w->mRowCount, 2);
  w->decide();
  EXPECT_EQ(abilityWord(), 0u);
  w->setFocusRequest(1);
  frames(1);
  for (int m : {0, 1}) {
    EXPECT_TRUE(shown(w->mRows.at(m).mMarkSeq.get()));
    EXPECT_EQ(colorOf(w->mRows.at(m).mLabelSeq.get()), kOn);
  }
  EXPECT_EQ(colorOf(w->mFrameSeq.get()), kGreen);
}

TEST_F(VehicleWindowsTest, ThePassengersChooseATalkOrTheWormhole) {
  auto* w = open<cHudWorkSubWinPassenger>();
  focus(w);
  EXPECT_EQ(w->mRowCount, 2);
  w->moveCursor(-1);
  EXPECT_EQ(w->mCursor, 1) << "wraps to the last";
  EXPECT_STREQ(w->getInfoText().c_str(), "GVANTOR_SUB_HOBB");
  EXPECT_TRUE(hangsOn(w->mCursorSeq.get(), w->mLayoutSeq.get(), "p_02"));
  w->moveCursor(1);
  EXPECT_EQ(w->mCursor, 0);
  EXPECT_EQ(w->choosePassenger(), cHudWorkSubWinPassenger::kTalk);
  // The second passenger asks the wormhole state, which refuses a tank
  // without a pilot on foot.
  w->moveCursor(1);
  // Until the event states are booted there is nothing to ask about the wormhole, and the second
  // row falls back to a talk.
  EXPECT_EQ(w->choosePassenger(), cHudWorkSubWinPassenger::kTalk) << "a demo without its event states";
  game().getDemo()->bootEvents(0, EvCmdSeq::cDemo::kBootEventStates);
  cEventStateControl* states = game().getDemo()->getEventStates();
  ASSERT_NE(states, nullptr);
  // The refusal below depends on this state, so the test stops here if the wormhole could be used.
  ASSERT_FALSE(states->wormholeState()->isWormholeUsable());
  EXPECT_EQ(w->choosePassenger(), cHudWorkSubWinPassenger::kWormholeRefused);
  EXPECT_FALSE(states->wormholeState()->isPending()) << "a refusal asks for nothing";
  w->setFocusRequest(1);
  frames(1);
  EXPECT_EQ(colorOf(w->mFrameSeq.get()), kBlue);
  EXPECT_FALSE(shown(w->mCursorSeq.get()));
}

TEST_F(VehicleWindowsTest, TheSecondSetCarriesItsSecondPassengerOnlyWithFlag164) {
  auto* w = open<cHudWorkSubWinOmlPassenger>();
  focus(w);
  EXPECT_EQ(w->mRowCount, 1);
  EXPECT_STREQ(w->getInfoText().c_str(), "OMELLE_SUB_LISME");
  // With a single row the step wraps onto itself and the cursor stays at 0.
  w->moveCursor(1);
  EXPECT_EQ(w->mCursor, 0);
  EXPECT_EQ(w->choosePassenger(), cHudWorkSubWinPassenger::kTalk);
  w->setFocusRequest(1);
  frames(1);
  EXPECT_EQ(colorOf(w->mFrameSeq.get()), kGreen);
  w->setKill(true);
  // The flag is set before a new window opens, since the row count belongs to the window's
  // creation.
  setFlags({164});
  w = open<cHudWorkSubWinOmlPassenger>();
  EXPECT_EQ(w->mRowCount, 2);
}

}  // namespace
