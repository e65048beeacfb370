// A replay of the tank from the demo's first stage: a new game from boot,
// then the tank drives right from the start, hops the rock step, wades the
// pond, jumps out over the sinking sand onto the life-up, whose message
// Decide closes, and stops against the high ledge.
// The hash also takes the tank's own state every frame.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/task/QelStateHash.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "game/actor/cEmWork.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/players/cPlSMATerrun.h"
#include "game/scenes/cSceneStage.h"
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

// The first stage's enemies on and under the low ceiling's slab, placed by
// its first set layer, are placed once each when the tank comes near: the
// same works frame after frame, each in the enemy group once, and acting.
TEST(TankStageReplay, TheSlabsEnemiesArePlacedOnceAndAct) {
  QelReplayLog log;
  std::string error;
  ASSERT_TRUE(readGameReplay("tank-first-stage.replay", log, &error)) << error;
  GameReplaySetup setup;
  setup.name = "tank-stage-enemies";
  setup.talksRead = kFirstStageTalks;
  setup.finished = [](QelTestEngine& engine) {
    cApplication* app = getCurrentApplication();
    cSceneStage* stage = cSceneStage::dtiCast(app->getSceneManager()->topScene());
    ASSERT_NE(stage, nullptr);
    cPlSMATerrun* t = currentTank();
    ASSERT_NE(t, nullptr);
    // Past the ledge, the hill and the slab, on the open ground of the
    // last screen, a little way from the slab's right end; a second for
    // the camera to follow.
    t->setPosition(1700.0f, 32.0f, 0.0f);
    engine.stepFrames(60);
    auto found = stage->context().mNamedSets.find(hashName("Layer1"));
    ASSERT_NE(found, stage->context().mNamedSets.end());
    QelSetLayer* layer = static_cast<QelSetLayer*>(found->second.get());
    auto placed = [&] {
      std::map<int32_t, cEmWork*> out;
      for (const auto& [index, slot] : layer->slots())
        if (cEmWork* e = cEmWork::dtiCast(slot.work.get()); e && !e->isKill()) out[index] = e;
      return out;
    };
    const std::map<int32_t, cEmWork*> first = placed();
    ASSERT_GE(first.size(), 4u) << "the slab's enemies near the tank";
    struct Watched {
      cEmWork::SPtr work;
      QelVec3 at;
      uint32_t action;
      bool acted = false;
    };
    std::map<int32_t, Watched> watched;
    for (const auto& [index, e] : first) watched[index] = {cEmWork::SPtr(e), e->mObjController.mPosition, e->mActionHash};
    for (int frame = 0; frame < 120; ++frame) {
      engine.stepFrames(1);
      for (auto& [index, w] : watched) {
        const QelVec3& p = w.work->mObjController.mPosition;
        w.acted = w.acted || p.x != w.at.x || p.y != w.at.y || w.work->mActionHash != w.action;
      }
    }
    int acted = 0;
    for (const auto& [index, w] : watched) {
      const QelWorkBase* work = w.work.get();
      int inGroup = 0;
      getWorkGroup(cWorkGroup::kEnemies)->forEach([&](QelWorkBase* m) { inGroup += m == work; });
      EXPECT_LE(inGroup, 1) << "entry " << index;
      acted += w.acted;
    }
    const std::map<int32_t, cEmWork*> later = placed();
    for (const auto& [index, e] : later)
      if (first.count(index)) EXPECT_EQ(e, first.at(index)) << "entry " << index << " is the same work";
    EXPECT_GE(acted, 2) << "the enemies act";
  };
  playGameReplay(log, setup);
}

}  // namespace
