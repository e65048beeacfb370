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
#include "game/bosses/boss04/cBsWork04.h"
#include "game/bosses/boss04/cBsWork04Head.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoBs04Body.h"
#include "tools/demo/QelDemoBs04Stage.h"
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

}  // namespace
