// Every used slot the file select shows on the demo save continues into a
// stage the demo data has: from boot, a copy of the demo save with the slot
// moved to the first row is continued as a player does it, and a few hundred
// frames after the continue the pilot stands on a running stage whose
// object set and scroll loaded. Every file the continue and the stage ask
// for loads, but for the few the demo does not hold, each named below with
// why it is missing; any other "Cannot load" line fails the slot.
#include <gtest/gtest.h>

#include <algorithm>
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

// The files a slot asks for that the demo does not hold: the slot (-1 for
// every slot), a part of the load line that names the file, and why.
struct DemoSlotMissing {
  int32_t slot;
  const char* file;
  const char* why;
};
const DemoSlotMissing kDemoSlotMissing[] = {
    // The second pilot set (slots 1, 4 and 14) and the guest (slot 10).
    {-1, "Sub_Map_Pl02.osb", "the second set's pause map page: the demo draws the first set's only"},
    {-1, "Sub_MapChip_Pl02.osb", "the second set's pause map chips: the demo draws the first set's only"},
    {-1, "GROUP_TRV2_PLH02", "the second pilot's sounds: the demo has the first set's and the guest's"},
    {-1, "GROUP_TRV2_PLV02", "the second set's vehicle sounds: the demo has the first set's"},
    {10, "Addon:1:Sub_", "the guest's pause pages and map from the add-on folder: the demo writes no add-on pause packages"},
};

bool demoSlotExpects(int32_t slot, const std::string& line) {
  return std::any_of(std::begin(kDemoSlotMissing), std::end(kDemoSlotMissing), [&](const DemoSlotMissing& m) {
    return (m.slot == -1 || m.slot == slot) && *m.file != 0 && line.find(m.file) != std::string::npos;
  });
}

TEST(DemoSlotsContinueReplay, EachShownSlotResumesOnARunningStageWithItsSetAndScrollAndLoadsWhatItNames) {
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
    ::testing::internal::CaptureStderr();
    playGameReplay(log, setup);
    for (const std::string& line : failedLoadLines(::testing::internal::GetCapturedStderr()))
      if (!demoSlotExpects(slot, line)) ADD_FAILURE() << line;
  }
}

}  // namespace
