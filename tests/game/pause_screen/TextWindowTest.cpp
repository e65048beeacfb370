// The help strip's ticker as the pause menu feeds it every frame: the same
// label keeps the ticker running, a new one stands still 61 frames, scrolls
// its width plus 64 and re-enters at 380; a label without text shows
// nothing; the time scale drives both the wait and the scroll. The widths
// are laid out in a font of real glyphs, and the text is cut to its strip.
#include <gtest/gtest.h>

#include "engine/graphics/font/QelSFontEng.h"
#include "engine/graphics/scene/QelSOSprite.h"
#include "game/events/cTextSprite.h"
#include "game/menus/cHudTextBase.h"
#include "game/pause_screen/windows/cHudWorkSubTextWin.h"
#include "tests/game/pause_screen/SubScreenTestEnv.h"

namespace {

class TextWindowTest : public SubScreenTest {
 protected:
  TextWindowTest() {
    // The font engine lays the texts out in the fixture's font.
    mExtraSingletons.push_back("QelSFontEng");
    mInfoLines = menutest::table({{"SHORT", {"Go"}}, {"LONG", {std::string(40, 'W')}}, {"EMPTY", {""}}});
  }
  cHudWorkSubTextWin* open() {
    auto* w = cHudWorkSubTextWin::create(host(), 0);
    frames(1);
    return w;
  }
  // Feeds the label for the frames, as the pause menu does.
  void feed(cHudWorkSubTextWin* w, const char* label, int n) {
    for (int i = 0; i < n; ++i) {
      w->setText(label);
      frames(1);
    }
  }
  // The text's laid-out width in the strip's units.
  static float widthOf(cHudWorkSubTextWin* w) {
    const cTextSprite* s = w->mText->textSprite();
    return s && s->sprite() ? s->sprite()->bounds[2] * s->mScale : 0.0f;
  }
};

TEST_F(TextWindowTest, ANewLabelStandsThenScrollsItsWidthAndReentersAt380) {
  cHudWorkSubTextWin* w = open();
  feed(w, "LONG", 61);
  EXPECT_EQ(w->textX(), 0.0f) << "61 frames still";
  const float width = widthOf(w);
  EXPECT_FLOAT_EQ(width, 40 * kFontGlyphWidth) << "forty glyphs of the font";
  EXPECT_FLOAT_EQ(w->mWrapDistance, width + 64.0f);
  feed(w, "LONG", 1);
  EXPECT_EQ(w->textX(), -1.0f) << "a pixel a frame, and the same label does not restart it";
  const int toWrap = int(w->mWrapDistance) - 1;
  feed(w, "LONG", toWrap - 1);
  EXPECT_LE(w->textX(), -width);
  feed(w, "LONG", 2);
  EXPECT_EQ(w->textX(), 379.0f) << "jumped to 380 and scrolled on";
  // Another label starts over.
  feed(w, "SHORT", 1);
  EXPECT_EQ(w->textX(), 0.0f);
  EXPECT_FLOAT_EQ(w->mScrollDelay, 59.0f);
}

TEST_F(TextWindowTest, AScaledTextWrapsAtTheWidthItIsShownAt) {
  cHudWorkSubTextWin* w = open();
  w->mText->textSprite()->mSize = 6.0f;
  feed(w, "LONG", 1);
  EXPECT_FLOAT_EQ(w->mWrapDistance, 40 * kFontGlyphWidth / 2 + 64.0f) << "half the font's size, half its width";
}

TEST_F(TextWindowTest, TheTickerIsCutToTheStripItRunsOn) {
  cHudWorkSubTextWin* w = open();
  feed(w, "LONG", int(subtest::kStripInLength) + 2);
  ASSERT_TRUE(shown(w->mBottomSeq.get()));
  float strip[4] = {};
  ASSERT_FALSE(w->mBottomSeq->usedNodes().empty());
  ASSERT_TRUE(w->mBottomSeq->usedNodes().front()->mSprite->worldBounds(strip));
  const float* cut = w->mText->textSprite()->sprite()->sprite->mScissor;
  EXPECT_FLOAT_EQ(cut[0], strip[0]);
  EXPECT_FLOAT_EQ(cut[1], strip[1]);
  EXPECT_FLOAT_EQ(cut[0] + cut[2], strip[2]);
  EXPECT_FLOAT_EQ(cut[1] + cut[3], strip[3]);
  EXPECT_GT(40 * kFontGlyphWidth, cut[2]) << "the long text runs beyond the strip, so the cut matters";
}

TEST_F(TextWindowTest, ALabelWithoutTextShowsNothingAndTheTickerStillRuns) {
  cHudWorkSubTextWin* w = open();
  feed(w, "LONG", 3);
  for (const char* label : {"EMPTY", "NOT_IN_THE_TABLE", ""}) {
    feed(w, label, 1);
    EXPECT_STREQ(w->mText->textSprite()->mText.c_str(), "") << label << ": the last line is not left standing";
    EXPECT_FLOAT_EQ(w->mWrapDistance, 64.0f) << label;
    feed(w, label, 70);
    EXPECT_LT(w->textX(), 0.0f) << label;
    feed(w, "SHORT", 1);
  }
}

TEST_F(TextWindowTest, TheWaitAndTheScrollFollowTheTimeScale) {
  cHudWorkSubTextWin* w = open();
  w->QelObjParams::mLocalTimeScale = 0.5f;
  feed(w, "LONG", 121);
  EXPECT_EQ(w->textX(), 0.0f) << "twice as long to wait";
  feed(w, "LONG", 1);
  EXPECT_FLOAT_EQ(w->textX(), -0.5f) << "half a pixel a frame";
}

TEST_F(TextWindowTest, TheStripOpensByItselfAndClosesOnItsEndRequest) {
  cHudWorkSubTextWin* w = open();
  EXPECT_FALSE(shown(w->mBottomSeq.get()));
  frames(uint32_t(subtest::kStripInLength) + 2);
  EXPECT_TRUE(shown(w->mBottomSeq.get()));
  EXPECT_TRUE(shown(w->mMaskSeq.get()));
  EXPECT_FALSE(shown(w->mBaseSeq.get()));
  w->mEndRequest = 1;
  frames(2);
  EXPECT_FALSE(shown(w->mBottomSeq.get()));
  EXPECT_TRUE(plays(w->mBaseSeq.get(), "Base_01_Out"));
  EXPECT_EQ(w->mText->QelObjParams::mVisible, 0);
}

}  // namespace
