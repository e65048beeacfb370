// Replays of the rooms up the passage of area A's top-view dungeon, from
// boot on the demo data: the save's slot 11 is continued from the file
// select's second page, to the pit room's corridor, and the first pilot
// walks back to the passage and up it. In the crawlers' room he walks past
// the wall ambushers into their trigger area, which lets them hop out, and
// over the demo trigger, whose event makes the T10 chains; a chain wakes
// and crawls after him, a T11 surfaces and fires, and his shots make it
// flee. He walks past the burning T15 over its fire drops, and in the
// growers' room shoots the small T14, which grows a level with every hit
// until it dies, then walks on and shoots the large one until it bursts.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/task/QelTask.h"
#include "game/enemies_top/cEmWorkT09.h"
#include "game/enemies_top/cEmWorkT10.h"
#include "game/enemies_top/cEmWorkT11.h"
#include "game/enemies_top/cEmWorkT14.h"
#include "game/enemies_top/cEmWorkT15Shots.h"
#include "game/enemy_shots/cEshWorkT14.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/players/cPlTDorran.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// What the rooms' works did, seen every frame.
struct TopRoomsWatch : QelTask {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      look();
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  void look() {
    cWorkGroup* enemies = getWorkGroup(cWorkGroup::kEnemies);
    cWorkGroup* shots = getWorkGroup(cWorkGroup::kEnemyShots);
    cGameManager* game = getGameManager();
    if (enemies == nullptr || game == nullptr) return;
    std::vector<cEmWork*> all;
    enemies->getEmWorkList(all);
    for (cEmWork* e : all) {
      if (cEmWorkT09* t09 = cEmWorkT09::dtiCast(e)) {
        if (t09->mLocalParams->mMode == cEmWorkT09::kAmbushGroup && (t09->flags() & cEmWorkT09::kReleased) != 0)
          released = true;
      } else if (cEmWorkT10* t10 = cEmWorkT10::dtiCast(e)) {
        ++chainSegments;
        if ((t10->flags() & (cEmWorkT10::kLeader | cEmWorkT10::kAwake)) ==
            (cEmWorkT10::kLeader | cEmWorkT10::kAwake))
          chainAwake = true;
      } else if (cEmWorkT11* t11 = cEmWorkT11::dtiCast(e)) {
        if (t11->seqCtrl().mState == cEmWorkT11::kAttack) t11Fired = true;
        if ((t11->flags() & cEmWorkT11::kFleeing) != 0) fled = true;
      } else if (cEmWorkT14* t14 = cEmWorkT14::dtiCast(e)) {
        if (t14->mSize > grown && t14->mSize < cEmWorkT14::kMaxSize) grown = t14->mSize;
        if (t14->mSize == cEmWorkT14::kMaxSize) largeSeen = true;
      }
    }
    if (shots != nullptr)
      shots->forEach([&](QelWorkBase* w) {
        if (cEshWork* s = cEshWork::dtiCast(w)) {
          if (EmWorkT15::cDropFire::dtiCast(s)) fireDrops = true;
          if (cEshWorkT14::dtiCast(s)) {
            burstShots = true;
            if (!largeSeen) burstBeforeLarge = true;
          }
        }
      });
    mostSegments = chainSegments > mostSegments ? chainSegments : mostSegments;
    chainSegments = 0;
  }
  int chainSegments = 0, mostSegments = 0;
  uint32_t grown = 0;
  bool released = false, chainAwake = false, fled = false, t11Fired = false;
  bool fireDrops = false, burstShots = false, largeSeen = false, burstBeforeLarge = false;
};

}  // namespace

namespace {

TEST(DungeonTopRoomsReplay, ThePilotLetsOutTheAmbushersWakesAChainAndMakesAGunnerFlee) {
  QelTSharedPointer<TopRoomsWatch> watch;
  GameReplaySetup setup;
  setup.name = "dungeon-template-enemies";
  watchDemoSaveReplay(setup, watch, [&] {
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoPitSlot));
    EXPECT_NE(cPlTDorran::dtiCast(game->getPlayer()), nullptr) << "the first pilot on foot, alive";
    EXPECT_TRUE(watch->released) << "the trigger area let the wall ambushers out";
    // Each head makes its further segments and stays as its chain's last.
    EXPECT_EQ(watch->mostSegments, (7 + 1) + (29 + 1)) << "the demo trigger's event made both chains";
    EXPECT_TRUE(watch->chainAwake) << "a chain's leader woke and crawled";
    EXPECT_TRUE(watch->t11Fired) << "a T11 surfaced and fired";
    EXPECT_TRUE(watch->fled) << "struck, a T11 fled";
  });
  checkGameReplay("dungeon-template-enemies.replay", setup);
}

}  // namespace

namespace {

TEST(DungeonTopRoomsReplay, ThePilotWalksPastTheBurningPatrollerAndShootsTheGrowersTheLargeOneBursting) {
  QelTSharedPointer<TopRoomsWatch> watch;
  GameReplaySetup setup;
  setup.name = "dungeon-heavies";
  watchDemoSaveReplay(setup, watch, [&] {
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoPitSlot));
    EXPECT_NE(cPlTDorran::dtiCast(game->getPlayer()), nullptr) << "the first pilot on foot, alive";
    EXPECT_TRUE(watch->fireDrops) << "the burning T15 left fire drops";
    // The small one's 24 hit points take four of the main gun's shots: it
    // dies at level three, below the bursting level; the large one, at
    // level ten from the start, bursts.
    EXPECT_EQ(watch->grown, 3u) << "each of the pilot's shots grew the small T14 by a level";
    EXPECT_FALSE(watch->burstBeforeLarge) << "killed below level five, the small one did not burst";
    EXPECT_TRUE(watch->burstShots) << "killed at level ten, the large one burst";
  });
  checkGameReplay("dungeon-heavies.replay", setup);
}

}  // namespace
