// The road through the demo game from a new game on: its legs played in
// order on one save, each booting the game and continuing the slot the leg
// before it saved. The first plays a new game through area A's first stage
// into its dungeon, whose door saves; the second continues that slot in the
// dungeon, walks to the first boss and beats it with the main gun.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "game/events/cEventBossState.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/replay/RoadReplay.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// The first boss's beaten flag, the flag of its end talk and the escape
// from the pad that talk allows.
constexpr int32_t kFirstBossBeaten = 1, kFirstBossEndTalk = 102, kEscapeAllowed = 307;
// The gunner's pace: a hit every 4 frames of fire, of a 40th of the life.
constexpr int32_t kGunnerEvery = 4, kGunnerShare = 40;

uint32_t topArea() {
  cApplication* app = getCurrentApplication();
  cSceneStage* stage = app ? cSceneStage::dtiCast(app->getSceneManager()->topScene()) : nullptr;
  return stage ? stage->mAreaCode : 0;
}

std::vector<RoadLeg> roadLegs() {
  std::vector<RoadLeg> legs(2);
  legs[0].name = "road-01-area-a-stage.replay";
  legs[0].finished = [] {
    EXPECT_EQ(topArea(), qelsave::kDemoDungeonArea) << "the door led into the dungeon";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    for (int32_t flag : kFirstStageTalks) EXPECT_TRUE(game->isGameFlag(flag)) << "talk " << flag << " was read";
  };
  legs[1].name = "road-02-area-a-dungeon.replay";
  legs[1].helper = [] { return QelTSharedPointer<ReplayWatch>(new RoadGunner(kGunnerEvery, kGunnerShare)); };
  legs[1].finished = [] {
    EXPECT_EQ(topArea(), qelsave::kDemoDungeonArea);
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    // The stage's talks come back from the save, not from this leg.
    for (int32_t flag : kFirstStageTalks) EXPECT_TRUE(game->isGameFlag(flag)) << "talk " << flag << " in the save";
    for (int32_t flag : {kFirstBossBeaten, kFirstBossEndTalk, kEscapeAllowed})
      EXPECT_TRUE(game->isGameFlag(flag)) << "flag " << flag << " after the first boss";
    const cEventBossState* state = bossEventState();
    EXPECT_TRUE(state == nullptr || state->mStep == cEventBossState::kIdle) << "the fight is over";
  };
  for (RoadLeg& leg : legs) {
    std::string error;
    EXPECT_TRUE(readGameReplay(leg.name, leg.log, &error)) << error;
  }
  return legs;
}

TEST(RoadReplay, TheRecordedLogPasses_TheLegsInOrderOnOneSave) {
  const std::vector<RoadLeg> legs = roadLegs();
  ASSERT_FALSE(::testing::Test::HasFailure());
  const std::vector<RoadLegRun> runs = playRoad(legs);
  ASSERT_EQ(runs.size(), legs.size());
  if (qelReplayRecording()) {
    for (size_t i = 0; i < legs.size(); ++i) {
      std::ofstream out(gameReplayPath(legs[i].name));
      out << legs[i].log.withCheckpoints(runs[i].played);
      EXPECT_TRUE(out.good()) << "cannot write " << legs[i].name;
    }
    GTEST_SKIP() << "recorded the road's legs";
  }
  for (const RoadLegRun& run : runs)
    if (!run.mismatch.empty()) ADD_FAILURE() << run.mismatch;
}

// Without the first leg's MultiUp at the dungeon's door the tank's pilot
// stays in the first stage and nothing saves: the first leg parts from its
// log, and so does the second, whose slot no longer resumes in the dungeon,
// named with the frame it parts at.
TEST(RoadReplay, ALegThatEndsElsewhereBreaksTheNextLegByName) {
  std::vector<RoadLeg> legs = roadLegs();
  ASSERT_FALSE(::testing::Test::HasFailure());
  std::vector<QelReplayLog::Change>& first = legs[0].log.changes;
  ASSERT_FALSE(first.empty());
  // The door's MultiUp is the last key the first leg presses.
  auto door = std::find_if(first.rbegin(), first.rend(), [](const QelReplayLog::Change& c) { return !c.held.empty(); });
  ASSERT_NE(door, first.rend());
  ASSERT_EQ(door->held, std::vector<std::string>{"MultiUp"});
  door->held.clear();
  bool bossLived = false;
  legs[0].finished = nullptr;
  legs[1].finished = [&bossLived] { bossLived = !getGameManager()->isGameFlag(kFirstBossBeaten); };
  const std::vector<RoadLegRun> runs = playRoad(legs);
  ASSERT_EQ(runs.size(), 2u);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(runs[i].mismatch.rfind(legs[i].name + ": the state first differs at frame ", 0), 0u) << runs[i].mismatch;
  EXPECT_TRUE(bossLived);
}

// Without the main gun's fire the first boss lives through the second leg,
// whose hashes part from its log.
TEST(RoadReplay, ADungeonLegWithoutTheGunsFireLeavesTheBossAliveAndParts) {
  std::vector<RoadLeg> legs = roadLegs();
  ASSERT_FALSE(::testing::Test::HasFailure());
  for (QelReplayLog::Change& change : legs[1].log.changes) std::erase(change.held, std::string("Attack1"));
  bool bossLived = false;
  legs[1].finished = [&bossLived] { bossLived = !getGameManager()->isGameFlag(kFirstBossBeaten); };
  const std::vector<RoadLegRun> runs = playRoad(legs);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].mismatch, "");
  EXPECT_EQ(runs[1].mismatch.rfind(legs[1].name + ": the state first differs at frame ", 0), 0u) << runs[1].mismatch;
  EXPECT_TRUE(bossLived);
}

}  // namespace
