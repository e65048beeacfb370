// A replay of the summon pads in the demo's first stage: a new game from
// boot, the first character gets off the tank at the start, walks onto pad
// 02 and calls the tank, which stands parked on the pad afterwards.
#include <gtest/gtest.h>

#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkWork17.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"

namespace {

cGameManager* gameManager() {
  cApplication* app = getCurrentApplication();
  return app ? app->getGameManager() : nullptr;
}

TEST(PadSummonReplay, ThePilotCallsTheTankOntoPadTwo) {
  GameReplaySetup setup;
  setup.name = "pad-summon-replay";
  setup.talksRead = kFirstStageTalks;
  setup.finished = [](QelTestEngine&) {
    cGameManager* game = gameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->playerKind(), 1) << "the pilot stays on foot";
    QelVec3 parked;
    game->getParkedVehiclePos(parked);
    EXPECT_EQ(parked.x, 480.0f) << "the tank stands on the pad";
    QelVec3 resume;
    game->getResumePos(resume);
    EXPECT_EQ(resume.x, 480.0f) << "the pad is the resume point";
    EXPECT_TRUE(game->isGameFlag(cGmkWork17Base::kUsedFlag));
  };
  checkGameReplay("pad-summon-tank.replay", setup);
}

}  // namespace
