// A replay of the eaters' room in area A's top-view dungeon, from boot on
// the demo data: the save's slot 12 is continued from the file select's
// second page, straight to the room's doorway with the whip in hand. The
// first pilot steps in and watches T05 catch a prey T01 and swell; he bats
// the ball T06_2 against the walls with the whip; then he crosses T13's trip
// line, and with T13 chasing him runs back out through its area line by
// the doorway, so that it sinks back to its post.
#include <gtest/gtest.h>

#include <vector>

#include "game/enemies_top/cEmWorkT05.h"
#include "game/enemies_top/cEmWorkT06_2.h"
#include "game/enemies_top/cEmWorkT13.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/players/cPlTDorran.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// What the room's works did, seen every frame.
struct EatersWatch : ReplayWatch {
  void look() override {
    cWorkGroup* enemies = getWorkGroup(cWorkGroup::kEnemies);
    cGameManager* game = getGameManager();
    if (enemies == nullptr || game == nullptr) return;
    std::vector<cEmWork*> all;
    enemies->getEmWorkList(all);
    for (cEmWork* e : all) {
      if (cEmWorkT05* t05 = cEmWorkT05::dtiCast(e)) {
        if (t05->mActionHash == hashName("coActionSwarmBlast")) swarm = true;
      } else if (cEmWorkT06_2* ball = cEmWorkT06_2::dtiCast(e)) {
        if (ball->mCounterTime > 29.0f) batted = true;
      } else if (cEmWorkT13* t13 = cEmWorkT13::dtiCast(e)) {
        if (t13->mActionHash == hashName("coActionMove")) chased = true;
        if (chased && t13->mActionHash == hashName("coActionLeave")) left = true;
      }
    }
  }
  bool swarm = false, batted = false, chased = false, left = false;
};

TEST(DungeonEatersReplay, ThePilotWatchesAPredationBatsTheBallAndOutrunsTheTunneller) {
  QelTSharedPointer<EatersWatch> watch;
  GameReplaySetup setup;
  setup.name = "dungeon-eaters";
  watchDemoSaveReplay(setup, watch, [&] {
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoEatersSlot));
    EXPECT_NE(cPlTDorran::dtiCast(game->getPlayer()), nullptr) << "the first pilot on foot, alive";
    EXPECT_TRUE(watch->swarm) << "T05 ate a prey and swelled into its swarm blast";
    EXPECT_TRUE(watch->batted) << "the whip batted the ball";
    EXPECT_TRUE(watch->chased) << "T13 rose over its trip line and chased";
    EXPECT_TRUE(watch->left) << "the area line sent T13 back";
  });
  checkGameReplay("dungeon-eaters.replay", setup);
}

}  // namespace
