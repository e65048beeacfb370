// A replay into the fourth boss's arena, from boot on the demo data: a save
// whose first slot holds the demo save's slot 22 is continued from the file
// select, at the start of planet E's third middle stage. The tank drives
// east one screen onto the trigger box of fight 21; the fight walks it to
// its mark and the boss appears with its three heads roaring. The body then
// fires the energy attack of head 0 in front until its 600 frames are up,
// changes heads so that head 1 leads the fire attack, and changes again at
// once for head 2's gravity beam. Each frame the state hash takes the body's
// phase and hit points and each head's slot, state and hit points.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cWork.h"
#include "game/bosses/boss04/cBsWork04.h"
#include "game/bosses/boss04/cBsWork04Head.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/scenes/cSceneStageSelect.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/RoadFight.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoBs04Body.h"
#include "tools/demo/QelDemoBs04Stage.h"
#include "tools/demo/QelDemoPlanetMap.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

cBsWork04* findBody() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
  if (context == nullptr) return nullptr;
  for (const auto& c : context->layerTask(6)->getChildren())
    if (cBsWork04* b = cBsWork04::dtiCast(c.get()))
      if (!b->isKill()) return b;
  return nullptr;
}

void hashBs04(QelStateHasher& h, void*) {
  cBsWork04* b = findBody();
  if (b == nullptr) return;
  h.addValue(b->mPhase);
  h.addValue(b->getHp());
  for (const auto& link : b->mHeads)
    if (cBsWork04Head* head = link.get()) {
      h.addValue(head->mSlot);
      h.addValue(head->mState);
      h.addValue(head->getHp());
    }
}

// What the fight did, seen every frame. Area E-3's script plays the boss
// demos; the boss's talk counts as heard in the slot (flag 136).
struct Bs04Watch : ReplayWatch {
  Bs04Watch() { qelAddStateHashField(&hashBs04, nullptr); }
  ~Bs04Watch() override { qelRemoveStateHashField(&hashBs04, nullptr); }
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    area = game->getAreaCode();
    if (cEventBossState* state = bossEventState())
      if (state->mStep == cEventBossState::kBattle) battle = true;
    cBsWork04* b = findBody();
    if (b == nullptr) return;
    seen = true;
    if (phases.empty() || phases.back() != b->mPhase) phases.push_back(b->mPhase);
    {
      cBsWork04Head* front = nullptr;
      for (const auto& link : b->mHeads)
        if (cBsWork04Head* head = link.get())
          if (head->mSlot == 0) front = head;
      if (front != nullptr) fronts.insert(front->mCreateArgs[0]);
    }
  }
  bool saw(int32_t phase) const {
    for (int32_t p : phases)
      if (p == phase) return true;
    return false;
  }
  uint32_t area = 0;
  bool seen = false, battle = false;
  std::vector<int32_t> phases;
  std::set<int32_t> fronts;
};

TEST(Bs04ArenaReplay, TheRecordedLogPasses_TheTankMeetsTheFourthBossAndItsHeadsTakeTurns) {
  QelTSharedPointer<Bs04Watch> watch;
  GameReplaySetup setup;
  setup.name = "boss-fourth-arena";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoBs04Slot);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new Bs04Watch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    EXPECT_EQ(watch->area, qeldemo::kBs04StageArea);
    EXPECT_TRUE(watch->seen) << "the stage's set made the boss";
    EXPECT_TRUE(watch->battle) << "the fight reached its battle";
    for (int32_t phase : {cBsWork04::kPhaseEnergy, cBsWork04::kPhaseChange, cBsWork04::kPhaseFire,
                          cBsWork04::kPhaseBeam})
      EXPECT_TRUE(watch->saw(phase)) << "phase " << phase;
    EXPECT_EQ(watch->fronts, (std::set<int32_t>{0, 1, 2})) << "each head led in turn";
  };
  ::testing::internal::CaptureStderr();
  checkGameReplay("boss-fourth-arena.replay", setup);
  for (const std::string& line : failedLoadLines(::testing::internal::GetCapturedStderr()))
    EXPECT_EQ(line.find(qeldemo::kBs04Package), std::string::npos) << line;
}

// The fight to its end from the same slot, won by the log's inputs: the
// tank's gun fells the heads one by one as each comes to the front, the
// fight check seeing every hit point the boss loses come from its shots on
// the screen and the gauge follow the body's sum; area E-3's script plays
// the end demo, whose talk is read, sets fight 21's beaten flag and the
// lock of warp hole 6 into region 6, and the tank drives back west onto pad
// 01 and takes off to the planet map.
struct Bs04EndWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    if (cSceneStageSelect::current() != nullptr) {
      onMap = true;
      if (cWork* ship = game->getPlayer()) shipAt = ship->mObjController.mPosition;
    }
    if (EvCmdSeq::cDemo* demo = game->peekDemo()) events.insert(EvCmdSeq::getRunningEventNo(demo));
  }
  std::set<int32_t> events;
  bool onMap = false;
  QelVec3 shipAt;
};

TEST(Bs04ArenaReplay, TheRecordedLogPasses_TheFourthBossBeatenItsEndDemoOpensHole6AndTheTankTakesOff) {
  QelTSharedPointer<Bs04EndWatch> watch;
  GameReplaySetup setup;
  setup.name = "boss-fourth-end";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoBs04Slot);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new Bs04EndWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(watch->events.count(42)) << "area E-3's end demo ran";
    EXPECT_TRUE(game->isGameFlag(137)) << "its talk was read";
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagLockBase + 3)) << "hole 6 is open";
    EXPECT_TRUE(game->isGameFlag(13)) << "fight 21 won";
    EXPECT_TRUE(watch->onMap) << "the take-off opened the planet map";
    const qeldemo::MapMedium& e3 = qeldemo::kMapFarMediums[1];
    EXPECT_EQ(watch->shipAt.x, e3.x) << "the ship came back at E-3";
    EXPECT_EQ(watch->shipAt.y, e3.y);
  };
  RoadFighter boss("the fourth boss", isWork<cBsWork04>, isWork<cBsWork04Head>);
  boss.followsParts = true;
  armFights(setup, "boss-fourth-end.replay", {boss});
  checkGameReplay("boss-fourth-end.replay", setup);
}

}  // namespace
