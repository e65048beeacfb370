// The fifth boss beaten, from the demo save's slot 23 continued from the
// file select: the pilot walks up area F's top-view map into the arena, the
// area's script plays the start demo and its talk, and once the battle runs
// her main gun fires up at the body's mouth from the walk-in mark until it
// dies, the fight check seeing every hit point it loses come from her shots
// on the screen and the gauge follow. Area F's top-view script then plays
// the end demo, its three talks read with Decide over the sixth gate's
// picture, which unlocks the warp hole into the seventh region; then she
// walks back down the passage and out through its door onto the side map,
// west to the tank she left on pad 01, gets in and takes off to the planet
// map at the first planet F.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/graphics/scene/QelSceneContext.h"
#include "game/bosses/boss05/cBsWork05.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/scenes/cSceneStageSelect.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/RoadFight.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoAreaFSide.h"
#include "tools/demo/QelDemoPlanetMap.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

cBsWork05* findFifthBoss() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
  if (context == nullptr) return nullptr;
  for (const auto& c : context->layerTask(6)->getChildren())
    if (cBsWork05* b = cBsWork05::dtiCast(c.get()))
      if (!b->isKill()) return b;
  return nullptr;
}

struct FifthEndWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    const uint32_t area = game->getAreaCode();
    if (area != 0 && (areas.empty() || areas.back() != area)) areas.push_back(area);
    EvCmdSeq::cDemo* demo = game->peekDemo();
    const int32_t event = demo != nullptr ? EvCmdSeq::getRunningEventNo(demo) : -1;
    if (event == 52) startDemo = true;
    if (event == 53) endDemo = true;
    if (cEventBossState* state = bossEventState()) {
      if (state->mStep == cEventBossState::kBattle) battle = true;
      lastStep = std::max<int32_t>(lastStep, state->mStep);
    }
    cWork* player = game->getPlayer();
    if (player != nullptr) at = player->mObjController.mPosition;
    if (area == qelsave::kDemoAreaFSideArea && player != nullptr) {
      if (sideArrival.x == 0.0f) sideArrival = at;
      if (game->playerKind() % 3 == 0) boarded = true;
    }
    if (cSceneStageSelect::current() != nullptr) {
      onMap = true;
      if (player != nullptr) shipAt = at;
    }
    if (battle && findFifthBoss() != nullptr) seen = true;
  }
  std::vector<uint32_t> areas;
  QelVec3 at, sideArrival, shipAt;
  bool boarded = false, onMap = false;
  bool startDemo = false, endDemo = false, battle = false, seen = false;
  int32_t lastStep = 0;
};

TEST(Bs05EndReplay, TheRecordedLogPasses_TheFifthBossDiesAndItsEndDemoUnlocksTheSeventhRegion) {
  QelTSharedPointer<FifthEndWatch> watch;
  GameReplaySetup setup;
  setup.name = "boss-fifth-end";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoBs05Slot);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new FifthEndWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    const FifthEndWatch& w = *watch;
    cGameManager* game = getGameManager();
    EXPECT_EQ(w.areas, (std::vector<uint32_t>{qelsave::kDemoBs05Area, qelsave::kDemoAreaFSideArea}))
        << "the fight on the top-view map, then back through its door";
    EXPECT_TRUE(w.startDemo && w.battle) << "the start demo, then the battle";
    EXPECT_TRUE(w.seen);
    EXPECT_TRUE(w.endDemo) << "area F's top-view script played the end demo";
    EXPECT_TRUE(game->isGameFlag(148)) << "its talk was heard";
    EXPECT_TRUE(game->isGameFlag(253)) << "the lock of the warp hole into the seventh region";
    EXPECT_TRUE(game->isSystemFlag(53)) << "the end demo ran to its end";
    EXPECT_GE(w.lastStep, int32_t(cEventBossState::kEndDemo));
    EXPECT_NEAR(w.sideArrival.x, qeldemo::kAreaFSideDoorX, 32.0f) << "out at the side map's door";
    EXPECT_TRUE(w.boarded) << "the tank the pilot left waited on the side map, and she got in";
    EXPECT_TRUE(w.onMap) << "the tank took off";
    const qeldemo::MapPlanet& first = qeldemo::kMapFarPlanets[2];
    EXPECT_NEAR(w.shipAt.x, first.x, 80.0f) << "back at the first planet F";
    EXPECT_NEAR(w.shipAt.y, first.y, 80.0f);
  };
  armFights(setup, "boss-fifth-end.replay", {{"the fifth boss", isWork<cBsWork05>}});
  ::testing::internal::CaptureStderr();
  checkGameReplay("boss-fifth-end.replay", setup);
  for (const std::string& line : failedLoadLines(::testing::internal::GetCapturedStderr()))
    EXPECT_EQ(line.find("Demo25"), std::string::npos) << "the end demo's picture: " << line;
}

}  // namespace
