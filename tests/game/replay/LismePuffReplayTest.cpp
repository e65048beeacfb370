// A replay from the demo's save of the second pilot on foot, whom the first
// stage does not start with: slot 4 resumes her there, and she releases her
// puff facing right and then left. She starts on the box of the stage's
// arrival talk, the first pilot's landing, which her file has heard: no
// talk opens with his face over her.
#include <gtest/gtest.h>

#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/player_shots/cPshWorkS06.h"
#include "game/players/cPlSLisme.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/TalkPages.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// Counts the puffs as they appear (the rises of the live count), and the
// player's kind.
struct PuffWatch : QelTask {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      if (cGameManager* game = getGameManager()) see(*game);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  void see(cGameManager& game) {
    if (game.getPlayer() != nullptr) playerKind = static_cast<int32_t>(game.getPlayer()->mWorkDef & 0xff);
    int live = 0;
    for (QelWorkBase* w : game.getWorkGroup(cWorkGroup::kPlayerShots)->members())
      if (cPshWorkS06I_HIX* s = cPshWorkS06I_HIX::dtiCast(w))
        if (!s->isKill()) {
          ++live;
          leftward |= s->mObjController.mScale.x < 0.0f;
        }
    shots += live > lastLive ? live - lastLive : 0;
    lastLive = live;
    for (const Shown& s : shownNow()) talked |= s.what != "message box";
  }
  bool talked = false;
  int32_t playerKind = -1;
  int shots = 0, lastLive = 0;
  bool leftward = false;
};

TEST(LismePuffReplay, TheRecordedLogPasses_TheSecondPilotsPuff) {
  QelTSharedPointer<PuffWatch> watch;
  GameReplaySetup setup;
  setup.name = "lisme-puff";
  watchDemoSaveReplay(setup, watch, [&] {
    EXPECT_EQ(getCurrentApplication()->getGameManager()->mSlot, uint32_t(qelsave::kDemoLismeSlot));
    EXPECT_EQ(watch->playerKind, 4) << "the second pilot on foot";
    EXPECT_EQ(watch->shots, 2) << "two puffs";
    EXPECT_TRUE(watch->leftward) << "one of them facing left";
    EXPECT_FALSE(watch->talked) << "a talk window opened";
  });
  checkGameReplay("lisme-puff.replay", setup);
}

}  // namespace
