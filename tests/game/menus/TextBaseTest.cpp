// The text element: label or literal text by whether a table is linked, a
// new sprite in place of the old, the fades that only raise the busy flag
// for one update, and the play-time formatter.
#include <gtest/gtest.h>

#include "engine/core/task/QelCoroutine.h"
#include "game/events/cTextSprite.h"
#include "game/menus/cHudTextBase.h"
#include "tests/game/menus/MenuTestEnv.h"

namespace {

// Each test starts with the popup table registered as "sys_popup_msg.tb2" and the scene one frame
// in. Tests that need a table name nothing else, so any other name yields an element without a
// link.
class TextBaseTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    addTable("sys_popup_msg.tb2", menutest::popupTable());
    startScene();
    frames(1);
  }
  // The layer argument goes to create() and ends up as the sprite's mPassIndex, while the fixed 18
  // is where place() puts the element itself.
  cHudTextBase* element(const char* table, int32_t layer = 29, uint32_t h = 0, uint32_t v = 0) {
    cHudTextBase::SPtr e = cHudTextBase::create(table, layer, h, v);
    mHeld = e;
    return place(e.get(), 18);
  }
  static std::string text(cHudTextBase* e) { return e->textSprite()->mText.c_str(); }

  // Holds the element behind the raw pointer that element() returns. A second call overwrites it,
  // so a test with two elements keeps the other reference itself.
  cHudTextBase::SPtr mHeld;
};

TEST_F(TextBaseTest, ALabelShowsTheTablesTextOnlyWhenATableIsLinked) {
  cHudTextBase* linked = element("Menus/sys_popup_msg.tb2");
  // A table not in the pool is not linked: the label is shown as it stands.
  cHudTextBase::SPtr unlinked = cHudTextBase::create("not_loaded.tb2", 29, 0, 0);
  ASSERT_NE(linked->textSprite()->table(), nullptr) << "found by the name without folders";
  EXPECT_EQ(unlinked->textSprite()->table(), nullptr);
  linked->setText("SAVE_ASK");
  unlinked->setText("SAVE_ASK");
  EXPECT_EQ(text(linked), "Save?");
  EXPECT_EQ(text(unlinked.get()), "SAVE_ASK");

  // Literal and label texts whatever is linked.
  linked->setLiteralText("OK");
  EXPECT_EQ(text(linked), "OK");
  // Unlike setText(), this does not fall back to the key as literal text. The "SAVE_ASK" set
  // earlier must still stand, which tells "unchanged" apart from "cleared".
  unlinked->setLabelText("OK");
  EXPECT_EQ(text(unlinked.get()), "SAVE_ASK") << "no table to look in: unchanged";
  // With a table linked, a missing key clears the text instead of leaving the "OK" from before.
  linked->setLabelText("NOT_THERE");
  EXPECT_EQ(text(linked), "");

  // Without a sprite every text call does nothing.
  cHudTextBase bare;
  bare.setText("OK");
  bare.setLiteralText("OK");
  bare.setLabelText("OK");
  EXPECT_EQ(bare.textSprite(), nullptr);
}

TEST_F(TextBaseTest, TheSpriteStartsEmptyWhiteAtTheOriginOnItsLayer) {
  cHudTextBase* e = element(nullptr, 31, 2, 1);
  cTextSprite* s = e->textSprite();
  EXPECT_EQ(e->mAlignH, 2u);
  EXPECT_EQ(e->mAlignV, 1u);
  EXPECT_EQ(text(e), "");
  EXPECT_EQ(s->mPassIndex, 31);
  for (float c : s->mLocalColor) EXPECT_EQ(c, 1.0f);
  for (int i : {12, 13, 14}) EXPECT_EQ(s->mLocalMatrix[i], 0.0f) << "translation element " << i;
  // There are two separate parent links, one in the object parameters and one in the work tree,
  // and createTextSprite() has to set both.
  EXPECT_EQ(s->QelObjParams::mParent, e) << "it follows the element";
  EXPECT_EQ(s->getParent(), e) << "and runs with it";
}

TEST_F(TextBaseTest, ASecondSpriteReplacesTheFirst) {
  cHudTextBase* e = element("sys_popup_msg.tb2");
  // A weak pointer, because a shared one would keep the old sprite alive and the check for its
  // release could not pass.
  QelTWeakPointer<cTextSprite> first = e->mTextSprite;
  // Layer 30 and no table differ from the first sprite's 29 and linked table, so the checks below
  // cannot be met by the old sprite.
  e->createTextSprite(nullptr, 30, 1, 1);
  frames(1);
  EXPECT_EQ(first.get(), nullptr) << "released and out of the tree";
  ASSERT_NE(e->textSprite(), nullptr);
  EXPECT_EQ(e->textSprite()->mPassIndex, 30);
  EXPECT_EQ(e->textSprite()->table(), nullptr);
  int children = 0;
  for (const auto& c : e->getChildren())
    if (cTextSprite::castFrom(c.get())) ++children;
  EXPECT_EQ(children, 1);
}

TEST_F(TextBaseTest, AFadeIsBusyOnlyUntilTheElementHasRun) {
  cHudTextBase* e = element(nullptr);
  frames(1);
  e->setControllerPosition(QelVec3(10, 20, 0));
  for (bool in : {true, false}) {
    if (in) e->startFadeIn(112);
    else e->startFadeOut(112);
    EXPECT_TRUE(e->isFading()) << (in ? "in" : "out");
    frames(1);
    EXPECT_FALSE(e->isFading()) << (in ? "in" : "out");
    // Neither fade touches position or colour: even after the fade out the sprite is still fully
    // white.
    EXPECT_EQ(e->mObjController.mPosition.x, 10.0f);
    for (float c : e->textSprite()->mLocalColor) EXPECT_EQ(c, 1.0f);
  }
}

TEST(TimeText, FramesBecomeHoursMinutesAndSeconds) {
  struct Case {
    float frames;
    const char* text;
  };
  // At 60 frames a second a minute is 3600 frames and an hour 216000, so 7776000 / 216000 gives 36
  // hours. Part seconds are cut off (59.9 frames is still 0), hours grow to a third digit at 100,
  // and a negative count reads as zero.
  for (const Case& c : {Case{0, "00:00:00"}, Case{59.9f, "00:00:00"}, Case{60, "00:00:01"}, Case{3599, "00:00:59"},
                        Case{3600, "00:01:00"}, Case{215999, "00:59:59"}, Case{216000, "01:00:00"},
                        Case{7776000, "36:00:00"}, Case{21600000, "100:00:00"}, Case{-5, "00:00:00"}}) {
    QelString t = makeTimeText(c.frames);
    EXPECT_STREQ(t.c_str(), c.text) << c.frames << " frames";
    EXPECT_EQ(t.flags(), QelString::kText) << c.frames;
  }
}

}  // namespace
