// A replay of the second boss's first phase, from boot on the demo data: the
// demo save's slot 15 is continued from the file select and the first pilot
// walks east into the giant's arena in area B's side stage, where boss event
// 10 walks him to the mark. Area B's script plays the fight's start demo;
// the giant's talk counts as read (game flag 113), so the demo is its
// appearance alone. Once the giant has fought for four seconds the watch
// deals it, through a stand-in player shot, a hit worth all its hit points:
// the hit stops at the first phase limit, the giant freezes, opens its four
// doors (the warp table's gates) and heals one point a frame; nobody takes a
// door, so it heals back to full, closes them and starts the phase again.
// Every 60 frames the state hash folds in its phase flags, action state, hit
// points and whether a gate is published.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/task/QelStateHash.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/bosses/boss02/cBsWork02.h"
#include "game/events/cEventBossState.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameManager.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

cBsWork02* findGiant() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
  if (context == nullptr) return nullptr;
  for (const auto& c : context->layerTask(6)->getChildren())
    if (cBsWork02* b = cBsWork02::dtiCast(c.get())) return b;
  return nullptr;
}

bool anyGatePublished() {
  cGameManager* game = getGameManager();
  if (game == nullptr || !game->mWarp) return false;
  for (const QelVec3& g : game->mWarp->mGates)
    if (g.x != 0.0f || g.y != 0.0f || g.z != 0.0f) return true;
  return false;
}

void hashGiant(QelStateHasher& h, void*) {
  if (cBsWork02* b = findGiant()) {
    h.addValue(b->mPhaseFlags);
    h.addValue(b->mActionState);
    h.addValue(b->getHp());
    h.addValue(anyGatePublished());
  }
}

struct GiantPhaseWatch : ReplayWatch {
  static constexpr int kFightFramesBeforeTheHit = 240;
  void look() override {
    cBsWork02* b = findGiant();
    if (b == nullptr) return;
    if (b->mActionState != cBsWork02::kStateNone && !struck && ++fought > kFightFramesBeforeTheHit) {
      striker = new ReplayStriker;
      striker->attachToLayer(7, nullptr);
      striker->strike(b, 3, float(b->getHp()), false);
      struck = true;
      hpAfterHit = b->getHp();
      limitAfterHit = (b->mPhaseFlags & cBsWork02::kPhaseLimit) != 0;
    }
    if (!struck) return;
    lowest = std::min(lowest, b->getHp());
    if (b->mActionState == cBsWork02::kStateDoorOpen) froze = true;
    if ((b->mPhaseFlags & cBsWork02::kPhaseDoorsOpen) != 0) {
      doorsOpen = true;
      gatesWhileOpen |= anyGatePublished();
    }
    if (doorsOpen && b->mPhaseFlags == 0) {
      closedAgain = true;
      gatesAfterClose |= anyGatePublished();
      hpAfterClose = b->getHp();
      if (b->mActionState > cBsWork02::kStateWait && b->mActionState < cBsWork02::kStateDoorOpen) foughtOn = true;
    }
  }
  int fought = 0;
  bool struck = false, limitAfterHit = false, froze = false, doorsOpen = false, gatesWhileOpen = false;
  bool closedAgain = false, gatesAfterClose = false, foughtOn = false;
  int32_t hpAfterHit = -1, lowest = 1 << 30, hpAfterClose = -1;
  QelTSharedPointer<ReplayStriker> striker;
};

TEST(Bs02FightReplay, TheRecordedLogPasses_TheGiantStopsAtItsFirstLimitOpensItsDoorsAndHealsBack) {
  QelTSharedPointer<GiantPhaseWatch> watch;
  GameReplaySetup setup;
  setup.name = "boss-second-phase";
  setup.talksRead = {113};
  watchDemoSaveReplay(setup, watch, [&] {
    qelRemoveStateHashField(&hashGiant, nullptr);
    if (watch->striker) watch->striker->setKill(true);
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoBs02Slot));
    ASSERT_TRUE(watch->struck) << "the giant fought";
    EXPECT_EQ(watch->hpAfterHit, 9000 * 4 / 5) << "the hit stopped at the first limit";
    EXPECT_TRUE(watch->limitAfterHit);
    EXPECT_EQ(watch->lowest, 9000 * 4 / 5) << "never below the limit";
    EXPECT_TRUE(watch->froze) << "the retreat";
    EXPECT_TRUE(watch->doorsOpen);
    EXPECT_TRUE(watch->gatesWhileOpen) << "the open doors are gates of the warp table";
    EXPECT_TRUE(watch->closedAgain) << "healed back, the doors closed";
    EXPECT_FALSE(watch->gatesAfterClose);
    EXPECT_EQ(watch->hpAfterClose, 9000) << "the phase starts again from full";
    EXPECT_TRUE(watch->foughtOn) << "and the giant fights on";
  });
  auto started = setup.started;
  setup.started = [started](QelTestEngine& engine) {
    started(engine);
    qelAddStateHashField(&hashGiant, nullptr);
  };
  checkGameReplay("boss-second-phase.replay", setup);
}

}  // namespace
