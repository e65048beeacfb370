// A replay of leaving mid-boss D02's court, from boot on the demo data: the
// demo save's slot 28, copied to the first slot, is continued, the pilot in the court's door. A walk
// back down stops on the court's start marker and takes off to the planet
// map, not through the door into area D's side view.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/scenes/cSceneStageSelect.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoMidBossArenas.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// The areas the game was in, in order, and whether the planet map came up.
struct D02ExitWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    const uint32_t area = game->getAreaCode();
    if (area != 0 && (areas.empty() || areas.back() != area)) areas.push_back(area);
    if (cSceneStageSelect::current() != nullptr) onMap = true;
  }
  std::vector<uint32_t> areas;
  bool onMap = false;
};

TEST(MidBossD02ExitReplay, TheRecordedLogPasses_AWalkBackDownFromTheCourtsDoorTakesOffToThePlanetMap) {
  QelTSharedPointer<D02ExitWatch> watch;
  GameReplaySetup setup;
  setup.name = "mid-boss-d02-exit";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoMbsD02Slot);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new D02ExitWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    EXPECT_EQ(watch->areas, (std::vector<uint32_t>{qeldemo::kMbsD02Area})) << "no door into another map";
    EXPECT_TRUE(watch->onMap) << "the planet map came up";
  };
  checkGameReplay("mid-boss-d02-exit.replay", setup);
}

}  // namespace
