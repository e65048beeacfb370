// The front end's and the menus' screens as a player reads them, in both
// languages, in the 1248 x 720 window and full screen at 1920 x 1080: two
// logs walk them (see their comments) and every screen they name is
// captured and checked (tests/game/replay/ScreenCheck.h).
#include <gtest/gtest.h>

#include <string>

#include "game/flow/cDataManager.h"
#include "tests/game/replay/ScreenCheck.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

class FrontScreens : public ::testing::TestWithParam<ScreenSetting> {};

TEST_P(FrontScreens, TheFrontEndFromAFirstStartToTheGuestsFileSelect) {
  ScreenTour tour;
  tour.name = "screens-front-end";
  // A first start: the settings of a new save file, not yet calibrated.
  tour.save = [](cDataManager& image) { qelsave::buildDefaultImage(image); };
  // The keyboard list's reset and back rows keep the value texts of the
  // rows they stand on, empty; the guest's question dims her file list.
  tour.rules["options_keyboard"].mayBeEmpty = {"cHudOption::cHudOptionMenu"};
  tour.rules["guest_start_question"].dimmed = {"cHudFileSelect::cHudFileSelectData"};
  checkScreenTour("screens-front-end.replay", GetParam(), tour);
}

TEST_P(FrontScreens, TheFileSelectAndTheGameMenuOnTheDemosSave) {
  ScreenTour tour;
  tour.name = "screens-game";
  tour.save = [](cDataManager& image) { qelsave::buildDemoImage(image); };
  // The question dims the panel behind it.
  tour.rules["file_select_question"].dimmed = {"cHudFileSelect::cHudFileSelectData"};
  checkScreenTour("screens-game.replay", GetParam(), tour);
}

INSTANTIATE_TEST_SUITE_P(Settings, FrontScreens, ::testing::ValuesIn(kScreenSettings),
                         [](const ::testing::TestParamInfo<ScreenSetting>& info) { return std::string(info.param.name); });

}  // namespace
