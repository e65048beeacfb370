// A replay of the road into the second boss's fight, from boot on the demo
// data: the demo save's slot 15 is continued from the file select and the
// first pilot walks east into the arena of area B's side stage, where the
// giant stands with its six footholds; the trigger box starts boss event 10,
// which walks the pilot to the mark, shuts the doors and hands over to the
// area's start demo: the boss tune, the camera's pan and the giant's
// appearance, after which the fight waits for the demo's talk, which the
// log does not read.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/task/QelTask.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/bosses/boss02/cBsWork02.h"
#include "game/bosses/boss02/cGmkWorkBs02ObjAdj.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoBs02Stage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// What the fight showed, seen every frame.
struct GiantWatch : QelTask {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      look();
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  void look() {
    ++frame;
    cGameManager* game = getGameManager();
    QelSSceneContext* scenes = QelSSceneContext::getInstance();
    QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
    if (game == nullptr || context == nullptr) return;
    if (cWork* player = game->getPlayer()) furthest = std::max(furthest, player->mObjController.mPosition.x);
    cBsWork02* boss = nullptr;
    for (const auto& c : context->layerTask(6)->getChildren())
      if (cBsWork02* b = cBsWork02::dtiCast(c.get())) boss = b;
    int platforms = 0;
    for (const auto& c : context->layerTask(2)->getChildren()) platforms += cGmkWorkBs02ObjAdj::dtiCast(c.get()) != nullptr;
    footholds = std::max(footholds, platforms);
    if (boss == nullptr) return;
    met = true;
    states |= 1u << boss->mActionState;
    walked |= boss->mObjController.mPosition.x != qeldemo::kBs02BossX;
    if (EvCmdSeq::cDemo* demo = game->peekDemo())
      if (cEventStateControl* control = demo->getEventStates())
        if (cEventBossState* state = control->bossState()) {
          furthestStep = std::max(furthestStep, state->mStep);
          code = state->mRecord.mCode;
        }
  }
  int frame = 0;
  float furthest = 0.0f;
  bool met = false, walked = false;
  uint32_t states = 0;
  int footholds = 0;
  int32_t furthestStep = 0, code = -1;
};

TEST(Bs02Replay, TheRecordedLogPasses_ThePilotMeetsTheGiantInItsArena) {
  QelTSharedPointer<GiantWatch> watch;
  GameReplaySetup setup;
  setup.name = "boss-second-giant";
  watchDemoSaveReplay(setup, watch, [&] {
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoBs02Slot));
    EXPECT_GT(watch->furthest, qeldemo::kBs02TriggerX) << "into the arena";
    EXPECT_TRUE(watch->met) << "the giant stood";
    EXPECT_EQ(watch->footholds, 6) << "its footholds rode on it";
    EXPECT_EQ(watch->code, 10) << "the trigger box started boss event 10";
    EXPECT_EQ(watch->furthestStep, cEventBossState::kStartDemoEnd)
        << "walked in, doors shut, the giant's appearance, then the demo's talk";
    EXPECT_FALSE(watch->walked) << "the fight has not begun";
    EXPECT_EQ(watch->states, 1u << cBsWork02::kStateNone);
  });
  checkGameReplay("boss-second-giant.replay", setup);
}

}  // namespace
