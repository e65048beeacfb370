// Replays of the road from the title into the game, from boot on the demo
// data: a new game through the file select, the descent and the first stage;
// and a save continued into its resume area without the descent, then left
// through the in-game menu's Exit Game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneDTI.h"
#include "game/flow/cSceneManager.h"
#include "game/scenes/cSceneFileSelect.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoStage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

std::vector<std::string> stack() {
  std::vector<std::string> names;
  if (cApplication* app = getCurrentApplication())
    if (cSceneManager* scenes = app->getSceneManager())
      for (const cSceneManager::Record& r : scenes->records()) names.push_back(r.type->getName());
  return names;
}

constexpr float kResumeX = 300.0f;

cSceneStage* runningStage() {
  cApplication* app = getCurrentApplication();
  cSceneManager* scenes = app ? app->getSceneManager() : nullptr;
  return scenes ? cSceneStage::dtiCast(scenes->topScene()) : nullptr;
}

TEST(StageRoadReplay, ANewGameFromTheTitleReachesTheFirstStage) {
  GameReplaySetup setup;
  setup.name = "stage-road-replay";
  setup.talksRead = kFirstStageTalks;
  setup.finished = [](QelTestEngine&) {
    const std::vector<std::string> names = stack();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "cSceneStage");
    cSceneStage* stage = runningStage();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->mRunning);
    EXPECT_EQ(stage->mAreaCode, 0x1000002u);
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_TRUE(game->isGameFlag(cSceneStage::kFlagTakenOff));
    EXPECT_EQ(game->mSlot, 0u);
    EXPECT_EQ(game->mStartPos[0], qeldemo::kFirstStartX);
  };
  checkGameReplay("file-select-new-game.replay", setup);
}

// The save holds one used slot whose resume point lies in the first area,
// away from its start marker, with the take-off behind it.
void writeContinueSave(QelTestEngine&) {
  cDataManager data;
  buildFirstAreaSlot(data, kResumeX);
  ASSERT_TRUE(writeBackupSave(data));
}

TEST(StageRoadReplay, ASavedGameContinuesAtItsResumePointWithoutTheDescent) {
  GameReplaySetup setup;
  setup.name = "stage-road-continue";
  setup.started = &writeContinueSave;
  setup.finished = [](QelTestEngine&) {
    cSceneStage* stage = runningStage();
    ASSERT_NE(stage, nullptr) << "the stage is not the top scene";
    EXPECT_TRUE(stage->mRunning);
    EXPECT_EQ(stage->mAreaCode, 0x1000002u);
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->mSlot, 0u);
    EXPECT_TRUE(game->isGameFlag(248));
    EXPECT_EQ(game->mStartPos[0], kResumeX);
  };
  checkGameReplay("file-select-continue.replay", setup);
}

TEST(StageRoadReplay, TheInGameMenusExitGameGoesBackToTheTitle) {
  GameReplaySetup setup;
  setup.name = "stage-road-game-menu-exit";
  setup.started = &writeContinueSave;
  setup.finished = [](QelTestEngine&) {
    const std::vector<std::string> names = stack();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "cSceneTitle");
    for (const std::string& name : names) {
      EXPECT_NE(name, "cSceneStage");
      EXPECT_NE(name, "cSceneGameMenu");
    }
  };
  checkGameReplay("game-menu-exit.replay", setup);
}

}  // namespace
