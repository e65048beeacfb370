// Replays into the first area's mid-boss arenas, from boot on the demo data:
// a save whose first slot holds the demo save's slot 18 (or 19) is continued
// from the file select. In the spinner's hall the pilot walks in from the
// door to below the spinner, which waits at the hall's centre; on the
// flier's floor the tank drives east past the flier waiting under the floor,
// whose fight the box it drives through begins; the log ends before the
// flier rises, its hits still off.
// In the walls' hall of C01 (slot 27) and the duellist D02's court (slot 28)
// the pilot walks up toward the boss; in E01's room (slot 29) the tank
// drives east toward the drilling creature; up the corridor to B01's bush
// room (slot 31) the pilot walks toward the ambusher, whose fight the box at
// the corridor's top begins; slot 31's copy
// resumed in B02's hall instead, the pilot walks up toward the beetles.
// The bosses hold their hits off until their fight begins, and their
// packages load. C01's hall and D02's court begin their fights at the box
// inside the door, E01's room at the box by its west wall: the player is
// walked in, the boss appears and its hits come on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cEventNotices.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/mid_bosses/cMBsWorkA01.h"
#include "game/mid_bosses/cMBsWorkA02.h"
#include "game/mid_bosses/cMBsWorkB01.h"
#include "game/mid_bosses/cMBsWorkB02.h"
#include "game/mid_bosses/cMBsWorkC01.h"
#include "game/mid_bosses/cMBsWorkD02.h"
#include "game/mid_bosses/cMBsWorkE01.h"
#include "game/event_scripts/cEvE_Side.h"
#include "game/events/EvCmdSeqDemo.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/RoadFight.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoMbsC01.h"
#include "tools/demo/QelDemoMbsB01.h"
#include "tools/demo/QelDemoMbsB02.h"
#include "tools/demo/QelDemoMbsBArenas.h"
#include "tools/demo/QelDemoMbsD02.h"
#include "tools/demo/QelDemoMidBossA.h"
#include "tools/demo/QelDemoMidBossArenas.h"
#include "tools/demo/QelDemoPlanetMap.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// What the arena showed, seen every frame: the boss of the arena, where it
// was placed and whether its hits are on.
struct ArenaWatch : ReplayWatch {
  void look() override {
    QelSSceneContext* scenes = QelSSceneContext::getInstance();
    QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
    cGameManager* game = getGameManager();
    if (context == nullptr || game == nullptr) return;
    area = game->getAreaCode();
    for (const auto& c : context->layerTask(6)->getChildren()) {
      const cBsWork* boss = cMBsWorkA01::dtiCast(c.get());
      if (boss == nullptr) boss = cMBsWorkA02::dtiCast(c.get());
      if (boss == nullptr) boss = cMBsWorkD02::dtiCast(c.get());
      if (boss == nullptr) boss = cMBsWorkE01::dtiCast(c.get());
      if (boss == nullptr) boss = cMBsWorkB01::dtiCast(c.get());
      if (const cMBsWorkB02* b02 = cMBsWorkB02::dtiCast(c.get()); b02 != nullptr && b02->isManager()) boss = b02;
      if (const cMBsWorkC01* c01 = cMBsWorkC01::dtiCast(c.get()); c01 != nullptr && c01->isMaster()) boss = c01;
      if (boss == nullptr) continue;
      seen = true;
      at = boss->mPlacedPos;
      hitsOn = (boss->mHitFlags & cHitWork::kHitEnable) != 0;
      const bool battle = isBossBattleStarted();
      if (!battle && !hitsOn) offBeforeBattle = true;
      if (battle && hitsOn) onInBattle = true;
    }
  }
  uint32_t area = 0;
  bool seen = false, hitsOn = false, offBeforeBattle = false, onInBattle = false;
  QelVec3 at;
};

struct Arena {
  const char* log;
  int32_t slot;
  uint32_t area;
  float homeX, homeY;
  const char* package;
  // Where the copied slot resumes instead of its own place (area 0: its own).
  uint32_t resumeArea = 0;
  float resumeAt[2] = {0.0f, 0.0f};
  bool fightBegins = false;
};

// Plays the log on the demo save with the arena's slot copied into the
// first, which the file select opens on: the boss stands where its set
// entry put it, its hits off until its fight begins, and its package loads.
void playArena(const Arena& a) {
  QelTSharedPointer<ArenaWatch> watch;
  GameReplaySetup setup;
  setup.name = a.log;
  setup.started = [&watch, &a](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, a.slot);
    if (a.resumeArea != 0) qelsave::setResume(data, 0, a.resumeArea, a.resumeAt);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new ArenaWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch, &a](QelTestEngine&) {
    watch->detach();
    EXPECT_EQ(watch->area, a.area);
    EXPECT_TRUE(watch->seen) << "the arena's set made the boss";
    EXPECT_FLOAT_EQ(watch->at.x, a.homeX);
    EXPECT_FLOAT_EQ(watch->at.y, a.homeY);
    if (a.fightBegins) {
      EXPECT_TRUE(watch->offBeforeBattle) << "its hits were off before the battle";
      EXPECT_TRUE(watch->onInBattle) << "the box began the fight: its hits came on in the battle";
    } else {
      EXPECT_FALSE(watch->hitsOn) << "no battle has begun: its hits stay off";
    }
  };
  ::testing::internal::CaptureStderr();
  checkGameReplay(std::string(a.log) + ".replay", setup);
  for (const std::string& line : failedLoadLines(::testing::internal::GetCapturedStderr()))
    EXPECT_EQ(line.find(a.package), std::string::npos) << line;
}

TEST(MidBossArenaReplay, TheRecordedLogPasses_TheSpinnerBeginsItsFightInItsHall) {
  playArena({"mid-boss-a01-arena", qelsave::kDemoMidBossA01Slot, qeldemo::kMbsA01Area, qeldemo::kMbsA01HomeX,
             qeldemo::kMbsA01HomeY, qeldemo::kMbsA01Package, 0, {}, true});
}

TEST(MidBossArenaReplay, TheRecordedLogPasses_TheFlierWaitsUnderItsFloor) {
  playArena({"mid-boss-a02-arena", qelsave::kDemoMidBossA02Slot, qeldemo::kMbsA02Area, qeldemo::kMbsA02HomeX,
             qeldemo::kMbsA02HomeY, qeldemo::kMbsA02Package});
}

TEST(MidBossArenaReplay, TheRecordedLogPasses_TheWallsBeginTheirFightInTheirHall) {
  playArena({"mid-boss-c01-arena", qelsave::kDemoMbsC01Slot, qeldemo::kMbsC01Area, qeldemo::kMbsC01HomeX,
             qeldemo::kMbsC01HomeY, qeldemo::kMbsC01Package, 0, {}, true});
}

TEST(MidBossArenaReplay, TheRecordedLogPasses_TheDuellistBeginsItsFightInItsCourt) {
  playArena({"mid-boss-d02-arena", qelsave::kDemoMbsD02Slot, qeldemo::kMbsD02Area, qeldemo::kMbsD02HomeX,
             qeldemo::kMbsD02HomeY, qeldemo::kMbsD02Package, 0, {}, true});
}

TEST(MidBossArenaReplay, TheRecordedLogPasses_TheDrillerBeginsItsFightInItsRoom) {
  playArena({"mid-boss-e01-arena", qelsave::kDemoMbsE01Slot, qeldemo::kMbsE01Area, qeldemo::kMbsE01HomeX,
             qeldemo::kMbsE01HomeY, "Mbse01_01.osb", 0, {}, true});
}

// On area E's side map, with the arrival talk heard (slot 29's copy resumed
// on the landing floor), the tank takes the map of E-2 and goes through the
// door east of it into the driller's room, whose fight runs with area E's
// script: its start demo (event 37) is read, the tank's gun wins the fight,
// and its end demo (event 38) faces the tank off against the boss, sets
// flag 133 and gives the spiral shot (flag 314), its talks read.
struct E01EndWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    if (cWork* p = game->getPlayer()) {
      const QelVec3& at = p->mObjController.mPosition;
      if (at.x > qeldemo::kMbsE01HallX && at.y > qeldemo::kMbsE01HallY) inRoom = true;
    }
    if (EvCmdSeq::cDemo* demo = game->peekDemo()) events.insert(EvCmdSeq::getRunningEventNo(demo));
  }
  std::set<int32_t> events;
  bool inRoom = false;
};

TEST(MidBossArenaReplay, TheRecordedLogPasses_AreaEsScriptEndsTheDrillersFightWithItsEndDemo) {
  QelTSharedPointer<E01EndWatch> watch;
  GameReplaySetup setup;
  setup.name = "mid-boss-e01-end";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoMbsE01Slot);
    qelsave::setResume(data, 0, qeldemo::kMbsE01Area, qeldemo::kAreaBStart);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new E01EndWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getAreaCode(), qeldemo::kMbsE01Area) << "area E's side map";
    EXPECT_TRUE(game->isGameFlag(131)) << "the arrival talk heard";
    EXPECT_EQ(watch->events.count(6), 0u) << "the first map's talk, heard long before, stayed quiet";
    EXPECT_TRUE(watch->inRoom) << "the door led into the room";
    EXPECT_TRUE(watch->events.count(37)) << "area E's start demo ran";
    EXPECT_TRUE(watch->events.count(38)) << "area E's end demo ran";
    EXPECT_TRUE(game->isGameFlag(133)) << "the end demo ran";
    EXPECT_TRUE(game->isGameFlag(314)) << "and gave the spiral shot";
  };
  armFights(setup, "mid-boss-e01-end.replay", {{"mid-boss E01", isWork<cMBsWorkE01>}});
  checkGameReplay("mid-boss-e01-end.replay", setup);
}

TEST(MidBossArenaReplay, TheRecordedLogPasses_TheAmbusherBeginsItsFightInItsBushRoom) {
  playArena({"mid-boss-b01-room", qelsave::kDemoMbsB01Slot, qeldemo::kMbsB01Area, qeldemo::kMbsB01HomeX,
             qeldemo::kMbsB01HomeY, qeldemo::kMbsB01Package, 0, {}, true});
}

TEST(MidBossArenaReplay, TheRecordedLogPasses_TheBeetlesWaitInTheirHall) {
  playArena({"mid-boss-b02-hall", qelsave::kDemoMbsB01Slot, qeldemo::kMbsB02Area, qeldemo::kMbsB02HomeX,
             qeldemo::kMbsB02HomeY, qeldemo::kMbsB02Package, qeldemo::kMbsB02Area,
             {qeldemo::kMbsB02StartX, qeldemo::kMbsB02StartY}});
}

}  // namespace
