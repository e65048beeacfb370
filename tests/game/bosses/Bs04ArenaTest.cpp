// The fourth boss in its demo arena fought through the boss fight state:
// the stage's set data places the trigger box, the walk-in mark, the camera
// frame and the boss; the player steps in, the state finds the boss by fight
// id 21, the entrance runs to the battle, one hit of attack type 16 defeats
// the boss, and its death takes the state on to fight 21's beaten flag. A
// boss placed again after the win ends at its first update.
#include <gtest/gtest.h>

#include "engine/platform/resource/QelSSetEng.h"
#include "game/bosses/boss04/cBsWork04.h"
#include "game/bosses/boss04/cBsWork04Head.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventBossTable.h"
#include "game/setup/cGameSetKinds.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tests/game/events/EventStatesFixture.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoBs04Body.h"
#include "tools/demo/QelDemoBs04Stage.h"

namespace {

using Flags = cEventBossRecord::Flags;
using cDemo = EvCmdSeq::cDemo;

class Bs04ArenaTest : public EventStatesTest {
 protected:
  void SetUp() override {
    EventStatesTest::SetUp();
    addPackage(qeldemo::kBs04Package, qeldemo::bs04Package());
    addPackage(qeldemo::kBattlePackage, qeldemo::battlePackage());
    QelSApplication::getInstance()->rootTask()->addChild(mManager.get());
    installGameSetKinds();
    setupMapCodeTable(false);
  }
  void TearDown() override {
    mManager->detach();
    EventStatesTest::TearDown();
  }
  // The arena's set entries made by their kinds' create functions.
  void placeArena() {
    for (const qelsetdata::Set& set : qeldemo::bs04StageSets())
      for (const qelsetdata::Entry& e : set.entries)
        if (e.x >= qeldemo::kBs04ArenaLeft) placeEntry(e);
  }
  QelWorkBase* placeEntry(const qelsetdata::Entry& e) {
    const QelSetKindRecord r = QelSSetEng::findSetKind(e.kind >> 16, e.kind & 0xffff);
    EXPECT_NE(r.create, nullptr) << std::hex << e.kind;
    if (r.create == nullptr) return nullptr;
    QelWorkBase* w = r.create(QelVec3(e.x, e.y, 0), e.kind, e.param, e.a, e.b, e.c, 0);
    stageScene->context().layerTask(static_cast<int>(r.layer))->addChild(w);
    if (cBsWork04* b = cBsWork04::dtiCast(w)) {
      boss = b;
      game->getWorkGroup(cWorkGroup::kEnemies)->add(b);
    }
    return w;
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

  QelTWeakPointer<cBsWork04> boss;
};

TEST_F(Bs04ArenaTest, TheFightRunsFromTheEntranceToTheBeatenFlagAndStaysWon) {
  startStageScroll(qeldemo::bs04StageScroll());
  const float entry = qeldemo::kBs04TriggerX;
  cTestPlayer* p = place(new cTestPlayer(cTestPlayer::kPilot, 1, cActWork::kViewSide), 4);
  p->setPosition(entry - 200.0f, qeldemo::kBs04Floor, 0);
  game->setPlayer(p);
  game->getWorkGroup(cWorkGroup::kPlayers)->add(p);
  boot(qeldemo::kBs04StageArea, qeldemo::bs04StageMarkers());
  placeArena();
  mManager->startFadeIn(1.0f);
  ASSERT_TRUE(boss);
  frames(30);
  EXPECT_EQ(bossState()->mStep, cEventBossState::kIdle) << "nothing before the player is in the box";
  EXPECT_EQ(boss->countActiveHeads(), 3) << "the heads stand from the start, hits off";
  p->setPosition(entry, qeldemo::kBs04Floor, 0);
  ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kStartDemo && bossState()->mSubStep == 1; }),
            0);
  EXPECT_EQ(bossState()->mBoss.get(), boss.get()) << "the state found the boss by its fight id";
  demo->mDemoFlags |= cDemo::kFlagBossAppearStep | cDemo::kFlagBossStartEnd;
  ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kBattle; }, 2000), 0);
  ASSERT_GT(until([&] { return boss->mPhase != cBsWork04::kPhaseNone; }, 600), 0);
  EXPECT_EQ(getBossEventCode(), 21);
  // A hit of attack type 16 on the body.
  {
    enemytest::Firer* a = place(new enemytest::Firer(), 6);
    HitAttackData record;
    record.mAttackType = cBsWork04::kInstantDefeatAttack;
    record.mPower = 1.0f;
    a->mHitParams->mAttackData = &record;
    a->mHitParams->mAttackDataCount = 1;
    QelHitRect own{0, 0, 8, 8, 0}, other{0, 0, 8, 8, 0};
    QelHitContact c;
    c.mOwn.mParams = boss->mHitParams.get();
    c.mOwn.mRect = &own;
    c.mOther.mParams = a->mHitParams.get();
    c.mOther.mRect = &other;
    cHitResultData r;
    boss->receiveHit(c, 1, r);
    a->setKill(true);
  }
  ASSERT_GT(until([&] { return (bossState()->mRecord.mFlags & Flags::kDefeated) != 0; }, 5), 0);
  ASSERT_GT(until([&] { return !boss; }, 900), 0);
  ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kEndDemo && bossState()->mSubStep == 1; }, 60),
            0);
  demo->mDemoFlags |= cDemo::kFlagBossEndEnd;
  ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kIdle; }, 2000), 0) << bossState()->mStep;
  EXPECT_EQ(getBossBeatenFlag(21), 13);
  EXPECT_TRUE(game->isGameFlag(13)) << "fight 21 won";
  EXPECT_FALSE(isBossAlive(21));
  // Placed again, the boss ends at its first update and makes no heads.
  for (const qelsetdata::Set& set : qeldemo::bs04StageSets())
    for (const qelsetdata::Entry& e : set.entries)
      if (e.kind == 0x20004) placeEntry(e);
  ASSERT_TRUE(boss);
  cBsWork04* again = boss.get();
  frames(1);
  EXPECT_TRUE(!boss || again->isKill());
  if (boss) EXPECT_EQ(boss->countActiveHeads(), 0);
}

}  // namespace
