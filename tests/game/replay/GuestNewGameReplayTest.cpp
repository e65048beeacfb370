// The guest's new game from the title's extras into the first area: the
// stage boots the guest's common and area scripts, and the arrival's demo
// trigger sets its game flag with no talk and no system flag, so nothing
// holds the guest up.
#include <gtest/gtest.h>

#include <string>

#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cTaskEvent.h"
#include "game/events/cTextRes.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cGameManager.h"
#include "game/guest/cPlSSkarle.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"

namespace {

std::string guestScriptClass(const char* key) {
  cGameManager* game = getGameManager();
  EvCmdSeq::cDemo* demo = game ? game->getDemo() : nullptr;
  cTaskEvent* task = demo ? demo->findEvent(hashName(key)) : nullptr;
  return task ? task->getDTI()->getName() : "";
}

TEST(GuestNewGameReplay, TheGuestsNewGameMeetsTheArrivalWithoutATalk) {
  GameReplaySetup setup;
  setup.name = "guest-new-game";
  // Frames of the stage with a talk shown, and with a talk table loaded
  // (a talk loads its table into the resource pool while it plays).
  static int talkFrames = 0, tableFrames = 0;
  talkFrames = tableFrames = 0;
  setup.watch = [](uint32_t) {
    cGameManager* game = getGameManager();
    if (!game) return;
    if (game->getDemo()->isTalkRunning()) ++talkFrames;
    if (game->getAreaCode() == 0x1000002)
      for (const char* table : {"demo_area_a.tb2", "demo_receiver.tb2"})
        if (cTextRes::find(textTableHash(table))) ++tableFrames;
  };
  setup.finished = [](QelTestEngine&) {
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(guestScriptClass("main"), "cExPlayerSkarle_EvA_Side");
    EXPECT_EQ(guestScriptClass("common"), "cExPlayerSkarle_EvCommon");
    EXPECT_TRUE(game->isGameFlag(96)) << "the arrival was met";
    EXPECT_FALSE(game->isSystemFlag(1)) << "no talk was read";
    EXPECT_EQ(talkFrames, 0);
    EXPECT_EQ(tableFrames, 0) << "no talk table was asked for in the stage";
    EXPECT_FALSE(game->getDemo()->checkFlagBit(6)) << "no demo holds the guest";
    EXPECT_EQ(game->playerKind(), 7) << "the guest on foot";
    EXPECT_NE(cPlSSkarle::dtiCast(game->getPlayer()), nullptr);
  };
  checkGameReplay("guest-new-game.replay", setup);
}

}  // namespace
