// The acceptance replay of the first area, from boot on the demo data and
// on the keys alone: a new game, the first stage on the tank with its three
// talks read, off the tank and through the door into the top-view dungeon,
// past the gunners and into the first boss's room, where the fight starts
// and the pilot's main gun takes the boss's life down. The boss's package
// comes in with the dungeon's set layer: without it the boss had no hit
// rectangles and never left its first attack. Nothing the road names fails
// to load, and the boss's gauge follows its life at every hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/task/QelStateHash.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/bosses/boss01/cBsWork01.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/hud/cHudBossCockpit.h"
#include "game/hud/cHudSeqTools.h"
#include "game/player_shots/cPshWorkT01.h"
#include "game/players/cPlTDorran.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoTopStage.h"

namespace {

cEventBossState* firstAreaReplayRunningBossState() {
  cGameManager* game = getCurrentApplication()->getGameManager();
  EvCmdSeq::cDemo* demo = game ? game->getDemo() : nullptr;
  cEventStateControl* states = demo ? demo->getEventStates() : nullptr;
  return states ? states->bossState() : nullptr;
}

// Watched every frame: the fight's step and bits go into the hash; the watch
// keeps the most main-gun shells out at once while the battle runs.
struct FightWatch {
  int mostShells = 0;
};

void hashFight(QelStateHasher& h, void* user) {
  FightWatch* watch = static_cast<FightWatch*>(user);
  cEventBossState* state = firstAreaReplayRunningBossState();
  if (!state) return;
  h.addValue(state->mStep);
  h.addValue(state->mRecord.mFlags);
  cGameManager* game = getCurrentApplication()->getGameManager();
  cWorkGroup* shots = game ? game->getWorkGroup(cWorkGroup::kPlayerShots) : nullptr;
  if (!shots || state->mStep != cEventBossState::kBattle) return;
  int shells = 0;
  shots->forEach([&](QelWorkBase* work) { shells += cPshWorkT01Base::dtiCast(work) != nullptr; });
  watch->mostShells = std::max(watch->mostShells, shells);
}

// Watched after every frame once the boss's gauge has come in: its life bar
// is drawn as wide as the boss's life, reached at its pace of one pixel a
// frame from where it stood, toward the life of this frame or the last.
struct GaugeWatch {
  float width = -1.0f, target = -1.0f;
  int32_t hp = -1;
  int hits = 0;
  int framesWatched = 0;
  std::string fault;
  void frame(uint32_t at) {
    QelTSharedPointer<cHudBossCockpit> gauge = cHudBossCockpit::getCurrent();
    cHitWork* boss = gauge ? gauge->boss() : nullptr;
    QelObjSeq* bar = gauge ? gauge->seq(cHudBossCockpit::kLifeBar) : nullptr;
    if (!boss || !bar || !(gauge->mFlags & cHudBossCockpit::kFlagAppeared)) return;
    const float drawn = bar->mParams.mLocalMatrix[0], now = boss->getHpRate() * cHudBossCockpit::kFullWidth;
    if (width >= 0.0f && fault.empty()) {
      const float step = cHudBossCockpit::kFollowStep;
      const bool followed = std::abs(drawn - approachHudValue(width, now, step)) < 0.01f ||
                            std::abs(drawn - approachHudValue(width, target, step)) < 0.01f;
      if (!followed)
        fault = "frame " + std::to_string(at) + ": the life bar is " + std::to_string(drawn) + " wide after " +
                std::to_string(width) + ", for a life of " + std::to_string(now);
    }
    if (hp >= 0 && boss->getHp() < hp) ++hits;
    hp = boss->getHp();
    width = drawn;
    target = now;
    ++framesWatched;
  }
};

TEST(FirstAreaReplay, ANewGamePlaysOnTheKeysFromTheFirstStageToTheFirstBossFight) {
  static FightWatch watch;
  watch = FightWatch();
  static GaugeWatch gauge;
  gauge = GaugeWatch();
  GameReplaySetup setup;
  setup.name = "first-area-playthrough";
  setup.watch = [](uint32_t frame) { gauge.frame(frame); };
  setup.started = [](QelTestEngine&) { qelAddStateHashField(&hashFight, &watch); };
  setup.finished = [](QelTestEngine&) {
    qelRemoveStateHashField(&hashFight, &watch);
    cApplication* app = getCurrentApplication();
    cSceneStage* stage = cSceneStage::dtiCast(app->getSceneManager()->topScene());
    ASSERT_NE(stage, nullptr) << "the stage is not the top scene";
    EXPECT_EQ(stage->mAreaCode, 0x1010003u) << "area A's top-view map";
    cGameManager* game = app->getGameManager();
    for (int32_t flag : kFirstStageTalks) EXPECT_TRUE(game->isGameFlag(flag)) << "talk " << flag << " was read";
    cPlTDorran* pilot = cPlTDorran::dtiCast(game->getPlayer());
    ASSERT_NE(pilot, nullptr) << "the first pilot on foot";
    EXPECT_GT(pilot->getHp(), 0);
    EXPECT_GT(pilot->mObjController.mPosition.y, qeldemo::kBossRoomBottom + 32.0f) << "in the room, past its doors";
    cEventBossState* state = firstAreaReplayRunningBossState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->mStep, cEventBossState::kBattle);
    EXPECT_TRUE(state->mRecord.mFlags & cEventBossRecord::Flags::kBattleStarted);
    cBsWork01* boss = cBsWork01::dtiCast(state->mBoss.get());
    ASSERT_NE(boss, nullptr) << "the first boss is the fight's boss";
    EXPECT_LT(boss->getHp(), boss->getHpMax()) << "the main gun hurts the boss";
    EXPECT_NE(boss->mActionHash, hashName("coActionHordeShell")) << "the boss goes on from its first volley";
    EXPECT_GE(watch.mostShells, 2) << "the main gun fires at the boss";
    QelScroll* scroll = QelSScrollEng::getInstance()->stageScroll();
    ASSERT_NE(scroll, nullptr);
    for (int32_t row : qeldemo::kBossDoorRows)
      for (int32_t column : qeldemo::kBossDoorColumns)
        EXPECT_EQ(scroll->getTile(0, column, row), qeldemo::kBossDoorShutTile) << "the doors shut behind him";
  };
  ::testing::internal::CaptureStderr();
  checkGameReplay("first-area-playthrough.replay", setup);
  EXPECT_EQ(gauge.fault, "") << "the boss gauge follows the boss's life";
  EXPECT_GT(gauge.hits, 0) << "the gauge was watched through hits";
  EXPECT_LT(gauge.width, cHudBossCockpit::kFullWidth) << "the life bar shows the life the boss lost";
  // Every file the road's resource lists name is in the demo data.
  for (const std::string& line : failedLoadLines(::testing::internal::GetCapturedStderr())) ADD_FAILURE() << line;
}

}  // namespace
