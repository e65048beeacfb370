// A replay of the second pilot set's vehicle from boot on the demo data: no
// new game reaches it, so the demo's save continues its slot 14 from the
// file select, at the start of area A's first stage. The vehicle comes down
// onto the stage, dashes left and tackles the rock wall at the stage's left
// edge, fires its crushers, drives right, jumps onto the ledge of the
// fourth screen, drives off it and jumps again in mid-air, dashes once more
// and lets its pilot, the second character, get off.
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/player_shots/cPshWorkS08.h"
#include "game/players/cPlSLisme.h"
#include "game/players/cPlSMAOmelle.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// Watches the vehicle every frame: its dashes, the bounce off the wall and
// the mid-air jump.
struct OmelleWatch : QelTask {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      ++frame;
      if (cGameManager* game = getGameManager())
        if (cPlSMAOmelle* v = cPlSMAOmelle::dtiCast(game->getPlayer())) see(*v);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  void see(cPlSMAOmelle& v) {
    seen = true;
    const bool tackling = v.mActionHash == hashName("co_updateSparkTackle");
    if (tackling && !wasTackling) ++tackles;
    wasTackling = tackling;
    if (tackling && v.mSpeedX > 0.0f && v.isFacingLeft()) bounced = true;
    if (v.mJumpState == cPlSMAOmelle::kJumpAir) airJumps += wasAir ? 0 : 1;
    wasAir = v.mJumpState == cPlSMAOmelle::kJumpAir;
  }
  int frame = 0;
  bool seen = false, bounced = false, wasAir = false, wasTackling = false;
  int tackles = 0, airJumps = 0;
};

TEST(OmelleReplay, TheDemoSavesSlot14DrivesTheSecondVehicleThroughTheFirstStage) {
  QelTSharedPointer<OmelleWatch> watch;
  GameReplaySetup setup;
  setup.name = "omelle-slot-continue";
  setup.talksRead = kFirstStageTalks;
  watchDemoSaveReplay(setup, watch, [&] {
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoVehicle2Slot));
    EXPECT_TRUE(watch->seen) << "the slot continues as the second set's vehicle";
    EXPECT_TRUE(watch->bounced) << "the tackle bounced off the rock wall";
    EXPECT_GE(watch->airJumps, 1) << "a jump in mid-air";
    EXPECT_EQ(watch->tackles, 2) << "two dashes, each with its spark";
    EXPECT_NE(cPlSLisme::dtiCast(game->getPlayer()), nullptr) << "the pilot got off";
  });
  checkGameReplay("omelle-slot-continue.replay", setup);
}

}  // namespace
