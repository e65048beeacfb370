#include "tests/game/replay/RoadReplay.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "game/events/cEventBossState.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/flow/cWorkGroup.h"
#include "game/player_shots/cPshWorkS02.h"
#include "game/player_shots/cPshWorkT01.h"
#include "game/scenes/cSceneStage.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

bool playerShotOut(bool (*kind)(QelWorkBase*)) {
  cGameManager* game = getGameManager();
  cWorkGroup* shots = game ? game->getWorkGroup(cWorkGroup::kPlayerShots) : nullptr;
  bool out = false;
  if (shots) shots->forEach([&](QelWorkBase* work) { out = out || !kind || kind(work); });
  return out;
}

bool isRoadShell(QelWorkBase* work) {
  return cPshWorkT01Base::dtiCast(work) != nullptr || cPshWorkS02::dtiCast(work) != nullptr;
}

uint32_t topArea() {
  cApplication* app = getCurrentApplication();
  cSceneStage* stage = app ? cSceneStage::dtiCast(app->getSceneManager()->topScene()) : nullptr;
  return stage ? stage->mAreaCode : 0;
}

void RoadGunner::look() {
  cEventBossState* state = bossEventState();
  cHitWork* boss = state && state->mStep == cEventBossState::kBattle ? cHitWork::dtiCast(state->mBoss.get()) : nullptr;
  if (!boss || boss->getHp() <= 0) return;
  if (!playerShotOut(shell) || ++firing % every != 0) return;
  attachedStriker(striker).strike(boss, 0, float(boss->getHpMax() / share), false);
  ++hits;
}

std::vector<RoadLegRun> playRoad(const std::vector<RoadLeg>& legs, const std::vector<uint8_t>& firstSave) {
  std::vector<RoadLegRun> runs;
  qelsave::Bytes carried = firstSave;
  for (const RoadLeg& leg : legs) {
    GameReplaySetup setup;
    setup.name = "road";
    QelTSharedPointer<ReplayWatch> helper;
    QelTSharedPointer<RoadFight> fight;
    setup.started = [&carried, &leg, &helper, &fight](QelTestEngine&) {
      if (leg.helper) {
        helper = leg.helper();
        attachReplayWatch(helper.get());
      }
      if (!leg.fights.empty()) {
        fight = new RoadFight(leg.name, leg.fights);
        attachReplayWatch(fight.get());
      }
      if (carried.empty()) return;
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(cTaskBackup::filePath()).parent_path(), ec);
      EXPECT_TRUE(qelsave::writeFile(cTaskBackup::filePath(), carried)) << "the save the road carries";
    };
    setup.finished = [&carried, &leg, &helper, &fight](QelTestEngine&) {
      if (helper) helper->detach();
      if (fight) fight->detach();
      // No file is a save too: the next leg then starts as this one did.
      carried.clear();
      if (std::filesystem::exists(cTaskBackup::filePath())) {
        EXPECT_TRUE(qelsave::readFile(cTaskBackup::filePath(), carried)) << leg.name << ": the save cannot be read";
      }
      if (leg.finished) leg.finished();
      // A leg expected to part from its log is checked by nothing at its end.
      if (fight && !leg.stopOnceParted) fight->expectWon();
    };
    if (leg.stopOnceParted) setup.stopOnceParted = &leg.log.checkpoints;
    setup.watch = leg.watch;
    RoadLegRun run;
    run.name = leg.name;
    run.played = playGameReplay(leg.log, setup);
    const ::testing::AssertionResult match = qelReplayCheckpointsMatch(leg.log.checkpoints, run.played);
    if (!match) run.mismatch = leg.name + ": " + match.message();
    runs.push_back(std::move(run));
    if (leg.sideTrip.empty()) continue;
    std::vector<RoadLegRun> side = playRoad(leg.sideTrip, carried);
    runs.insert(runs.end(), std::make_move_iterator(side.begin()), std::make_move_iterator(side.end()));
  }
  return runs;
}

std::vector<const RoadLeg*> roadInPlayOrder(const std::vector<RoadLeg>& legs) {
  std::vector<const RoadLeg*> order;
  for (const RoadLeg& leg : legs) {
    order.push_back(&leg);
    const std::vector<const RoadLeg*> side = roadInPlayOrder(leg.sideTrip);
    order.insert(order.end(), side.begin(), side.end());
  }
  return order;
}

bool recordedRoad(const std::vector<RoadLeg>& legs, const std::vector<RoadLegRun>& runs) {
  if (qelReplayRecording()) {
    const std::vector<const RoadLeg*> played = roadInPlayOrder(legs);
    for (size_t i = 0; i < played.size() && i < runs.size(); ++i) {
      std::ofstream out(gameReplayPath(played[i]->name));
      out << played[i]->log.withCheckpoints(runs[i].played);
      EXPECT_TRUE(out.good()) << "cannot write " << played[i]->name;
    }
    return true;
  }
  for (const RoadLegRun& run : runs)
    if (!run.mismatch.empty()) ADD_FAILURE() << run.mismatch;
  return false;
}
