// A replay through area F's side view, from boot on the demo data: a save
// whose first slot holds the demo save's slot 32 is continued from the file
// select. The pilot walks east onto the trigger before the east wall, the
// area's script plays the crack's demo (event 48), whose talks are read
// with Decide, and the crack splits the wall's face; then he walks back to
// the door Dungeon0 and goes in, and the stage that follows is the area's
// top-view map, the pilot at its Dungeon0.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkWork94_1.h"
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
    EvCmdSeq::cDemo* demo = game->peekDemo();
    if (demo != nullptr && EvCmdSeq::getRunningEventNo(demo) == qeldemo::kAreaFSideCrackEvent) crackDemo = true;
    // The seam's cells in the wall's two outer columns, from the floor up.
    QelScroll* scroll = QelSScrollEng::getInstance() ? QelSScrollEng::getInstance()->stageScroll() : nullptr;
    if (scroll != nullptr && area == qelsave::kDemoAreaFSideArea) {
      const int32_t left = int32_t(qeldemo::kAreaFSideWallColumn) + 1;
      int32_t cells = 0;
      for (int32_t row = 0; row <= 16; ++row)
        cells += (scroll->getTile(0, left, row) == GmkWork94_1::cCrack::kLeftTile) +
                 (scroll->getTile(0, left + 1, row) == GmkWork94_1::cCrack::kRightTile);
      seamCells = std::max(seamCells, cells);
    }
    if (cWork* p = game->getPlayer()) {
      player = p->mObjController.mPosition;
    }
    if (area == qelsave::kDemoAreaFSideArea && game->getParkedVehicle() != nullptr) parkedTank = true;
  }
  std::vector<uint32_t> areas;
  QelVec3 player;
  bool crackDemo = false, parkedTank = false;
  int32_t seamCells = 0;
};

TEST(AreaFSideReplay, TheRecordedLogPasses_TheCrackSplitsTheWallAndTheDoorLeadsIntoTheTopView) {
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
    EXPECT_TRUE(watch->parkedTank) << "the tank the pilot got out of waits on the side map";
    EXPECT_TRUE(watch->crackDemo) << "the trigger started the area's crack demo";
    EXPECT_TRUE(getGameManager()->isGameFlag(GmkWork94_1::cCrack::kGameFlagApplied));
    EXPECT_EQ(watch->seamCells, 34) << "the crack rewrote both columns from the floor to its place";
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
