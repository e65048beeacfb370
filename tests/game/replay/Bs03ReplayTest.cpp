// A replay into the third boss's fight, from boot on the demo data: a save
// whose first slot holds the demo save's slot 20 is continued from the
// file select, and the first pilot walks east from the plain floor of area
// C's side stage onto the trigger box of fight 30. The fight walks him to
// the mark, the room goes dark (area C's own script, which plays the
// fight's start demo, is not built yet, and the watch ends the demo's
// steps in its place), the boss rises from below the floor,
// builds the punch arena, lights the room and starts its fight with the
// punch behind its barrier. Each frame the watch folds the boss's action,
// barrier, hit points and arena layout into the state it checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/task/QelStateHash.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/bosses/boss03/cBsWork03.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventStateControl.h"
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
          code = state->mRecord.mCode;
          // Area C's script, which plays the fight's start demo, is not
          // built yet: the watch ends the demo's two steps in its place.
          if (state->mStep == cEventBossState::kStartDemo) demo->mDemoFlags |= EvCmdSeq::cDemo::kFlagBossAppearStep;
          if (state->mStep == cEventBossState::kStartDemoEnd)
            demo->mDemoFlags |= EvCmdSeq::cDemo::kFlagBossStartEnd;
        }
    cBsWork03* b = findBoss();
    if (b == nullptr) return;
    seen = true;
    dark |= b->mRoomDark.mDark;
    rose |= b->mSeq.get() != nullptr && b->mSeq.get()->mParams.mVisible != 0;
    layout = b->mFloorCtrl.mLayout;
    if (b->mActionHash == hashName("coActionPunch")) punched = true;
    if (b->mBarrierUp) barrier = true;
  }
  uint32_t area = 0;
  float furthest = 0.0f;
  bool seen = false, dark = false, rose = false, punched = false, barrier = false;
  int32_t layout = -1;
  int32_t furthestStep = 0, code = -1;
};

TEST(Bs03Replay, TheRecordedLogPasses_ThePilotWalksIntoTheThirdBosssEntrance) {
  QelTSharedPointer<ArenaWatch> watch;
  GameReplaySetup setup;
  setup.name = "boss-third-arena";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoBs03Slot);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new ArenaWatch;
    attachReplayWatch(watch.get());
    qelAddStateHashField(&hashBoss, nullptr);
  };
  setup.finished = [&watch](QelTestEngine&) {
    qelRemoveStateHashField(&hashBoss, nullptr);
    watch->detach();
    EXPECT_EQ(watch->area, qeldemo::kBs03StageArea);
    EXPECT_EQ(watch->code, qeldemo::kBs03Fight) << "the trigger box started fight 30";
    EXPECT_GE(watch->furthestStep, cEventBossState::kBattle) << "the fight's steps ran to the battle";
    EXPECT_GT(watch->furthest, qeldemo::kBs03TriggerX) << "onto the trigger box";
    EXPECT_TRUE(watch->seen) << "the arena's set made the boss";
    EXPECT_TRUE(watch->dark) << "the room went dark for the entrance";
    EXPECT_TRUE(watch->rose) << "the boss showed itself";
    EXPECT_EQ(watch->layout, 1) << "the punch arena stands";
    EXPECT_TRUE(watch->punched) << "the fight began with the punch";
    EXPECT_TRUE(watch->barrier) << "behind the barrier";
  };
  ::testing::internal::CaptureStderr();
  checkGameReplay("boss-third-arena.replay", setup);
  for (const std::string& line : failedLoadLines(::testing::internal::GetCapturedStderr()))
    EXPECT_EQ(line.find(qeldemo::kBs03Package), std::string::npos) << line;
}

}  // namespace
