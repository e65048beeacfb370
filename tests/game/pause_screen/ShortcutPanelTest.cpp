// The shortcut panels: binding, moving and clearing with their sounds and
// the record bytes, the blinking of empty buttons, and the entries read
// once at opening.
#include <gtest/gtest.h>

#include "game/pause_screen/windows/cHudWorkSubShortCut.h"
#include "tests/game/pause_screen/SubScreenTestEnv.h"

namespace {

using Panel = menutest::Hearing<cHudWorkSubShortCut>;
using TankPanel = menutest::Hearing<cHudWorkSubMaShortCut>;

class ShortcutPanelTest : public SubScreenTest {
 protected:
  template <class P>
  P* open(uint8_t zl, uint8_t zr, uint32_t byte = 56) {
    game().mGameRecord[byte] = zl;
    game().mGameRecord[byte + 1] = zr;
    P* p = new P(0, 0, 0, 0);
    attachSubPanel(*host(), p);
    p->setStartRequest(1);
    frames(uint32_t(subtest::kTextInLength) + 2);
    return p;
  }
  static bool icon(QelObjSeq* s, const char* track) { return plays(s, track); }
};

TEST_F(ShortcutPanelTest, TheSameCodeClearsTheOtherButtonsCodeMovesAndAnyOtherBinds) {
  Panel* p = open<Panel>(0, 0);
  struct Step {
    int button, code;
    int zl, zr;
    uint32_t sound;
  };
  const Step steps[] = {
      {0, 4, 4, 0, kSubSoundDecide},   // binds
      {1, 4, 0, 4, kSubSoundDecide},   // moves from ZL
      {1, 4, 0, 0, kSubSoundClear},    // clears
      {0, 12, 12, 0, kSubSoundDecide},
      {0, 18, 18, 0, kSubSoundDecide}, // replaces
      {1, 10, 18, 10, kSubSoundDecide},
  };
  for (const Step& s : steps) {
    p->heard.clear();
    EXPECT_TRUE(p->assignShortcut(s.button, s.code));
    EXPECT_EQ(p->mEntries[0], s.zl) << "button " << s.button << " code " << s.code;
    EXPECT_EQ(p->mEntries[1], s.zr);
    EXPECT_EQ(game().recordByte(56), s.zl) << "both bytes written after each call";
    EXPECT_EQ(game().recordByte(57), s.zr);
    EXPECT_EQ(p->heard, std::vector<uint32_t>{s.sound});
  }
  EXPECT_TRUE(icon(p->mIconZLSeq.get(), "S-ATTACKER"));
  EXPECT_TRUE(icon(p->mIconZRSeq.get(), "SEARCH"));
}

TEST_F(ShortcutPanelTest, ACodeOutsideTheTableShowsTheEmptySlotAndCannotBeBound) {
  Panel* p = open<Panel>(30, 2);
  EXPECT_TRUE(icon(p->mIconZLSeq.get(), "Shortcut_Icon"));
  EXPECT_TRUE(icon(p->mIconZRSeq.get(), "STINGER"));
  p->heard.clear();
  EXPECT_FALSE(p->assignShortcut(0, 20));
  EXPECT_FALSE(p->assignShortcut(2, 3));
  EXPECT_TRUE(p->heard.empty());
  EXPECT_EQ(game().recordByte(57), 2);
}

TEST_F(ShortcutPanelTest, EmptyButtonsBlinkInStepWhileABindingIsPossible) {
  Panel* p = open<Panel>(0, 0);
  p->setFocusRequest(2);
  frames(5);
  EXPECT_TRUE(plays(p->mButtonZLSeq.get(), "Button_ZL_Anime"));
  EXPECT_TRUE(plays(p->mButtonZRSeq.get(), "Button_ZR_Anime"));
  EXPECT_EQ(p->mButtonZLSeq->player()->mTime, p->mButtonZRSeq->player()->mTime);
  p->assignShortcut(0, 1);
  frames(3);
  EXPECT_TRUE(plays(p->mButtonZLSeq.get(), "Button_ZL"));
  p->assignShortcut(0, 1);
  frames(1);
  EXPECT_TRUE(plays(p->mButtonZLSeq.get(), "Button_ZL_Anime"));
  EXPECT_EQ(p->mButtonZLSeq->player()->mTime, p->mButtonZRSeq->player()->mTime) << "it takes the other's time";
  p->setFocusRequest(1);
  frames(1);
  EXPECT_TRUE(plays(p->mButtonZLSeq.get(), "Button_ZL"));
  EXPECT_TRUE(plays(p->mButtonZRSeq.get(), "Button_ZR"));
}

TEST_F(ShortcutPanelTest, TheEntriesAreReadAtOpeningOnly) {
  Panel* p = open<Panel>(9, 0);
  game().mGameRecord[56] = 3;
  frames(2);
  EXPECT_EQ(p->mEntries[0], 9);
  EXPECT_TRUE(icon(p->mIconZLSeq.get(), "GRENADE"));
  EXPECT_TRUE(hangsOn(p->mIconZLSeq.get(), p->mTextSeq.get(), "ZL_Icon"));
  EXPECT_TRUE(hangsOn(p->mFrameSeq.get(), p->mTextSeq.get(), "Shortcut"));
  EXPECT_EQ(colorOf(p->mFrameSeq.get()), (std::vector<int>{0, 113, 239}));
}

TEST_F(ShortcutPanelTest, TheTankPanelKeepsTheVehiclePair) {
  TankPanel* p = open<TankPanel>(1, 10, 62);
  EXPECT_TRUE(icon(p->mIconZLSeq.get(), "G-CRUSHER"));
  EXPECT_TRUE(plays(p->mLayoutSeq.get(), "Cursor-Null"));
  EXPECT_EQ(p->mTextSeq->layer(), 28);
  p->assignShortcut(1, 1);
  EXPECT_EQ(game().recordByte(62), 0);
  EXPECT_EQ(game().recordByte(63), 1);
  EXPECT_EQ(game().recordByte(56), 0);
}

TEST_F(ShortcutPanelTest, ClosingHangsTheLabelOnItsClosingNode) {
  Panel* p = open<Panel>(0, 0);
  p->mEndRequest = 1;
  frames(2);
  EXPECT_TRUE(plays(p->mTextSeq.get(), "Text_Out"));
  EXPECT_TRUE(hangsOn(p->mFrameSeq.get(), p->mTextSeq.get(), "Shortcut1"));
  EXPECT_FALSE(shown(p->mFrameSeq.get()));
  frames(61);
  EXPECT_EQ(p->mEndRequest, 0);
}

}  // namespace
