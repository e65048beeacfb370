// A replay of the road into area A with its arrival talk: a new game from
// boot through the file select and the descent into the first stage, where
// the arrival talk (event 2) opens as the player stands at the start and is
// read to its end with Decide. The demo trigger placed there starts it once
// the stage's events are booted, as the tank stands in its rectangle.
#include <gtest/gtest.h>

#include "engine/core/task/QelCoroutine.h"
#include "engine/platform/app/QelSApplication.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"

namespace {

cSceneStage* runningStage() {
  cApplication* app = getCurrentApplication();
  cSceneManager* scenes = app ? app->getSceneManager() : nullptr;
  return scenes ? cSceneStage::dtiCast(scenes->topScene()) : nullptr;
}

// Counts the frames the talk window shows a talk in a running stage.
struct TalkWatch : QelTask {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      if (runningStage() && getGameManager()->getDemo()->isTalkRunning()) ++talkFrames;
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  int talkFrames = 0;
};

TEST(AreaArrivalReplay, TheArrivalTalkOpensAtTheFirstStagesStartAndIsReadToItsEnd) {
  QelTSharedPointer<TalkWatch> watch;
  GameReplaySetup setup;
  setup.name = "area-a-arrival-replay";
  setup.started = [&](QelTestEngine&) {
    watch = new TalkWatch;
    QelSApplication::getInstance()->rootTask()->addChild(watch.get());
  };
  setup.finished = [&](QelTestEngine&) {
    ASSERT_NE(runningStage(), nullptr);
    // Its two pages typed out and turned by Decide.
    EXPECT_GT(watch->talkFrames, 60);
    cGameManager* game = getGameManager();
    EXPECT_TRUE(game->isGameFlag(96));
    EXPECT_TRUE(game->isSystemFlag(1)) << "read to its end";
    EvCmdSeq::cDemo* demo = game->getDemo();
    EXPECT_FALSE(demo->checkFlagBit(6)) << "the demo is over";
    EXPECT_FALSE(demo->isTalkRunning());
    watch->detach();
  };
  checkGameReplay("area-a-arrival-talk.replay", setup);
}

}  // namespace
