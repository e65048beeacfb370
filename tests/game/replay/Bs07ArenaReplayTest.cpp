// The final boss's arena from the demo save's slot 33: the tank resumes at
// the arena's west end and drives east toward the first form, which waits
// on the floor of the middle screen where its set entry put it, its hits
// off until its fight begins, and its package loads.
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/scene/QelSceneContext.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/final_boss/cFirstForm.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoBs07Body.h"
#include "tools/demo/QelDemoBs07Stage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

struct FormWatch : ReplayWatch {
  void look() override {
    QelSSceneContext* scenes = QelSSceneContext::getInstance();
    QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
    cGameManager* game = getGameManager();
    if (context == nullptr || game == nullptr) return;
    area = game->getAreaCode();
    for (const auto& c : context->layerTask(6)->getChildren())
      if (const BsWork07::cFirstForm* f = BsWork07::cFirstForm::dtiCast(c.get())) {
        seen = true;
        at = f->mPlacedPos;
        hitsOn = (f->mHitFlags & cHitWork::kHitEnable) != 0;
        managers = managers || f->rainManager() != nullptr;
      }
  }
  uint32_t area = 0;
  bool seen = false, hitsOn = false, managers = false;
  QelVec3 at;
};

TEST(Bs07ArenaReplay, TheRecordedLogPasses_TheFirstFormWaitsInItsArena) {
  QelTSharedPointer<FormWatch> watch;
  GameReplaySetup setup;
  setup.name = "final-boss-arena";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoBs07Slot);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new FormWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    EXPECT_EQ(watch->area, qeldemo::kBs07StageArea);
    EXPECT_TRUE(watch->seen) << "the arena's set made the form";
    EXPECT_FLOAT_EQ(watch->at.x, qeldemo::kBs07HomeX);
    EXPECT_FLOAT_EQ(watch->at.y, qeldemo::kBs07HomeY);
    EXPECT_TRUE(watch->managers) << "its attack managers stand ready";
    EXPECT_FALSE(watch->hitsOn) << "no fight has begun: its hits stay off";
  };
  ::testing::internal::CaptureStderr();
  checkGameReplay("final-boss-arena.replay", setup);
  for (const std::string& line : failedLoadLines(::testing::internal::GetCapturedStderr()))
    EXPECT_EQ(line.find(qeldemo::kBs07FirstPackage), std::string::npos) << line;
}

}  // namespace
