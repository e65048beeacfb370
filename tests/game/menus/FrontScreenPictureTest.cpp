// What the window shows of the front-end screens on the demo data: the
// program booted, a plain scene in place of the first logo, the screens'
// packages and tables read from the data folder, the demo save in the
// image, and each screen drawn over the wallpaper once it has faded in.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/font/QelSFontEng.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "engine/graphics/scene/QelSOSprite.h"
#include "game/events/cTextResUpdater.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cScene.h"
#include "game/menus/cHudCalibration.h"
#include "game/menus/cHudFileSelect.h"
#include "game/menus/cHudFileSelectData.h"
#include "game/menus/cHudOption.h"
#include "game/menus/cHudPauseMenu.h"
#include "game/menus/cHudTextBase.h"
#include "game/menus/cHudWallpaper.h"
#include "tests/game/support/ProgramPicture.h"
#include "tests/game/support/SpriteArea.h"

namespace {

using spritearea::Area;
using spritearea::seqAreas;
using spritearea::spriteArea;

// The tests hand their screen to mScreen as soon as it exists: fadeIn dereferences it, and
// TearDown detaches it even when an assertion has ended the test early.
class FrontScreenPicture : public ProgramPictureTest {
 protected:
  // The wallpaper and the screens are attached to this same layer, the wallpaper first.
  static constexpr int32_t kHudLayer = 18;

  // A fatal failure in here makes GoogleTest skip the test body but still run TearDown, which may
  // then find members that were never filled.
  void SetUp() override {
    start(true);
    ASSERT_TRUE(runTo("cSceneLogo", 60));
    // The overlay can still be visible once the logo scene is reached, so the scene change waits
    // until it is hidden, for at most 60 frames.
    ASSERT_TRUE(mEngine->runUntil([&] { return !manager()->fadeOverlay()->mParams.mVisible; }, 60, "the fade-in"));
    manager()->changeScene(&cScene::sDTI, nullptr, 1);
    ASSERT_TRUE(runTo("cScene", 10));
    for (const char* name : {"Data.osb", "Data_Pl03.osb", "Icon_Weapon.osb", "Item_Pl03.osb", "Cokpit01.osb",
                             "Cokpit01_Pl02.osb", "Cokpit01_Pl03.osb", "parts.osb", "GraphicText02.osb", "Option.osb",
                             "Calibration.osb", "Wallpaper01.osb", "Cursor.osb"})
      mPackages.emplace_back(new QelResUpdaterLoadOSB(name));
    for (const char* name : {"sys_save.tb2", "sys_option.tb2", "sys_game_menu.tb2"})
      mTables.emplace_back(new cTextResUpdater(name, cTextResUpdater::kWaited));
    // A package may have no resource yet, or one that is not ready, so both are polled each frame.
    // The tables are made with kWaited and are not polled.
    ASSERT_TRUE(mEngine->runUntil(
        [&] {
          for (const auto& p : mPackages)
            if (!p->resource() || !p->resource()->isReady()) return false;
          return true;
        },
        60, "the screens' packages"));
    // The save is in the image before any screen is built; the file select tests call updateSlots
    // once and never refresh it.
    qelsave::buildDemoImage(*mApp->getDataManager());
    mWallpaper = new cHudWallpaper(0, 0, 0, 0);
    mWallpaper->attachToLayer(manager()->topScene(), kHudLayer);
  }
  void TearDown() override {
    // The HUDs go before the packages and tables they were built on, and the base class comes
    // last. The null check covers a SetUp that stopped early and a test that has already reset
    // mScreen.
    for (cHudWork::SPtr* hud : {&mScreen, &mWallpaper}) {
      if (*hud) (*hud)->detach(true);
      hud->reset();
    }
    mPackages.clear();
    mTables.clear();
    ProgramPictureTest::TearDown();
  }
  // Both fades start together and the slower one decides the wait. On a timeout the ASSERT leaves
  // only this helper: the two extra frames are skipped and the calling test goes on.
  void fadeIn() {
    mWallpaper->startFadeIn(512);
    mScreen->startFadeIn(512);
    ASSERT_TRUE(mEngine->runUntil([&] { return !mScreen->isFading() && !mWallpaper->isFading(); }, 60, "fade-in"));
    mEngine->stepFrames(2);
  }
  // matchGolden answers with an empty string on a match; otherwise its text becomes the failure
  // message.
  void expectPicture(const std::string& name) {
    const std::string diff = matchGolden(capture(), "game/menus", name);
    EXPECT_TRUE(diff.empty()) << diff;
  }

  // Holding the updaters keeps the packages and tables in use for the whole test; TearDown drops
  // them after the screens.
  std::vector<QelResUpdaterLoadOSB::SPtr> mPackages;
  std::vector<cTextResUpdater::SPtr> mTables;
  cHudWork::SPtr mWallpaper, mScreen;
};

TEST_F(FrontScreenPicture, TheFileSelectShowsTheFirstPilotsSlotInEnglish) {
  // The language is set before the screen is constructed, so texts looked up while it is built
  // already use it.
  mApp->setLanguage(cApplication::kLanguageEnglish);
  auto* screen = new cHudFileSelect(0, 0, 0, 0);
  mScreen = screen;
  screen->attachToLayer(manager()->topScene(), kHudLayer);
  screen->updateSlots();
  // The first of two pages, as the scene shows it: the next page's arrow alone.
  screen->changePage(0, 0, 1);
  // Cursor and panel are set separately: moving the cursor to row 0 is followed by an explicit
  // request for slot 0's data.
  screen->setCursor(0);
  screen->data()->showSlotData(0);
  fadeIn();
  expectPicture("file_select_first_pilot_english");
}

TEST_F(FrontScreenPicture, TheFileSelectShowsTheFirstPilotsSlot) {
  // No language is set here, so the screen comes up in the one the program booted with. The steps
  // otherwise match those of the English test.
  auto* screen = new cHudFileSelect(0, 0, 0, 0);
  mScreen = screen;
  screen->attachToLayer(manager()->topScene(), kHudLayer);
  screen->updateSlots();
  // The first of two pages, as the scene shows it: the next page's arrow alone.
  screen->changePage(0, 0, 1);
  screen->setCursor(0);
  screen->data()->showSlotData(0);
  fadeIn();
  expectPicture("file_select_first_pilot");
}

// The panel draws its texts, pictures, icons and gauges inside the window's
// data box, and the list side (rows, their markers, the cursor, the arrows
// and the buttons) stays left of it.
TEST_F(FrontScreenPicture, TheFileSelectPanelStaysInsideItsDataBox) {
  auto* screen = new cHudFileSelect(0, 0, 0, 0);
  mScreen = screen;
  screen->attachToLayer(manager()->topScene(), kHudLayer);
  screen->updateSlots();
  screen->markCopySource(1);
  screen->setCursor(0);
  screen->data()->showSlotData(0);
  fadeIn();
  // Both arrows are made visible by hand, since one page position need not show the two together.
  // No frame is stepped after this, so the screen cannot hide them again before they are measured.
  for (QelObjSeq* arrow : {screen->leftArrow(), screen->rightArrow()}) arrow->mParams.mVisible = 1;

  QelObjSeq::QelNode* node = screen->window()->findNode(hashName("data"), true);
  ASSERT_TRUE(node && node->mSprite);
  // The node's sprite as drawn is the reference box. Were it empty, every comparison below would
  // be meaningless, hence the ASSERT.
  const Area box = spriteArea(*node->mSprite);
  ASSERT_FALSE(box.empty());
  // Edges may touch: with a box of x 10..200, a sprite ending at 200 passes and one ending at 201
  // fails. The y axis points up, so bottom is the smaller value.
  auto expectInside = [&](const Area& a, const std::string& what) {
    EXPECT_TRUE(a.left >= box.left && a.right <= box.right && a.bottom >= box.bottom && a.top <= box.top)
        << what << " covers x " << a.left << ".." << a.right << ", y " << a.bottom << ".." << a.top
        << " outside the data box x " << box.left << ".." << box.right << ", y " << box.bottom << ".." << box.top;
  };

  using Data = cHudFileSelect::cHudFileSelectData;
  const Data* data = screen->data();
  // Walks the Text values as integers from 0 to kTextCount - 1, so a value added before kTextCount
  // is checked without a change here.
  for (int t = 0; t < Data::kTextCount; ++t) {
    cHudTextBase* text = data->text(Data::Text(t));
    ASSERT_TRUE(text && text->textSprite() && text->textSprite()->sprite()) << "text " << t;
    const Area a = spriteArea(*text->textSprite()->sprite()->sprite);
    // A text that draws nothing has no area to compare, so it is reported on its own instead of
    // passing unnoticed.
    ASSERT_FALSE(a.empty()) << "text " << t << " draws nothing";
    expectInside(a, "text " + std::to_string(t));
  }
  // Collects raw pointers out of four lists of smart pointers. They stay valid because the panel
  // keeps its sequences and no frame runs in between.
  std::vector<QelObjSeq*> panel = {data->areaPicture(), data->statusTitle()};
  for (const auto* list : {&data->titles(), &data->icons(), &data->gauges(), &data->cells()})
    for (const auto& seq : *list) panel.push_back(seq.get());
  // Counts the sprites measured, so the test cannot pass merely because the panel's sequences drew
  // nothing.
  size_t drawn = 0;
  for (QelObjSeq* seq : panel)
    for (const Area& a : seqAreas(seq)) {
      expectInside(a, "a panel sprite");
      ++drawn;
    }
  EXPECT_GT(drawn, 0u);

  std::vector<QelObjSeq*> list = {screen->cursor(), screen->leftArrow(), screen->rightArrow(), screen->button(0),
                                  screen->button(1)};
  for (uint32_t i = 0; i < cHudFileSelect::kRowCount; ++i)
    list.insert(list.end(), {screen->row(i)->marker(), screen->row(i)->label()});
  // Only the right edge matters for the list side. A sprite may end exactly at the box's left
  // edge.
  for (QelObjSeq* seq : list)
    for (const Area& a : seqAreas(seq))
      EXPECT_LE(a.right, box.left) << "a list sprite reaches x " << a.right << " in the data box from " << box.left;
}

// The game menu's six entries and its play time stand inside its frame,
// clear of the frame's border lines, in each language the demo has.
TEST_F(FrontScreenPicture, TheGameMenuKeepsItsEntriesInsideItsFrame) {
  for (const int32_t language : {0, int32_t(cApplication::kLanguageEnglish)}) {
    SCOPED_TRACE(language);
    // Set before the menu is constructed, because the play time caption is already filled in by
    // the constructor.
    mApp->setLanguage(language);
    auto* menu = new cHudPauseMenu(0, 0, 0, 0);
    mScreen = menu;
    menu->attachToLayer(manager()->topScene(), kHudLayer);
    // The entries have to exist before the cursor is moved: without them moveCursor changes
    // nothing.
    menu->createMenuItems();
    menu->moveCursor(0);
    fadeIn();
    Area outer;
    // Joins the frame's sprites into one box. Pieces covering x -100..0 and 0..100, for instance,
    // give -100..100.
    for (const Area& a : seqAreas(menu->frame())) {
      outer.left = std::min(outer.left, a.left);
      outer.right = std::max(outer.right, a.right);
      outer.bottom = std::min(outer.bottom, a.bottom);
      outer.top = std::max(outer.top, a.top);
    }
    ASSERT_FALSE(outer.empty());
    // The border is drawn on the frame's outer four pixels.
    constexpr float kBorder = 4.0f;
    // Each side moves inwards by the border: an outer x range of -100..100 leaves -96..96 for the
    // texts.
    const Area inner{outer.left + kBorder, outer.right - kBorder, outer.bottom + kBorder, outer.top - kBorder};
    // The caption has to come directly before the value, because the loop compares the digits with
    // the area measured just before them.
    std::vector<std::pair<std::string, cHudTextBase*>> texts = {{"play time caption", menu->timeCaption()},
                                                                {"play time", menu->timeValue()}};
    for (uint32_t i = 0; i < menu->count(); ++i) texts.emplace_back("entry " + std::to_string(i), menu->entry(i)->label());
    Area previous;
    for (const auto& [what, text] : texts) {
      ASSERT_TRUE(text && text->textSprite() && text->textSprite()->sprite()) << what;
      const Area a = spriteArea(*text->textSprite()->sprite()->sprite);
      ASSERT_FALSE(a.empty()) << what << " draws nothing";
      EXPECT_TRUE(a.left >= inner.left && a.right <= inner.right && a.bottom >= inner.bottom && a.top <= inner.top)
          << what << " covers x " << a.left << ".." << a.right << ", y " << a.bottom << ".." << a.top
          << " beyond the frame's inside x " << inner.left << ".." << inner.right << ", y " << inner.bottom << ".."
          << inner.top;
      // A strict comparison: digits that begin exactly where the caption ends fail.
      if (what == "play time") EXPECT_GT(a.left, previous.right) << "the digits start after their caption";
      previous = a;
    }
    expectPicture(language == 0 ? "game_menu" : "game_menu_english");
    // The menu has to leave the layer before the next language's menu is attached, or both would
    // be in the second picture. The wallpaper stays and simply fades in again.
    mScreen->detach(true);
    mScreen.reset();
  }
}

TEST_F(FrontScreenPicture, TheOptionListWithItsValues) {
  auto* screen = new cHudOption(0, 0, 0, 0);
  mScreen = screen;
  screen->attachToLayer(manager()->topScene(), kHudLayer);
  screen->buildLayout();
  const cHudOption::Item items[] = {{"MENU_CONTROLLER_SETTING", 0}, {"MENU_KEYBORD_SETTING", 0},
                                    {"MENU_DECIDE_CANCEL", 3},      {"MENU_LANGUAGE", 3},
                                    {"MENU_DISPLAY_MODE", 3},       {"MENU_RESOLUTION", 3},
                                    {"MENU_DELETE_ALL_SAVE", 0},    {"MENU_BACK", 1}};
  // The count is passed by hand and has to match the array's eight items.
  screen->setItems(items, 8);
  screen->title()->setText("TITLE_OPTIIONS");
  // The indices are positions in the items array: 2 to 5 are the four items whose second number is
  // 3. The pair's deduced type turns each literal into a plain pointer, so texts of different
  // lengths fit in one list.
  for (const auto& [i, value] : {std::pair{2u, "CONFIRM_TYPE_A"}, std::pair{3u, "LANGUAGE_JAPANESE"},
                                 std::pair{4u, "DISPLAY_MODE_WINDOW"}, std::pair{5u, "RESOLUTION_SIZE_0"}})
    screen->setItemText(i, value);
  screen->moveCursor(3);
  screen->setSelected(3);
  fadeIn();
  expectPicture("option_list");
}

TEST_F(FrontScreenPicture, TheCalibrationScreenLightsB) {
  cHudCalibration::SPtr screen = cHudCalibration::create();
  // This screen comes from its own create function and is not attached here. The fadeIn helper is
  // not used either, so the wallpaper's fade is never started.
  mScreen = screen.get();
  screen->startFadeIn(512);
  ASSERT_TRUE(mEngine->runUntil([&] { return !screen->isFading(); }, 60, "fade-in"));
  // The indicator is set only after the fade has ended, then two frames run so that the picture
  // shows its new state.
  screen->setIndicator(5);
  mEngine->stepFrames(2);
  expectPicture("calibration_b");
}

}  // namespace
