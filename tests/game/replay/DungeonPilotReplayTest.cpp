// Replays of the first pilot in area A's top-view dungeon, from boot on the
// demo data: a new game drives the tank along the first stage, leaves it at
// the door to the dungeon and goes in, arriving as the first pilot on foot;
// and with the demo's save its dungeon slot is continued from the file
// select, straight to the dungeon's start with the main gun at level 7 and
// two of its types on the shortcut keys.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/actor/cPlShortcut.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/player_shots/cPshWorkT01.h"
#include "game/players/cPlTDorran.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoTopStage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

cSceneStage* runningStage() {
  cApplication* app = getCurrentApplication();
  cSceneManager* scenes = app ? app->getSceneManager() : nullptr;
  return scenes ? cSceneStage::dtiCast(scenes->topScene()) : nullptr;
}

void writeDemoSave(QelTestEngine&) {
  cDataManager data;
  qelsave::buildDemoImage(data);
  std::filesystem::create_directories(std::filesystem::path(cTaskBackup::filePath()).parent_path());
  ASSERT_TRUE(qelsave::writeFile(cTaskBackup::filePath(), qelsave::encodeSaveFile(data)));
}

TEST(DungeonPilotReplay, ANewGameReachesTheDungeonThroughItsDoorAsTheFirstPilotOnFoot) {
  GameReplaySetup setup;
  setup.name = "dungeon-new-game";
  setup.talksRead = kFirstStageTalks;
  setup.finished = [](QelTestEngine&) {
    cSceneStage* stage = runningStage();
    ASSERT_NE(stage, nullptr) << "the stage is not the top scene";
    EXPECT_TRUE(stage->mRunning);
    EXPECT_EQ(stage->mAreaCode, 0x1010003u) << "area A's top-view map";
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->playerKind(), 2);
    cPlTDorran* pilot = cPlTDorran::dtiCast(game->getPlayer());
    ASSERT_NE(pilot, nullptr) << "the first pilot on foot";
    EXPECT_EQ(pilot->mainGun()->mMaxType, 0) << "a new game's gun level";
    // In front of the door he came through, then a few steps right.
    EXPECT_GT(pilot->mObjController.mPosition.x, qeldemo::kTopStartX + 32.0f);
    EXPECT_NEAR(pilot->mObjController.mPosition.y, qeldemo::kTopStartY, 16.0f);
  };
  checkGameReplay("dungeon-new-game.replay", setup);
}

TEST(DungeonPilotReplay, TheDemoSavesDungeonSlotContinuesAsTheFirstPilotAtTheDungeonsStart) {
  EXPECT_EQ(qelsave::kDemoDungeonStart[0], qeldemo::kTopStartX) << "the save resumes at the map's start marker";
  EXPECT_EQ(qelsave::kDemoDungeonStart[1], qeldemo::kTopStartY);
  GameReplaySetup setup;
  setup.name = "dungeon-slot-continue";
  setup.started = &writeDemoSave;
  setup.finished = [](QelTestEngine&) {
    cSceneStage* stage = runningStage();
    ASSERT_NE(stage, nullptr) << "the stage is not the top scene";
    EXPECT_TRUE(stage->mRunning);
    EXPECT_EQ(stage->mAreaCode, qelsave::kDemoDungeonArea);
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoDungeonSlot));
    EXPECT_EQ(game->playerKind(), 2);
    cPlTDorran* pilot = cPlTDorran::dtiCast(game->getPlayer());
    ASSERT_NE(pilot, nullptr) << "the first pilot on foot";
    EXPECT_EQ(pilot->mainGun()->mMaxType, 7);
    EXPECT_EQ(pilot->mainGun()->mWeaponType, 0);
    EXPECT_EQ(cPlShortcut::getShortcutEntry(0), qelsave::kDemoDungeonShortcuts[0]);
    EXPECT_EQ(cPlShortcut::getShortcutEntry(1), qelsave::kDemoDungeonShortcuts[1]);
    EXPECT_NEAR(pilot->mObjController.mPosition.x, qeldemo::kTopStartX, 40.0f);
    EXPECT_NEAR(pilot->mObjController.mPosition.y, qeldemo::kTopStartY, 40.0f);
  };
  checkGameReplay("dungeon-slot-continue.replay", setup);
}

}  // namespace
