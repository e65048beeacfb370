// Mid-boss O01's two demo rooms fought through the boss fight state: the
// stage's set data places each room's trigger box, walk-in mark, camera
// frame, low step and manager; the player steps in, the state finds the
// manager by fight id 13, the entrance runs to the battle, the bodies are
// beaten one by one and the death takes the state on to beaten flag 30. The
// rematch's manager leaves without spending its entry until game flag 305
// is set, then fights as fight 14 and ends on flag 31.
#include <gtest/gtest.h>

#include "engine/platform/resource/QelSSetEng.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventBossTable.h"
#include "game/mid_bosses/cMBsWorkO01.h"
#include "game/mid_bosses/cMBsWorkO01Body.h"
#include "game/setup/cGameSetKinds.h"
#include "tests/game/events/EventStatesFixture.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoMbsO01.h"
#include "tools/demo/QelDemoMbsO01Stage.h"
#include "tools/demo/QelDemoScriptedGimmicks.h"
#include "tools/demo/QelDemoTank.h"

namespace {

using namespace MBsWorkO01;
using Flags = cEventBossRecord::Flags;
using cDemo = EvCmdSeq::cDemo;

class MBsO01ArenaTest : public EventStatesTest {
 protected:
  void SetUp() override {
    EventStatesTest::SetUp();
    addPackage(qeldemo::kMbsO01Package, qeldemo::mbsO01Package());
    addPackage(qeldemo::kBattlePackage, qeldemo::battlePackage());
    addPackage(qeldemo::kTankEffectPackage, qeldemo::tankEffectPackage());
    for (const auto& [name, package] : qeldemo::scriptedGimmickPackages()) addPackage(name, package);
    QelSApplication::getInstance()->rootTask()->addChild(mManager.get());
    installGameSetKinds();
    setupMapCodeTable(false);
    startStageScroll(qeldemo::mbsO01StageScroll());
    player = place(new cTestPlayer(cTestPlayer::kPilot, 1, cActWork::kViewSide), 4);
    player->setPosition(qeldemo::kMbsO01StartX, qeldemo::kMbsO01Floor, 0);
    game->setPlayer(player);
    game->getWorkGroup(cWorkGroup::kPlayers)->add(player);
    boot(qeldemo::kMbsO01Area, qeldemo::mbsO01StageMarkers());
    mManager->startFadeIn(1.0f);
  }
  void TearDown() override {
    for (int32_t f : {30, 31, 305}) game->setGameFlag(f, false);
    mManager->detach();
    EventStatesTest::TearDown();
  }
  // The room's set entries made by their kinds' create functions.
  void placeRoom(float left) {
    for (const qelsetdata::Set& set : qeldemo::mbsO01StageSets())
      for (const qelsetdata::Entry& e : set.entries)
        if (e.x >= left && e.x < left + qeldemo::kMbsO01RoomWidth) placeEntry(e);
  }
  void placeEntry(const qelsetdata::Entry& e) {
    const QelSetKindRecord r = QelSSetEng::findSetKind(e.kind >> 16, e.kind & 0xffff);
    ASSERT_NE(r.create, nullptr) << std::hex << e.kind;
    QelWorkBase* w = r.create(QelVec3(e.x, e.y, 0), e.kind, e.param, e.a, e.b, e.c, 0);
    stageScene->context().layerTask(static_cast<int>(r.layer))->addChild(w);
    if (cManager* m = cManager::dtiCast(w)) {
      manager = m;
      game->getWorkGroup(cWorkGroup::kEnemies)->add(m);
    }
  }
  cEventBossState* bossState() const { return control->bossState(); }
  template <class F>
  int until(F&& done, int limit = 600) {
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (done()) return n;
    }
    return -1;
  }
  // Steps into the room's trigger box and lets the state run to the battle.
  void enter(float left, int32_t fight) {
    player->setPosition(left + 64.0f, qeldemo::kMbsO01Floor, 0);
    ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kStartDemo && bossState()->mSubStep == 1; }),
              0);
    ASSERT_TRUE(manager);
    EXPECT_EQ(bossState()->mBoss.get(), manager.get()) << "the state found the manager by fight " << fight;
    demo->mDemoFlags |= cDemo::kFlagBossAppearStep | cDemo::kFlagBossStartEnd;
    ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kBattle; }, 2000), 0);
    EXPECT_EQ(getBossEventCode(), fight);
  }
  // Beats every body in play, split after split, to the end of the fight.
  void beatBodies(int32_t fight) {
    for (int round = 0; round < 3 && manager; ++round) {
      for (const cBase::SPtr& b : manager->mActiveBodies)
        if (!b->isHpEmpty()) {
          b->setHp(0);
          b->startActionDieCommon();
        }
      until([&] { return manager->mActiveBodies.size() == size_t(round == 0 ? 3 : 7); }, 120);
      frames(40);
    }
    ASSERT_GT(until([&] { return (bossState()->mRecord.mFlags & Flags::kDefeated) != 0; }, 60), 0);
    ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kEndDemo && bossState()->mSubStep == 1; }, 900),
              0);
    demo->mDemoFlags |= cDemo::kFlagBossEndEnd;
    ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kIdle; }, 2000), 0) << bossState()->mStep;
    EXPECT_TRUE(game->isGameFlag(getBossBeatenFlag(fight))) << "fight " << fight << " won";
  }

  cTestPlayer* player = nullptr;
  QelTWeakPointer<cManager> manager;
};

TEST_F(MBsO01ArenaTest, TheFirstMatchEndsOnFlag30AndOpensTheRematchOnlyWithFlag305) {
  placeRoom(qeldemo::kMbsO01Room1X);
  frames(30);
  EXPECT_EQ(bossState()->mStep, cEventBossState::kIdle) << "nothing before the player is in the box";
  enter(qeldemo::kMbsO01Room1X, 13);
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager->getHpMax(), 1380) << "the gauge starts at the seven bodies' total";
  beatBodies(13);
  EXPECT_TRUE(game->isGameFlag(30));
  // The rematch without flag 305: gone at once, its entry kept.
  manager = nullptr;
  placeRoom(qeldemo::kMbsO01Room2X);
  ASSERT_TRUE(manager);
  QelWorkBase::SPtr early(manager.get());
  frames(2);
  EXPECT_TRUE(early->isKill());
  EXPECT_EQ(early->mWorkFlags & QelWorkBase::kWorkFlagDead, 0u) << "placed again once flag 305 is set";
  early = nullptr;
  game->setGameFlag(305, true);
  manager = nullptr;
  placeRoom(qeldemo::kMbsO01Room2X);
  frames(2);
  ASSERT_TRUE(manager);
  EXPECT_FALSE(manager->isKill());
  EXPECT_EQ(manager->getBossId(), 14);
  enter(qeldemo::kMbsO01Room2X, 14);
  beatBodies(14);
  EXPECT_TRUE(game->isGameFlag(31));
}

}  // namespace
