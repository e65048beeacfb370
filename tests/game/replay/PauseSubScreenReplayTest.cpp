// The pause sub-screen of the first pilot set as a player meets it, from
// boot on the demo data: a saved game continued into the first stage in the
// tank, the pause key opens the sub-screen on the vehicle's page; the page
// keys slide to the pilot's page, across to the area map and back to the
// vehicle's page, and the pause key closes it with that page kept for the
// next opening; the map, slid in, draws the rooms visited. On the tank's page a second run equips a sub-weapon, binds
// it and a main weapon to the shortcut buttons, turns Dive off and on,
// asks Hobb in vain, pages across and back, closes, and fires the bound
// sub-weapon in play. The page, both pages' focus and the record's
// selection, ability and shortcut bytes go into the state hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventHobbWormholeState.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/menus/cHudGameMenu.h"
#include "game/menus/cHudMiniMap.h"
#include "game/menus/cHudMiniMapView.h"
#include "game/pause_screen/cHudWorkPauseMenuDorran.h"
#include "game/pause_screen/cHudWorkPlSub.h"
#include "game/pause_screen/cHudWorkVantorSub.h"
#include "game/pause_screen/windows/cHudWorkSubTextWin.h"
#include "game/pause_screen/windows/cHudWorkSubWinPassenger.h"
#include "game/scenes/cSceneStage.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/store/QelPortStore.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/RoadScreens.h"
#include "tests/game/replay/ScreenCheck.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

cSceneStage* runningStage() {
  cApplication* app = getCurrentApplication();
  cSceneManager* scenes = app ? app->getSceneManager() : nullptr;
  return scenes ? cSceneStage::dtiCast(scenes->topScene()) : nullptr;
}

cHudWorkPauseMenuDorran* openPauseMenu() {
  cSceneStage* stage = runningStage();
  QelSceneTaskRoot* layer = stage ? stage->context().layerTask(cSceneStage::kPauseScreenLayer) : nullptr;
  if (!layer) return nullptr;
  for (const auto& child : layer->getChildren())
    if (auto* host = cHudGameMenu::castFrom(child.get()))
      return dynamic_cast<cHudWorkPauseMenuDorran*>(host->pauseMenu());
  return nullptr;
}

void hashPauseMenu(QelStateHasher& h, void*) {
  if (cHudWorkPauseMenuDorran* menu = openPauseMenu()) {
    h.addValue(menu->mPage);
    h.addValue(menu->mBaseX);
    if (menu->mPilotSub) h.addValue(menu->mPilotSub->mFocusPanel);
    if (menu->mVehicleSub) h.addValue(menu->mVehicleSub->mFocusPanel);
  }
  if (cGameManager* game = getCurrentApplication()->getGameManager())
    for (int32_t byte : {27, 28, 48, 62, 63}) h.addValue(game->mGameRecord[byte]);
}

void writeSave(QelTestEngine&) {
  cDataManager data;
  buildFirstAreaSlot(data, 300.0f);
  ASSERT_TRUE(writeBackupSave(data));
}

// The same save in the setting's language.
void writeSaveIn(const ScreenSetting& setting) {
  cDataManager data;
  buildFirstAreaSlot(data, 300.0f);
  qelsave::setSetting(data, cDataManager::kSetLanguage, setting.japanese ? 0 : 1);
  ASSERT_TRUE(writeBackupSave(data));
}

// The tank with its second main weapon and its homing missiles.
void writeArmedSave(QelTestEngine&) {
  cDataManager data;
  buildFirstAreaSlot(data, 300.0f, {347, 350});
  ASSERT_TRUE(writeBackupSave(data));
}

// What the log's frames show, checked as they pass.
struct PauseWatch {
  const ScreenSetting* setting = nullptr;
  int32_t pagesSeen[3] = {};
  bool pilotActiveOnItsPage = false;
  bool pilotActiveElsewhere = false;
  bool mapInputOffItsPage = false;
  bool restedOffTheTable = false;
  // At rest on the map page: frames with the map's view drawn, and the most
  // rooms drawn, the player's among them.
  int mapShown = 0, roomsShown = 0;
  bool playersRoomShown = false;
  void lookAtMap(cHudMiniMap& map) {
    cHudMiniMapView* view = map.view();
    if (!view || !view->isWorldVisible()) return;
    ++mapShown;
    int rooms = 0;
    for (const auto& [index, room] : view->rooms())
      if (room.base && room.base->mParams.isWorldVisible()) ++rooms;
    roomsShown = std::max(roomsShown, rooms);
    if (view->marker() && view->marker()->mParams.isWorldVisible()) playersRoomShown = true;
  }
  // The pilot's, the vehicle's and the map's page are pictured over the
  // stage once each has stood a while.
  static constexpr int32_t kPicturedAfter = 24;
  static constexpr const char* kPageScreens[3] = {"pilot_page_over_stage", "vehicle_page_over_stage",
                                                  "map_page_over_stage"};
  int32_t pictured = 0;
  void picture(int32_t page) {
    const std::string name = kPageScreens[page];
    ScreenShot shot = endScreenCapture(setting->japanese);
    qelGpuSetPixelsSkipped(true);
    // Every word inside the screen, its window and its title band, in the
    // game's language, standing out from the page, and the page hiding the
    // stage and the cockpit behind it, by the road's rules for the page.
    checkScreen(name, *setting, shot, roadScreens().at(name).rules);
    ++pictured;
  }
  void frame(uint32_t) {
    cHudWorkPauseMenuDorran* menu = openPauseMenu();
    if (!menu || !menu->mPilotSub) return;
    const bool sliding = menu->mBaseX != cHudWorkPauseMenuDorran::baseXFor(menu->mPage);
    if (sliding) {
      pilotActiveElsewhere |= menu->mPilotSub->mIsActive != 0;
      return;
    }
    if (menu->mPage <= 2 && pagesSeen[menu->mPage] == kPicturedAfter) picture(menu->mPage);
    if (menu->mPage <= 2) ++pagesSeen[menu->mPage];
    if (menu->mPage <= 2 && pagesSeen[menu->mPage] == kPicturedAfter) {
      qelGpuSetPixelsSkipped(false);
      beginScreenCapture();
    }
    const bool pilotPage = menu->mPage == 0;
    if (pilotPage) pilotActiveOnItsPage |= menu->mPilotSub->mIsActive && menu->mPilotSub->mIsOpened;
    else pilotActiveElsewhere |= menu->mPilotSub->mIsActive != 0;
    if (menu->mMiniMap && menu->mPage != 2 && menu->mMiniMap->mInputActive) mapInputOffItsPage = true;
    if (menu->mMiniMap && menu->mPage == 2) lookAtMap(*menu->mMiniMap);
    // At rest the page on screen stands at x 0.
    if (menu->mPageX[menu->mPage] != 0.0f) restedOffTheTable = true;
  }
};

// The pages in each language, in the window.
class PauseSubScreenPages : public ::testing::TestWithParam<ScreenSetting> {};

TEST_P(PauseSubScreenPages, ThePauseKeyOpensTheSubScreenAndThePageKeysSlideBetweenItsPages) {
  static PauseWatch watch;
  watch = PauseWatch();
  static ScreenSetting setting;
  setting = GetParam();
  watch.setting = &setting;
  GameReplaySetup setup;
  setup.name = "pause-sub-screen";
  setup.pixels = true;
  setup.started = [](QelTestEngine&) {
    writeSaveIn(setting);
    qelAddStateHashField(&hashPauseMenu, nullptr);
    qelGpuSetPixelsSkipped(true);
  };
  setup.watch = [](uint32_t frame) { watch.frame(frame); };
  setup.finished = [](QelTestEngine&) {
    qelGpuSetPixelsSkipped(false);
    qelRemoveStateHashField(&hashPauseMenu, nullptr);
    EXPECT_EQ(watch.pictured, 3) << "the pilot's, the vehicle's and the map's page pictured";
    cSceneStage* stage = runningStage();
    ASSERT_NE(stage, nullptr) << "the stage is not the top scene";
    EXPECT_FALSE(stage->mMenuOpen) << "the pause key closed the sub-screen";
    EXPECT_EQ(stage->mPauseMenuState, 1) << "the vehicle's page, on screen when it closed, is kept";
    for (int32_t page = 0; page < 3; ++page) EXPECT_GT(watch.pagesSeen[page], 0) << "page " << page;
    EXPECT_TRUE(watch.pilotActiveOnItsPage) << "the pilot's page takes the keys when on screen";
    EXPECT_FALSE(watch.pilotActiveElsewhere) << "and only then";
    EXPECT_FALSE(watch.mapInputOffItsPage);
    EXPECT_FALSE(watch.restedOffTheTable);
    // The menu opened on the vehicle's page: the map slid in shows the rooms
    // the tank has been through, the one it stands in marked.
    EXPECT_GT(watch.mapShown, 0) << "the map page draws its map";
    EXPECT_GT(watch.roomsShown, 0) << "and the rooms visited";
    EXPECT_TRUE(watch.playersRoomShown) << "and marks the tank's room";
  };
  checkGameReplay("pause-sub-screen.replay", setup);
}

// The guest's page over her stage, on a save of hers in the first area.
TEST_P(PauseSubScreenPages, TheGuestsPageReadsInsideItsWindowsInTheGamesLanguage) {
  ScreenTour tour;
  tour.name = "screens-guest-page";
  tour.save = [](cDataManager& data) {
    buildFirstAreaSlot(data, 300.0f);
    ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, cGameManager::kRecMode, {2, 7}));
  };
  // Her shortcut label is her shortcut list's title, which the game greys
  // while the list is out of focus, as it does the pilot's.
  tour.rules["guest_page_over_stage"].dimmed = {"Sub_Pl03_Skalre.osb Shortcut", "Sub_Pl03_Skalre_En.osb Shortcut"};
  checkScreenTour("screens-guest-page.replay", GetParam(), tour);
}

INSTANTIATE_TEST_SUITE_P(Languages, PauseSubScreenPages, ::testing::Values(kScreenSettings[1], kScreenSettings[0]),
                         [](const ::testing::TestParamInfo<ScreenSetting>& info) { return std::string(info.param.name); });

// What the tank's run shows, checked as its frames pass.
struct TankWatch {
  bool helpOfTheSubWeapon = false;
  bool refusedHobb = false;
  bool diveSeen[2] = {};
  int32_t diveAtOpening = -1;
  void frame(uint32_t) {
    cHudWorkPauseMenuDorran* menu = openPauseMenu();
    cGameManager* game = getCurrentApplication()->getGameManager();
    if (!menu || !menu->mVehicleSub || !game) return;
    if (menu->mTextWin && std::string(menu->mTextWin->mLabel.c_str()) == "GVANTOR_SUB_H-MISSILE") helpOfTheSubWeapon = true;
    if (menu->mVehicleSub->mFocusPanel == cHudWorkVantorSub::kPassenger && menu->mVehicleSub->mCloseRequest == 0 &&
        menu->mVehicleSub->mPassengerWin && menu->mVehicleSub->mPassengerWin->mCursor == 1)
      refusedHobb = true;
    const int32_t dive = game->mGameRecord[cGameManager::kRecAbility] & 0x1;
    if (diveAtOpening < 0) diveAtOpening = dive;
    diveSeen[dive] = true;
  }
};

TEST(PauseSubScreenReplay, TheTanksPageEquipsBindsAndSwitchesAndPlayGoesOnWithTheNewWeapon) {
  static TankWatch watch;
  watch = TankWatch();
  GameReplaySetup setup;
  setup.name = "pause-tank-page";
  setup.started = [](QelTestEngine& engine) {
    writeArmedSave(engine);
    qelAddStateHashField(&hashPauseMenu, nullptr);
  };
  setup.watch = [](uint32_t frame) { watch.frame(frame); };
  setup.finished = [](QelTestEngine&) {
    qelRemoveStateHashField(&hashPauseMenu, nullptr);
    cSceneStage* stage = runningStage();
    ASSERT_NE(stage, nullptr) << "the stage is not the top scene";
    EXPECT_FALSE(stage->mMenuOpen) << "closed on the tank's page";
    EXPECT_EQ(stage->mPauseMenuState, 1);
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->vehicleSubWeapon(), 1) << "the homing missiles equipped";
    EXPECT_EQ(game->recordByte(62), 5) << "and bound to the first shortcut";
    EXPECT_EQ(game->recordByte(63), 2) << "the second main weapon to the second";
    EXPECT_TRUE(watch.diveSeen[0] && watch.diveSeen[1]) << "Dive turned over";
    EXPECT_EQ(game->mGameRecord[cGameManager::kRecAbility] & 0x1, watch.diveAtOpening) << "and back";
    EXPECT_TRUE(watch.helpOfTheSubWeapon) << "the strip showed the row's help line";
    EXPECT_TRUE(watch.refusedHobb) << "the tank itself cannot be called";
  };
  checkGameReplay("pause-tank-page.replay", setup);
}

// A store client that notes the achievements it is given.
class AchievementStore : public QelStoreBackend, public QelStoreUserStats {
 public:
  bool init() override { return true; }
  void shutdown() override {}
  void runCallbacks() override {}
  QelStoreUserStats* userStats() override { return this; }
  QelStoreApps* apps() override { return nullptr; }
  bool requestCurrentStats() override { return true; }
  bool setAchievement(const char* name) override {
    set.push_back(name);
    return true;
  }
  bool storeStats() override {
    ++stored;
    return true;
  }
  std::vector<std::string> set;
  int stored = 0;
};

// What the wormhole run shows, checked as its frames pass.
struct WormholeWatch {
  bool closeAsked = false;
  bool requested = false;
  bool closedWithTheRequest = false;
  void frame(uint32_t) {
    cHudWorkPauseMenuDorran* menu = openPauseMenu();
    if (menu && menu->mVehicleSub && menu->mVehicleSub->mCloseRequest) closeAsked = true;
    cGameManager* game = getCurrentApplication()->getGameManager();
    EvCmdSeq::cDemo* demo = game ? game->getDemo() : nullptr;
    cEventStateControl* states = demo ? demo->getEventStates() : nullptr;
    cEventHobbWormholeState* hole = states ? states->wormholeState() : nullptr;
    if (hole && hole->mRecord.mFlagBytes[cEventHobbWormholeState::kPauseMenu]) requested = true;
    if (closeAsked && !menu) closedWithTheRequest = true;
  }
};

TEST(PauseSubScreenReplay, HobbCallsTheParkedTankThroughTheWormholeAndTheMenuClosesByItself) {
  static WormholeWatch watch;
  watch = WormholeWatch();
  static AchievementStore store;
  store = AchievementStore();
  GameReplaySetup setup;
  setup.name = "pause-wormhole";
  setup.started = [](QelTestEngine& engine) {
    writeSave(engine);
    qelAddStateHashField(&hashPauseMenu, nullptr);
    qelStoreSetBackend(&store);
    ASSERT_TRUE(qelStoreInit());
  };
  setup.watch = [](uint32_t frame) { watch.frame(frame); };
  setup.finished = [](QelTestEngine&) {
    qelRemoveStateHashField(&hashPauseMenu, nullptr);
    qelStoreShutdown();
    qelStoreSetBackend(nullptr);
    EXPECT_EQ(store.set, (std::vector<std::string>{"NEW_ACHIEVEMENT_1_13"})) << "the wormhole's achievement";
    EXPECT_EQ(store.stored, 1);
    EXPECT_TRUE(watch.closeAsked) << "choosing Hobb asks the menu to close";
    EXPECT_TRUE(watch.requested) << "and the wormhole for the parked tank";
    EXPECT_TRUE(watch.closedWithTheRequest) << "the menu closed without a close key";
  };
  checkGameReplay("pause-wormhole.replay", setup);
}

}  // namespace
