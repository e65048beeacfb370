// What the window shows of the front-end screens on the demo data: the
// program booted, a plain scene in place of the first logo, the screens'
// packages and tables read from the data folder, the demo save in the
// image, and each screen drawn over the wallpaper once it has faded in.
#include <string>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "game/events/cTextResUpdater.h"
#include "game/flow/cScene.h"
#include "game/menus/cHudCalibration.h"
#include "game/menus/cHudFileSelect.h"
#include "game/menus/cHudFileSelectData.h"
#include "game/menus/cHudOption.h"
#include "game/menus/cHudTextBase.h"
#include "game/menus/cHudWallpaper.h"
#include "tests/game/support/ProgramPicture.h"

namespace {

class FrontScreenPicture : public ProgramPictureTest {
 protected:
  static constexpr int32_t kHudLayer = 18;

  void SetUp() override {
    start(true);
    ASSERT_TRUE(runTo("cSceneLogo", 60));
    ASSERT_TRUE(mEngine->runUntil([&] { return !manager()->fadeOverlay()->mParams.mVisible; }, 60, "the fade-in"));
    manager()->changeScene(&cScene::sDTI, nullptr, 1);
    ASSERT_TRUE(runTo("cScene", 10));
    for (const char* name : {"Data.osb", "Data_Pl03.osb", "Icon_Weapon.osb", "Item_Pl03.osb", "Cokpit01.osb",
                             "Cokpit01_Pl02.osb", "Cokpit01_Pl03.osb", "parts.osb", "GraphicText02.osb", "Option.osb",
                             "Calibration.osb", "Wallpaper01.osb", "Cursor.osb"})
      mPackages.emplace_back(new QelResUpdaterLoadOSB(name));
    for (const char* name : {"sys_save.tb2", "sys_option.tb2"})
      mTables.emplace_back(new cTextResUpdater(name, cTextResUpdater::kWaited));
    ASSERT_TRUE(mEngine->runUntil(
        [&] {
          for (const auto& p : mPackages)
            if (!p->resource() || !p->resource()->isReady()) return false;
          return true;
        },
        60, "the screens' packages"));
    qelsave::buildDemoImage(*mApp->getDataManager());
    mWallpaper = new cHudWallpaper(0, 0, 0, 0);
    mWallpaper->attachToLayer(manager()->topScene(), kHudLayer);
  }
  void TearDown() override {
    for (cHudWork::SPtr* hud : {&mScreen, &mWallpaper}) {
      if (*hud) (*hud)->detach(true);
      hud->reset();
    }
    mPackages.clear();
    mTables.clear();
    ProgramPictureTest::TearDown();
  }
  void fadeIn() {
    mWallpaper->startFadeIn(512);
    mScreen->startFadeIn(512);
    ASSERT_TRUE(mEngine->runUntil([&] { return !mScreen->isFading() && !mWallpaper->isFading(); }, 60, "fade-in"));
    mEngine->stepFrames(2);
  }
  void expectPicture(const std::string& name) {
    const std::string diff = matchGolden(capture(), "game/menus", name);
    EXPECT_TRUE(diff.empty()) << diff;
  }

  std::vector<QelResUpdaterLoadOSB::SPtr> mPackages;
  std::vector<cTextResUpdater::SPtr> mTables;
  cHudWork::SPtr mWallpaper, mScreen;
};

TEST_F(FrontScreenPicture, TheFileSelectShowsTheFirstPilotsSlot) {
  auto* screen = new cHudFileSelect(0, 0, 0, 0);
  mScreen = screen;
  screen->attachToLayer(manager()->topScene(), kHudLayer);
  screen->updateSlots();
  screen->setCursor(0);
  screen->data()->showSlotData(0);
  fadeIn();
  expectPicture("file_select_first_pilot");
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
  screen->setItems(items, 8);
  screen->title()->setText("TITLE_OPTIIONS");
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
  mScreen = screen.get();
  screen->startFadeIn(512);
  ASSERT_TRUE(mEngine->runUntil([&] { return !screen->isFading(); }, 60, "fade-in"));
  screen->setIndicator(5);
  mEngine->stepFrames(2);
  expectPicture("calibration_b");
}

}  // namespace
