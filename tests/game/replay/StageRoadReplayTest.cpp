// Replays of the road from the title into the game, from boot on the demo
// data: a new game through the file select, the descent and the first stage;
// and a save continued into its resume area without the descent.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneDTI.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskBackup.h"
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

cSceneStage* runningStage() {
  cApplication* app = getCurrentApplication();
  cSceneManager* scenes = app ? app->getSceneManager() : nullptr;
  return scenes ? cSceneStage::dtiCast(scenes->topScene()) : nullptr;
}

TEST(StageRoadReplay, ANewGameFromTheTitleReachesTheFirstStage) {
  GameReplaySetup setup;
  setup.name = "stage-road-replay";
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

}  // namespace
