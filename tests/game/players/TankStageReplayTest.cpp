// A replay of the tank from the demo's first stage: a new game from boot,
// then the tank drives right from the start, hops the rock step, wades the
// pond, jumps out over the sinking sand onto the life-up, whose message
// Decide closes, and stops against the high ledge.
// The hash also takes the tank's own state every frame.
#include <gtest/gtest.h>

#include "engine/core/task/QelStateHash.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/players/cPlSMATerrun.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"

namespace {

cPlSMATerrun* currentTank() {
  cApplication* app = getCurrentApplication();
  cGameManager* game = app ? app->getGameManager() : nullptr;
  return game ? cPlSMATerrun::dtiCast(game->getPlayer()) : nullptr;
}

void hashTank(QelStateHasher& h, void*) {
  cPlSMATerrun* t = currentTank();
  h.addValue(t != nullptr);
  if (!t) return;
  h.addValue(t->mObjController.mPosition.x);
  h.addValue(t->mObjController.mPosition.y);
  h.addValue(t->mStateFlags);
  h.addValue(t->mSpeedX);
  h.addValue(t->mSpeedY);
  h.addValue(t->mWaterBits);
  h.addValue(t->mSinkDepth);
}

TEST(TankStageReplay, TheTankDrivesTheFirstStageFromItsStart) {
  GameReplaySetup setup;
  setup.name = "tank-stage-replay";
  setup.talksRead = kFirstStageTalks;
  setup.started = [](QelTestEngine&) { qelAddStateHashField(&hashTank, nullptr); };
  setup.finished = [](QelTestEngine&) {
    qelRemoveStateHashField(&hashTank, nullptr);
    cPlSMATerrun* t = currentTank();
    ASSERT_NE(t, nullptr) << "the new game is in the tank";
    EXPECT_TRUE(t->isGrounded());
    EXPECT_EQ(t->mObjController.mPosition.y, 32.0f) << "on the ground at the ledge's foot";
    // The ledge's face is at x 1280; the tank's half width keeps it short.
    EXPECT_GT(t->mObjController.mPosition.x, 1250.0f);
    EXPECT_LT(t->mObjController.mPosition.x, 1280.0f);
    EXPECT_EQ(t->mWaterBits, 0u) << "out of the pond";
  };
  checkGameReplay("tank-first-stage.replay", setup);
}

}  // namespace
