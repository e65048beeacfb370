// A replay of the first character from the demo's first stage: a new game
// from boot, the tank drives a little way in, the pilot gets off, walks
// right, jumps, fires and walks on while the tank stays parked. The hash
// also takes the player's own state every frame.
#include <gtest/gtest.h>

#include "engine/core/task/QelStateHash.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/players/cPlSDorran.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"

namespace {

cGameManager* gameManager() {
  cApplication* app = getCurrentApplication();
  return app ? app->getGameManager() : nullptr;
}

cPlSDorran* currentPilot() {
  cGameManager* game = gameManager();
  return game ? cPlSDorran::dtiCast(game->getPlayer()) : nullptr;
}

void hashPilot(QelStateHasher& h, void*) {
  cPlSDorran* p = currentPilot();
  h.addValue(p != nullptr);
  if (!p) return;
  h.addValue(p->mObjController.mPosition.x);
  h.addValue(p->mObjController.mPosition.y);
  h.addValue(p->mStatus);
  h.addValue(p->mSpeedX);
  h.addValue(p->mSpeedY);
  h.addValue(p->mShotCount);
  h.addValue(p->getTrackIndex());
}

TEST(PilotStageReplay, TheFirstCharacterGetsOffTheTankAndWalksTheFirstStage) {
  GameReplaySetup setup;
  setup.name = "pilot-stage-replay";
  setup.talksRead = kFirstStageTalks;
  setup.started = [](QelTestEngine&) { qelAddStateHashField(&hashPilot, nullptr); };
  setup.finished = [](QelTestEngine&) {
    qelRemoveStateHashField(&hashPilot, nullptr);
    cPlSDorran* p = currentPilot();
    ASSERT_NE(p, nullptr) << "the player is the first character on foot";
    cGameManager* game = gameManager();
    EXPECT_EQ(game->playerKind(), 1);
    ASSERT_NE(game->getParkedVehicle(), nullptr) << "the tank stays parked";
    QelVec3 parked;
    game->getParkedVehiclePos(parked);
    EXPECT_GT(p->mObjController.mPosition.x, parked.x + 48.0f) << "walked away from it";
    EXPECT_TRUE(p->isGrounded());
    EXPECT_EQ(p->getHp(), 8);
  };
  checkGameReplay("pilot-first-stage.replay", setup);
}

}  // namespace
