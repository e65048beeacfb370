// A replay of the pit room in area A's top-view dungeon, from boot on the
// demo data: the save's slot 11 is continued from the file select's second
// page, straight to the room's corridor. The first pilot walks in to the
// wall across the room and shoots the crystal block over the pit in its
// gap; the block drops in, the pit becomes floor and he walks on through.
#include <gtest/gtest.h>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkWork03.h"
#include "game/players/cPlTDorran.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoTopStage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// The pit's tiles, seen every frame: whether it was ever seen as a pit and
// then as floor.
struct PitWatch : ReplayWatch {
  void look() override {
    QelScroll* scroll = QelAdjustControl::stageScroll();
    if (scroll == nullptr) return;
    uint32_t pits = 0, floors = 0;
    for (uint32_t row = qeldemo::kPitRows[0]; row <= qeldemo::kPitRows[1]; ++row)
      for (uint32_t column = qeldemo::kPitColumns[0]; column <= qeldemo::kPitColumns[1]; ++column) {
        const uint16_t tile = scroll->getTile(0, int32_t(column), int32_t(row));
        pits += tile == cGmkWork03BlockBase::kPitTile;
        floors += tile == cGmkWork03BlockBase::kFloorTile;
      }
    if (pits == 4) pit = true;
    if (pit && floors == 4) filled = true;
  }
  bool pit = false, filled = false;
};

TEST(DungeonPitReplay, ThePilotDropsTheCrystalBlockIntoThePitAndWalksOverIt) {
  QelTSharedPointer<PitWatch> watch;
  GameReplaySetup setup;
  setup.name = "dungeon-pit-room";
  watchDemoSaveReplay(setup, watch, [&] {
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoPitSlot));
    cPlWork* player = cPlTDorran::dtiCast(game->getPlayer());
    ASSERT_NE(player, nullptr) << "the first pilot on foot";
    EXPECT_TRUE(watch->pit) << "the room opened with its pit";
    EXPECT_TRUE(watch->filled) << "the block dropped in and the pit became floor";
    EXPECT_GT(player->mObjController.mPosition.x, 16.0f * float(qeldemo::kPitColumns[1] + 1))
        << "he walked on through the gap";
  });
  checkGameReplay("dungeon-pit-room.replay", setup);
}

}  // namespace
