// Replays of area G's middle areas, from boot on the demo data, each with a
// save whose first slot is a demo slot resumed there, in region 7 with the
// ambush behind it. In G-1 the tank drives east from the pad into mid-boss
// D01's arena; the rematch's start talk is read, the tank's gun brings the
// ship down under the fight check, and G-1's end demo stands the pilot and
// the ship where it says, its talks read, and counts G-2's map found; the
// tank drives back onto the pad and takes off, and on the planet map G-2
// comes out by G-1. In G-3 the pilot walks up from the door into mid-boss D02's
// court; the second bout's start demo (picture and talks) is read, the
// pilot's gun brings the duellist down under the fight check, and G-3's
// end demo reads its talks and counts G-4's map found; the pilot walks back
// into the door and leaves, G-4 comes out by G-3, and the ship flies onto
// it and lands on the sixth boss's middle area.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cEventNotices.h"
#include "game/events/cEventBossTable.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/bosses/boss03/cBsWork03.h"
#include "game/bosses/boss04/cBsWork04.h"
#include "game/bosses/boss04/cBsWork04Head.h"
#include "game/mid_bosses/cMBsWorkD01.h"
#include "game/mid_bosses/cMBsWorkD02.h"
#include "game/players/cPlSpaceShip.h"
#include "game/scenes/cSceneStageSelect.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/RoadFight.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoAreaGMid.h"
#include "tools/demo/QelDemoBs07Stage.h"
#include "tools/demo/QelDemoPlanetMap.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// The game flags of the planet map's first two talks.
constexpr int32_t kAreaGMapTalkA09 = 104, kAreaGMapTalkA10 = 105;

// The events that ran; once the battle has gone on a while, the boss of
// class Boss met, and whether the area's script could address that boss by
// `demoName` then.
template <class Boss>
struct AreaGMidWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    if (EvCmdSeq::cDemo* demo = game->peekDemo()) events.insert(EvCmdSeq::getRunningEventNo(demo));
    if (cSceneStageSelect::current() != nullptr && !onMap)
      if (cPlSpaceShip* ship = cPlSpaceShip::dtiCast(game->getPlayer())) {
        onMap = true;
        shipAt = ship->mObjController.mPosition;
      }
    QelSSceneContext* scenes = QelSSceneContext::getInstance();
    QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
    if (context == nullptr || met || !isBossBattleStarted()) return;
    for (const auto& c : context->layerTask(6)->getChildren()) {
      Boss* boss = Boss::dtiCast(c.get());
      if (boss == nullptr || (boss->mHitFlags & cHitWork::kHitEnable) == 0 || ++fought < 120) continue;
      bossId = boss->getBossId();
      EvCmdSeq::cDemo* demo = game->peekDemo();
      named = demoName != nullptr && demo != nullptr && demo->findWork(hashName(demoName)) == boss;
      met = true;
    }
  }
  std::set<int32_t> events;
  const char* demoName = nullptr;
  int fought = 0, bossId = -1;
  bool met = false, named = false, onMap = false;
  QelVec3 shipAt;
};

struct AreaGMidCase {
  const char* log;
  int32_t slot;
  uint32_t area;
  float start[2];
  int32_t fight, startEvent, endEvent, guardFlag, dueFlag;
  // The medium planet left, and the one that comes out by it.
  int32_t left, next;
  // The area the replay lands on at its end; 0 when it stays on the map.
  uint32_t landsOn;
  // The fight the log's inputs win, under the fight check.
  const char* fighter;
};

// Writes the save: its first slot is demo slot `slot` resumed at `start` in
// `area`, in region 7 with the ambush behind it, and the planet map's first
// two talks heard (the guardian who hands over area G's map is beaten);
// every planet due before medium planet `outUpTo` has come out on the way
// there, and so have those from area G's first up to it.
void writeAreaGSave(const std::string& log, int32_t slot, uint32_t area, const float start[2], int32_t outUpTo,
                    const std::vector<int32_t>& extraFlags = {}) {
  cDataManager data;
  qelsave::buildDemoImage(data);
  data.copySlot(0, slot);
  qelsave::setResume(data, 0, area, start);
  // Region 7 reached, as warp hole 13 into it leaves it.
  const int32_t reached = cSceneStageSelect::kFlagRegionBase + 7;
  for (int32_t f : {reached, cSceneStageSelect::kFlagNoAmbush, kAreaGMapTalkA09, kAreaGMapTalkA10})
    ASSERT_TRUE(qelsave::setGameFlagBit(data, 0, f, true)) << f;
  for (int32_t f : extraFlags) ASSERT_TRUE(qelsave::setGameFlagBit(data, 0, f, true)) << f;
  const int32_t first = qeldemo::kMapAreaGMediums[0].index;
  for (int32_t i = 0; i < first; ++i)
    if (qelsave::gameFlagBit(data, 0, cSceneStageSelect::kFlagDueBase + i))
      ASSERT_TRUE(qelsave::setGameFlagBit(data, 0, cSceneStageSelect::kFlagShownBase + i, true));
  for (int32_t i = first; i < outUpTo; ++i)
    for (int32_t f : {cSceneStageSelect::kFlagDueBase + i, cSceneStageSelect::kFlagShownBase + i})
      ASSERT_TRUE(qelsave::setGameFlagBit(data, 0, f, true)) << f;
  ASSERT_TRUE(writeBackupSave(data));
  // For a fight search on this save (qel_fight_search --save): with
  // QEL_ROAD_SAVES naming a folder, it is kept there as <log>.replay.save.
  if (const char* keep = std::getenv("QEL_ROAD_SAVES"); keep != nullptr && *keep != '\0') {
    std::error_code ec;
    std::filesystem::copy_file(cTaskBackup::filePath(), std::filesystem::path(keep) / (log + ".replay.save"),
                               std::filesystem::copy_options::overwrite_existing, ec);
  }
}

template <class Boss>
void playAreaGMid(const AreaGMidCase& c) {
  QelTSharedPointer<AreaGMidWatch<Boss>> watch;
  GameReplaySetup setup;
  setup.name = c.log;
  setup.started = [&watch, &c](QelTestEngine&) {
    writeAreaGSave(c.log, c.slot, c.area, c.start, qeldemo::kMapAreaGMediums[0].index);
    watch = new AreaGMidWatch<Boss>;
    watch->demoName = Boss::kDemoName;
    attachReplayWatch(watch.get());
  };
  armFights(setup, std::string(c.log) + ".replay", {{c.fighter, isWork<Boss>}});
  setup.finished = [&watch, &c](QelTestEngine&) {
    watch->detach();
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    if (c.landsOn == 0) EXPECT_EQ(game->getAreaCode(), c.area);
    EXPECT_TRUE(watch->events.count(c.startEvent)) << "the middle area's start demo ran";
    EXPECT_TRUE(watch->met) << "the fight began and the boss fought";
    EXPECT_EQ(watch->bossId, c.fight) << "the rematch";
    // A boss placed while its stage loads registers with the controller the
    // stage boots its events with, not with one that booting drops.
    EXPECT_TRUE(watch->named) << "the script finds the boss under " << Boss::kDemoName;
    EXPECT_TRUE(watch->events.count(c.endEvent)) << "the middle area's end demo ran";
    EXPECT_TRUE(game->isGameFlag(getBossBeatenFlag(c.fight))) << "the fight is won";
    EXPECT_TRUE(game->isGameFlag(c.guardFlag)) << "the end demo's talks played";
    EXPECT_TRUE(game->isGameFlag(c.dueFlag)) << "the next planet's map is found";
    // The take-off puts the ship back on the planet left, where the next
    // one comes out.
    EXPECT_TRUE(watch->onMap) << "the planet map opened";
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagShownBase + c.next)) << "the next planet came out";
    const qeldemo::MapMedium* left = nullptr;
    for (const qeldemo::MapMedium& m : qeldemo::kMapAreaGMediums)
      if (m.index == c.left) left = &m;
    ASSERT_NE(left, nullptr);
    EXPECT_NEAR(watch->shipAt.x, left->x, 1.0f);
    EXPECT_NEAR(watch->shipAt.y, left->y, 1.0f);
    if (c.landsOn != 0) {
      EXPECT_EQ(game->getAreaCode(), c.landsOn) << "the ship flew to the new planet and landed";
      EXPECT_FALSE(cSceneStageSelect::current()) << "the map gave way to the stage";
    }
  };
  checkGameReplay(std::string(c.log) + ".replay", setup);
}

TEST(AreaGMidReplay, TheRecordedLogPasses_InG1TheShipsRematchEndsWithG1sEndDemoAndG2ComesOut) {
  playAreaGMid<cMBsWorkD01>({"area-g1-rematch", qelsave::kDemoMapSlot, qeldemo::kAreaG1Area,
                             {qeldemo::kAreaG1Start[0], qeldemo::kAreaG1Start[1]}, qeldemo::kAreaG1Fight, 58, 59,
                             154, 283, 20, 21, 0, "mid-boss D01's rematch"});
}

TEST(AreaGMidReplay, TheRecordedLogPasses_InG3TheDuellistsSecondBoutEndsWithG3sEndDemoAndTheShipLandsOnG4) {
  playAreaGMid<cMBsWorkD02>({"area-g3-rematch", qelsave::kDemoMbsD02Slot, qeldemo::kAreaG3Area,
                             {qeldemo::kAreaG3DoorX, qeldemo::kAreaG3StartY}, qeldemo::kAreaG3Fight, 60, 61, 156,
                             285, 22, 23, qelsave::kDemoBs06Area, "mid-boss D02"});
}

// On G-2 the planet map comes down on the landing east of the final boss's
// arenas; the map of G-3 lies on its floor.
struct AreaG2LandingWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr || cSceneStageSelect::current() == nullptr || onMap) return;
    if (cPlSpaceShip* ship = cPlSpaceShip::dtiCast(game->getPlayer())) {
      onMap = true;
      shipAt = ship->mObjController.mPosition;
    }
  }
  bool onMap = false;
  QelVec3 shipAt;
};

TEST(AreaGMidReplay, TheRecordedLogPasses_OnG2TheTankTakesTheMapOfG3AndG3ComesOutByG2) {
  QelTSharedPointer<AreaG2LandingWatch> watch;
  static constexpr const qeldemo::MapMedium& g2 = qeldemo::kMapAreaGMediums[1];
  static constexpr int32_t g3 = qeldemo::kMapAreaGMediums[2].index;
  GameReplaySetup setup;
  setup.name = "area-g2-map-of-g3";
  setup.started = [&watch](QelTestEngine&) {
    const float start[2] = {qeldemo::kBs07LandingStartX, qeldemo::kBs07Floor + 8.0f};
    writeAreaGSave("area-g2-map-of-g3", qelsave::kDemoMapSlot, qeldemo::kBs07StageArea, start, g2.index + 1);
    watch = new AreaG2LandingWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagDueBase + g3)) << "the map of G-3 was taken";
    EXPECT_TRUE(watch->onMap) << "the take-off opened the planet map";
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagShownBase + g3)) << "G-3 came out";
    EXPECT_NEAR(watch->shipAt.x, g2.x, 1.0f) << "the ship is back at G-2";
    EXPECT_NEAR(watch->shipAt.y, g2.y, 1.0f);
  };
  checkGameReplay("area-g2-map-of-g3.replay", setup);
}

}  // namespace

// East of G-2's landing a rematch won by the log's inputs under G-2's
// script: the tank drives in from `startX`, past the fights in `won`, which
// it won before, the start demo, the fight the fight check watches and the
// end demo, which leaves the boss beaten.
void playAreaG2RematchWon(const char* log, float startX, int32_t fight, const std::vector<int32_t>& won,
                          const RoadFighter& fighter, const std::vector<int32_t>& owned = {}) {
  static constexpr const qeldemo::MapMedium& g2 = qeldemo::kMapAreaGMediums[1];
  GameReplaySetup setup;
  setup.name = log;
  setup.started = [startX, won, owned, log](QelTestEngine&) {
    const float start[2] = {startX, qeldemo::kBs07Floor + 8.0f};
    std::vector<int32_t> flags = owned;
    for (int32_t f : won) flags.push_back(getBossBeatenFlag(f));
    writeAreaGSave(log, qelsave::kDemoMapSlot, qeldemo::kBs07StageArea, start, g2.index + 1, flags);
  };
  setup.finished = [fight](QelTestEngine&) {
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getAreaCode(), qeldemo::kBs07StageArea);
    EXPECT_TRUE(game->isGameFlag(getBossBeatenFlag(fight))) << "the fight is won";
    EXPECT_FALSE(isBossBattleStarted()) << "the end demo is over";
  };
  armFights(setup, std::string(log) + ".replay", {fighter});
  checkGameReplay(std::string(log) + ".replay", setup);
}

// The tank has the burn, as on the road by then: only its dash breaks the
// third boss's barrier.
TEST(AreaGMidReplay, TheRecordedLogPasses_OnG2TheThirdBossesSecondVariantIsFoughtAgainAndFalls) {
  constexpr int32_t kBurnPickUp = 313;
  playAreaG2RematchWon("area-g2-third-boss", qeldemo::kBs07Bs03Left - 384.0f, qeldemo::kBs07Bs03Fight, {},
                       {"the third boss", isWork<cBsWork03>},
                       {kBurnPickUp, cGameManager::linkedFlagOf(kBurnPickUp)});
}

// From the third boss's arena, whose rematch was won, the tank jumps the
// step into the fourth's; the third boss stays in its arena, inert.
TEST(AreaGMidReplay, TheRecordedLogPasses_OnG2TheFourthBossesOtherVariantIsFoughtAgainAndFalls) {
  RoadFighter boss("the fourth boss", isWork<cBsWork04>, isWork<cBsWork04Head>);
  boss.followsParts = true;
  playAreaG2RematchWon("area-g2-fourth-boss", qeldemo::kBs07Bs03Right - 160.0f, qeldemo::kBs07Bs04Fight,
                       {qeldemo::kBs07Bs03Fight}, boss);
}
