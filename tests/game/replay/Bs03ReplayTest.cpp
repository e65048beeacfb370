// Replays of the third boss's fight, from boot on the demo data: a save
// whose first slot holds the demo save's slot 20 is continued from the file
// select, and the first pilot walks east from the plain floor of area C's
// side stage onto the trigger box of fight 30. The fight walks him to the
// mark, the room goes dark, the boss rises from below the floor, builds the
// punch arena, lights the room and starts its fight with the punch behind
// its barrier; area C's own script plays the fight's start and end demos.
// The watch scripts the player's hits through a stand-in player shot: a
// counter hit breaks the barrier, and then either 3000 points lost in the
// first sweep knock the boss down in the barrage that follows (the pilot
// kept alive through the punch phase), or a killing hit in the punch phase
// ends the fight through the death, the end demo's talk, which Decide reads
// and which unlocks warp hole 4, and the beaten flag. Every 60 frames the
// state hash folds in the boss's action, barrier, hit points, arena layout
// and height.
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

// The planet map's lock of warp hole 4, which the end demo's talk opens.
constexpr int32_t kBs03ReplayHoleLock = 250;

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
  enum Script { kWatchOnly, kStunInTheBarrage, kKill };
  explicit ArenaWatch(Script script = kWatchOnly) : script(script) {}
  // The scripted hits: a counter hit on the barrier in the fight's first
  // frame; then either 3000 points during the first sweep (a knock-down in
  // the barrage after it), or a killing hit in the punch phase.
  void strikeIfDue(cBsWork03* b) {
    if (script == kWatchOnly || b->mActionHash == 0) return;
    attachedStriker(striker);
    if (b->mBarrierUp && b->mBarrier && (!counterDone || (script == kStunInTheBarrage && !damageDone &&
                                                          b->mActionHash == hashName("coActionShootDown")))) {
      striker->strike(b->mBarrier.get(), cEshBsWork03Barrier::kCounterAttackType, 1.0f, true);
      counterDone = true;
      return;
    }
    if (b->mBarrierUp || !counterDone) return;
    if (script == kStunInTheBarrage && !damageDone && b->mActionHash == hashName("coActionShootDown")) {
      striker->strike(b, 3, 3000.0f, false);
      damageDone = true;
    }
    if (script == kKill && !damageDone && b->mActionHash == hashName("coActionPunch")) {
      striker->strike(b, 3, 9000.0f, false);
      damageDone = true;
    }
  }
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
    holeUnlocked |= game->isGameFlag(kBs03ReplayHoleLock);
    cBsWork03* b = findBoss();
    if (b == nullptr) return;
    seen = true;
    strikeIfDue(b);
    // The pilot stands on the lowest level through the whole punch phase;
    // the script keeps him alive so that the fight goes on to the barrage.
    if (script == kStunInTheBarrage)
      if (cHitWork* pilot = cHitWork::dtiCast(game->getPlayer())) pilot->setHp(pilot->getHpMax());
    if (b->mActionHash == hashName("coActionMissile")) barrage = true;
    if (b->mActionHash == hashName("coActionStun")) stunned = stunInBarrage = true;
    if (stunned && b->mActionHash == hashName("coActionShootDown")) shotDownAfterStun = true;
    if (b->mActionHash == hashName("coActionMissile") && !stunned) stunInBarrage = false;
    if (counterDone && !b->mBarrierUp) barrierBroken = true;
    died |= b->isHpEmpty();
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
  Script script;
  QelTSharedPointer<ReplayStriker> striker;
  bool counterDone = false, damageDone = false, barrierBroken = false;
  bool barrage = false, stunned = false, stunInBarrage = false, shotDownAfterStun = false;
  bool died = false, beaten = false, holeUnlocked = false;
};

// Plays the log on the demo save with slot 20 copied into the first, which
// the file select opens on, with the watch and its script.
void playArena(const char* log, ArenaWatch::Script script, std::function<void(ArenaWatch&)> checks) {
  QelTSharedPointer<ArenaWatch> watch;
  GameReplaySetup setup;
  setup.name = log;
  setup.started = [&watch, script](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoBs03Slot);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new ArenaWatch(script);
    attachReplayWatch(watch.get());
    qelAddStateHashField(&hashBoss, nullptr);
  };
  setup.finished = [&watch, &checks](QelTestEngine&) {
    qelRemoveStateHashField(&hashBoss, nullptr);
    watch->detach();
    if (watch->striker) watch->striker->setKill(true);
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

TEST(Bs03Replay, TheRecordedLogPasses_ACounterHitBreaksTheBarrierAndTheBarrageEndsInAStun) {
  playArena("boss-third-fight", ArenaWatch::kStunInTheBarrage, [](ArenaWatch& w) {
    EXPECT_GT(w.furthest, qeldemo::kBs03TriggerX) << "onto the trigger box";
    EXPECT_GE(w.furthestStep, cEventBossState::kBattle) << "the fight's steps ran to the battle";
    EXPECT_TRUE(w.rose) << "the boss showed itself";
    EXPECT_TRUE(w.barrier) << "the fight began behind the barrier";
    EXPECT_TRUE(w.barrierBroken) << "the counter hit broke the barrier";
    EXPECT_TRUE(w.punched) << "the punch phase";
    EXPECT_TRUE(w.barrage) << "the missile barrage";
    EXPECT_TRUE(w.stunInBarrage) << "3000 points lost in the sweep knock it down in the barrage";
    EXPECT_TRUE(w.shotDownAfterStun) << "after the stun it sweeps";
  });
}

TEST(Bs03Replay, TheRecordedLogPasses_AKillingHitEndsTheFightWithItsBeatenFlag) {
  playArena("boss-third-death", ArenaWatch::kKill, [](ArenaWatch& w) {
    EXPECT_TRUE(w.barrierBroken);
    EXPECT_TRUE(w.died);
    EXPECT_TRUE(w.holeUnlocked) << "the end demo's talk was read";
    EXPECT_TRUE(w.beaten) << "fight 30's beaten flag 7, once the end demo is over";
  });
}

}  // namespace
