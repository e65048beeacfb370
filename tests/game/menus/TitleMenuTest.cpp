// The title menu as the title scene drives it: entries, the cursor with its
// wheels on the entry's anchor nodes, the version text, the fades and the
// decide animation.
#include <gtest/gtest.h>

#include "engine/core/math/QelVec3.h"
#include "game/menus/cHudTitleMenu.h"
#include "tests/game/menus/FrontMenuEnv.h"

namespace {

using namespace menutest;
using Cursor = cHudTitleMenu::cHudTitleMenuCursor;

// Frame lengths of the two palette fades. They differ so that the fade test can tell whether the
// cursor ends with the logo's animation or with the wheels' shorter one.
constexpr uint16_t kLogoIn = 12, kWheelIn = 6;
constexpr float kDecideLength = 10;

// Registers three packages: "Title.osb" with a palette fade, "Plain.osb" with the same tracks but
// no fade, and "parts.osb" with the wheel track and its own fade. makeMenu() then builds a menu on
// either of the first two.
class TitleMenuTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    std::vector<std::string> names = {"TitleLogo", "Line_Shitazi", "Ver", "HowToPlay"};
    // One track per digit, named by the character itself, since the version text is drawn as a
    // sequence for each digit.
    for (char d = '0'; d <= '9'; ++d) names.push_back(std::string(1, d));
    std::vector<w::Track> tracks = stills(names);
    // Both anchors on one entry, only the first on the other.
    tracks.push_back({"GameStart", 1, {standing("body"), standing("Null01", -40, 2), standing("Null02", 40, 2)}});
    tracks.push_back({"Options", 1, {standing("body"), standing("Null01", -30, 3)}});
    tracks.push_back({"Line_Kettei", kDecideLength, {standing("body", 0, 0, kDecideLength)}});
    w::Package title = package(tracks);
    addFades(title, {{"Pallet.osp", kLogoIn, kLogoIn}});
    addPackage("Title.osb", title);
    w::Package plain = package(tracks);
    addPackage("Plain.osb", plain);
    w::Package parts = package(stills({"Tire01"}));
    addFades(parts, {{"Parts_P.osp", kWheelIn, kWheelIn}});
    addPackage("parts.osb", parts);
    startScene();
    frames(1);
  }
  // Entry i sits at y = -12 - 16 * i, so the four default entries are at -12, -28, -44 and -60.
  // The track names repeat after three, which makes entry 3 a second "GameStart".
  cHudTitleMenu* makeMenu(const char* package = "Title.osb", int32_t entries = 4) {
    auto* menu = place(new cHudTitleMenu(0, 0, 0, 0), 18);
    menu->setup(package);
    const char* tracks[] = {"GameStart", "Options", "HowToPlay", "GameStart"};
    for (int32_t i = 0; i < entries; ++i)
      EXPECT_TRUE(menu->addItem(hashName(tracks[i % 4]), QelVec3(0, -12.0f - 16.0f * i, 0)));
    return menu;
  }
};

TEST_F(TitleMenuTest, SetupEntriesAndSelection) {
  // The default constructor leaves base layer 24 and makes no cursor; that comes with setup().
  // This menu is never placed in the scene, so the test deletes it by hand.
  auto* fresh = new cHudTitleMenu;
  EXPECT_EQ(fresh->mBaseLayer, 24);
  EXPECT_EQ(fresh->cursor(), nullptr);
  delete fresh;

  cHudTitleMenu* menu = makeMenu();
  // The layers stack up from this base: logo 28, cursor line and version text 29, wheels 30,
  // entries 31.
  EXPECT_EQ(menu->mBaseLayer, 28);
  EXPECT_STREQ(menu->mOsbName.c_str(), "Title.osb");
  ASSERT_NE(menu->logo(), nullptr);
  EXPECT_EQ(menu->logo()->trackHash(), hashName("TitleLogo"));
  EXPECT_EQ(menu->logo()->layer(), 28);
  Cursor* cursor = menu->cursor();
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->getParent(), menu);
  EXPECT_EQ(cursor->QelObjParams::mParent, menu);
  EXPECT_EQ(cursor->line()->trackHash(), hashName("Line_Shitazi"));
  EXPECT_EQ(cursor->line()->layer(), 29);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(cursor->wheel(k)->trackHash(), hashName("Tire01"));
    EXPECT_EQ(cursor->wheel(k)->layer(), 30);
  }
  ASSERT_EQ(menu->itemCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(menu->item(i)->layer(), 31) << i;
    EXPECT_EQ(seqY(menu->item(i)), -12.0f - 16.0f * i) << i;
    EXPECT_NE(menu->item(i)->textureSet(), menu->logo()->textureSet()) << "entry " << i << " has its own palette";
  }

  // Entry 0 has both anchors, entry 1 only the first.
  menu->selectItem(0);
  // selectItem() moves the cursor and wheels at once; no frame is run between the call and these
  // checks.
  EXPECT_EQ(cursor->mObjController.mPosition.y, -12.0f);
  EXPECT_EQ(seqX(cursor->wheel(0)), -40.0f);
  EXPECT_EQ(seqX(cursor->wheel(1)), 40.0f);
  menu->selectItem(1);
  EXPECT_EQ(cursor->mObjController.mPosition.y, -28.0f);
  EXPECT_EQ(seqX(cursor->wheel(0)), -30.0f);
  EXPECT_EQ(seqY(cursor->wheel(0)), 3.0f);
  EXPECT_EQ(seqX(cursor->wheel(1)), 40.0f) << "no Null02: the wheel stays";
  // Entry 2 has neither anchor.
  menu->selectItem(2);
  EXPECT_EQ(seqX(cursor->wheel(0)), -30.0f);
  // With four entries, 4 is the first index past the end. Out-of-range indices leave the cursor at
  // entry 2, y = -12 - 32 = -44.
  for (int32_t ignored : {4, 5, -1}) {
    menu->selectItem(ignored);
    EXPECT_EQ(cursor->mObjController.mPosition.y, -44.0f) << ignored;
  }

  // Six entries at most.
  EXPECT_TRUE(menu->addItem(hashName("Options"), QelVec3()));
  EXPECT_TRUE(menu->addItem(hashName("Options"), QelVec3()));
  EXPECT_FALSE(menu->addItem(hashName("Options"), QelVec3()));
  EXPECT_EQ(menu->itemCount(), 6);
  // One "Options" comes from makeMenu() and two from the accepted calls above. A sequence made
  // before the limit was checked would bring the count to 4.
  EXPECT_EQ(seqsPlaying(menu, "Options").size(), 3u) << "the refused entry made no sequence";
}

TEST_F(TitleMenuTest, TheVersionSharesTheLogosPalette) {
  cHudTitleMenu* menu = makeMenu();
  frames(1);
  const std::vector<QelObjSeq*> ver = seqsPlaying(menu, "Ver");
  ASSERT_EQ(ver.size(), 1u);
  EXPECT_EQ(seqX(ver[0]), 58.0f);
  EXPECT_EQ(seqY(ver[0]), 10.0f);
  const char* version = cHudTitleMenu::kVersion;
  for (int i = 0; i < 8; ++i) {
    const std::string digit(1, version[i]);
    bool found = false;
    // A digit that occurs twice in the version has several sequences on the same track, so the x
    // position picks out the right one: 138 for the first character, 194 for the eighth.
    for (QelObjSeq* s : seqsPlaying(menu, digit.c_str()))
      if (seqX(s) == 138.0f + 8.0f * i && seqY(s) == 10.0f) {
        found = true;
        EXPECT_EQ(s->layer(), 29);
        EXPECT_EQ(s->textureSet(), menu->logo()->textureSet()) << "digit " << i;
      }
    EXPECT_TRUE(found) << "digit " << i << " at x " << 138 + 8 * i;
  }
  EXPECT_EQ(ver[0]->layer(), 29);
  EXPECT_EQ(ver[0]->textureSet(), menu->logo()->textureSet());
}

TEST_F(TitleMenuTest, AFadeInFadesTheHiddenCursorAndWaitsForTheLogo) {
  cHudTitleMenu* menu = makeMenu();
  Cursor* cursor = menu->cursor();
  // Hiding the cursor must not keep it out of the fade: its line and wheels are expected to
  // animate all the same.
  cursor->QelObjParams::mVisible = 0;
  menu->startFadeIn(512);
  frames(1);
  EXPECT_TRUE(menu->isFading());
  EXPECT_TRUE(cursor->isFading());
  for (QelObjSeq* s : {cursor->line(), cursor->wheel(0), cursor->wheel(1), menu->logo(), menu->item(3)})
    EXPECT_TRUE(isPaletteAnimating(s));
  int menuDone = -1, cursorDone = -1;
  // One frame has already run, so f = 13 is the fourteenth frame since startFadeIn(). The bound of
  // 30 turns a fade that never ends into a failed check, with menuDone left at -1.
  for (int f = 1; f <= 30 && menuDone < 0; ++f) {
    frames(1);
    // Notes the first frame on which the cursor is idle. If it outlasted the menu, the loop would
    // stop with cursorDone at -1 and the comparison below would fail.
    if (cursorDone < 0 && !cursor->isFading()) cursorDone = f;
    if (!menu->isFading()) menuDone = f;
  }
  // The line shares the logo's group: the cursor ends with it, not with its wheels.
  EXPECT_EQ(menuDone, kLogoIn + 1) << "as long as the logo's animation";
  EXPECT_EQ(cursorDone, menuDone);
  EXPECT_FALSE(isPaletteAnimating(menu->logo()));
}

TEST_F(TitleMenuTest, AFadeWithoutItsPaletteAnimationEndsAtOnce) {
  // "Plain.osb" has the same tracks but no palette animation. The busy flag is raised regardless,
  // and the next update, finding nothing to wait for, drops it.
  cHudTitleMenu* menu = makeMenu("Plain.osb");
  menu->startFadeOut(512);
  EXPECT_TRUE(menu->isFading());
  frames(1);
  EXPECT_FALSE(menu->isFading());
}

TEST_F(TitleMenuTest, DecideRestartsTheLinesAnimation) {
  cHudTitleMenu* menu = makeMenu();
  // The pointer stays good through both decides because the same sequence object is switched to
  // another track, not replaced.
  QelObjSeq* line = menu->cursor()->line();
  menu->startDecide();
  EXPECT_EQ(menu->mActionHash, hashName("coAnimCursor"));
  // Four frames take the animation past time 2 but well short of its length of 10, so the second
  // startDecide() interrupts it midway.
  frames(4);
  EXPECT_EQ(line->trackHash(), hashName("Line_Kettei"));
  const float later = line->player()->mTime;
  EXPECT_GT(later, 2.0f);
  menu->startDecide();
  frames(1);
  EXPECT_LT(line->player()->mTime, later) << "started again from its beginning";
  // Twelve frames, two more than the track's length, let the restarted animation run out. Either
  // the ended flag or a time at the length counts as finished.
  frames(uint32_t(kDecideLength) + 2);
  EXPECT_TRUE(line->player()->mEnded || line->player()->mTime >= line->player()->mLength);
}

}  // namespace
