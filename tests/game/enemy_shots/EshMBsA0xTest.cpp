// The shots of the first area's mid-bosses: A01's land mine (arming, the
// trigger, the explosion and the torch bomb's flames, none in a wall) and
// A02's egg, bee child and missile (the hatch after its rest, the child's
// side, the missile that keeps straight with its target dead behind, the
// burst when the master is beaten).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/enemy_shots/cEmWorkMBsA01.h"
#include "game/enemy_shots/cEshWorkMBsA02.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoMidBossA.h"

namespace {

class EshMBsA0xTest : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kMbsA01Package, qeldemo::mbsA01Package());
    addPackage(qeldemo::kMbsA02Package, qeldemo::mbsA02Package());
  }
  static int flames(cWork* mine) {
    int n = 0;
    for (const auto& c : mine->getChildren())
      if (QelObjSeq* seq = dynamic_cast<QelObjSeq*>(c.get()))
        if (seq->trackHash() == hashName("Flame") && seq->mParams.mVisible) ++n;
    return n;
  }
};

TEST_F(EshMBsA0xTest, MineArmsAfterTenStillAndOneHundredTwentyBlinkingFrames) {
  openStage();
  playerAt({40, 16, 0});
  frames(1);
  cEmWorkMBsA01* mine = cEmWorkMBsA01::create(nullptr, 0, {208, 100, 0});
  ASSERT_NE(mine, nullptr);
  cEmWorkMBsA01::SPtr keep(mine);
  int toggles = 0;
  uint8_t last = mine->mBodySeq.get()->mParams.mVisible;
  const int armed = until(
      [&] {
        const uint8_t v = mine->mBodySeq.get()->mParams.mVisible;
        if (v != last) ++toggles;
        last = v;
        return mine->isArmed();
      },
      200);
  EXPECT_NEAR(armed, 130, 1);
  EXPECT_GE(toggles, 22) << "a 5-frame half period";
  EXPECT_EQ(mine->mBodySeq.get()->mParams.mVisible, 0) << "hidden once armed";
}

TEST_F(EshMBsA0xTest, TriggeredSearchBombExplodesAndEnds) {
  openStage();
  playerAt({40, 16, 0});
  frames(1);
  cEmWorkMBsA01::SPtr mine(cEmWorkMBsA01::create(nullptr, 0, {208, 100, 0}));
  frames(5);
  mine->mTriggered = 1;  // the trigger counts while still arming
  ASSERT_GT(until([&] { return mine->getCurrentTrack() == hashName("Bomb"); }, 60), 0);
  EXPECT_EQ(mine->mHitParams->mDefendable, 0);
  EXPECT_EQ(mine->mHitParams->mAttacking, 1);
  EXPECT_GT(until([&] { return mine->isKill(); }, qeldemo::kMbsA01BombLength + 5), 0);
}

TEST_F(EshMBsA0xTest, TorchBombFlamesSkipSolidCellsAndBurnTwoHundredFortyFrames) {
  // A wall column right of the mine: the cells at +32 of the outer ring lie in it.
  openStage({15});
  playerAt({40, 16, 0});
  frames(1);
  cEmWorkMBsA01::SPtr mine(cEmWorkMBsA01::create(nullptr, 1, {212, 100, 0}));
  frames(2);
  mine->mTriggered = 1;
  ASSERT_GT(until([&] { return flames(mine.get()) == 8; }, 80), 0);
  frames(5);
  // The outer ring's three cells at +32 lie in the wall.
  EXPECT_EQ(flames(mine.get()), 8 + 12 - 3) << "no flame in the wall";
  EXPECT_GT(until([&] { return mine->isKill(); }, 260), 200);
}

TEST_F(EshMBsA0xTest, EggHatchesAfterItsRestIntoAChildHeadingForThePlayer) {
  openStage();
  playerAt({60, 16, 0});
  frames(1);
  enemytest::Firer* master = firerAt({300, 120, 0});
  cEshWorkMBsA02::SPtr egg(cEshWorkMBsA02::create(master, cEshWorkMBsA02::kEgg, 0, {200, 120, 0}, 0.0f, 0));
  ASSERT_GT(until([&] { return egg->getShotObjSeq()->trackHash() == hashName("Egg_Wait"); }, 200), 0);
  // The 120 frames of its rest are skipped; it hatches in the frame after.
  EXPECT_EQ(until([&] { return (egg->mShotFlags & cEshWorkMBsA02::kHatched) != 0; }, 200), 121);
  frames(1);
  std::vector<cEshWorkMBsA02*> bees;
  for (cEshWorkMBsA02* s : live<cEshWorkMBsA02>(7))
    if (s->kind() == cEshWorkMBsA02::kBeeChild) bees.push_back(s);
  ASSERT_EQ(bees.size(), 1u);
  EXPECT_EQ(bees[0]->mDirection, cActWork::kDirLeft) << "the egg lies right of the player";
  EXPECT_EQ(bees[0]->mHp, 30);
}

TEST_F(EshMBsA0xTest, MissileWithItsTargetDeadBehindKeepsStraightAndBurstsWithItsMaster) {
  openStage();
  playerAt({200, 16, 0});
  frames(1);
  enemytest::Firer* master = firerAt({300, 120, 0});
  master->useCharaHitControl(10);
  cEshWorkMBsA02::SPtr missile(cEshWorkMBsA02::create(master, cEshWorkMBsA02::kMissile, 0, {200, 120, 0}, 0.0f, 0));
  // Up for 45 frames, then the player (below) is exactly behind.
  frames(60);
  EXPECT_FLOAT_EQ(missile->mAngle, 0.0f);
  EXPECT_GT(pos(missile.get()).y, 120.0f + 55.0f);
  master->setHp(0);
  frames(2);
  EXPECT_TRUE(missile->isKill());
}

}  // namespace
