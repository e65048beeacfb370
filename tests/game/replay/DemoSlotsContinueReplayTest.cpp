// Every used slot the file select shows on the demo save continues into a
// stage the demo data has: from boot, a copy of the demo save with the slot
// moved to the first row is continued as a player does it, and a few hundred
// frames after the continue the pilot stands on a running stage whose
// object set and scroll loaded. The stage also asks for the room maps of its
// planet and for area-wide packages, which the demo holds only for some
// areas: without them it plays on, and they are not this test's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

cSceneStage* demoSlotStage() {
  cApplication* app = getCurrentApplication();
  cSceneManager* scenes = app ? app->getSceneManager() : nullptr;
  return scenes ? cSceneStage::dtiCast(scenes->topScene()) : nullptr;
}

// The rows of the file select's two pages (slot 8 is left empty).
constexpr int32_t kShownSlots[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17};
// Frames played past the continue log's end, in the stage.
constexpr uint32_t kDemoSlotFramesInStage = 300;

TEST(DemoSlotsContinueReplay, EachShownSlotResumesOnARunningStageWithItsSetAndScroll) {
  QelReplayLog log;
  std::string error;
  ASSERT_TRUE(readGameReplay("file-select-continue.replay", log, &error)) << error;
  log.frames += kDemoSlotFramesInStage;
  log.checkpoints.clear();
  for (int32_t slot : kShownSlots) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    GameReplaySetup setup;
    setup.name = "demo-slot-continue";
    setup.started = [slot](QelTestEngine&) {
      cDataManager data;
      qelsave::buildDemoImage(data);
      if (slot != 0) data.copySlot(0, slot);
      ASSERT_TRUE(writeBackupSave(data));
    };
    setup.finished = [](QelTestEngine&) {
      cSceneStage* stage = demoSlotStage();
      ASSERT_NE(stage, nullptr) << "the stage is not the top scene";
      SCOPED_TRACE(testing::Message() << "area " << std::hex << stage->mAreaCode);
      EXPECT_TRUE(stage->mRunning);
      EXPECT_FALSE(stage->mScrollFailed) << "the stage's scroll did not load";
      EXPECT_FALSE(stage->mSetFailed) << "the stage's object set did not load";
      EXPECT_NE(getCurrentApplication()->getGameManager()->getPlayer(), nullptr) << "no pilot";
    };
    playGameReplay(log, setup);
  }
}

}  // namespace
