// Replays of the third boss's fight, from boot on the demo data: a save
// whose first slot holds the demo save's slot 20 is continued from the file
// select, and the first pilot walks east from the plain floor of area C's
// side stage onto the trigger box of fight 30. The fight walks him to the
// mark, the room goes dark, the boss rises from below the floor, builds the
// punch arena, lights the room and starts its fight with the punch behind
// its barrier; area C's own script plays the fight's start demo. Only the
// tank's burn dash breaks the barrier (the road's tenth leg plays the fight
// to the boss's fall): the watch only looks, the pilot stands. Every 60
// frames the state hash folds in the boss's action, barrier, hit points,
// arena layout and height.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/task/QelStateHash.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/bosses/boss03/cBsWork03.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventStateControl.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoBs03Body.h"
#include "tools/demo/QelDemoBs03Stage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

cBsWork03* findBoss() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
  if (context == nullptr) return nullptr;
  for (const auto& c : context->layerTask(6)->getChildren())
    if (cBsWork03* b = cBsWork03::dtiCast(c.get())) return b;
  return nullptr;
}

// The boss's action, barrier, hit points and arena layout, in the state
// hash every 60 frames.
void hashBoss(QelStateHasher& h, void*) {
  if (cBsWork03* b = findBoss()) {
    h.addValue(b->mActionHash);
    h.addValue(b->mBarrierUp);
    h.addValue(b->getHp());
    h.addValue(b->mFloorCtrl.mLayout);
    h.addValue(b->mObjController.mPosition.y);
  }
}

struct ArenaWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    area = game->getAreaCode();
    if (cWork* player = game->getPlayer()) furthest = std::max(furthest, player->mObjController.mPosition.x);
    if (EvCmdSeq::cDemo* demo = game->peekDemo())
      if (cEventStateControl* control = demo->getEventStates())
        if (cEventBossState* state = control->bossState()) {
          furthestStep = std::max(furthestStep, state->mStep);
          if (state->mRecord.mCode != cEventBossRecord::kNoBoss) code = state->mRecord.mCode;
        }
    beaten |= game->isGameFlag(7);
    cBsWork03* b = findBoss();
    if (b == nullptr) return;
    seen = true;
    lost |= b->getHp() < b->getHpMax();
    dark |= b->mRoomDark.mDark;
    rose |= b->mSeq.get() != nullptr && b->mSeq.get()->mParams.mVisible != 0;
    if (b->mActionHash == hashName("coActionPunch")) {
      punched = true;
      layout = b->mFloorCtrl.mLayout;
    }
    if (b->mBarrierUp) barrier = true;
  }
  uint32_t area = 0;
  float furthest = 0.0f;
  bool seen = false, dark = false, rose = false, punched = false, barrier = false;
  int32_t layout = -1;
  int32_t furthestStep = 0, code = -1;
  bool lost = false, beaten = false;
};

// Plays the log on the demo save with slot 20 copied into the first, which
// the file select opens on, with the watch.
void playArena(const char* log, std::function<void(ArenaWatch&)> checks) {
  QelTSharedPointer<ArenaWatch> watch;
  GameReplaySetup setup;
  setup.name = log;
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoBs03Slot);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new ArenaWatch;
    attachReplayWatch(watch.get());
    qelAddStateHashField(&hashBoss, nullptr);
  };
  setup.finished = [&watch, &checks](QelTestEngine&) {
    qelRemoveStateHashField(&hashBoss, nullptr);
    watch->detach();
    EXPECT_EQ(watch->area, qeldemo::kBs03StageArea);
    EXPECT_EQ(watch->code, qeldemo::kBs03Fight) << "the trigger box started fight 30";
    EXPECT_TRUE(watch->seen) << "the arena's set made the boss";
    EXPECT_TRUE(watch->dark) << "the room went dark for the entrance";
    checks(*watch);
  };
  ::testing::internal::CaptureStderr();
  checkGameReplay(std::string(log) + ".replay", setup);
  for (const std::string& line : failedLoadLines(::testing::internal::GetCapturedStderr()))
    EXPECT_EQ(line.find(qeldemo::kBs03Package), std::string::npos) << line;
}

TEST(Bs03Replay, TheRecordedLogPasses_TheFightOpensWithThePunchBehindTheBarrier) {
  playArena("boss-third-fight", [](ArenaWatch& w) {
    EXPECT_GT(w.furthest, qeldemo::kBs03TriggerX) << "onto the trigger box";
    EXPECT_GE(w.furthestStep, cEventBossState::kBattle) << "the fight's steps ran to the battle";
    EXPECT_TRUE(w.rose) << "the boss showed itself";
    EXPECT_TRUE(w.barrier) << "the fight began behind the barrier";
    EXPECT_TRUE(w.punched) << "the punch phase";
    EXPECT_EQ(w.layout, 1) << "the punch on the arena the entrance built";
    EXPECT_FALSE(w.lost) << "nothing hurt the boss";
    EXPECT_FALSE(w.beaten);
  });
}

}  // namespace
