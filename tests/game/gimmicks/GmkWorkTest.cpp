// The gimmick bases: construction, the event-boss gimmick's wait for its
// fight, the boss table's answers and the water generator's floor query.
#include <gtest/gtest.h>

#include "engine/core/object/QelDTI.h"
#include "game/actor/cHitControl.h"
#include "game/actor/cWorkKind.h"
#include "game/events/cEventBossTable.h"
#include "game/gimmicks/cGmkBaseEventBoss.h"
#include "game/gimmicks/cGmkBaseEventBossShareParams.h"
#include "game/gimmicks/cGmkWork.h"
#include "game/gimmicks/cGmkWork19.h"
#include "tests/game/gimmicks/GimmickActors.h"

namespace {

// An event-boss gimmick that notes when its own behaviour starts.
struct WaitingGimmick : cGmkBaseEventBoss {
  explicit WaitingGimmick(int32_t boss) : cGmkBaseEventBoss(boss, 0, 0, 0, 0) {}
  // The base runs this coroutine once its wait for the boss is over, so the flag marks the end of
  // that wait.
  bool coMain(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    started = true;
    QEL_CO_END();
  }
  bool started = false;
};

using GmkWorkTest = GmkTest;

TEST_F(GmkWorkTest, AGimmickIsOnTheEnemiesSideAndDropsItsHitControl) {
  // Made through the type information, this one gets zeros as arguments. It is never placed in the
  // scene, which the last step of the test relies on.
  cGmkWork::SPtr byName(cGmkWork::dtiCast(QelDTI::findByName("cGmkWork")->create()));
  ASSERT_TRUE(byName);
  EXPECT_EQ(byName->mCreateArgs[0], 0);
  cGmkWork* g = actor(new cGmkWork(7, 8, 9, 10, 0x1234));
  for (cGmkWork* w : {byName.get(), g}) {
    EXPECT_EQ(w->getType(), kWorkKindGimmick);
    EXPECT_EQ(w->mHitParams->mAttackGroup, 1u);
    EXPECT_EQ(w->mHitParams->mDefenceGroup, 1u);
    EXPECT_NE(w->mHitFlags & cHitWork::kHitEnable, 0u);
    EXPECT_TRUE(inGroup(cWorkGroup::kGimmicks, w));
  }
  EXPECT_EQ(g->getContextWord(), 0x1234u);
  EXPECT_EQ(g->mCreateArgs[3], 10);
  // Creation alone puts the gimmick in the gimmick group. It joins the hit works, and has its hit
  // control replaced by the empty one, during its first frame.
  EXPECT_FALSE(inGroup(cWorkGroup::kHitWorks, g));
  frames(1);
  EXPECT_NE(dynamic_cast<cHitControlNone*>(g->mHitControl.get()), nullptr);
  EXPECT_TRUE(inGroup(cWorkGroup::kHitWorks, g));
  // One that never joined a tree takes itself out of the group as it goes.
  const cGmkWork* gone = byName.get();
  // The pointer has no other owner, so this destroys the gimmick; its old address is then merely
  // something to look for in the group.
  byName.reset();
  EXPECT_FALSE(inGroup(cWorkGroup::kGimmicks, gone));
}

TEST_F(GmkWorkTest, AnEventBossGimmickWaitsInTheSceneGroupForItsBoss) {
  WaitingGimmick* first = actor(new WaitingGimmick(3));
  WaitingGimmick* second = actor(new WaitingGimmick(3));
  WaitingGimmick* other = actor(new WaitingGimmick(5));
  frames(1);
  cGmkBaseEventBossShareParams* share = cGmkBaseEventBossShareParams::current();
  ASSERT_NE(share, nullptr);
  // The scene has one group for all boss numbers, and members stand in the order in which they
  // were made.
  const QelWorkGroup::List expected{first, second, other};
  EXPECT_EQ(share->mGroup.members(), expected);
  // No hit parameters are applied by this base.
  EXPECT_EQ(dynamic_cast<cHitControlNone*>(first->mHitControl.get()), nullptr);
  frames(30);
  EXPECT_FALSE(first->started);
  // The report wakes both gimmicks of boss 3 on the next frame, while the one for boss 5 goes on
  // waiting in the same group.
  reportBoss(3);
  frames(1);
  EXPECT_TRUE(first->started);
  EXPECT_TRUE(second->started);
  EXPECT_FALSE(other->started);
  other->setKill(true);
  frames(1);
  EXPECT_EQ(share->mGroup.size(), 2u);
}

TEST_F(GmkWorkTest, AGimmickOfABeatenBossIsGoneForGood) {
  game().setGameFlag(getBossBeatenFlag(3), true);
  WaitingGimmick* g = actor(new WaitingGimmick(3));
  // The gimmick ends itself in its first frame, so a strong pointer is needed to read its flags
  // afterwards.
  cGmkWork::SPtr hold(g);
  frames(1);
  EXPECT_TRUE(g->isKill());
  EXPECT_NE(g->mWorkFlags & QelWorkBase::kWorkFlagDead, 0u);
  EXPECT_FALSE(g->started);
  EXPECT_EQ(cGmkBaseEventBossShareParams::current()->mGroup.size(), 0u);
}

TEST_F(GmkWorkTest, BossNumbersWithoutARowCountAsAliveAndThirtyNineStartsAtOnce) {
  // Without a boss state the reported code is 39.
  states.hasBoss = false;
  // 39 has no row in the table, so the beaten check lets the gimmick live, and it equals the
  // reported code, so the wait is over in the first frame.
  WaitingGimmick* g = actor(new WaitingGimmick(39));
  frames(1);
  EXPECT_TRUE(g->started);
  EXPECT_FALSE(g->isKill());
}

TEST(BossTable, BeatenFlagsDecideWhichFightsAreStillToCome) {
  struct Case {
    int32_t code, flag;
  };
  // Shared flags: the split fight 6 to 9 with the re-entry 10, and 22 to 26.
  for (const Case c : {Case{0, 1}, Case{4, 3}, Case{6, 4}, Case{9, 4}, Case{10, 4}, Case{13, 30}, Case{14, 31},
                       Case{22, 19}, Case{26, 19}, Case{30, 7}, Case{38, 18}})
    EXPECT_EQ(getBossBeatenFlag(c.code), c.flag) << "code " << c.code;
  // A code outside the table has no flag, and the -1 returned for it is not a usable flag number.
  // isBossAlive() takes such a code as alive.
  for (int32_t code : {-1, 39, 1000}) {
    EXPECT_EQ(getBossBeatenFlag(code), -1) << code;
    EXPECT_TRUE(isBossAlive(code)) << code;
  }
}

TEST_F(GmkWorkTest, BossFourteenOpensOnlyAfterThirteenAndFlag305) {
  // Flag 30 marks 13 as beaten and flag 31 does so for 14. Boss 14 is alive just when 30 and 305
  // are set and 31 is clear; the steps below change one flag at a time to show that neither 30 nor
  // 305 alone would do.
  EXPECT_TRUE(isBossAlive(13));
  EXPECT_FALSE(isBossAlive(14));
  game().setGameFlag(30, true);
  EXPECT_FALSE(isBossAlive(13));
  EXPECT_FALSE(isBossAlive(14));
  game().setGameFlag(305, true);
  EXPECT_TRUE(isBossAlive(14));
  game().setGameFlag(31, true);
  EXPECT_FALSE(isBossAlive(14));
  game().setGameFlag(30, false);
  EXPECT_FALSE(isBossAlive(14));
}

// The generator and its water are made separately and tied together by hand in both directions, so
// the floor query can be tested without running the generator's own behaviour.
class WaterFloorTest : public GmkTest {
 protected:
  // A generator at (100, 200) with a poisoned pool of three cells.
  void SetUp() override {
    GmkTest::SetUp();
    gen = actor(new cGmkWork19);
    gen->setPosition(100, 200, 0);
    water = actor(new cGmkWork19Water);
    water->buildSegments(3, -1, false, 0);
    gen->mWater = water;
    water->mOwner = gen;
  }
  int32_t at(float x, float y) { return gen->getFloorKindAt(QelVec3(x, y, 0)); }
  cGmkWork19* gen = nullptr;
  cGmkWork19Water* water = nullptr;
};

TEST_F(WaterFloorTest, ThePoolSpansItsCellsTowardItsSideBoundsIncluded) {
  struct Case {
    int32_t dir;
    float x, y;
    int32_t kind;
  };
  // Three cells of 16 make a span of 48 from the generator's x: 52 to 100 for direction -1 and 100
  // to 148 for direction 1. In height the pool reaches from 184 up to 200. The values a tenth
  // outside fall off the edge, and direction 0 has no pool even at the generator itself.
  for (const Case c : {Case{-1, 52, 184, 2}, Case{-1, 100, 200, 2}, Case{-1, 51.9f, 190, 0}, Case{-1, 100.1f, 190, 0},
                       Case{-1, 80, 183.9f, 0}, Case{-1, 80, 200.1f, 0}, Case{1, 148, 184, 2}, Case{1, 100, 200, 2},
                       Case{1, 99.9f, 190, 0}, Case{1, 148.1f, 190, 0}, Case{0, 100, 200, 0}}) {
    gen->mWaterDir = c.dir;
    EXPECT_EQ(at(c.x, c.y), c.kind) << "direction " << c.dir << " at (" << c.x << ", " << c.y << ")";
  }
  // No water cell on either side: the span is the generator's own x.
  gen->mWaterDir = 1;
  water->mSegments.clear();
  // With no cells both ends of the span fall on x 100, so that x still matches while 100.5 does
  // not.
  EXPECT_EQ(at(100, 190), 2);
  EXPECT_EQ(at(100.5f, 190), 0);
}

TEST_F(WaterFloorTest, CleanOrEndedWaterIsNoPoison) {
  gen->mWaterDir = -1;
  EXPECT_EQ(at(80, 190), 2);
  water->mHitFlags &= ~cHitWork::kHitEnable;
  EXPECT_EQ(at(80, 190), 0);
  // The flag is set again so that the last check can fail to find poison for one reason alone, the
  // ended water.
  water->mHitFlags |= cHitWork::kHitEnable;
  water->setKill(true);
  frames(1);
  EXPECT_EQ(at(80, 190), 0);
}

}  // namespace
