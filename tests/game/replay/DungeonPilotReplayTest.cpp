// Replays of the first pilot in area A's top-view dungeon, from boot on the
// demo data: a new game drives the tank along the first stage, leaves it at
// the door to the dungeon and goes in, arriving as the first pilot on foot;
// and with the demo's save its dungeon slot is continued from the file
// select, straight to the dungeon's start with the main gun at level 7 and
// two of its types on the shortcut keys; from there he walks the passage to
// the first boss's room at the dungeon's far end, and its fight begins.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/task/QelStateHash.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"

#include "game/actor/cPlShortcut.h"
#include "game/bosses/boss01/cBsWork01.h"
#include "game/bosses/boss01/cEmBs01.h"
#include "game/bosses/boss01/cEmBs01_03.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/flow/cWorkGroup.h"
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

void writeDemoSave(QelTestEngine&) {
  cDataManager data;
  qelsave::buildDemoImage(data);
  std::filesystem::create_directories(std::filesystem::path(cTaskBackup::filePath()).parent_path());
  ASSERT_TRUE(qelsave::writeFile(cTaskBackup::filePath(), qelsave::encodeSaveFile(data)));
}

// The first boss's room at the dungeon's far end, watched every frame: the
// fight state's step and bits go into the hash; the watch keeps whether a
// spider of the room was out while the pilot was still outside and the most
// horde shells alive at once.
struct BossRoomWatch {
  bool spiderBeforeHeWasIn = false;
  bool spiderSeen = false;
  int mostShells = 0;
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
    shells += cEmBs01_03::dtiCast(work) != nullptr;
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

TEST(DungeonPilotReplay, TheDemoSavesDungeonSlotContinuesAsTheFirstPilotAtTheDungeonsStart) {
  EXPECT_EQ(qelsave::kDemoDungeonStart[0], qeldemo::kTopStartX) << "the save resumes at the map's start marker";
  EXPECT_EQ(qelsave::kDemoDungeonStart[1], qeldemo::kTopStartY);
  GameReplaySetup setup;
  setup.name = "dungeon-slot-continue";
  setup.started = &writeDemoSave;
  setup.finished = [](QelTestEngine&) {
    cSceneStage* stage = runningStage();
    ASSERT_NE(stage, nullptr) << "the stage is not the top scene";
    EXPECT_TRUE(stage->mRunning);
    EXPECT_EQ(stage->mAreaCode, qelsave::kDemoDungeonArea);
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoDungeonSlot));
    EXPECT_EQ(game->playerKind(), 2);
    cPlTDorran* pilot = cPlTDorran::dtiCast(game->getPlayer());
    ASSERT_NE(pilot, nullptr) << "the first pilot on foot";
    EXPECT_EQ(pilot->mainGun()->mMaxType, 7);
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
    QelScroll* scroll = QelSScrollEng::getInstance()->stageScroll();
    ASSERT_NE(scroll, nullptr);
    for (int32_t row : qeldemo::kBossDoorRows)
      for (int32_t column : qeldemo::kBossDoorColumns)
        EXPECT_EQ(scroll->getTile(0, column, row), qeldemo::kBossDoorShutTile) << "the doors shut behind him";
  };
  checkGameReplay("dungeon-boss-room.replay", setup);
}

}  // namespace
