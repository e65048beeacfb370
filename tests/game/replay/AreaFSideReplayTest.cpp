// A replay through area F's side view, from boot on the demo data: a save
// whose first slot holds the demo save's slot 32 is continued from the file
// select. The pilot walks east to the door Dungeon0 and goes in, and the
// stage that follows is the area's top-view map, the pilot at its Dungeon0.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoAreaFSide.h"
#include "tools/demo/QelDemoBs05Stage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// Every frame: the areas the game was in, in order, and where the player
// stood.
struct AreaWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    const uint32_t area = game->getAreaCode();
    if (areas.empty() || areas.back() != area) areas.push_back(area);
    if (cWork* p = game->getPlayer()) {
      player = p->mObjController.mPosition;
    }
  }
  std::vector<uint32_t> areas;
  QelVec3 player;
};

TEST(AreaFSideReplay, TheRecordedLogPasses_ThePilotGoesThroughTheDoorIntoTheTopView) {
  QelTSharedPointer<AreaWatch> watch;
  GameReplaySetup setup;
  setup.name = "area-f-side-door";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoAreaFSideSlot);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new AreaWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    const std::vector<uint32_t>& a = watch->areas;
    const auto side = std::find(a.begin(), a.end(), qelsave::kDemoAreaFSideArea);
    ASSERT_NE(side, a.end()) << "the slot resumed in the side view";
    ASSERT_NE(std::next(side), a.end());
    EXPECT_EQ(*std::next(side), qelsave::kDemoBs05Area) << "the door's map";
    EXPECT_EQ(a.back(), qelsave::kDemoBs05Area);
    // A step out of the doorway.
    EXPECT_NEAR(watch->player.x, qeldemo::kBs05TopArrival[0], 32.0f) << "at its door";
    EXPECT_EQ(watch->player.y, qeldemo::kBs05TopArrival[1]);
  };
  checkGameReplay("area-f-side-door.replay", setup);
}

}  // namespace
