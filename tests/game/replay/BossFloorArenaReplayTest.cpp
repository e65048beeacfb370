// Replays to the fifth and sixth bosses, from boot on the demo data: a save
// whose first slot holds the demo save's slot 23 (or 24) is continued from
// the file select. The pilot walks up area F's top-view map into the fifth
// boss's arena, where the boss finds its six blocks and the battle begins;
// she waits at the arena's foot while it creeps down two steps and looses
// its eyes' volley, then walks up into its body, and the touch sends it
// back to its starting line;
// the tank drives off the ledge of the middle area G-4 onto the sixth
// boss's floor, which opens its eye, and fights that battle through: it
// hovers back up onto the ledge and drops off it again until the boss dies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/graphics/scene/QelSceneContext.h"
#include "game/bosses/boss05/cBsWork05.h"
#include "game/bosses/boss05/cBsWork05_Eye.h"
#include "game/bosses/boss06/cBsWork06.h"
#include "game/actor/cEventNotices.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// What the boss of the arena showed, seen every frame. Both areas' scripts
// play their boss's start demo, area F's top view as its event 52.
struct BossWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    EvCmdSeq::cDemo* demo = game != nullptr ? game->peekDemo() : nullptr;
    cEventStateControl* states = demo != nullptr ? demo->getEventStates() : nullptr;
    cEventBossState* state = states != nullptr ? states->bossState() : nullptr;
    if (state != nullptr && state->mStep == cEventBossState::kBattle) battle = true;
    if (state != nullptr) lastStep = std::max<int32_t>(lastStep, state->mStep);
    if (demo != nullptr && EvCmdSeq::getRunningEventNo(demo) == 52) fifthBossDemo = true;
    QelSSceneContext* scenes = QelSSceneContext::getInstance();
    QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
    if (context == nullptr || game == nullptr) return;
    area = game->getAreaCode();
    for (const auto& c : context->layerTask(6)->getChildren()) {
      if (cBsWork05* b = cBsWork05::dtiCast(c.get())) {
        seen = true;
        blocks = 0;
        for (const auto& block : b->mBlocks) blocks += block ? 1 : 0;
        if (battle) watchFifth(*b);
      }
      if (cBsWork06* b = cBsWork06::dtiCast(c.get())) {
        seen = true;
        eyeOpened = eyeOpened || b->mEyeState == cBsWork06::kEyeOpen;
        maxHp = b->getHpMax();
        const int32_t now = b->getHp();
        if (battle && hpAtBattle < 0) hpAtBattle = now;
        if (hpAtBattle >= 0 && now != hp) hpChanges.push_back(now - hp);
        hp = now;
        escaped = escaped || b->mMoveState == cBsWork06::kSliding;
        returned = returned || (escaped && b->mMoveState == cBsWork06::kReturning);
        dying = dying || b->mBodyState == cBsWork06::kBodyDying;
      }
    }
  }
  // The fifth boss's battle: each decision's action as it starts, with the
  // step it was taken at, and whether a touch of the player was pending.
  void watchFifth(const cBsWork05& b) {
    const bool touchedNow = (b.mPhaseFlags & cBsWork05::kPhaseTouched) != 0;
    if (b.mAction != fifthAction || b.mStep != fifthStep) {
      fifthAction = b.mAction;
      fifthStep = b.mStep;
      fifthActions.push_back({fifthAction, fifthStep, fifthTouched});
    }
    for (const auto& eye : b.mEyes)
      if (eye && eye->isShotRunning()) eyeShots = true;
    fifthTouched = touchedNow;
    maxFifthStep = std::max<int32_t>(maxFifthStep, b.mStep);
  }
  struct FifthAction {
    uint8_t action, step;
    bool touched;
  };
  std::vector<FifthAction> fifthActions;
  uint8_t fifthAction = 0xff, fifthStep = 0;
  bool fifthTouched = false, eyeShots = false;
  int32_t maxFifthStep = 0;

  uint32_t area = 0;
  bool seen = false, eyeOpened = false, battle = false, fifthBossDemo = false;
  int32_t hp = 0, maxHp = 0, hpAtBattle = -1;
  // Every change of the sixth boss's hit points once the battle began.
  std::vector<int32_t> hpChanges;
  bool escaped = false, returned = false, dying = false;
  int32_t lastStep = 0;
  int32_t blocks = 0;
};

void play(const char* log, int32_t slot, const std::function<void(const BossWatch&)>& check) {
  QelTSharedPointer<BossWatch> watch;
  GameReplaySetup setup;
  setup.name = log;
  setup.started = [&watch, slot](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, slot);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new BossWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch, &check](QelTestEngine&) {
    watch->detach();
    check(*watch);
  };
  checkGameReplay(std::string(log) + ".replay", setup);
}

TEST(BossFloorArenaReplay, TheRecordedLogPasses_TheFifthBossAdvancesFiresItsEyesAndBacksOffAfterATouch) {
  play("boss-fifth-arena", qelsave::kDemoBs05Slot, [](const BossWatch& w) {
    EXPECT_EQ(w.area, qelsave::kDemoBs05Area) << "area F's top-view map";
    EXPECT_TRUE(w.seen) << "the arena's set made the boss";
    EXPECT_TRUE(w.fifthBossDemo) << "the area's script played the start demo";
    EXPECT_TRUE(w.battle) << "the walk to the mark, the appearance, then the battle";
    EXPECT_EQ(w.blocks, 6) << "it found the arena's six blocks";
    EXPECT_TRUE(w.eyeShots) << "the eyes charged and fired";
    EXPECT_EQ(w.maxFifthStep, 2);
    // Its own minions knock it back once by their damage; the last decision
    // is the retreat the touch asked for, taken from the second step.
    const auto retreat = std::find_if(w.fifthActions.begin(), w.fifthActions.end(), [](const auto& a) {
      return a.action == cBsWork05::kBack && a.touched;
    });
    ASSERT_NE(retreat, w.fifthActions.end()) << "a retreat decided on a touch";
    ASSERT_NE(retreat, w.fifthActions.begin());
    EXPECT_EQ(std::prev(retreat)->action, cBsWork05::kMove);
    EXPECT_EQ(std::prev(retreat)->step, 2) << "it was two steps down";
    EXPECT_TRUE(std::any_of(w.fifthActions.begin(), retreat, [](const auto& a) {
      return a.action == cBsWork05::kEyeShot && a.step == 1;
    })) << "the volley came between the two steps";
    // The way back ended and the next decision was taken at the line.
    ASSERT_NE(std::next(retreat), w.fifthActions.end());
    EXPECT_NE(std::next(retreat)->action, cBsWork05::kBack);
    EXPECT_EQ(std::next(retreat)->step, 0);
  });
}

TEST(BossFloorArenaReplay, TheRecordedLogPasses_TheTankBeatsTheSixthBossByHardLandings) {
  play("boss-sixth-floor", qelsave::kDemoBs06Slot, [](const BossWatch& w) {
    EXPECT_EQ(w.area, qelsave::kDemoBs06Area);
    EXPECT_TRUE(w.seen) << "the area's set made the boss";
    EXPECT_TRUE(w.eyeOpened) << "stepping on the floor opens the eye";
    EXPECT_TRUE(w.battle) << "the warning, then the battle";
    EXPECT_EQ(w.hpAtBattle, w.maxHp) << "the landing before the battle does not count";
    // Each drop off the ledge is a landing of the top strength, 20 points;
    // one wave not cleared in time heals 10; the landing during the escape
    // misses the boss, the one after its return ends it.
    EXPECT_EQ(w.hpChanges, (std::vector<int32_t>{-20, -20, -20, 10, -20, -20, -10}));
    EXPECT_TRUE(w.escaped && w.returned) << "at 10 hit points it slid away and came back";
    EXPECT_EQ(w.hp, 0);
    EXPECT_TRUE(w.dying);
    EXPECT_EQ(w.lastStep, cEventBossState::kEndDemo) << "the death ran to its end and the end demo began";
  });
}

}  // namespace
