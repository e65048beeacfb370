// The first boss's room at the far end of the demo dungeon fought through the
// boss fight state: the dungeon's set data places the trigger box inside the
// room's doors, the walk-in mark, the camera frame, the boss at its home
// point and two spiders; the player steps in, the doorway shuts, the fight
// runs to the battle, the boss fires its first volley, and its death takes
// the state on to fight 0's beaten flag and the doorway opens again.
#include <gtest/gtest.h>

#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "game/bosses/boss01/cBsWork01.h"
#include "game/bosses/boss01/cEmBs01.h"
#include "game/bosses/boss01/cEmBs01_03.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventBossTable.h"
#include "game/setup/cGameSetKinds.h"
#include "tests/game/events/EventStatesFixture.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoBs01Body.h"
#include "tools/demo/QelDemoBs01Minions.h"
#include "tools/demo/QelDemoShots.h"
#include "tools/demo/QelDemoTopStage.h"

namespace {

using Flags = cEventBossRecord::Flags;
using cDemo = EvCmdSeq::cDemo;

class BossRoomTest : public EventStatesTest {
 protected:
  void SetUp() override {
    EventStatesTest::SetUp();
    addPackage(qeldemo::kBs01Package, qeldemo::bs01Package());
    addPackage(qeldemo::kBs01SpiderPackage, qeldemo::bs01SpiderPackage());
    addPackage(qeldemo::kBs01HordePackage, qeldemo::bs01HordePackage());
    addPackage(qeldemo::kBattlePackage, qeldemo::battlePackage());
    addPackage(qeldemo::kEnemyShellPackage, qeldemo::enemyShellPackage());
    QelSApplication::getInstance()->rootTask()->addChild(mManager.get());
    installGameSetKinds();
    setupMapCodeTable(true);
  }
  void TearDown() override {
    mManager->detach();
    EventStatesTest::TearDown();
  }
  // The room's set entries (those in its screen) made by their kinds'
  // create functions.
  void placeRoom() {
    for (const qelsetdata::Set& set : qeldemo::topStageSets())
      for (const qelsetdata::Entry& e : set.entries)
        if (e.x >= qeldemo::kBossRoomLeft && e.x <= qeldemo::kBossRoomLeft + 416.0f && e.y >= qeldemo::kBossRoomBottom)
          placeEntry(e);
  }
  void placeEntry(const qelsetdata::Entry& e) {
    const QelSetKindRecord r = QelSSetEng::findSetKind(e.kind >> 16, e.kind & 0xffff);
    ASSERT_NE(r.create, nullptr) << std::hex << e.kind;
    QelWorkBase* w = r.create(QelVec3(e.x, e.y, 0), e.kind, e.param, e.a, e.b, e.c, 0);
    ASSERT_NE(w, nullptr) << std::hex << e.kind;
    stageScene->context().layerTask(static_cast<int>(r.layer))->addChild(w);
    if (cBsWork01* b = cBsWork01::dtiCast(w)) {
      boss = b;
      game->getWorkGroup(cWorkGroup::kEnemies)->add(b);
    }
    if (cEmBs01* s = cEmBs01::dtiCast(w)) spiders.push_back(s);
  }
  cEventBossState* bossState() const { return control->bossState(); }
  template <class W>
  std::vector<W*> live(int layer) {
    std::vector<W*> out;
    for (const auto& c : stageScene->context().layerTask(layer)->getChildren())
      if (W* w = W::dtiCast(c.get()))
        if (!w->isKill()) out.push_back(w);
    return out;
  }
  // The test stage does not run the scroll's animations, the doors'
  // sequences among them: they are stepped here, a frame at a time.
  template <class F>
  int until(F&& done, int limit = 600) {
    for (int n = 1; n <= limit; ++n) {
      if (QelScroll* scroll = QelSScrollEng::getInstance()->stageScroll()) scroll->updateFrame();
      frames(1);
      if (done()) return n;
    }
    return -1;
  }

  // The tiles of the doorway, row by row.
  static std::vector<uint16_t> doorway() {
    std::vector<uint16_t> tiles;
    QelScroll* scroll = QelSScrollEng::getInstance()->stageScroll();
    for (int32_t row : qeldemo::kBossDoorRows)
      for (int32_t column : qeldemo::kBossDoorColumns) tiles.push_back(scroll->getTile(0, column, row));
    return tiles;
  }
  static bool solidAt(float x, float y) {
    const QelScroll* scroll = QelSScrollEng::getInstance()->stageScroll();
    return scroll->mapCodeOf(scroll->getTile(0, int32_t(x / 16), int32_t(y / 16))) != 0;
  }

  QelTWeakPointer<cBsWork01> boss;
  std::vector<QelTWeakPointer<cEmBs01>> spiders;
};

const std::vector<uint16_t> kOpen(4, qeldemo::kBossDoorOpenTile), kShut(4, qeldemo::kBossDoorShutTile);

TEST_F(BossRoomTest, AFightInTheRoomRunsFromTheEntranceToTheBeatenFlag) {
  startStageScroll(qeldemo::topStageScroll());
  cTestPlayer* p = place(new cTestPlayer(cTestPlayer::kPilot, 1, cActWork::kViewTop), 4);
  p->setPosition(qeldemo::kBossRoomStartX, qeldemo::kBossRoomStartY - 40.0f, 0);
  game->setPlayer(p);
  game->getWorkGroup(cWorkGroup::kPlayers)->add(p);
  boot(0x1010003, qeldemo::topStageMarkers());
  placeRoom();
  // The room fades in, as a stage does when it starts.
  mManager->startFadeIn(1.0f);
  ASSERT_TRUE(boss);
  ASSERT_EQ(spiders.size(), 2u);
  frames(30);
  EXPECT_EQ(bossState()->mStep, cEventBossState::kIdle) << "nothing before the player is in the box";
  EXPECT_FALSE(boss->mHitFlags & cHitWork::kHitEnable);
  ASSERT_EQ(doorway(), kOpen);
  EXPECT_FALSE(solidAt(qeldemo::kBossRoomStartX, qeldemo::kBossRoomBottom + 8.0f)) << "the way in is open";
  // The player steps in: the fight of the room's boss begins.
  p->setPosition(qeldemo::kBossRoomStartX, qeldemo::kBossRoomStartY, 0);
  ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kStartDemo && bossState()->mSubStep == 1; }),
            0);
  EXPECT_EQ(getBossEventCode(), 0);
  EXPECT_EQ(bossState()->mBoss.get(), boss.get()) << "the state found the boss by its fight id";
  EXPECT_EQ(doorway(), kShut) << "the doors' sequence has played and the doorway is shut";
  EXPECT_TRUE(solidAt(qeldemo::kBossRoomStartX, qeldemo::kBossRoomBottom + 8.0f));
  EXPECT_GT(p->mObjController.mPosition.y, qeldemo::kBossRoomBottom + 32.0f + 6.0f) << "walked clear of the doorway";
  // The area script's start demo reaches the appearance and ends.
  demo->mDemoFlags |= cDemo::kFlagBossAppearStep | cDemo::kFlagBossStartEnd;
  ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kBattle; }, 2000), 0);
  ASSERT_GT(until([&] { return !live<cEmBs01_03>(7).empty(); }, 200), 0) << "the first volley";
  EXPECT_EQ(live<cEmBs01_03>(7).size(), 8u);
  EXPECT_TRUE(boss->mHitFlags & cHitWork::kHitEnable);
  // The killing hit.
  boss->startActionDieCommon();
  ASSERT_GT(until([&] { return (bossState()->mRecord.mFlags & Flags::kDefeated) != 0; }, 5), 0);
  frames(3);
  EXPECT_TRUE(live<cEmBs01_03>(7).empty()) << "the boss's shells go with its defeat";
  ASSERT_GT(until([&] { return !boss; }, 800), 0);
  // The area script's end demo ends once started.
  ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kEndDemo && bossState()->mSubStep == 1; }, 60),
            0);
  demo->mDemoFlags |= cDemo::kFlagBossEndEnd;
  ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kIdle; }, 2000), 0) << bossState()->mStep;
  EXPECT_TRUE(game->isGameFlag(getBossBeatenFlag(0))) << "fight 0 won";
  EXPECT_EQ(doorway(), kOpen) << "the doorway opens again after the fight";
  EXPECT_FALSE(solidAt(qeldemo::kBossRoomStartX, qeldemo::kBossRoomBottom + 8.0f));
  EXPECT_FALSE(isBossAlive(0));
}

}  // namespace
