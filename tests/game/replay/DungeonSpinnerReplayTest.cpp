// A replay of the spinner's fight in the demo dungeon's spinner hall, from
// boot on the demo data: a save whose first slot is the demo save's dungeon
// slot resumed in the corridor below the hall's boss doors is continued
// from the file select. The pilot walks up through the doors into the box:
// the fight walks him in, the doors close, the spinner appears and the
// battle begins. The pilot's main gun wins it, checked by the fight check:
// the spinner arcs onto its ellipse, circles it leg by leg and rests, takes
// the gun's shots and dies; the doors open again. The hash folds in the
// spinner's action, orbit angles, hit points and place.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/task/QelStateHash.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cEventNotices.h"
#include "game/events/cEventBossState.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/mid_bosses/cMBsWorkA01.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/RoadFight.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoTopStage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

cMBsWorkA01* dungeonSpinner() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
  if (context == nullptr) return nullptr;
  for (const auto& c : context->layerTask(6)->getChildren())
    if (cMBsWorkA01* s = cMBsWorkA01::dtiCast(c.get())) return s;
  return nullptr;
}

void hashDungeonSpinner(QelStateHasher& h, void*) {
  if (cMBsWorkA01* s = dungeonSpinner()) {
    h.addValue(s->mActionHash);
    h.addValue(s->mOrbitAngle);
    h.addValue(s->mSweptAngle);
    h.addValue(s->mTravelledAngle);
    h.addValue(s->mEscapeAngle);
    h.addValue(s->getHp());
    h.addValue(s->mObjController.mPosition.x);
    h.addValue(s->mObjController.mPosition.y);
  }
}

// What the fight showed.
struct SpinnerHallWatch : ReplayWatch {
  void look() override {
    if (cEventBossState* state = bossEventState()) {
      if (state->mRecord.mCode == qeldemo::kSpinnerFight) {
        steps.insert(state->mStep);
        if (state->mRecord.mFlags & cEventBossRecord::Flags::kDefeated) defeated = true;
      }
      if (defeated && state->mStep == cEventBossState::kIdle) ended = true;
    }
    cMBsWorkA01* s = dungeonSpinner();
    if (s == nullptr) return;
    seen = true;
    home = s->home();
    actions.insert(s->mActionHash);
  }
  bool seen = false, defeated = false, ended = false;
  QelVec3 home;
  std::set<uint32_t> actions;
  std::set<int32_t> steps;
};

TEST(DungeonSpinnerReplay, TheRecordedLogPasses_ThePilotFightsTheSpinnerBehindItsBossDoors) {
  QelTSharedPointer<SpinnerHallWatch> watch;
  GameReplaySetup setup;
  setup.name = "dungeon-spinner-hall";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoDungeonSlot);
    const float below[2] = {qeldemo::kSpinnerDoorX, qeldemo::kSpinnerMarkerY};
    qelsave::setResume(data, 0, qelsave::kDemoDungeonArea, below);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new SpinnerHallWatch;
    attachReplayWatch(watch.get());
    qelAddStateHashField(&hashDungeonSpinner, nullptr);
  };
  setup.finished = [&watch](QelTestEngine&) {
    qelRemoveStateHashField(&hashDungeonSpinner, nullptr);
    watch->detach();
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getAreaCode(), qelsave::kDemoDungeonArea) << "the dungeon's map";
    ASSERT_TRUE(watch->seen) << "the hall's set made the spinner";
    EXPECT_FLOAT_EQ(watch->home.x, qeldemo::kSpinnerHomeX);
    EXPECT_FLOAT_EQ(watch->home.y, qeldemo::kSpinnerHomeY);
    for (int32_t step : {cEventBossState::kWalkIn, cEventBossState::kDoorsClose, cEventBossState::kBattle,
                         cEventBossState::kDoorsOpen})
      EXPECT_TRUE(watch->steps.count(step)) << "the fight's step " << step;
    for (const char* a : {"coActionInitMove", "coSubActionMove", "coActionWait"})
      EXPECT_TRUE(watch->actions.count(hashName(a))) << a;
    EXPECT_TRUE(watch->defeated) << "the spinner was beaten";
    EXPECT_TRUE(watch->ended) << "the fight ran to its end";
    EXPECT_EQ(dungeonSpinner(), nullptr) << "the spinner ended as defeated";
    EXPECT_TRUE(game->isGameFlag(cEventBossState::row(qeldemo::kSpinnerFight).beatenFlag)) << "its beaten flag";
  };
  armFights(setup, "dungeon-spinner-hall.replay", {{"the spinner", isWork<cMBsWorkA01>}});
  checkGameReplay("dungeon-spinner-hall.replay", setup);
}

}  // namespace
