// The fight check itself: hit points a fighter loses to anything but a hit
// of the player's shots are told, naming the log, the fighter and the frame.
// The spinner's hall log is played with a watch that takes the spinner's
// hit points down the way a test-side gunner would, once its battle runs:
// by setting them, or by a forced hit of a kind no player weapon gives; the
// final boss's arena log with one that lands the first form's nine hits,
// whose death is a fall only when a player's hit starts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/actor/cEventNotices.h"
#include "game/actor/cHitForceDamage.h"
#include "game/events/cEventBossState.h"
#include "game/final_boss/cFirstForm.h"
#include "game/flow/cDataManager.h"
#include "game/mid_bosses/cMBsWorkA01.h"
#include "tests/game/replay/FinalAreaWatch.h"
#include "tests/game/replay/RoadFight.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoTopStage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// Takes 10 of the spinner's hit points once, 30 frames into its battle, or
// gives it a forced hit of the burning kind then.
struct TestSideHit : ReplayWatch {
  explicit TestSideHit(bool forced) : forced(forced) {}
  void look() override {
    ++frame;
    cMBsWorkA01* spinner = liveOnLayers<cMBsWorkA01>();
    if (spinner == nullptr || !isBossBattleStarted() || ++battleFrames != 30) return;
    if (forced) applyForceDamage(spinner, cHitForceDamage::kFlame);
    else spinner->changeHp(-10);
    struckAt = frame;
  }
  bool forced;
  int32_t battleFrames = 0, frame = -1, struckAt = -1;
};

// The faults of the spinner's hall log played with the test's hit.
std::vector<std::string> faultsWithTestHit(const char* log, bool forced, int32_t& struckAt) {
  QelReplayLog replay;
  std::string error;
  EXPECT_TRUE(readGameReplay(log, replay, &error)) << error;
  QelTSharedPointer<RoadFight> fight;
  QelTSharedPointer<TestSideHit> hit;
  GameReplaySetup setup;
  setup.name = "road-fight";
  setup.started = [&](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoDungeonSlot);
    const float below[2] = {qeldemo::kSpinnerDoorX, qeldemo::kSpinnerMarkerY};
    qelsave::setResume(data, 0, qelsave::kDemoDungeonArea, below);
    ASSERT_TRUE(writeBackupSave(data));
    // The check looks first in every frame: the hit lands after its look.
    fight = new RoadFight(log, {{"the spinner", isWork<cMBsWorkA01>}});
    attachReplayWatch(fight.get());
    hit = new TestSideHit(forced);
    attachReplayWatch(hit.get());
  };
  setup.finished = [&](QelTestEngine&) {
    hit->detach();
    fight->detach();
  };
  playGameReplay(replay, setup);
  struckAt = hit ? hit->struckAt : -1;
  return fight ? fight->faults() : std::vector<std::string>{};
}

TEST(RoadFight, HitPointsTheTestTakesAreToldWithTheLogTheFighterAndTheFrame) {
  static const char* kLog = "dungeon-spinner-hall.replay";
  int32_t struckAt = -1;
  const std::vector<std::string> faults = faultsWithTestHit(kLog, false, struckAt);
  ASSERT_GE(struckAt, 0) << "the spinner's battle ran";
  ASSERT_FALSE(faults.empty()) << "the hit points the test took were told";
  EXPECT_EQ(faults[0], std::string(kLog) + ": the spinner lost 10 hit points outside any hit, before frame " +
                           std::to_string(struckAt + 1) + " (cMBsWorkA01)");
}

// Forced hits count as the player's only of the kinds his own weapons give
// (the guest's locked laser, the stinger's link): burning is not one.
TEST(RoadFight, AForcedHitOfAKindNoPlayerWeaponGivesIsTold) {
  int32_t struckAt = -1;
  const std::vector<std::string> faults = faultsWithTestHit("dungeon-spinner-hall.replay", true, struckAt);
  ASSERT_GE(struckAt, 0) << "the spinner's battle ran";
  ASSERT_FALSE(faults.empty()) << "the forced hit was told";
  EXPECT_NE(faults[0].find(" hit points in frame " + std::to_string(struckAt) + " "), std::string::npos) << faults[0];
  EXPECT_NE(faults[0].find("to cHitForceDamage, not a player's shot"), std::string::npos) << faults[0];
}

// Lands the final boss's first form's nine hits outside the hit engine in
// one frame once its battle runs, as a test-side gunner would; the ninth
// starts its death. The
// arena's script has no start demo for the fight: the watch plays its
// part, as the arena's own replay does.
struct FirstFormStriker : ReplayWatch {
  void look() override {
    ++frame;
    cEventBossState* state = endBossStartDemoSteps();
    BsWork07::cFirstForm* form = liveOnLayers<BsWork07::cFirstForm>();
    if (state == nullptr || state->mStep != cEventBossState::kBattle || form == nullptr || ninthAt >= 0) return;
    for (int32_t hit = 0; hit < 9; ++hit) attachedStriker(striker).strike(form, 0, 0.0f, false);
    ninthAt = frame;
  }
  QelTSharedPointer<ReplayStriker> striker;
  int32_t frame = -1, ninthAt = -1;
};

TEST(RoadFight, AScriptedDeathTheTestStartsIsToldAndIsNoFall) {
  static const char* kLog = "final-boss-fight.replay";
  QelReplayLog replay;
  std::string error;
  ASSERT_TRUE(readGameReplay(kLog, replay, &error)) << error;
  QelTSharedPointer<RoadFight> fight;
  QelTSharedPointer<FirstFormStriker> striker;
  GameReplaySetup setup;
  setup.name = "road-fight-first-form";
  setup.started = [&](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoBs07Slot);
    ASSERT_TRUE(writeBackupSave(data));
    fight = new RoadFight(kLog, {firstFormFighter()});
    attachReplayWatch(fight.get());
    striker = new FirstFormStriker;
    attachReplayWatch(striker.get());
  };
  setup.finished = [&](QelTestEngine&) {
    striker->detach();
    fight->detach();
  };
  playGameReplay(replay, setup);
  ASSERT_TRUE(fight && striker);
  ASSERT_GE(striker->ninthAt, 0) << "the form's battle ran";
  // The strikes take hit points as well, told before the death.
  const std::string told = std::string(kLog) + ": the final boss's first form began its fall outside any hit, before frame " +
                           std::to_string(striker->ninthAt + 1) + " (BsWork07::cFirstForm)";
  const std::vector<std::string>& faults = fight->faults();
  EXPECT_NE(std::find(faults.begin(), faults.end(), told), faults.end()) << "the death the test started was told";
  EXPECT_EQ(fight->fallen(0), 0) << "a death no player's hit started is no fall";
}

}  // namespace
