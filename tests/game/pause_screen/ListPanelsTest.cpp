// The guest's list panels as their hosts drive them: rows built from item
// tables by game flags, the cursor's clamping and wrapping, the row colours
// and marks, the opening and closing states, the two-view sub-weapon grid,
// the shortcut buttons and the tank's maneuver switches.
#include <gtest/gtest.h>

#include "game/pause_screen/lists/cHudWorkSubListGPibbo.h"
#include "game/pause_screen/lists/cHudWorkSubListSkarle.h"
#include "tests/game/pause_screen/SubScreenTestEnv.h"

namespace {

using GuestSubList = cHudWorkSubListSkarleWeaponSub;

// Creates list panels from game flags and calls them as a host would: setting and moving cursors,
// marking equipped weapons, assigning shortcuts and requesting the close. Flags decide which items
// become rows, so they are set before a list is made and cleared before the next one. Rows, items
// and weapon ids are separate numbers, and many checks turn on which of them a call takes or
// returns. The sub-weapon list adds a grid whose cells hold row indices, with -1 for an empty
// cell.
class ListPanelsTest : public SubScreenTest {
 protected:
  template <class L>
  L* make(std::initializer_list<int32_t> flags) {
    setFlags(flags);
    L* l = L::create(host());
    frames(2);
    return l;
  }
  // Copies the ten entries of the row-to-item table, so unused places show up as -1 in the
  // comparison.
  static std::vector<int32_t> rowItems(const cHudWorkSubListBase* l) { return {l->mRowItem, l->mRowItem + 10}; }
  static bool textPlays(const cHudWorkSubListItemBase* row, const char* track) {
    return row && plays(row->mTextSeq.get(), track);
  }
};

TEST_F(ListPanelsTest, TheCursorClampsOnSetAndWrapsOnMove) {
  struct Case {
    std::vector<int32_t> flags;
    int32_t rows;
    int32_t set, afterSet;
    int8_t step;
    int32_t from, afterMove;
  };
  // Setting clamps and moving wraps. With three rows, 12 becomes 2 and -5 becomes 0, while +1 from
  // 2 gives 0 and -1 from 0 gives 2. The single row that needs no flag maps every case to 0.
  const Case cases[] = {
      {{309, 310}, 3, 12, 2, +1, 2, 0},
      {{309, 310}, 3, -5, 0, -1, 0, 2},
      {{}, 1, 3, 0, +1, 0, 0},
      {{}, 1, -1, 0, -1, 0, 0},
  };
  for (const Case& c : cases) {
    game().clearGameFlags();
    for (int32_t f : c.flags) game().setGameFlag(f, true);
    auto* l = cHudWorkSubListGPibboWeaponMain::create(host());
    frames(1);
    ASSERT_EQ(l->mRowCount, c.rows);
    l->setCursor(c.set);
    EXPECT_EQ(l->mCursor, c.afterSet) << "setCursor " << c.set << " on " << c.rows;
    l->setCursor(c.from);
    l->moveCursor(c.step);
    EXPECT_EQ(l->mCursor, c.afterMove) << "moveCursor " << int(c.step) << " from " << c.from;
    // The list is killed and given a frame before the next case changes the flags and makes its
    // successor.
    l->setKill(true);
    frames(1);
  }
  // Without rows the cursor stands on no row.
  auto* empty = make<cHudWorkSubListSkarleMisc>({});
  ASSERT_EQ(empty->mRowCount, 0);
  empty->setCursor(0);
  // Clamping to the last row of an empty list gives 0 - 1 = -1. Moves then swing between -1 and 0,
  // so a cursor of 0 does not prove that a row exists; check mRowCount first.
  EXPECT_EQ(empty->mCursor, -1);
  empty->moveCursor(1);
  EXPECT_EQ(empty->mCursor, 0);
  empty->moveCursor(-1);
  EXPECT_EQ(empty->mCursor, -1);
  EXPECT_STREQ(empty->getRowTextLabel(empty->mCursor), "") << "no row, the empty label";
}

TEST_F(ListPanelsTest, ItemsWithoutTheirFlagLeaveNoRowAndTheOthersCloseUp) {
  auto* l = make<cHudWorkSubListGPibboWeaponMain>({310});
  ASSERT_EQ(l->mRowCount, 2);
  // Item 1 belongs to flag 309 and is missing, so item 2 moves up to row 1.
  EXPECT_EQ(rowItems(l), (std::vector<int32_t>{0, 2, -1, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(l->mRows[1]->mTextNode, hashName("m_text02")) << "the second row on the second node record";
  EXPECT_TRUE(textPlays(l->mRows[1].get(), "R-Buster"));
  EXPECT_TRUE(hangsOn(l->mRows[1]->mTextSeq.get(), l->mFrameSeq.get(), "m_text02"));
  EXPECT_STREQ(l->getRowTextLabel(1), "GVANTOR_SUB_R-BASTER");
  uint32_t icon = 0;
  int32_t id = 0;
  l->getRowItem(1, icon, id);
  EXPECT_EQ(icon, hashName("R-BUSTER_Sub"));
  // The id handed out is the weapon's own number, neither the row (1) nor the item index (2).
  EXPECT_EQ(id, 3);
  // Rows past the list answer nothing.
  icon = 7, id = 7;
  // For a row outside the list the outputs are left as the caller set them, so a caller has to
  // give them a value first.
  l->getRowItem(5, icon, id);
  EXPECT_EQ(icon, 7u);
  EXPECT_EQ(id, 7);
  QelVec3 at(1, 1, 1);
  // Here the output is overwritten with zero, unlike getRowItem, which leaves its arguments alone.
  l->getCursorPos(9, at);
  EXPECT_EQ(at.x, 0.0f);
  EXPECT_STREQ(l->getRowTextLabel(-1), "");
}

TEST_F(ListPanelsTest, TheCursorRowIsWhiteTheEquippedRowMarkedTheOthersDark) {
  auto* l = make<cHudWorkSubListGPibboWeaponMain>({309, 310});
  l->setActive(true);
  l->setCursor(0);
  l->mEquipped = 1;
  // mEquipped was written directly, so the colours and marks have to be brought up to date by this
  // call.
  l->updateCursor(true);
  auto mark = [&](int i) { return shown(l->mRows[i]->mEquipMarkSeq.get()); };
  EXPECT_EQ(colorOf(l->mRows[0]->mTextSeq.get()), (std::vector<int>{255, 255, 255}));
  EXPECT_FALSE(mark(0));
  // Three shades are in use: white under the cursor, light grey for the equipped row, dark grey
  // for the rest.
  EXPECT_EQ(colorOf(l->mRows[1]->mTextSeq.get()), (std::vector<int>{189, 190, 189}));
  EXPECT_TRUE(mark(1));
  EXPECT_EQ(colorOf(l->mRows[2]->mTextSeq.get()), (std::vector<int>{115, 117, 115}));
  EXPECT_FALSE(mark(2));
  EXPECT_TRUE(shown(l->mCursorSeq.get()));
  l->setActive(false);
  // Once the list is inactive, the cursor row loses its white and takes the dark shade like a row
  // that is not equipped.
  EXPECT_EQ(colorOf(l->mRows[0]->mTextSeq.get()), (std::vector<int>{115, 117, 115}));
  EXPECT_EQ(colorOf(l->mIconSeq.get()), (std::vector<int>{189, 190, 189})) << "the title icon dims";
  EXPECT_FALSE(shown(l->mCursorSeq.get()));
}

TEST_F(ListPanelsTest, AListClosedWhileWaitingPlaysItsOutTrackAndLeaves) {
  auto* l = make<cHudWorkSubListSkarleWeaponMain>({});
  // The list removes itself from the task tree later in this test. The weak link lets the test see
  // that; l must not be used after the out-track has run.
  QelTWeakPointer<cHudWorkSubListSkarleWeaponMain> link(l);
  EXPECT_EQ(l->mActionHash, hashName("coActionWait"));
  // The close comes before the list was opened, while it still waits.
  l->mState = cHudWorkSubListBase::kClose;
  frames(2);
  EXPECT_EQ(l->mActionHash, hashName("coActionEnd")) << "through coActionMain at once";
  EXPECT_TRUE(plays(l->mFrameSeq.get(), "Text_Out"));
  frames(uint32_t(subtest::kListOutLength) + 1);
  // By now the list may be gone or be in its ended state for one last frame; both are accepted,
  // and one more frame settles it.
  ASSERT_TRUE(!link.get() || link->mState == cHudWorkSubListBase::kEnded);
  frames(1);
  EXPECT_FALSE(link.get()) << "the list has left the task tree";
}

TEST_F(ListPanelsTest, TheSubWeaponGridClosesUpWithinGroupAndColumn) {
  auto* all = make<GuestSubList>({326, 325, 427, 322, 429, 318, 321, 323});
  // Eight flagged items and the one that needs no flag.
  ASSERT_EQ(all->mRowCount, 9);
  const int32_t full[5][2] = {{0, 1}, {2, 6}, {3, 7}, {4, 8}, {5, -1}};
  for (int line = 0; line < 5; ++line)
    for (int column = 0; column < 2; ++column) EXPECT_EQ(all->mGrid[line][column], full[line][column]);
  all->setKill(true);
  game().clearGameFlags();
  auto* few = make<GuestSubList>({427, 323});
  ASSERT_EQ(few->mRowCount, 3);
  EXPECT_EQ(rowItems(few), (std::vector<int32_t>{0, 3, 8, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(few->mGrid[1][0], 1) << "item 3 in cell (1, 0)";
  EXPECT_EQ(few->mGrid[1][1], 2) << "item 8 in cell (1, 1)";
  // The node belongs to the closed-up cell: (1, 0) uses record 2 and (1, 1) record 6, the same
  // numbers as the rows of the full grid.
  EXPECT_EQ(few->mRows[1]->mTextNode, hashName("s_text03")) << "node record 2";
  EXPECT_EQ(few->mRows[2]->mTextNode, hashName("s_text07")) << "node record 6";
  int32_t line = -1, column = -1;
  // This answers with the item's place in the full layout, (3, 1), although the row is drawn in
  // cell (1, 1). Do not use it as an index into mGrid.
  few->getLastRowGridPos(line, column);
  EXPECT_EQ(line, 3) << "item 8's static cell";
  EXPECT_EQ(column, 1);
}

TEST_F(ListPanelsTest, TheGridCursorMoves) {
  struct Case {
    std::vector<int32_t> flags;
    int32_t line, column, lineStep, columnStep, toLine, toColumn;
  };
  const std::vector<int32_t> all = {326, 325, 427, 322, 429, 318, 321, 323};
  // In the third case the step goes from (4, 0) to (4, 1), which holds -1, and climbs to (3, 1),
  // row 8. In the last one (0, 1) is empty with no line above it, so the cursor returns to (0, 0).
  const Case cases[] = {
      {all, 4, 0, +1, 0, 4, 0},                  // the foot stays
      {all, 3, 1, +1, 0, 3, 1},                  // (4, 1) is empty
      {all, 4, 0, 0, +1, 3, 1},                  // across, then up to a filled cell
      {{326, 325}, 0, 1, +1, 0, 1, 0},           // (1, 1) empty: the left cell
      {{}, 0, 0, 0, +1, 0, 0},                   // nothing across: back to (0, 0)
  };
  for (const Case& c : cases) {
    game().clearGameFlags();
    for (int32_t f : c.flags) game().setGameFlag(f, true);
    auto* l = GuestSubList::create(host());
    frames(1);
    l->setGridCursor(c.line, c.column);
    const int32_t row = l->moveGridCursor(c.lineStep, c.columnStep);
    EXPECT_EQ(l->mGridLine, c.toLine) << "from (" << c.line << ", " << c.column << ")";
    EXPECT_EQ(l->mGridColumn, c.toColumn) << "from (" << c.line << ", " << c.column << ")";
    // The move returns the row index in the cell it reached and stores the same value in mCursor,
    // so grid position and list cursor stay in step.
    EXPECT_EQ(row, l->mGrid[c.toLine][c.toColumn]);
    EXPECT_EQ(l->mCursor, row);
    l->setKill(true);
    frames(1);
  }
}

TEST_F(ListPanelsTest, AssignedWeaponsAndShortcutIconsFollowTheViews) {
  auto* l = make<GuestSubList>({326, 325, 427, 322, 429, 318, 321, 323});
  // Side and top weapons are numbered separately: number 2 is item 2 in the side group and item 6
  // in the top group. The assigned fields hold rows, hence the lookup through mRowItem.
  l->setAssigned(2, 2);
  EXPECT_EQ(l->mRowItem[l->mSideAssigned], 2);
  EXPECT_EQ(l->mRowItem[l->mTopAssigned], 6);
  l->setAssigned(9, -1);
  EXPECT_EQ(l->mSideAssigned, -1) << "a number no weapon has marks nothing";
  // The second argument is the button: 0 and 1 belong to the side view, 2 and 3 to the top view.
  // Id 3 therefore names a different weapon on button 0 than on button 2, and 0 means no icon.
  EXPECT_EQ(l->findIconForShortcut(3, 0), hashName("HookVertex_Sub"));
  EXPECT_EQ(l->findIconForShortcut(3, 2), hashName("RingBlad_Sub"));
  EXPECT_EQ(l->findIconForShortcut(6, 2), 0u) << "a side-only id on a top button";
  EXPECT_EQ(l->findIconForShortcut(1, 3), hashName("FlintNovar_Sub"));
}

TEST_F(ListPanelsTest, TheShortcutButtonsBlinkByViewAndMoveTheirItems) {
  auto* s = make<cHudWorkSubListSkarleShortcut>({});
  // The four buttons are there without any flag.
  ASSERT_EQ(s->mRowCount, 4);
  EXPECT_EQ(s->mVisible, 1);
  EXPECT_TRUE(shown(s->shortcutRow(0)->mEmptySeq.get())) << "a new button shows an empty slot";
  EXPECT_FALSE(shown(s->shortcutRow(0)->mIconSeq.get()));
  // View 1 is the top view, so rows 2 and 3 get the animated tracks while rows 0 and 1 keep the
  // still ones.
  s->setPressed(true, 1);
  for (int r = 0; r < 4; ++r) {
    const bool top = r >= 2;
    EXPECT_TRUE(textPlays(s->mRows[r].get(), top ? (r == 2 ? "Button_ZL_Anime" : "Button_ZR_Anime")
                                                 : (r == 0 ? "Button_ZL" : "Button_ZR")))
        << "row " << r;
  }
  // The player is held across the second press: a restarted track would show another time than the
  // one reached after three frames.
  QelObjSeq::QelPlayer* blink = s->mRows[2]->mTextSeq->player();
  frames(3);
  const float time = blink ? blink->mTime : -1.0f;
  s->setPressed(true, 1);
  EXPECT_EQ(blink ? blink->mTime : -1.0f, time) << "pressed again: the blink is not restarted";
  s->putOnRow(0, hashName("GlowTrap_Sub"), 4);
  // Button 1 receives what button 0 held, item 4 with its icon, and button 0 then takes the new
  // pair.
  s->moveAssignment(0, 1, {hashName("FlintNovar_Sub"), 1});
  EXPECT_EQ(s->mRowItem[1], 4);
  EXPECT_EQ(s->shortcutRow(1)->shownIcon(), hashName("GlowTrap_Sub"));
  EXPECT_EQ(s->mRowItem[0], 1);
  EXPECT_EQ(s->shortcutRow(0)->shownIcon(), hashName("FlintNovar_Sub"));
}

TEST_F(ListPanelsTest, ManeuverRowsTakeSwitchesByPositionAndTerrunSysHasNone) {
  auto* m = make<cHudWorkSubListGPibboManeuver>({308});
  ASSERT_EQ(m->mRowCount, 3) << "Terrun-Sys, Dive, R-Jump";
  // Item 1 has no flag here, so item 2 closes up to row 1 and takes the second text node.
  EXPECT_EQ(m->mRowItem[1], 2);
  EXPECT_EQ(m->mRows[1]->mTextNode, hashName("ma_text02"));
  EXPECT_FALSE(m->maneuverRow(0)->mSwitchSeq);
  // The first row has no switch, so switch nodes count from row 1: row 1 uses OnOff01 and row 2
  // OnOff02.
  EXPECT_EQ(m->maneuverRow(1)->mSwitchNode, hashName("OnOff01"));
  EXPECT_EQ(m->maneuverRow(2)->mSwitchNode, hashName("OnOff02"));
  m->setActive(true);
  m->setCursor(0);
  // False tells the caller that the cursor row has nothing to switch.
  EXPECT_FALSE(m->toggleCursorRow());
  m->setCursor(1);
  ASSERT_TRUE(m->toggleCursorRow());
  EXPECT_EQ(m->maneuverRow(1)->mOn, 1);
  // On the lit row the cursor sequence shows the state, so its track has to follow each toggle;
  // row 2 shows its own switch, still off.
  EXPECT_TRUE(plays(m->mCursorSeq.get(), "Cursor_On_Select"));
  EXPECT_FALSE(shown(m->maneuverRow(1)->mSwitchSeq.get())) << "the lit row hides its switch";
  EXPECT_EQ(colorOf(m->mRows[1]->mTextSeq.get()), (std::vector<int>{255, 255, 255}));
  EXPECT_TRUE(shown(m->maneuverRow(2)->mSwitchSeq.get()));
  EXPECT_TRUE(plays(m->maneuverRow(2)->mSwitchSeq.get(), "Cursor_Off"));
  EXPECT_EQ(colorOf(m->mRows[2]->mTextSeq.get()), (std::vector<int>{115, 117, 115}));
  ASSERT_TRUE(m->toggleCursorRow());
  EXPECT_TRUE(plays(m->mCursorSeq.get(), "Cursor_Off_Select"));
}

TEST_F(ListPanelsTest, TheTanksWeaponListsFindByNumberAndId) {
  auto* sub = make<cHudWorkSubListGPibboWeaponSub>({311, 312, 313, 314, 315, 316});
  auto* main = cHudWorkSubListGPibboWeaponMain::create(host());
  frames(1);
  // Row, number and id differ for the same weapon: Impact is in row 2, has number 5 and id 9.
  sub->markEquippedByNumber(5);
  EXPECT_EQ(sub->mEquipped, 2) << "Impact, not the sixth row";
  sub->markEquippedByNumber(40);
  // The old mark stays, whereas setAssigned of the guest's sub-weapon list answers an unknown
  // number with -1.
  EXPECT_EQ(sub->mEquipped, 2) << "a number no row has changes nothing";
  EXPECT_EQ(sub->findIconById(9), hashName("IMPACT_Sub"));
  // Id 4 is a sub-weapon, so the main list finds nothing and returns 0.
  EXPECT_EQ(main->findIconById(4), 0u);
  auto* s = cHudWorkSubListGPibboShortcut::create(host());
  frames(1);
  s->putOnRow(1, hashName("IMPACT_Sub"), 9);
  s->putOnRow(0, hashName("MISSILE_Sub"), 4);
  // The item pushed out of button 1 moves to button 0 and replaces the missile there, so id 4 is
  // on neither button afterwards.
  s->assignToRow(1, {hashName("BURN_Sub"), 6});
  EXPECT_EQ(s->mRowItem[0], 9) << "button 0 takes button 1's item";
  EXPECT_EQ(s->shortcutRow(0)->shownIcon(), hashName("IMPACT_Sub"));
  EXPECT_EQ(s->mRowItem[1], 6);
}

}  // namespace
