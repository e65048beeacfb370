// The stop gimmicks an enemy's stop reaction makes through the installed
// effect spawners: the cloth bundle of a top-view enemy and the water block
// of a side-view one, each holding the enemy for its hold time and letting
// it go as it ends.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/effects/cEffSpawners.h"
#include "game/gimmicks/cGmkClothStop.h"
#include "game/flow/cDispSortData.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkWaterDindBlock.h"
#include "game/guest/cEffSkarleFollowers.h"
#include "tests/game/actor/EnemyActors.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

using enemytest::typedAttack;

// The test enemy's hold time.
constexpr float kHold = 300.0f;

class StopGimmickTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    setEmWorkHooks(&spawners);
    setupMapCodeTable(false);
    // Floor on the bottom row; a wall in column 20 (x 320 to 336).
    std::vector<std::string> rows(31, std::string(32, '.'));
    for (std::string& r : rows) r[20] = '#';
    rows.push_back(std::string(32, '#'));
    startStageScroll(qelscroll::terrainMap(rows, {{'#', 16}}));
  }
  void TearDown() override {
    EnemyTest::TearDown();
    QelMapCodeManager::destroy();
  }
  template <class G>
  G* find() {
    for (const auto& child : mScene->context().layerTask(cGmkStopWork::kSceneLayer)->getChildren())
      if (G* g = G::dtiCast(child.get())) return g;
    return nullptr;
  }
  static QelVec3 centreOf(cWork* w) {
    QelVec3 c;
    w->getCenterPos(c);
    return c;
  }
  cEmStopInfo request(cEmWork* e, float hold, bool moving) {
    cEmStopInfo info;
    info.mEnemy = e;
    info.mStopTime = hold;
    info.mOption = moving;
    return info;
  }

  cEffSpawners spawners;
};

TEST_F(StopGimmickTest, ATopViewEnemyHitByTheClothIsHeldUntilTheBundleTimesOut) {
  TestEnemy* e = topEnemy({}, QelVec3(100.0f, 100.0f, 0.0f));
  frames(1);
  hit(e, typedAttack(49, 1.0f));
  frames(2);
  cGmkClothStop::SPtr cloth(find<cGmkClothStop>());
  ASSERT_TRUE(cloth);
  EXPECT_EQ(e->mStopClothActive, 1);
  EXPECT_EQ(e->mVisible, 0) << "the bundle is drawn in its place";
  EXPECT_EQ(cloth->mObjController.mPosition.x, centreOf(e).x);
  // The bundle drifts: the enemy follows it while time is left.
  cloth->setControllerPosition(QelVec3(140.0f, 90.0f, 0.0f));
  frames(2);
  EXPECT_EQ(centreOf(e).x, 140.0f);
  EXPECT_EQ(centreOf(e).y, 90.0f);
  EXPECT_GT(spawners.stopTimeLeft(cloth.get()), 0.0f);
  frames(static_cast<uint32_t>(kHold));
  EXPECT_EQ(spawners.stopTimeLeft(cloth.get()), 0.0f);
  EXPECT_TRUE(cloth->isKill());
  EXPECT_EQ(cloth->mReleased, 0);
  EXPECT_EQ(cloth->mClothEffects, 1) << "the cloth flies off once";
  EXPECT_EQ(e->mStopClothActive, 0);
  EXPECT_EQ(e->mVisible, 1);
}

TEST_F(StopGimmickTest, AnEnemyDyingInTheBundleReleasesItOnce) {
  TestEnemy* e = topEnemy({}, QelVec3(100.0f, 100.0f, 0.0f));
  frames(1);
  cGmkClothStop::SPtr cloth(cGmkClothStop::create(request(e, kHold, false)));
  frames(3);
  e->chara().mHp = 0;
  frames(2);
  EXPECT_EQ(cloth->mReleased, 1);
  EXPECT_TRUE(cloth->isKill());
  EXPECT_EQ(cloth->mClothEffects, 1);
  cloth->release();
  EXPECT_EQ(cloth->mClothEffects, 1) << "nothing once it is ending";
}

// The shake flips every 6 frames in the last 100 frames, every 2 in the last
// 30; a hold of 100 or less shakes at once.
TEST_F(StopGimmickTest, TheBundleStrugglesNearTheEndOfItsHold) {
  struct Case {
    float hold;
    uint32_t wait;
    int flipsIn12;
  };
  for (const Case c : {Case{90.0f, 0, 2}, Case{100.0f, 0, 2}, Case{25.0f, 0, 6}, Case{130.0f, 0, 0}}) {
    SCOPED_TRACE(c.hold);
    TestEnemy* e = topEnemy({}, QelVec3(100.0f, 100.0f, 0.0f));
    cGmkClothStop::SPtr cloth(cGmkClothStop::create(request(e, c.hold, false)));
    frames(3);
    int flips = 0;
    float last = cloth->mShakeX;
    for (int i = 0; i < 12; ++i) {
      frames(1);
      if (cloth->mShakeX != last && last != 0.0f) ++flips;
      last = cloth->mShakeX;
    }
    EXPECT_EQ(flips, c.flipsIn12);
    e->setKill(true);
    frames(2);
  }
}

TEST_F(StopGimmickTest, ASideViewEnemyHitByTheBindIsHeldInAWaterBlockUntilItBursts) {
  TestEnemy* e = enemy({}, QelVec3(100.0f, 100.0f, 0.0f));
  frames(1);
  hit(e, typedAttack(39, 1.0f));
  frames(2);
  cGmkWaterDindBlock::SPtr block(find<cGmkWaterDindBlock>());
  ASSERT_TRUE(block);
  EXPECT_EQ(block->mWeaponKind, 0);
  EXPECT_EQ(e->mStopBlockActive, 1);
  frames(2);
  EXPECT_TRUE(block->isSolid()) << "no player stands in it";
  frames(static_cast<uint32_t>(kHold));
  EXPECT_EQ(spawners.stopTimeLeft(block.get()), 0.0f);
  EXPECT_FALSE(block->isSolid());
  EXPECT_EQ(e->mStopBlockActive, 0);
  EXPECT_TRUE(block->isKill()) << "without an End track the block goes at once";
}

// A push slides the block for 30 frames from 6 pixels a frame, or stops it
// with its side 1 pixel short of the wall; a block that may not move stays.
TEST_F(StopGimmickTest, APushedBlockSlidesOrStopsShortOfTheWall) {
  struct Case {
    float startX;
    bool moving;
    float endX;
    int frames;
  };
  // Free: 6 + 5.8 + ... + 0.2 = 93 pixels over 30 frames. The wall's near
  // edge is at x 320: a 20-pixel block stops with its centre at 309.
  for (const Case c : {Case{100.0f, true, 193.0f, 30}, Case{260.0f, true, 309.0f, -1},
                       Case{100.0f, false, 100.0f, 0}}) {
    SCOPED_TRACE(c.startX);
    TestEnemy* e = enemy({}, QelVec3(c.startX, 200.0f, 0.0f));
    frames(1);
    cGmkWaterDindBlock::SPtr block(cGmkWaterDindBlock::create(request(e, kHold, c.moving)));
    block->setControllerPosition(QelVec3(c.startX, 200.0f, 0.0f));
    frames(2);
    block->mPushDirection = 1.0f;
    block->mPushed = 1;
    int moved = 0;
    for (int i = 0; i < 40; ++i) {
      const float before = block->mObjController.mPosition.x;
      frames(1);
      if (block->mObjController.mPosition.x != before) ++moved;
    }
    EXPECT_NEAR(block->mObjController.mPosition.x, c.endX, 0.01f);
    if (c.frames >= 0) EXPECT_EQ(moved, c.frames);
    e->setKill(true);
    frames(2);
  }
}

// The weapon's cloth the bundle leaves: flying off sideways and rising on
// time-out, in place when the enemy dies.
TEST_F(StopGimmickTest, TheBundleLeavesTheWeaponsClothFlyingOffOnlyOnTimeOut) {
  auto cloths = [&] {
    std::vector<cEffSkarle_SilkPike_Cloth*> out;
    for (int layer = 0; layer < 32; ++layer)
      if (QelTaskNode* group = mScene->context().layerTask(layer))
        for (const auto& child : group->getChildren())
          if (auto* c = cEffSkarle_SilkPike_Cloth::castFrom(child.get()); c != nullptr && !c->isKill())
            out.push_back(c);
    return out;
  };
  for (bool dies : {false, true}) {
    SCOPED_TRACE(dies);
    TestEnemy* e = topEnemy({}, QelVec3(100.0f, 100.0f, 0.0f));
    e->mCreateArgs[0] = 0;
    cGmkClothStop::SPtr cloth(cGmkClothStop::create(request(e, 20.0f, false)));
    frames(3);
    if (dies) e->chara().mHp = 0;
    frames(dies ? 2 : 20);
    ASSERT_TRUE(cloth->isKill());
    const std::vector<cEffSkarle_SilkPike_Cloth*> made = cloths();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->mCreateArgs[0], 0) << "the struggling cloth";
    EXPECT_EQ(made[0]->mCreateArgs[1], cloth->trackRow());
    EXPECT_EQ(std::fabs(made[0]->mDrift.x), dies ? 0.0f : 1.0f);
    EXPECT_FLOAT_EQ(made[0]->mDrift.y, dies ? 0.0f : 0.2f);
    made[0]->setKill(true);
    e->setKill(true);
    frames(2);
  }
}

class WaterBlockTest : public StopGimmickTest {
 protected:
  void SetUp() override {
    StopGimmickTest::SetUp();
    addPackage("Pl_Omelle_Effect.osb", movingPackage({"W.Bind_S", "W.Bind_Sign_S", "W.Bind_End_S"}, 10));
  }
  static uint32_t track(cGmkWaterDindBlock* b) { return b->mSeq.get()->trackHash(); }
};

TEST_F(WaterBlockTest, AHoldOfSixtyOrLessShowsTheSignAtOnce) {
  for (const auto& [hold, signed_] : {std::pair{60.0f, true}, {45.0f, true}, {70.0f, false}}) {
    SCOPED_TRACE(hold);
    TestEnemy* e = enemy({}, QelVec3(100.0f, 100.0f, 0.0f));
    frames(1);
    cGmkWaterDindBlock::SPtr block(cGmkWaterDindBlock::create(request(e, hold, false)));
    frames(2);
    EXPECT_EQ(track(block.get()), hashName(signed_ ? "W.Bind_Sign_S" : "W.Bind_S"));
    frames(12);
    EXPECT_EQ(track(block.get()), hashName("W.Bind_Sign_S"));
    e->setKill(true);
    frames(2);
  }
}

TEST_F(WaterBlockTest, ABlockMadeUnderThePlayerTurnsSolidOnlyOnceThePlayerHasLeftIt) {
  TestEnemy* e = enemy({}, QelVec3(100.0f, 100.0f, 0.0f));
  cActWork* player = place(new cActWork, 5);
  cWork::SPtr holdPlayer(player);
  player->setTerrainHitBox(0, 0, 16, 16, 0);
  getGameManager()->setPlayer(player);
  frames(1);
  const QelVec3 centre = centreOf(e);
  player->setPosition(centre.x + 20.0f, centre.y, 0.0f);
  cGmkWaterDindBlock::SPtr block(cGmkWaterDindBlock::create(request(e, kHold, false)));
  frames(10);
  EXPECT_FALSE(block->isSolid()) << "20 pixels off: the boxes overlap";
  // Clear by one pixel: half the block (10) + 1 + half the player's (8) + 1.
  player->setPosition(centre.x + 21.0f, centre.y, 0.0f);
  frames(2);
  EXPECT_TRUE(block->isSolid());
  getGameManager()->setPlayer(nullptr);
}

TEST_F(WaterBlockTest, TheEnemysSpritesSortWithTheBlockWhileItIsBound) {
  TestEnemy* e = enemy({}, QelVec3(100.0f, 100.0f, 0.0f));
  e->mSeq.load("Pl_Omelle_Effect.osb", e, 9);
  frames(1);
  cDispSortManager* sort = mScene->getDispSortManager();
  cDispSortData* enemySort = sort->findSortData(e);
  ASSERT_NE(enemySort, nullptr);
  cGmkWaterDindBlock::SPtr block(cGmkWaterDindBlock::create(request(e, 20.0f, false)));
  frames(2);
  for (const cObjSeqSortData::SPtr& entry : enemySort->mSeqEntries) EXPECT_EQ(entry->mSortKey, 1.0f);
  cObjSeqSortData* own = sort->getSortData(block.get())->findObjSeqData(block->mSeq.get());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->mSortKey, 1.0f);
  frames(20);
  for (const cObjSeqSortData::SPtr& entry : enemySort->mSeqEntries) EXPECT_EQ(entry->mSortKey, 0.0f);
  EXPECT_EQ(own->mSortKey, 0.0f);
}

}  // namespace
