// A replay of the way from the sixth boss into the final area, from boot on
// the demo data: a save whose first slot holds the demo save's slot 34 with
// the three story flags of areas B, E and F set (game flags 296 to 298) is
// continued from the file select. The tank drives off the ledge of the
// middle area G-4 onto the sixth boss's floor; once the battle begins it
// climbs the girders east of the boss and drops from the highest onto its
// floor until the hard landings have felled it. Its end demo, read with
// Decide, now leads on: the stage moves to the final area, whose script
// plays the arrival at its start, its talks read and its picture shown,
// and saves the game there. Held MultiRight then drives the tank into the
// trigger of the rival's attack on the arrival's ledge: the rival's machine
// flies in over the ledge where the camera pans to it, and is gone once
// Omelle sends it away; the talks and pictures play to the end. Driven on
// east, the tank takes the ledge's door down to the west end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/mid_bosses/cMBsWorkD01.h"
#include "tests/game/replay/Bs06Fight.h"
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
      lookAtRival(*game);
    }
  }
  // The rival's machine: flown in to its home, and shown at the end.
  void lookAtRival(cGameManager& game) {
    cWorkGroup* enemies = game.getWorkGroup(cWorkGroup::kEnemies);
    if (enemies == nullptr) return;
    std::vector<cEmWork*> all;
    enemies->getEmWorkList(all);
    for (cEmWork* e : all) {
      cMBsWorkD01* rival = cMBsWorkD01::dtiCast(e);
      if (rival == nullptr) continue;
      if ((rival->mStateFlags & cMBsWorkD01::kFlyInDone) != 0 &&
          std::abs(rival->mObjController.mPosition.x - qeldemo::kOmegaRivalX) < 1.0f)
        rivalFlewIn = true;
      rivalShown = rival->mVisible != 0;
    }
  }
  bool rivalFlewIn = false, rivalShown = true;
  bool rivalDemo = false, onwardBit = false, endingBit = false, arrived = false, arrivalDemo = false,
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
    EXPECT_TRUE(watch->rivalFlewIn) << "the rival's machine flew in to its home";
    EXPECT_FALSE(watch->rivalShown) << "and was sent away";
    // Driven on east, the tank takes the ledge's door down to the west end.
    cWork* player = game->getPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_LT(player->mObjController.mPosition.x, qeldemo::kMbsO01Room1X);
    EXPECT_LT(player->mObjController.mPosition.y, qeldemo::kMbsO01WaterLine);
  };
  armFights(setup, "final-area-arrival.replay", {sixthBossFighter()});
  checkGameReplay("final-area-arrival.replay", setup);
}

}  // namespace
