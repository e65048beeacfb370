// The fight check itself: hit points a fighter loses to anything but a hit
// of the player's shots are told, naming the log, the fighter and the frame.
// The spinner's hall log is played with a watch that takes the spinner's
// hit points down the way a test-side gunner would, once its battle runs.
#include <gtest/gtest.h>

#include <string>

#include "game/actor/cEventNotices.h"
#include "game/flow/cDataManager.h"
#include "game/mid_bosses/cMBsWorkA01.h"
#include "tests/game/replay/RoadFight.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoTopStage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// Takes 10 of the spinner's hit points once, 30 frames into its battle.
struct TestSideHit : ReplayWatch {
  void look() override {
    ++frame;
    cMBsWorkA01* spinner = liveOnLayers<cMBsWorkA01>();
    if (spinner == nullptr || !isBossBattleStarted() || ++battleFrames != 30) return;
    spinner->changeHp(-10);
    struckAt = frame;
  }
  int32_t battleFrames = 0, frame = -1, struckAt = -1;
};

TEST(RoadFight, HitPointsTheTestTakesAreToldWithTheLogTheFighterAndTheFrame) {
  static const char* kLog = "dungeon-spinner-hall.replay";
  QelReplayLog log;
  std::string error;
  ASSERT_TRUE(readGameReplay(kLog, log, &error)) << error;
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
    fight = new RoadFight(kLog, {{"the spinner", isWork<cMBsWorkA01>}});
    attachReplayWatch(fight.get());
    hit = new TestSideHit;
    attachReplayWatch(hit.get());
  };
  setup.finished = [&](QelTestEngine&) {
    hit->detach();
    fight->detach();
  };
  playGameReplay(log, setup);
  ASSERT_TRUE(fight && hit);
  ASSERT_GE(hit->struckAt, 0) << "the spinner's battle ran";
  const std::vector<std::string>& faults = fight->faults();
  ASSERT_FALSE(faults.empty()) << "the hit points the test took were told";
  EXPECT_EQ(faults[0], std::string(kLog) + ": the spinner lost 10 hit points outside any hit, before frame " +
                           std::to_string(hit->struckAt + 1) + " (cMBsWorkA01)");
}

}  // namespace
