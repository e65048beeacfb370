// A replay of the growths, the fliers and the hanger behind the second door
// pair east of area A's first stage, from boot on the demo data: the demo
// save's slot 7 is continued from the file select, the tank goes in at the
// door at the east end of the long floor and comes out behind the wall. It
// drives past the S10 growths on the hanging walls, under the low ceiling
// and on the ground, picks up a capsule one of them launched, passes under
// the Bell Bomber and drives onto the ledge, where the hanger tracks it,
// drills and lets its bell bombers go. Every package and sound of theirs
// loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/task/QelTask.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "game/enemies_side/cEmWorkS10.h"
#include "game/enemies_side/cEmWorkS11.h"
#include "game/enemies_side/cEmWorkS13.h"
#include "game/enemy_shots/cEshWorkEmS10.h"
#include "game/enemy_shots/cEshWorkEmS11.h"
#include "game/enemy_shots/cEshWorkEmS13.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cItmWork00.h"
#include "game/players/cPlSMATerrun.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoSideFliers.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// What the stage showed, seen every frame: how far east the tank got and
// which of the new enemies' works and shots it met.
struct FliersWatch : QelTask {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      look();
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  void look() {
    cGameManager* game = getGameManager();
    cPlSMATerrun* tank = game != nullptr ? cPlSMATerrun::dtiCast(game->getPlayer()) : nullptr;
    QelSSceneContext* scenes = QelSSceneContext::getInstance();
    QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
    if (tank == nullptr || context == nullptr) return;
    furthest = std::max(furthest, tank->mObjController.mPosition.x);
    for (const auto& c : context->layerTask(7)->getChildren()) {
      bouncing |= cEshWorkEmS10::dtiCast(c.get()) != nullptr;
      bells |= EshWorkEmS11::cShell::dtiCast(c.get()) != nullptr;
      drills |= EshWorkEmS13::cDrill::dtiCast(c.get()) != nullptr;
    }
    for (const auto& c : context->layerTask(6)->getChildren()) {
      freed |= EmWorkS13::cBellBomber::dtiCast(c.get()) != nullptr;
      if (const auto* h = EmWorkS13::cHangerBell::dtiCast(c.get()))
        tracked |= h->mActionHash == hashName("coStateTrack");
    }
    for (const auto& c : context->layerTask(10)->getChildren()) {
      // A launched capsule keeps the move control it was launched with.
      const cItmWork00* item = cItmWork00::dtiCast(c.get());
      if (item == nullptr || item->getMoveControl() == nullptr) continue;
      launched = true;
      picked |= item->isCollected();
    }
  }
  float furthest = 0.0f;
  bool bouncing = false, bells = false, drills = false, freed = false, tracked = false, launched = false,
       picked = false;
};

TEST(SideFliersReplay, TheRecordedLogPasses_TheTankMeetsTheGrowthsTheFliersAndTheHanger) {
  QelTSharedPointer<FliersWatch> watch;
  GameReplaySetup setup;
  setup.name = "side-fliers";
  watchDemoSaveReplay(setup, watch, [&] {
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoFliersSlot));
    EXPECT_GT(watch->furthest, 3904.0f) << "through the door and up onto the ledge";
    EXPECT_TRUE(watch->bouncing) << "the growths released bouncing shots";
    EXPECT_TRUE(watch->launched) << "a capsule was launched";
    EXPECT_TRUE(watch->picked) << "and the tank picked it up";
    EXPECT_TRUE(watch->bells) << "a bell shell fell";
    EXPECT_TRUE(watch->tracked) << "the hanger tracked the tank";
    EXPECT_TRUE(watch->drills) << "and drilled";
    EXPECT_TRUE(watch->freed) << "and let its bombers go";
  });
  ::testing::internal::CaptureStderr();
  checkGameReplay("side-fliers.replay", setup);
  const std::string theirs[] = {qeldemo::kS10Package,
                                qeldemo::kEyeletPackage,
                                qeldemo::kBellBomberPackage,
                                qeldemo::kS13Package,
                                qelSoundOnDemandName(cEmWorkS10Normal::kFireSound),
                                qelSoundOnDemandName(cEmWorkS10Item::kFireSound),
                                qelSoundOnDemandName(cEshWorkEmS10MoveControl::kBounceSounds[0]),
                                qelSoundOnDemandName(cEshWorkEmS10MoveControl::kBounceSounds[1]),
                                qelSoundOnDemandName(EmWorkS11::cBellBomber::kShotSound)};
  for (const std::string& line : failedLoadLines(::testing::internal::GetCapturedStderr()))
    for (const std::string& name : theirs) EXPECT_EQ(line.find(name), std::string::npos) << line;
}

}  // namespace
