// Replays of the first pilot in area A's top-view dungeon, from boot on the
// demo data: a new game drives the tank along the first stage, leaves it at
// the door to the dungeon and goes in, arriving as the first pilot on foot;
// and with the demo's save its dungeon slot is continued from the file
// select, straight to the dungeon's start with the main gun at level 7 and
// two of its types on the shortcut keys, where he stands half a minute
// without losing life to the group waiting behind the sand wall; from
// there he walks the passage to the first boss's room at the dungeon's far
// end, and its fight begins. A pilot killed away from the start comes back
// where he came into the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/task/QelStateHash.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/platform/app/QelSApplication.h"

#include "game/actor/cPlShortcut.h"
#include "game/bosses/boss01/cBsWork01.h"
#include "game/bosses/boss01/cEmBs01.h"
#include "game/bosses/boss01/cEmBs01_03.h"
#include "game/enemies_top/cEmWorkT01.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWorkfa.h"
#include "game/player_shots/cPshWorkT01.h"
#include "game/players/cPlTDorran.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoTopStage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

cSceneStage* runningStage() {
  cApplication* app = getCurrentApplication();
  cSceneManager* scenes = app ? app->getSceneManager() : nullptr;
  return scenes ? cSceneStage::dtiCast(scenes->topScene()) : nullptr;
}

// The first boss's room at the dungeon's far end, watched every frame: the
// fight state's step and bits go into the hash; the watch keeps whether a
// spider of the room was out while the pilot was still outside and the most
// horde shells alive at once.
struct BossRoomWatch {
  bool spiderBeforeHeWasIn = false;
  bool spiderSeen = false;
  int mostShells = 0;
  // A horde shell without its sprite: the room's sets did not load its
  // package, and the shell has neither a picture nor a hit shape.
  bool bareShell = false;
};

cEventBossState* runningBossState() {
  cGameManager* game = getCurrentApplication()->getGameManager();
  EvCmdSeq::cDemo* demo = game ? game->getDemo() : nullptr;
  cEventStateControl* states = demo ? demo->getEventStates() : nullptr;
  return states ? states->bossState() : nullptr;
}

void hashBossRoom(QelStateHasher& h, void* user) {
  BossRoomWatch* watch = static_cast<BossRoomWatch*>(user);
  cGameManager* game = getCurrentApplication()->getGameManager();
  cPlTDorran* pilot = game ? cPlTDorran::dtiCast(game->getPlayer()) : nullptr;
  if (cEventBossState* state = runningBossState()) {
    h.addValue(state->mStep);
    h.addValue(state->mRecord.mFlags);
  }
  cWorkGroup* enemies = game ? game->getWorkGroup(cWorkGroup::kEnemies) : nullptr;
  if (!enemies || !pilot) return;
  int shells = 0;
  enemies->forEach([&](QelWorkBase* work) {
    if (cEmBs01_03* shell = cEmBs01_03::dtiCast(work)) {
      ++shells;
      if (QelObjSeq* seq = shell->mSeq.get(); seq == nullptr || seq->usedNodes().empty()) watch->bareShell = true;
    }
    if (!cEmBs01::dtiCast(work)) return;
    watch->spiderSeen = true;
    if (pilot->mObjController.mPosition.y < qeldemo::kBossRoomBottom + 32.0f) watch->spiderBeforeHeWasIn = true;
  });
  watch->mostShells = std::max(watch->mostShells, shells);
}

TEST(DungeonPilotReplay, ANewGameReachesTheDungeonThroughItsDoorAsTheFirstPilotOnFoot) {
  GameReplaySetup setup;
  setup.name = "dungeon-new-game";
  setup.talksRead = kFirstStageTalks;
  setup.finished = [](QelTestEngine&) {
    cSceneStage* stage = runningStage();
    ASSERT_NE(stage, nullptr) << "the stage is not the top scene";
    EXPECT_TRUE(stage->mRunning);
    EXPECT_EQ(stage->mAreaCode, 0x1010003u) << "area A's top-view map";
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->playerKind(), 2);
    cPlTDorran* pilot = cPlTDorran::dtiCast(game->getPlayer());
    ASSERT_NE(pilot, nullptr) << "the first pilot on foot";
    EXPECT_EQ(pilot->mainGun()->mMaxType, 0) << "a new game's gun level";
    // In front of the door he came through, then a few steps right.
    EXPECT_GT(pilot->mObjController.mPosition.x, qeldemo::kTopStartX + 32.0f);
    EXPECT_NEAR(pilot->mObjController.mPosition.y, qeldemo::kTopStartY, 16.0f);
  };
  checkGameReplay("dungeon-new-game.replay", setup);
}

// The main gun's level the first frame the first pilot on foot is the
// player (the dungeon's T01s may cost him a level later on), his life then
// and the least he had after, and how many frames he stood there.
struct ArrivalGunWatch : QelTask {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      if (cGameManager* game = getGameManager())
        if (cPlTDorran* pilot = cPlTDorran::dtiCast(game->getPlayer())) {
          if (level < 0) {
            level = pilot->mainGun()->mMaxType;
            life = lowest = pilot->getHp();
          }
          lowest = std::min(lowest, pilot->getHp());
          ++framesThere;
        }
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  int32_t level = -1, life = 0, lowest = 0, framesThere = 0;
};

TEST(DungeonPilotReplay, TheDemoSavesDungeonSlotContinuesAsTheFirstPilotAtTheDungeonsStart) {
  EXPECT_EQ(qelsave::kDemoDungeonStart[0], qeldemo::kTopStartX) << "the save resumes at the map's start marker";
  EXPECT_EQ(qelsave::kDemoDungeonStart[1], qeldemo::kTopStartY);
  QelTSharedPointer<ArrivalGunWatch> arrival;
  GameReplaySetup setup;
  setup.name = "dungeon-slot-continue";
  setup.started = [&](QelTestEngine& engine) {
    writeDemoSave(engine);
    arrival = new ArrivalGunWatch;
    QelSApplication::getInstance()->rootTask()->addChild(arrival.get());
  };
  setup.finished = [&](QelTestEngine&) {
    arrival->detach();
    EXPECT_EQ(arrival->level, 7) << "the save's gun level on arrival";
    // The entrance's group waits behind the sand wall: a pilot who stands
    // at the start for half a minute keeps all his life.
    EXPECT_GT(arrival->framesThere, 1500);
    EXPECT_EQ(arrival->lowest, arrival->life) << "standing still at the start cost him life";
    cSceneStage* stage = runningStage();
    ASSERT_NE(stage, nullptr) << "the stage is not the top scene";
    EXPECT_TRUE(stage->mRunning);
    EXPECT_EQ(stage->mAreaCode, qelsave::kDemoDungeonArea);
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoDungeonSlot));
    EXPECT_EQ(game->playerKind(), 2);
    cPlTDorran* pilot = cPlTDorran::dtiCast(game->getPlayer());
    ASSERT_NE(pilot, nullptr) << "the first pilot on foot";
    EXPECT_EQ(pilot->mainGun()->mWeaponType, 0);
    EXPECT_EQ(cPlShortcut::getShortcutEntry(0), qelsave::kDemoDungeonShortcuts[0]);
    EXPECT_EQ(cPlShortcut::getShortcutEntry(1), qelsave::kDemoDungeonShortcuts[1]);
    EXPECT_NEAR(pilot->mObjController.mPosition.x, qeldemo::kTopStartX, 40.0f);
    EXPECT_NEAR(pilot->mObjController.mPosition.y, qeldemo::kTopStartY, 40.0f);
  };
  checkGameReplay("dungeon-slot-continue.replay", setup);
}

TEST(DungeonPilotReplay, TheFirstPilotWalksFromTheDungeonsStartIntoTheBossRoomAndTheFightBegins) {
  static BossRoomWatch watch;
  watch = BossRoomWatch();
  GameReplaySetup setup;
  setup.name = "dungeon-boss-room";
  setup.started = [](QelTestEngine& engine) {
    writeDemoSave(engine);
    qelAddStateHashField(&hashBossRoom, &watch);
  };
  setup.finished = [](QelTestEngine&) {
    qelRemoveStateHashField(&hashBossRoom, &watch);
    cSceneStage* stage = runningStage();
    ASSERT_NE(stage, nullptr) << "the stage is not the top scene";
    EXPECT_EQ(stage->mAreaCode, qelsave::kDemoDungeonArea) << "still the dungeon's map";
    cGameManager* game = getCurrentApplication()->getGameManager();
    cPlTDorran* pilot = cPlTDorran::dtiCast(game->getPlayer());
    ASSERT_NE(pilot, nullptr) << "the first pilot on foot";
    EXPECT_GT(pilot->getHp(), 0);
    EXPECT_GT(pilot->mObjController.mPosition.y, qeldemo::kBossRoomBottom + 32.0f) << "in the room, past its doors";
    cEventBossState* state = runningBossState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->mRecord.mCode, 0) << "the room's fight";
    EXPECT_EQ(state->mStep, cEventBossState::kBattle);
    EXPECT_TRUE(state->mRecord.mFlags & cEventBossRecord::Flags::kBattleStarted);
    EXPECT_NE(cBsWork01::dtiCast(state->mBoss.get()), nullptr) << "the first boss is the fight's boss";
    EXPECT_TRUE(watch.spiderSeen) << "the placed spiders came out";
    EXPECT_FALSE(watch.spiderBeforeHeWasIn) << "but not before he was in the room";
    EXPECT_GE(watch.mostShells, 8) << "the boss's first volley of horde shells";
    EXPECT_FALSE(watch.bareShell) << "each shell drawn and hittable, its package loaded with the room";
    QelScroll* scroll = QelSScrollEng::getInstance()->stageScroll();
    ASSERT_NE(scroll, nullptr);
    for (int32_t row : qeldemo::kBossDoorRows)
      for (int32_t column : qeldemo::kBossDoorColumns)
        EXPECT_EQ(scroll->getTile(0, column, row), qeldemo::kBossDoorShutTile) << "the doors shut behind him";
    // The shutter across the doorway stands solid through the battle.
    const cGmkWorkfb* shutter = nullptr;
    game->getWorkGroup(cWorkGroup::kGimmicks)->forEach([&](QelWorkBase* work) {
      if (const cGmkWorkfb* s = cGmkWorkfb::dtiCast(work)) shutter = s;
    });
    ASSERT_NE(shutter, nullptr) << "the room's shutter";
    const QelObjAdjust::SPtr body = shutter->mAdjustControl ? shutter->mAdjustControl->getObjAdjust() : nullptr;
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->isLinked()) << "solid while the battle runs";
    EXPECT_EQ(body->mAttributes, cGmkWorkfb::kMapCode);
    // The map's window of tiles is drawn around the camera, here at the far
    // end of the map.
    const QelVec3 camera = stage->getCamera()->mPosition;
    EXPECT_NEAR(scroll->viewPoint().x, camera.x, 1.0f);
    EXPECT_NEAR(scroll->viewPoint().y, camera.y, 1.0f);
  };
  checkGameReplay("dungeon-boss-room.replay", setup);
}

// The stage's first set layer places the dungeon's T01s once each: they
// stay the same works frame after frame, each in the enemy group once, and
// the group, moved into the start room, glides toward the player and
// attacks. The slot's continue is played up to the pilot's arrival.
TEST(DungeonPilotReplay, TheFirstLayersT01sArePlacedOnceAndAct) {
  QelReplayLog log;
  std::string error;
  ASSERT_TRUE(readGameReplay("dungeon-slot-continue.replay", log, &error)) << error;
  log.frames = std::min(log.frames, 1328u);
  GameReplaySetup setup;
  setup.name = "dungeon-set-layer";
  setup.writeData = &writeDemoDataWithGroupAtStart;
  setup.started = &writeDemoSave;
  setup.finished = [](QelTestEngine& engine) {
    cSceneStage* stage = runningStage();
    ASSERT_NE(stage, nullptr);
    auto found = stage->context().mNamedSets.find(hashName("Layer1"));
    ASSERT_NE(found, stage->context().mNamedSets.end());
    QelSetLayer* layer = static_cast<QelSetLayer*>(found->second.get());
    auto placed = [&] {
      std::map<int32_t, cEmWorkT01*> out;
      for (const auto& [index, slot] : layer->slots())
        if (cEmWorkT01* t = cEmWorkT01::dtiCast(slot.work.get())) out[index] = t;
      return out;
    };
    auto inGroup = [](cEmWorkT01* t) {
      int n = 0;
      getWorkGroup(cWorkGroup::kEnemies)->forEach([&](QelWorkBase* w) { n += w == t; });
      return n;
    };
    const std::map<int32_t, cEmWorkT01*> first = placed();
    ASSERT_GE(first.size(), 3u) << "the group of three near the start";
    int t01s = 0;
    getWorkGroup(cWorkGroup::kEnemies)->forEach([&](QelWorkBase* w) { t01s += cEmWorkT01::dtiCast(w) != nullptr; });
    EXPECT_EQ(t01s, static_cast<int>(first.size())) << "no ended copies beside the placed ones";
    // Held, so they can be checked after the frames even when ended.
    struct Watched {
      cEmWorkT01::SPtr work;
      QelVec3 at;
      uint32_t action;
      bool moved = false, acted = false;
    };
    std::map<int32_t, Watched> watched;
    for (const auto& [index, t] : first)
      watched[index] = {cEmWorkT01::SPtr(t), t->mObjController.mPosition, t->mActionHash};
    // Each member glides or goes on to its next action in the next three
    // seconds (one may be held against a pillar while it glides).
    for (int frame = 0; frame < 180; ++frame) {
      engine.stepFrames(1);
      for (auto& [index, w] : watched) {
        const QelVec3& p = w.work->mObjController.mPosition;
        w.moved = w.moved || p.x != w.at.x || p.y != w.at.y;
        w.acted = w.acted || w.moved || w.work->mActionHash != w.action;
      }
    }
    EXPECT_EQ(placed(), first) << "the same works three seconds later";
    int moved = 0;
    for (const auto& [index, w] : watched) {
      EXPECT_FALSE(w.work->isKill()) << "entry " << index;
      EXPECT_EQ(inGroup(w.work.get()), 1) << "entry " << index;
      EXPECT_TRUE(w.acted) << "entry " << index;
      moved += w.moved;
    }
    EXPECT_GE(moved, 2) << "the group glides";
  };
  playGameReplay(log, setup);
}

}  // namespace

// Wherever the pilot dies, the retry brings him back where he came into the
// map: the dungeon slot's continue is played to his arrival, then he is
// killed twice, each time away from the start at a spot of his own.
TEST(DungeonPilotReplay, ADeadPilotComesBackWhereHeEnteredTheMapWhereverHeDied) {
  QelReplayLog log;
  std::string error;
  ASSERT_TRUE(readGameReplay("dungeon-slot-continue.replay", log, &error)) << error;
  log.frames = std::min(log.frames, 1328u);
  GameReplaySetup setup;
  setup.name = "dungeon-retry-spot";
  setup.started = &writeDemoSave;
  setup.finished = [](QelTestEngine& engine) {
    auto pilot = [] {
      cGameManager* game = getCurrentApplication()->getGameManager();
      return game ? cPlTDorran::dtiCast(game->getPlayer()) : nullptr;
    };
    cSceneStage* stage = runningStage();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(pilot(), nullptr) << "the pilot has arrived";
    const QelVec3 entered = pilot()->mObjController.mPosition;
    EXPECT_NEAR(entered.x, qeldemo::kTopStartX, 40.0f);
    EXPECT_NEAR(entered.y, qeldemo::kTopStartY, 40.0f);
    const QelVec3 deathSpots[] = {{entered.x + 136.0f, entered.y, entered.z}, {entered.x + 56.0f, entered.y - 64.0f, entered.z}};
    for (const QelVec3& spot : deathSpots) {
      SCOPED_TRACE(::testing::Message() << "killed at " << spot.x << ", " << spot.y);
      pilot()->setControllerPosition(spot);
      engine.stepFrames(2);
      const QelVec3 died = pilot()->mObjController.mPosition;
      EXPECT_GT(std::abs(died.x - entered.x) + std::abs(died.y - entered.y), 48.0f) << "he dies away from the start";
      pilot()->setHp(0, pilot()->getHpMax());
      const QelTWeakPointer<cScene> before(stage);
      ASSERT_TRUE(engine.runUntil([&] { return before.get() == nullptr; }, 900, "the stage's end after the death"));
      ASSERT_TRUE(engine.runUntil(
          [&] {
            cSceneStage* now = runningStage();
            return now && now->mRunning && pilot() && pilot()->getHp() > 0;
          },
          900, "the retry's stage with the pilot back"));
      stage = runningStage();
      EXPECT_EQ(stage->mAreaCode, qelsave::kDemoDungeonArea) << "the same map";
      EXPECT_EQ(stage->mEntryMode, cSceneStage::kExitRetry) << "entered as a retry";
      const QelVec3 back = pilot()->mObjController.mPosition;
      EXPECT_NEAR(back.x, entered.x, 1.0f);
      EXPECT_NEAR(back.y, entered.y, 1.0f);
      EXPECT_EQ(pilot()->getHp(), pilot()->getHpMax()) << "with his life refilled";
    }
  };
  playGameReplay(log, setup);
}
