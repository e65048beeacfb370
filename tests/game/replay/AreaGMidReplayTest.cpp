// Replays of area G's middle areas, from boot on the demo data, each with a
// save whose first slot is a demo slot resumed there. In G-1 the tank
// drives east from the pad into mid-boss D01's arena; the rematch's start
// talk is read, the ship fights a while, a killing hit ends it, and G-1's
// end demo stands the pilot and the ship where it says, its talks read,
// and counts G-2's map found. In G-3 the pilot walks up from the door into
// mid-boss D02's court; the second bout's start demo (picture and talks)
// is read, a killing hit ends the duellist, and G-3's end demo reads its
// talks and counts G-4's map found.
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
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoAreaGMid.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// The events that ran; once the battle has gone on a while, a killing hit
// on the boss of class Boss.
template <class Boss>
struct AreaGMidWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    if (EvCmdSeq::cDemo* demo = game->peekDemo()) events.insert(EvCmdSeq::getRunningEventNo(demo));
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
  bool killed = false;
  QelTSharedPointer<ReplayStriker> striker;
};

struct AreaGMidCase {
  const char* log;
  int32_t slot;
  uint32_t area;
  float start[2];
  int32_t fight, startEvent, endEvent, guardFlag, dueFlag;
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
    ASSERT_TRUE(writeBackupSave(data));
    watch = new AreaGMidWatch<Boss>;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch, &c](QelTestEngine&) {
    watch->detach();
    if (watch->striker) watch->striker->setKill(true);
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getAreaCode(), c.area);
    EXPECT_TRUE(watch->events.count(c.startEvent)) << "the middle area's start demo ran";
    EXPECT_TRUE(watch->killed) << "the fight began and the boss fought";
    EXPECT_EQ(watch->bossId, c.fight) << "the rematch";
    EXPECT_TRUE(watch->events.count(c.endEvent)) << "the middle area's end demo ran";
    EXPECT_TRUE(game->isGameFlag(getBossBeatenFlag(c.fight))) << "the fight is won";
    EXPECT_TRUE(game->isGameFlag(c.guardFlag)) << "the end demo's talks played";
    EXPECT_TRUE(game->isGameFlag(c.dueFlag)) << "the next planet's map is found";
  };
  checkGameReplay(std::string(c.log) + ".replay", setup);
}

TEST(AreaGMidReplay, TheRecordedLogPasses_InG1TheShipsRematchEndsWithG1sEndDemoAndG2sMap) {
  playAreaGMid<cMBsWorkD01>({"area-g1-rematch", qelsave::kDemoMapSlot, qeldemo::kAreaG1Area,
                             {qeldemo::kAreaG1Start[0], qeldemo::kAreaG1Start[1]}, qeldemo::kAreaG1Fight, 58, 59,
                             154, 283});
}

TEST(AreaGMidReplay, TheRecordedLogPasses_InG3TheDuellistsSecondBoutEndsWithG3sEndDemoAndG4sMap) {
  playAreaGMid<cMBsWorkD02>({"area-g3-rematch", qelsave::kDemoMbsD02Slot, qeldemo::kAreaG3Area,
                             {qeldemo::kAreaG3DoorX, qeldemo::kAreaG3StartY}, qeldemo::kAreaG3Fight, 60, 61, 156,
                             285});
}

}  // namespace
