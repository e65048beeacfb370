// The shots of the first area's mid-bosses: A01's land mine (arming, the
// trigger, the explosion and the torch bomb's flames, none in a wall) and
// A02's egg, bee child and missile (the hatch after its rest, the child's
// side, the bee's hop, the missile that keeps straight with its target dead
// behind or on itself, one hit to destroy a missile, the drop table, and the
// burst of every shot when the master is beaten).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cHitResultData.h"
#include "game/enemy_shots/cEmWorkMBsA01.h"
#include "game/enemy_shots/cEshWorkMBsA02.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/actor/HitActors.h"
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

TEST_F(EshMBsA0xTest, MissileWithItsTargetOnItselfKeepsItsHeading) {
  openStage();
  cTestPlayer* p = playerAt({60, 16, 0});
  frames(1);
  enemytest::Firer* master = firerAt({300, 120, 0});
  // Launched right: after its 45 straight frames it is at (245, 120), where
  // the target (the player's centre, 8 up) lies.
  cEshWorkMBsA02::SPtr missile(
      cEshWorkMBsA02::create(master, cEshWorkMBsA02::kMissile, 0, {200, 120, 0}, 3.14159265f / 2.0f, 0));
  // The player is out of the hit engine here, so the missile flies through.
  p->setHitEnable(false);
  playerCentreAt(p, 245.0f, 112.0f);
  frames(50);
  EXPECT_FLOAT_EQ(missile->mAngle, 3.14159265f / 2.0f) << "no direction to turn to";
  EXPECT_GT(pos(missile.get()).x, 246.0f);
}

TEST_F(EshMBsA0xTest, BeeChildHopsFiftyEightHighInTwentyNineFramesUpAndDown) {
  openStage();
  playerAt({60, 16, 0});
  frames(1);
  enemytest::Firer* master = firerAt({300, 120, 0});
  cEshWorkMBsA02::SPtr bee(cEshWorkMBsA02::create(master, cEshWorkMBsA02::kBeeChild, 0, {200, 16, 0}, 0.0f, 0));
  // Past its first hop (it starts off the floor), at the next bounce.
  float floor = 0.0f, last = pos(bee.get()).y;
  bool falling = false;
  ASSERT_GT(until(
                [&] {
                  const float y = pos(bee.get()).y;
                  const bool bounced = falling && y > last;
                  falling = falling || y < last;
                  floor = last;
                  last = y;
                  return bounced;
                },
                120),
            0);
  float top = floor;
  int atTop = 0, n = 0;
  ASSERT_GT(until(
                [&] {
                  ++n;
                  const float y = pos(bee.get()).y;
                  if (y > top) {
                    top = y;
                    atTop = n;
                  }
                  return n > 2 && y <= floor + 0.01f;
                },
                80),
            0);
  EXPECT_NEAR(top - floor, 58.0f, 0.1f);
  EXPECT_NEAR(atTop, 29, 1);
  EXPECT_NEAR(n, 58, 1);
  EXPECT_GT(pos(bee.get()).x, 240.0f) << "hopping right at 1 pixel a frame";
}

TEST_F(EshMBsA0xTest, OneHitDestroysAMissileAndShotsDropFromTheTwoFiveTwoFiveTable) {
  openStage();
  playerAt({60, 16, 0});
  frames(1);
  cEshWorkMBsA02::SPtr missile(cEshWorkMBsA02::create(nullptr, cEshWorkMBsA02::kMissile, 0, {200, 120, 0}, 0, 0));
  cHitResultData r;
  r.mDamage = 7;
  missile->filterTakenDamage(QelHitContact(), r);
  EXPECT_EQ(r.mDamage, 1);
  EXPECT_EQ(missile->addHp(-r.mDamage), 0);
  EXPECT_TRUE(missile->isHpEmpty());
  // Every random number modulo 16 picks: 14 of 16 drop, kinds 0 to 3 by 2, 5, 2, 5.
  int counts[4] = {};
  int none = 0;
  for (uint32_t random = 0; random < 16; ++random) {
    const uint32_t item = pickDropItem(2, random);
    if (item == kNoDropItem) ++none;
    else if (item < 4) ++counts[item];
    else ADD_FAILURE() << "item " << item << " for " << random;
  }
  EXPECT_EQ(none, 2);
  EXPECT_EQ(std::vector<int>(counts, counts + 4), (std::vector<int>{2, 5, 2, 5}));
}

TEST_F(EshMBsA0xTest, EveryShotBurstsWhenItsMasterRunsOutOfHitPoints) {
  openStage();
  playerAt({60, 16, 0});
  frames(1);
  enemytest::Firer* master = firerAt({300, 120, 0});
  master->useCharaHitControl(10);
  std::vector<cEshWorkMBsA02::SPtr> shots;
  for (int32_t kind : {cEshWorkMBsA02::kEgg, cEshWorkMBsA02::kBeeChild, cEshWorkMBsA02::kMissile})
    shots.emplace_back(cEshWorkMBsA02::create(master, kind, 0, {100.0f + 60.0f * float(kind), 60, 0}, 0.0f, 0));
  frames(5);
  for (const auto& s : shots) ASSERT_FALSE(s->isKill()) << s->kind();
  master->setHp(0);
  frames(1);
  for (const auto& s : shots) {
    EXPECT_TRUE(s->isKill()) << s->kind();
    EXPECT_NE(s->mWorkFlags & QelWorkBase::kWorkFlagDead, 0u) << "burst, not just removed: " << s->kind();
  }
}

// A player-side attacker whose record 0 has the attack type.
struct TypedAttacker : HitRects<cHitWork> {
  explicit TypedAttacker(uint32_t type) : HitRects<cHitWork>(0, 0.0f, 0.0f) {
    HitAttackData d;
    d.mPower = 1.0f;
    d.mAttackType = type;
    setAttacks({d});
    rect.mAttr = 0;
  }
  QelHitContact contact() {
    QelHitContact c;
    c.mOther.mParams = mHitParams.get();
    c.mOther.mRect = &rect;
    return c;
  }
  QelHitRect rect{};
};

TEST_F(EshMBsA0xTest, AnArmedMineSensesEveryTouchButTheAttacksThatBreakIt) {
  openStage();
  playerAt({40, 16, 0});
  frames(1);
  cEmWorkMBsA01::SPtr mine(cEmWorkMBsA01::create(nullptr, 0, {208, 100, 0}));
  struct Case {
    uint32_t type;
    bool breaks;  // group B, 29 or group F: it damages an armed mine
  };
  const Case cases[] = {{0, false}, {8, true}, {16, true}, {29, true}, {33, true}, {52, true}, {28, false}, {36, false}};
  for (const Case& c : cases) {
    TypedAttacker attacker(c.type);
    mine->mSensorOff = 1;
    EXPECT_FALSE(mine->isSensorContact(attacker.contact())) << "arming: type " << c.type << " damages";
    mine->mSensorOff = 0;
    EXPECT_EQ(mine->isSensorContact(attacker.contact()), !c.breaks) << "armed: type " << c.type;
  }
}

TEST_F(EshMBsA0xTest, AMineMoreThan256BeyondTheScreenIsRemoved) {
  openStage();
  playerAt({40, 16, 0});
  mScene->getCamera()->mPosition = QelVec3(208.0f, 120.0f, 0.0f);
  frames(1);
  // The view spans x 0 to 416.
  struct Case {
    float x;
    bool removed;
  };
  for (const Case& c : {Case{416.0f + 250.0f, false}, Case{416.0f + 300.0f, true}, Case{-300.0f, true}}) {
    cEmWorkMBsA01::SPtr mine(cEmWorkMBsA01::create(nullptr, 0, {c.x, 100, 0}));
    frames(3);
    EXPECT_EQ(mine->isKill(), c.removed) << "x " << c.x;
    mine->setKill(true);
    frames(1);
  }
}

TEST_F(EshMBsA0xTest, AMineTrippedWhileArmingGoesOnBlinkingAndArming) {
  openStage();
  playerAt({40, 16, 0});
  frames(1);
  // A torch bomb outlives its arming time with its flames.
  cEmWorkMBsA01::SPtr mine(cEmWorkMBsA01::create(nullptr, 1, {208, 100, 0}));
  frames(20);
  mine->mTriggered = 1;
  int toggles = 0;
  uint8_t last = mine->mBodySeq.get()->mParams.mVisible;
  bool bombed = false;
  const int armed = until(
      [&] {
        bombed = bombed || mine->getCurrentTrack() == hashName("Bomb");
        const uint8_t v = mine->mBodySeq.get()->mParams.mVisible;
        if (v != last) ++toggles;
        last = v;
        return mine->isArmed();
      },
      200);
  EXPECT_NEAR(armed, 110, 2) << "armed on time all the same";
  EXPECT_TRUE(bombed) << "it detonated meanwhile";
  EXPECT_GE(toggles, 10) << "and went on blinking";
  EXPECT_FALSE(mine->isKill());
}

}  // namespace
