// The game's pause states in a running scene: which layers each one
// suspends and freezes, what the menu pause holds besides, how starting and
// ending a control reach the scene's pause stack, and the event demo's pause.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "game/actor/cWorkKind.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cPauseStates.h"
#include "game/flow/cWorkGroup.h"
#include "game/scenes/cScenePauseManager.h"
#include "tests/game/support/GameTestEnv.h"

namespace {

class PauseStates : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    scene = startScene();
    frames(1);
  }
  // "S" suspended, "F" frozen (time scale 0), "SF" both, "." running, per layer.
  std::string layers() {
    std::string out;
    for (int layer = 0; layer < 32; ++layer) {
      const QelSceneTaskRoot* task = scene->context().layerTask(layer);
      std::string cell;
      if (task->isSuspended()) cell += "S";
      if (task->mParams.mLocalTimeScale == 0.0f) cell += "F";
      out += cell.empty() ? "." : cell;
      out += layer == 31 ? "" : " ";
    }
    return out;
  }
  cScene* scene = nullptr;
  std::vector<std::string> log;
};

// The layer picture a suspend list and a freeze list make.
std::string picture(std::initializer_list<int> suspendedExcept, int first, int last, std::initializer_list<int> frozen,
                    std::initializer_list<int> suspendedList = {}) {
  std::string out;
  for (int layer = 0; layer < 32; ++layer) {
    bool s = false;
    if (first >= 0 && layer >= first && layer <= last) s = true;
    for (int e : suspendedExcept)
      if (e == layer) s = false;
    for (int l : suspendedList)
      if (l == layer) s = true;
    bool f = false;
    for (int l : frozen)
      if (l == layer) f = true;
    std::string cell = std::string(s ? "S" : "") + (f ? "F" : "");
    out += cell.empty() ? "." : cell;
    out += layer == 31 ? "" : " ";
  }
  return out;
}

template <class State>
std::unique_ptr<cBasePauseControl> startControl() {
  auto control = std::make_unique<cPauseControl<State>>();
  control->start();
  return control;
}

TEST_F(PauseStates, EachStateStopsItsLayersAndTheEndUndoesThem) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<cBasePauseControl>()> start;
    std::string expect;
  };
  const std::initializer_list<int> stage = {2, 4, 5, 6, 7, 8, 10, 30};
  const Case cases[] = {
      {"scene init", startControl<cPauseSceneInitState>, picture({}, -1, -1, stage)},
      {"game stop", startControl<cPauseGameStopState>, picture({}, -1, -1, {}, stage)},
      {"menu", startControl<cPauseMenuState>, picture({20}, 0, 30, {})},
      {"special attack", startControl<cPausePlSpecialAttackState>, picture({}, -1, -1, {7}, {2, 5, 6, 10, 30})},
      {"warp", startControl<cPauseWarpState>, picture({1, 2, 6, 19}, 0, 28, {2, 6})},
      {"stage select", startControl<cPauseStageSelectInfo>, picture({1, 2, 3, 4, 6, 19}, 0, 28, {2, 4, 6})},
      {"area move", startControl<cPauseAreaMoveState>, picture({1, 2, 3, 6, 17, 19}, 0, 28, {2, 6})},
      {"area move after", startControl<cPauseAreaMoveAfterState>,
       picture({1, 2, 3, 4, 5, 6, 8, 17, 19}, 0, 28, {2, 6})},
  };
  const std::string running = picture({}, -1, -1, {});
  for (const Case& c : cases) {
    std::unique_ptr<cBasePauseControl> control = c.start();
    EXPECT_EQ(layers(), running) << c.name << ": nothing before the next frame";
    frames(1);
    EXPECT_EQ(layers(), c.expect) << c.name;
    control.reset();  // destroying the control ends the pause
    frames(1);
    EXPECT_EQ(layers(), running) << c.name << " undone";
    EXPECT_EQ(scene->getPauseManager()->stackSize(), 0u) << c.name;
  }
}

TEST_F(PauseStates, StartingTwicePushesOnceAndAnEndedStateIsDropped) {
  cPauseControl<cPauseGameStopState> control;
  control.start();
  control.start();
  EXPECT_EQ(scene->getPauseManager()->stackSize(), 1u);
  frames(1);
  control.start();
  EXPECT_EQ(scene->getPauseManager()->stackSize(), 1u) << "still active: not queued again";
  EXPECT_TRUE(scene->context().layerTask(6)->isSuspended());
  control.state()->mActive = false;
  frames(1);
  EXPECT_FALSE(scene->context().layerTask(6)->isSuspended());
  EXPECT_EQ(scene->getPauseManager()->stackSize(), 0u);
}

TEST_F(PauseStates, MenuHoldsHitCollectionAndObjectPlacement) {
  QelSSetEng* sets = QelSSetEng::getInstance();
  QelSetState* placement = sets->currentSetState();
  ASSERT_NE(placement, nullptr) << "the scene points the set registry at its record";
  cScenePauseManager* pause = scene->getPauseManager();
  {
    cPauseControl<cPauseMenuState> menu;
    menu.start();
    frames(1);
    EXPECT_TRUE(pause->isHitStop());
    EXPECT_EQ(placement->mPause, 1);
  }
  frames(1);
  EXPECT_FALSE(pause->isHitStop());
  EXPECT_EQ(placement->mPause, 0);
}

TEST_F(PauseStates, EventDemoPauseSparesParticipantsAndFreesEveryEnemyAtItsEnd) {
  cGameManager* game = mApp->getGameManager();
  // Each in the group such a work joins; the kind decides, not the group.
  auto work = [&](uint32_t kind, cWorkGroup::Index group) {
    QelWorkBase* w = place(new LogWork(&log, "w"), 6);
    w->setType(kind);
    game->getWorkGroup(group)->add(w);
    return w;
  };
  QelWorkBase* enemy = work(kWorkKindEnemy, cWorkGroup::kEnemies);
  QelWorkBase* boss = work(kWorkKindBoss, cWorkGroup::kHitWorks);
  QelWorkBase* shot = work(kWorkKindEnemyShot, cWorkGroup::kEnemyShots);
  QelWorkBase* effect = work(kWorkKindEffect, cWorkGroup::kHitWorks);
  QelWorkBase* actor = work(kWorkKindEnemy, cWorkGroup::kEnemies);
  EvCmdSeq::cDemo* demo = game->getDemo();
  demo->setScene(scene);
  demo->registWork(1, actor);
  demo->mPause.start();
  frames(1);
  EXPECT_TRUE(enemy->isSuspended());
  EXPECT_TRUE(boss->isSuspended());
  EXPECT_TRUE(shot->isSuspended());
  EXPECT_FALSE(effect->isSuspended()) << "effects keep running";
  EXPECT_FALSE(actor->isSuspended()) << "a participant keeps running";
  actor->setSuspended(true);  // something else stops the participant meanwhile
  demo->mPause.state()->mActive = false;
  frames(1);
  for (QelWorkBase* w : {enemy, boss, shot, actor}) EXPECT_FALSE(w->isSuspended());
  EXPECT_EQ(layers(), picture({}, -1, -1, {})) << "the demo pause touches no layer";
}

}  // namespace
