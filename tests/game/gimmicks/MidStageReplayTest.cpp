// Replays of area A's middle stage from its start, entered as a landing
// enters it (a new game's tank at the area's start marker): the tank drives
// right over the bedrock and through the pool, its pilot gets off before
// the step, rides the flower walker up and over the step and steps off onto
// the ledge, where the fetcher brings the tank to him; and the pilot
// walking into the pool while it is poisoned and back out. The hash takes
// the player, the parked vehicle, the gimmicks' states and the bedrock's
// map cells every 60 frames.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/task/QelStateHash.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cPlWork.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkHitCell.h"
#include "game/gimmicks/cGmkWork19.h"
#include "game/gimmicks/cGmkWork20.h"
#include "game/gimmicks/cGmkWork21.h"
#include "game/gimmicks/cGmkWork22.h"
#include "game/scenes/cSceneGameParams.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoMidStage.h"

namespace {

cGameManager* gameManager() {
  cApplication* app = getCurrentApplication();
  return app ? app->getGameManager() : nullptr;
}

template <class W>
W* firstGimmick() {
  cWorkGroup* group = getWorkGroup(cWorkGroup::kGimmicks);
  W* found = nullptr;
  if (group != nullptr)
    group->forEach([&](QelWorkBase* w) {
      if (found == nullptr) found = W::castFrom(w);
    });
  return found;
}

void enterMidStage() {
  cApplication* app = getCurrentApplication();
  ASSERT_NE(app, nullptr);
  app->getGameManager()->startNewGame();
  cSceneStageParams::SPtr p(new cSceneStageParams);
  p->mAreaCode = int32_t(qeldemo::kMidStageArea);
  p->mEntryMode = cSceneStageParams::kEntryStart;
  app->getSceneManager()->changeScene("cSceneStage", p.get(), 0);
}

void hashStage(QelStateHasher& h, void*) {
  cGameManager* game = gameManager();
  cWork* player = game != nullptr ? game->getPlayer() : nullptr;
  h.addValue(player != nullptr);
  if (player == nullptr) return;
  h.addValue(game->playerKind());
  h.addValue(player->mObjController.mPosition.x);
  h.addValue(player->mObjController.mPosition.y);
  QelVec3 parked;
  game->getParkedVehiclePos(parked);
  h.addValue(parked.x);
  h.addValue(parked.y);
  if (cGmkWork19* g = firstGimmick<cGmkWork19>()) {
    h.addValue(g->mAnimIndex);
    if (cGmkWork19Water* w = g->mWater.get()) h.addValue(w->mPurified);
  }
  if (cGmkWork21* w = firstGimmick<cGmkWork21>()) {
    h.addValue(w->mActionHash);
    h.addValue(w->mObjController.mPosition.x);
    h.addValue(w->mObjController.mPosition.y);
  }
  if (cGmkWork22* f = firstGimmick<cGmkWork22>()) {
    h.addValue(f->mActionHash);
    h.addValue(f->mObjController.mPosition.x);
  }
  if (QelScroll* scroll = gmkStageScroll())
    for (int32_t row = 0; row < 15; ++row)
      for (int32_t column = 0; column < 64; ++column) {
        const uint16_t t = scroll->getTile(0, column, row);
        if (t >= cGmkWork20::kFirstTile) h.addValue(uint32_t(row << 16 | column) ^ t);
      }
}

// The stage is entered as the start-up reaches the opening demo, from the
// watch of the log's frames: the calibration and the logo would replace a
// scene changed any earlier.
bool gEntered = false;

void enterAtTheOpening(uint32_t) {
  cApplication* app = getCurrentApplication();
  cScene* top = app && app->getSceneManager() ? app->getSceneManager()->topScene() : nullptr;
  if (gEntered || top == nullptr || std::string(top->getDTI()->getName()) != "cSceneOPDemo") return;
  gEntered = true;
  enterMidStage();
}

GameReplaySetup midStageSetup(const char* name) {
  gEntered = false;
  GameReplaySetup setup;
  setup.name = name;
  setup.started = [](QelTestEngine&) { qelAddStateHashField(&hashStage, nullptr); };
  setup.watch = &enterAtTheOpening;
  return setup;
}

TEST(MidStageReplay, ThePilotRidesTheWalkerOverTheStepAndTheFetcherBringsTheTank) {
  GameReplaySetup setup = midStageSetup("mid-stage-walker-fetcher");
  setup.finished = [](QelTestEngine&) {
    qelRemoveStateHashField(&hashStage, nullptr);
    cGameManager* game = gameManager();
    ASSERT_NE(game, nullptr);
    cWork* p = game->getPlayer();
    ASSERT_NE(p, nullptr);
    EXPECT_GE(p->mObjController.mPosition.y, qeldemo::kMidLedgeY) << "the pilot stands on the ledge";
    QelVec3 parked;
    game->getParkedVehiclePos(parked);
    EXPECT_FLOAT_EQ(parked.x, qeldemo::kMidEndX) << "the fetcher brought the tank";
    EXPECT_EQ(game->getParkedVehicleArea(), qeldemo::kMidStageArea);
  };
  checkGameReplay("mid-stage-walker-fetcher.replay", setup);
}

TEST(MidStageReplay, ThePilotWalksIntoThePoisonedPoolAndOut) {
  GameReplaySetup setup = midStageSetup("mid-stage-poison-pool");
  setup.finished = [](QelTestEngine&) {
    qelRemoveStateHashField(&hashStage, nullptr);
    cGameManager* game = gameManager();
    ASSERT_NE(game, nullptr);
    cPlWork* p = cPlWork::dtiCast(game->getPlayer());
    ASSERT_NE(p, nullptr);
    EXPECT_LT(p->getHp(), 8) << "the poison hurt the pilot";
    EXPECT_LT(p->mObjController.mPosition.x, 16.0f * float(qeldemo::kMidPoolFirstColumn)) << "back on the near bank";
    EXPECT_GE(p->mObjController.mPosition.y, qeldemo::kMidGroundY);
  };
  checkGameReplay("mid-stage-poison-pool.replay", setup);
}

}  // namespace
