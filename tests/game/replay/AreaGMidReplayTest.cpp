// Replays of area G's middle areas, from boot on the demo data, each with a
// save whose first slot is a demo slot resumed there, in region 7 with the
// ambush behind it. In G-1 the tank drives east from the pad into mid-boss
// D01's arena; the rematch's start talk is read, the ship fights a while, a
// killing hit ends it, and G-1's end demo stands the pilot and the ship
// where it says, its talks read, and counts G-2's map found; the tank
// drives back onto the pad and takes off, and on the planet map G-2 comes
// out by G-1. In G-3 the pilot walks up from the door into mid-boss D02's
// court; the second bout's start demo (picture and talks) is read, a
// killing hit ends the duellist, and G-3's end demo reads its talks and
// counts G-4's map found; the pilot walks back into the door and leaves,
// G-4 comes out by G-3, and the ship flies onto it and lands on the sixth
// boss's middle area.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cEventNotices.h"
#include "game/events/cEventBossTable.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/mid_bosses/cMBsWorkD01.h"
#include "game/mid_bosses/cMBsWorkD02.h"
#include "game/players/cPlSpaceShip.h"
#include "game/scenes/cSceneStageSelect.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoAreaGMid.h"
#include "tools/demo/QelDemoPlanetMap.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// The game flags of the planet map's first two talks.
constexpr int32_t kAreaGMapTalkA09 = 104, kAreaGMapTalkA10 = 105;

// The events that ran; once the battle has gone on a while, a killing hit
// on the boss of class Boss.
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
    if (context == nullptr || killed || !isBossBattleStarted()) return;
    for (const auto& c : context->layerTask(6)->getChildren()) {
      Boss* boss = Boss::dtiCast(c.get());
      if (boss == nullptr || (boss->mHitFlags & cHitWork::kHitEnable) == 0 || ++fought < 120) continue;
      if (!striker) {
        striker = new ReplayStriker;
        striker->attachToLayer(7, nullptr);
      }
      bossId = boss->getBossId();
      boss->setHp(1);
      striker->strike(boss, 33, 100.0f, false);
      killed = true;
    }
  }
  std::set<int32_t> events;
  int fought = 0, bossId = -1;
  bool killed = false, onMap = false;
  QelVec3 shipAt;
  QelTSharedPointer<ReplayStriker> striker;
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
  uint32_t landsOn = 0;
};

template <class Boss>
void playAreaGMid(const AreaGMidCase& c) {
  QelTSharedPointer<AreaGMidWatch<Boss>> watch;
  GameReplaySetup setup;
  setup.name = c.log;
  setup.started = [&watch, &c](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, c.slot);
    qelsave::setResume(data, 0, c.area, c.start);
    // Region 7 reached, as warp hole 13 into it leaves it.
    const int32_t reached = cSceneStageSelect::kFlagRegionBase + 7;
    // The ambush is behind, as the guardian who hands over area G's map is
    // beaten, and the planet map's first two talks heard; every planet due
    // before area G has come out on the way there.
    for (int32_t f : {reached, cSceneStageSelect::kFlagNoAmbush, kAreaGMapTalkA09, kAreaGMapTalkA10})
      ASSERT_TRUE(qelsave::setGameFlagBit(data, 0, f, true)) << f;
    for (int32_t i = 0; i < qeldemo::kMapAreaGMediums[0].index; ++i)
      if (qelsave::gameFlagBit(data, 0, cSceneStageSelect::kFlagDueBase + i))
        ASSERT_TRUE(qelsave::setGameFlagBit(data, 0, cSceneStageSelect::kFlagShownBase + i, true));
    ASSERT_TRUE(writeBackupSave(data));
    watch = new AreaGMidWatch<Boss>;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch, &c](QelTestEngine&) {
    watch->detach();
    if (watch->striker) watch->striker->setKill(true);
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    if (c.landsOn == 0) EXPECT_EQ(game->getAreaCode(), c.area);
    EXPECT_TRUE(watch->events.count(c.startEvent)) << "the middle area's start demo ran";
    EXPECT_TRUE(watch->killed) << "the fight began and the boss fought";
    EXPECT_EQ(watch->bossId, c.fight) << "the rematch";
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
                             154, 283, 20, 21});
}

TEST(AreaGMidReplay, TheRecordedLogPasses_InG3TheDuellistsSecondBoutEndsWithG3sEndDemoAndTheShipLandsOnG4) {
  playAreaGMid<cMBsWorkD02>({"area-g3-rematch", qelsave::kDemoMbsD02Slot, qeldemo::kAreaG3Area,
                             {qeldemo::kAreaG3DoorX, qeldemo::kAreaG3StartY}, qeldemo::kAreaG3Fight, 60, 61, 156,
                             285, 22, 23, qelsave::kDemoBs06Area});
}

}  // namespace
