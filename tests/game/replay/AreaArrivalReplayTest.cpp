// A replay of the road into area A with its arrival talk: a new game from
// boot through the file select and the descent into the first stage, where
// the arrival talk (event 2) opens as the player stands at the start and is
// read to its end with Decide. The demo trigger placed there does not act
// yet, so the test's own trigger asks for the event once the stage's events
// are booted and the tank stands in the trigger's rectangle.
#include <gtest/gtest.h>

#include "engine/core/task/QelCoroutine.h"
#include "engine/platform/app/QelSApplication.h"
#include "game/actor/cActWork.h"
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

// The arrival trigger of the demo data's first stage: event 2, centred on
// (96, 64), 8 by 8 tiles.
struct ArrivalTrigger : QelTask {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      if (!fired && inside()) fired = EvCmdSeq::requestEvent(getGameManager()->getDemo(), 2);
      if (fired && getGameManager()->getDemo()->isTalkRunning()) ++talkFrames;
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  static bool inside() {
    cSceneStage* stage = runningStage();
    cGameManager* game = getGameManager();
    cActWork* player = game ? cActWork::dtiCast(game->getPlayer()) : nullptr;
    if (!stage || !stage->mEventsBooted || !player) return false;
    const QelVec3 at = player->mObjController.mPosition;
    return at.x > 96 - 64 && at.x < 96 + 64 && at.y > 64 - 64 && at.y < 64 + 64;
  }
  bool fired = false;
  // Frames the talk window showed the talk.
  int talkFrames = 0;
};

TEST(AreaArrivalReplay, TheArrivalTalkOpensAtTheFirstStagesStartAndIsReadToItsEnd) {
  QelTSharedPointer<ArrivalTrigger> trigger;
  GameReplaySetup setup;
  setup.name = "area-a-arrival-replay";
  setup.started = [&](QelTestEngine&) {
    trigger = new ArrivalTrigger;
    QelSApplication::getInstance()->rootTask()->addChild(trigger.get());
  };
  setup.finished = [&](QelTestEngine&) {
    ASSERT_NE(runningStage(), nullptr);
    EXPECT_TRUE(trigger->fired);
    // Its two pages typed out and turned by Decide.
    EXPECT_GT(trigger->talkFrames, 60);
    cGameManager* game = getGameManager();
    EXPECT_TRUE(game->isGameFlag(96));
    EXPECT_TRUE(game->isSystemFlag(1)) << "read to its end";
    EvCmdSeq::cDemo* demo = game->getDemo();
    EXPECT_FALSE(demo->checkFlagBit(6)) << "the demo is over";
    EXPECT_FALSE(demo->isTalkRunning());
    trigger->detach();
  };
  checkGameReplay("area-a-arrival-talk.replay", setup);
}

}  // namespace
