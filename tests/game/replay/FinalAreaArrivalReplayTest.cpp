// A replay of the way from the sixth boss into the final area, from boot on
// the demo data: a save whose first slot holds the demo save's slot 34 with
// the three story flags of areas B, E and F set (game flags 296 to 298) is
// continued from the file select. The tank drives off the ledge of the
// middle area G-4 onto the sixth boss's floor; once the battle begins a
// scripted hit takes the boss's last hit points. Its end demo, read with
// Decide, now leads on: the stage moves to the final area, whose script
// plays the arrival at its start, its talks read and its picture shown,
// and saves the game there. Held MultiRight then drives the tank into the
// trigger of the rival's attack, whose talks and pictures play to the end.
#include <gtest/gtest.h>

#include <cstring>

#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "tests/game/replay/Bs06Strike.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoMbsO01Stage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

struct FinalArrivalWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    EvCmdSeq::cDemo* demo = game->peekDemo();
    if (demo != nullptr && demo->checkFlagBit(4)) onwardBit = true;
    if (demo != nullptr && demo->checkFlagBit(2)) endingBit = true;
    if (game->getAreaCode() == qeldemo::kMbsO01Area) {
      arrived = true;
      if (EvCmdSeq::getRunningEventNo(demo) == 65) arrivalDemo = true;
      if (game->isSystemFlag(65)) arrivalSeen = true;
      if (EvCmdSeq::getRunningEventNo(demo) == qeldemo::kOmegaRivalEvent) rivalDemo = true;
    }
    cEventBossState* state = demo != nullptr && demo->getEventStates() ? demo->getEventStates()->bossState() : nullptr;
    if (state != nullptr && state->mStep == cEventBossState::kBattle && !struck) struck = strikeSixthBoss();
  }
  bool rivalDemo = false, struck = false, onwardBit = false, endingBit = false, arrived = false, arrivalDemo = false,
       arrivalSeen = false;
};

TEST(FinalAreaArrivalReplay, TheRecordedLogPasses_BossSixsEndWithTheStoryFlagsLeadsIntoTheFinalAreaAndItsRivalsAttack) {
  QelTSharedPointer<FinalArrivalWatch> watch;
  GameReplaySetup setup;
  setup.name = "final-area-arrival";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoBadEndingSlot);
    ASSERT_TRUE(qelsave::setUsedSlot(data, 0, {0, 8, 100, 8, 0, 0, 7, 0, 0, 60.0f * 60 * 61 + 60 * 5,
                                               {248, qelsave::kDemoBs06TalkFlag, 296, 297, 298}}));
    ASSERT_TRUE(writeBackupSave(data));
    watch = new FinalArrivalWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    EXPECT_TRUE(watch->struck) << "the battle began";
    EXPECT_TRUE(watch->onwardBit) << "the end demo's branch chose the final area";
    EXPECT_FALSE(watch->endingBit) << "and not an ending";
    EXPECT_TRUE(watch->arrived);
    EXPECT_TRUE(watch->arrivalDemo) << "the arrival demo ran";
    EXPECT_TRUE(watch->arrivalSeen) << "and played to its end";
    // The arrival's auto-save: the slot now resumes in the final area.
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isGameFlag(160));
    uint32_t area = 0;
    std::memcpy(&area, game->mResume + cGameManager::kResArea, 4);
    EXPECT_EQ(area, qeldemo::kMbsO01Area);
    // East of the start the rival's attack plays to its end; it opens the way
    // to mid-boss O01's rematch (game flag 305).
    EXPECT_TRUE(watch->rivalDemo);
    for (int32_t flag : {163, 305}) EXPECT_TRUE(game->isGameFlag(flag)) << flag;
    EXPECT_TRUE(game->isSystemFlag(qeldemo::kOmegaRivalEvent));
  };
  checkGameReplay("final-area-arrival.replay", setup);
}

}  // namespace
