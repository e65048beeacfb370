// The option screen and the extra page as their scenes drive them: the
// fixed parts, entries on the rows of the package's anchors, the cursor,
// the highlight, the texts, and the fade that hides cursor, title and
// entries until the frame's palette animation ends.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/math/QelVec3.h"
#include "engine/graphics/font/QelResBMPFont.h"
#include "game/events/cTextSprite.h"
#include "game/menus/cHudCursor.h"
#include "game/menus/cHudExtra.h"
#include "game/menus/cHudOption.h"
#include "game/menus/cHudTextBase.h"
#include "tests/game/menus/FrontMenuEnv.h"
#include "tools/objseq/QelFaceFontWriter.h"

namespace {

using namespace menutest;
using Item = cHudOption::Item;

// SetUp renders the test font from this file. If rendering fails, the ASSERT_TRUE there stops each
// test of the fixture before its body runs.
constexpr const char* kGothic = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
// Given for both fade values of the frame's palette, against 3 for the window's and the heading's,
// so the frame's animation is the last to end. The fade test derives its frame count from it: 6 +
// 2 = 8.
constexpr uint16_t kFrameIn = 6;
// Anchors: labels at x -100, values at 60, centres at -120, rows 16 apart.
float rowY(int i) { return 60.0f - 16.0f * float(i); }
const QelVec3 kResetCentre(-120, -80, 0), kBackCentre(-120, -96, 0);

// Fixture that builds a font, three packages and a text table in memory with anchor positions
// picked here, so the tests can check placement by plain arithmetic.
class OptionScreenTest : public MenuTest {
 protected:
  // Added in the constructor because SetUp calls MenuTest::SetUp first, and the list has to be
  // filled by then.
  OptionScreenTest() { mExtraSingletons.push_back("QelSFontEng"); }
  void SetUp() override {
    MenuTest::SetUp();
    // The bitmap font the labels are laid out with, so the back entry has
    // a width.
    qelgfxwriter::Font font;
    std::string why;
    // Holds each letter of the four texts in the table below, plus the space. A new label with
    // other letters needs them added here to have glyphs.
    const std::string chars = "BacktoheilSundLgDfs ";
    ASSERT_TRUE(qelgfxwriter::renderFaceFont({kGothic, 12, 256, {{"ja", chars}, {"en", chars}}, true}, font, why))
        << why;
    const qelgfxwriter::Bytes bytes = qelgfxwriter::writeFont(font);
    QelSharedBuffer::SPtr file(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
    std::memcpy(file->data(), bytes.data(), bytes.size());
    mFont = new QelResBMPFont("BMPFont12.bfb");
    ASSERT_TRUE(qelBuildBMPFont(*mFont, *file, why)) << why;
    // WindowTitle_Null has to stay the first element: the fixture without a title anchor removes
    // it by erasing the front of this list.
    std::vector<w::Node> text = {standing("WindowTitle_Null", 0, 90), standing("InitialSetting_Null", -100, -80),
                                 standing("Back_Null", -100, -96)};
    // The reset and back anchors carry the same names in both tracks but differ in x, -100 for the
    // text and -120 for the centre. That gap of 20 is what the label offsets are tested against.
    std::vector<w::Node> centres = {standing("InitialSetting_Null", kResetCentre.x, kResetCentre.y),
                                    standing("Back_Null", kBackCentre.x, kBackCentre.y)};
    // Rows are numbered from 01 to 08, and their y runs from 60 down to 60 - 16 * 7 = -52, above
    // the reset row at -80. The single leading zero is enough for up to nine rows.
    for (int i = 0; i < 8; ++i) {
      const std::string n = "0" + std::to_string(i + 1);
      text.push_back(standing("l_" + n, -100, rowY(i)));
      text.push_back(standing("r_" + n, 60, rowY(i)));
      centres.push_back(standing("c_" + n, -120, rowY(i)));
    }
    if (!mTitleAnchor) text.erase(text.begin());
    std::vector<w::Track> tracks = stills({"Window01", "Cursor_Select"});
    tracks.push_back({"Text_Null", 1, text});
    tracks.push_back({"Cursor_Null", 1, centres});
    w::Package option = package(tracks);
    addFades(option, {{"Option_P.osp", 3, 3}});
    addPackage("Option.osb", option);
    w::Package heading = package(stills({"Options", "Extra"}));
    addFades(heading, {{"GraphicText02.osp", 3, 3}});
    addPackage("GraphicText02.osb", heading);
    w::Package parts = package(stills({"Frame01"}));
    addFades(parts, {{"Parts_P.osp", kFrameIn, kFrameIn}});
    addPackage("parts.osb", parts);
    addTable("sys_option.tb2", table({{"OPT_SOUND", {"Sound"}}, {"OPT_LANG", {"Language"}},
                                      {"OPT_BACK", {"Back to the title"}}, {"OPT_RESET", {"Defaults"}}}));
    startScene();
    frames(1);
  }
  // Calls buildLayout itself, so a test can read the window, cursor and slots without running a
  // frame first. The type parameter lets the extra page go through the same steps.
  template <class T = cHudOption>
  T* makeScreen() {
    T* screen = place(new T(0, 0, 0, 0), 18);
    screen->buildLayout();
    return screen;
  }
  // Gives "?" for a null text or one without a sprite, so a missing label shows up as a failed
  // comparison instead of a crash.
  static std::string textOf(cHudTextBase* t) { return t && t->textSprite() ? t->textSprite()->mText.c_str() : "?"; }
  static QelVec3 posOf(const cWork* w) { return w->mObjController.mPosition; }

  void TearDown() override {
    mFont.reset();
    MenuTest::TearDown();
  }

  // SetUp reads this while building the text track, so a derived fixture has to change it in its
  // constructor; a test body would be too late.
  bool mTitleAnchor = true;
  QelResBMPFont::SPtr mFont;
};

TEST_F(OptionScreenTest, TheLayoutPlacesItsPartsOnTheirLayers) {
  cHudOption* screen = makeScreen();
  EXPECT_EQ(screen->window()->trackHash(), hashName("Window01"));
  EXPECT_EQ(screen->window()->layer(), 28);
  EXPECT_EQ(screen->frame()->trackHash(), hashName("Frame01"));
  EXPECT_EQ(screen->frame()->layer(), 28);
  EXPECT_EQ(screen->heading()->trackHash(), hashName("Options"));
  EXPECT_EQ(screen->heading()->layer(), 29);
  EXPECT_EQ(seqY(screen->heading()), 120.0f);
  ASSERT_NE(screen->title(), nullptr);
  EXPECT_EQ(screen->title()->getParent(), screen);
  EXPECT_EQ(screen->title()->mAlignH, 1u);
  EXPECT_EQ(screen->title()->mAlignV, 2u);
  EXPECT_EQ(posOf(screen->title()).y, 90.0f) << "at WindowTitle_Null";
  ASSERT_NE(screen->cursor(), nullptr);
  EXPECT_EQ(screen->cursor()->QelObjParams::mVisible, 0);
  EXPECT_EQ(screen->cursor()->piece(cHudCursor::kLeft)->layer(), 30);
  EXPECT_EQ(screen->slotPosition(7).y, rowY(7));
  EXPECT_EQ(screen->slotPosition(9).y, kBackCentre.y);
  // No entries have been set yet, so this is the width the screen has before a back entry supplies
  // one.
  EXPECT_EQ(screen->backWidth(), 48.0f);
}

TEST_F(OptionScreenTest, EntriesStandOnTheRowsOfTheirKinds) {
  cHudOption* screen = makeScreen();
  // A three-entry sub-menu whose back entry is at index 2.
  Item items[] = {{"OPT_SOUND", cHudOption::kValue}, {"OPT_LANG", cHudOption::kPlain}, {"OPT_BACK", cHudOption::kBack}};
  screen->setItems(items, 3);
  ASSERT_EQ(screen->count(), 3u);
  cHudOption::cHudOptionMenu* sound = screen->entry(0);
  EXPECT_EQ(posOf(sound).y, rowY(0));
  // Positions are relative to the entry, which stands on its centre anchor: the label is at -100 -
  // (-120) = 20 and the value below at 60 - (-120) = 180.
  EXPECT_EQ(posOf(sound->label()).x, 20.0f) << "label anchor minus the centre";
  EXPECT_EQ(textOf(sound->label()), "Sound");
  ASSERT_NE(sound->value(), nullptr);
  EXPECT_EQ(posOf(sound->value()).x, 180.0f);
  EXPECT_EQ(screen->entry(1)->value(), nullptr);
  // Held by a shared pointer because setItems replaces the entries further down, and the test
  // still asks the old one for its parent afterwards.
  cHudOption::cHudOptionMenu::SPtr back(screen->entry(2));
  EXPECT_EQ(posOf(back.get()).y, kBackCentre.y) << "the back entry stands on the Back_Null row";
  EXPECT_GT(screen->backWidth(), 0.0f);
  EXPECT_EQ(screen->backWidth(), back->labelWidth());

  screen->moveCursor(2);
  // On the back row the cursor moves 24 right of the centre, to x = -96, and takes the label's
  // width; on an ordinary row its width is 263.
  EXPECT_EQ(posOf(screen->cursor()).x, kBackCentre.x + 24.0f);
  EXPECT_EQ(screen->cursor()->totalWidth(), screen->backWidth());
  screen->moveCursor(0);
  EXPECT_EQ(posOf(screen->cursor()).y, rowY(0));
  EXPECT_EQ(screen->cursor()->totalWidth(), 263.0f);
  screen->moveCursor(3);  // past the count: ignored
  EXPECT_EQ(posOf(screen->cursor()).y, rowY(0));

  screen->setItemText(1, "ON");  // a plain entry has no value text
  EXPECT_EQ(screen->entry(1)->value(), nullptr);
  // The argument is a key of the text table, not the text itself: OPT_LANG comes out as
  // "Language".
  screen->setItemText(0, "OPT_LANG");
  EXPECT_EQ(textOf(sound->value()), "Language");
  screen->setItemLabel(1, "OPT_SOUND");
  EXPECT_EQ(textOf(screen->entry(1)->label()), "Sound");

  screen->setSelected(1);
  for (uint32_t i = 0; i < 3; ++i)
    EXPECT_EQ(screen->entry(i)->highlight()->mParams.mVisible, i == 1 ? 1 : 0) << i;

  // Entries at indexes 8 and 9 use the reset and back rows; a kind 2 entry
  // the reset row wherever it stands.
  Item ten[10];
  for (Item& i : ten) i = {"OPT_SOUND", cHudOption::kPlain};
  // Index 0 would stand at y = 60 by its position; the reset kind moves it to -80. Entries 8 and 9
  // stay plain, so their rows come from the index alone.
  ten[0].kind = cHudOption::kReset;
  screen->setItems(ten, 10);
  EXPECT_EQ(back->getParent(), screen) << "the old entry leaves at its next update";
  frames(1);
  EXPECT_EQ(back->getParent(), nullptr);
  EXPECT_EQ(posOf(screen->entry(0)).y, kResetCentre.y);
  EXPECT_EQ(posOf(screen->entry(8)).y, kResetCentre.y);
  EXPECT_EQ(posOf(screen->entry(9)).y, kBackCentre.y);
  EXPECT_EQ(posOf(screen->entry(7)).y, rowY(7));
}

TEST_F(OptionScreenTest, TheScreenKeepsItsOwnCopyOfTheTableAndRefusesWhatItCannotShow) {
  cHudOption* screen = makeScreen();
  Item items[14];
  for (Item& i : items) i = {"OPT_SOUND", cHudOption::kPlain};
  items[1] = {"OPT_LANG", 9};  // no such kind
  screen->setItems(items, 14);
  EXPECT_EQ(screen->count(), 12u) << "twelve at most";
  EXPECT_EQ(screen->entry(1)->kind(), cHudOption::kPlain);
  EXPECT_EQ(screen->entry(1)->value(), nullptr);
  // The caller's table changes after the hand-over: the screen does not
  // read it again.
  items[0] = {nullptr, cHudOption::kBack};
  // Entry 0 was handed over as plain. Had the screen read the changed table, the cursor would take
  // the back entry's width instead of 263.
  screen->moveCursor(0);
  EXPECT_EQ(screen->cursor()->totalWidth(), 263.0f);

  screen->setItems(items, 0);
  EXPECT_EQ(screen->count(), 0u);
  // With a count of zero, index 0 is already out of range, so both calls must do nothing harmful.
  screen->setSelected(0);
  screen->moveCursor(0);
  frames(1);
  for (uint32_t i = 0; i < cHudOption::kMaxItems; ++i) EXPECT_EQ(screen->entry(i), nullptr) << i;
}

TEST_F(OptionScreenTest, AFadeInShowsCursorTitleAndEntriesWhenTheFrameHasFadedIn) {
  cHudOption* screen = makeScreen();
  Item items[] = {{"OPT_SOUND", cHudOption::kPlain}, {"OPT_BACK", cHudOption::kBack}};
  screen->setItems(items, 2);
  screen->startFadeIn(512);
  frames(1);
  int shownAt = -1;
  // One frame has run before the loop and each hidden pass runs one more, so f equals the frames
  // since the fade began. A result of 8 means all four were still hidden after 7 frames; if
  // nothing appears within the limit, shownAt stays -1 and the check below fails.
  for (int f = 1; f <= 20 && shownAt < 0; ++f) {
    const bool hidden = !screen->cursor()->QelObjParams::mVisible && !screen->title()->QelObjParams::mVisible &&
                        !screen->entry(0)->QelObjParams::mVisible && !screen->entry(1)->QelObjParams::mVisible;
    if (!hidden) {
      shownAt = f;
      break;
    }
    EXPECT_TRUE(screen->isFading()) << "frame " << f;
    frames(1);
  }
  // The animation's frames, the update its player ends in, and the fade
  // seeing it.
  EXPECT_EQ(shownAt, kFrameIn + 2);
  EXPECT_TRUE(screen->cursor()->QelObjParams::mVisible);
  EXPECT_TRUE(screen->entry(1)->QelObjParams::mVisible);
  // The fade still needs one more update after the parts appear before it reports its end.
  frames(1);
  EXPECT_FALSE(screen->isFading());

  screen->startFadeOut(512);
  frames(1);
  EXPECT_FALSE(screen->cursor()->QelObjParams::mVisible) << "hidden from the start of the fade-out";
  EXPECT_FALSE(screen->entry(0)->QelObjParams::mVisible);
  frames(kFrameIn + 2);
  EXPECT_FALSE(screen->isFading());
  EXPECT_FALSE(screen->title()->QelObjParams::mVisible);
}

TEST_F(OptionScreenTest, TheExtraPageDiffersOnlyByItsHeading) {
  cHudOption* option = makeScreen();
  cHudExtra* extra = makeScreen<cHudExtra>();
  EXPECT_EQ(option->heading()->trackHash(), hashName("Options"));
  EXPECT_EQ(extra->heading()->trackHash(), hashName("Extra"));
  EXPECT_EQ(extra->heading()->layer(), option->heading()->layer());
  EXPECT_EQ(seqY(extra->heading()), seqY(option->heading()));
  // Compares the two screens with each other, so it also covers slots that have no anchor in the
  // test package.
  for (uint32_t i = 0; i < cHudOption::kMaxItems; ++i) EXPECT_EQ(extra->slotPosition(i).y, option->slotPosition(i).y);
  EXPECT_EQ(extra->window()->trackHash(), option->window()->trackHash());
  EXPECT_EQ(posOf(extra->title()).y, posOf(option->title()).y);
  EXPECT_NE(QelDTI::findByName("cHudExtra"), nullptr);
  EXPECT_NE(QelDTI::findByName("cHudOption::cHudOptionMenu"), nullptr);
}

class OptionScreenWithoutTitleAnchor : public OptionScreenTest {
 protected:
  // Runs after the base constructor and before SetUp, which then leaves WindowTitle_Null out of
  // the text track.
  OptionScreenWithoutTitleAnchor() { mTitleAnchor = false; }
};

TEST_F(OptionScreenWithoutTitleAnchor, TheTitleStaysAtTheOrigin) {
  cHudOption* screen = makeScreen();
  EXPECT_EQ(posOf(screen->title()).x, 0.0f);
  // This is the check that tells the cases apart: with the anchor y would be 90, while x is 0
  // either way.
  EXPECT_EQ(posOf(screen->title()).y, 0.0f);
}

}  // namespace
