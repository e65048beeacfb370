// Mid-boss A01 as the player meets it in its oval arena: the orbit step and
// its cut at a leg's end, the direction of the player, the escape's plan,
// the first circle with mines laid at the arena points, the detonation of
// four mines from a rest, the counter's spiral into the centre, the guard
// and the death that marks the placement.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/task/QelWorkBase.h"
#include "game/enemy_shots/cEmWorkMBsA01.h"
#include "tests/game/mid_bosses/MBsA01Fixture.h"

namespace {

using MBsWorkA01Test = MBsA01SceneTest;

TEST_F(MBsWorkA01Test, OrbitStepMovesFivePixelsOnTheOuterCircleAndIsCutAtTheLimit) {
  EXPECT_NEAR(cMBsWorkA01::getOrbitStep(), 1.557f, 0.001f);
  cTestMBsA01* b = boss();
  b->mOrbitSign = 1.0f;
  b->mOrbitAngle = 359.5f;
  b->mTravelledAngle = 44.0f;
  b->mSweptAngle = 100.0f;
  b->advanceOrbit(45.0f);
  // Only the one degree left to the limit is moved, and the angle wraps.
  EXPECT_NEAR(b->mSweptAngle, 101.0f, 1e-4f);
  EXPECT_NEAR(b->mOrbitAngle, 0.5f, 1e-4f);
  // A sum a hair past a full circle is not wrapped back to a small angle.
  b->mTravelledAngle = 0.0f;
  b->mSweptAngle = 359.0f;
  b->advanceOrbit(45.0f);
  EXPECT_GE(b->mSweptAngle, 360.0f);
}

TEST_F(MBsWorkA01Test, DirectionOfThePlayerIsTheNearestOfEightAroundTheHomePoint) {
  cTestMBsA01* b = boss();
  struct Case {
    float dx, dy;
    int32_t want;
  };
  for (const Case& c : {Case{100, 0, 0}, Case{100, -0.5f, 0}, Case{100, 0.5f, 0}, Case{0, 100, 2}, Case{-100, -100, 5},
                        Case{100, -100, 7}, Case{-100, 0, 4}}) {
    player->setPosition(home.x + c.dx, home.y + c.dy, 0.0f);
    EXPECT_EQ(b->getDirToPlayer(), c.want) << c.dx << "," << c.dy;
  }
}

TEST_F(MBsWorkA01Test, EscapeRunsToThePointOppositeThePlayerAndAddsATurnWhenItIsTooClose) {
  cTestMBsA01* b = boss();
  player->setPosition(home.x + 100.0f, home.y, 0.0f);  // direction 0: the escape aims at 180
  struct Case {
    float sign, orbit, want;
  };
  for (const Case& c : {Case{1, 90, 90}, Case{1, 175, 365}, Case{1, 170, 10 + 360}, Case{1, 169, 11},
                        Case{-1, 270, 90}, Case{-1, 185, 365}}) {
    b->mOrbitSign = c.sign;
    b->mOrbitAngle = c.orbit;
    float radius = 0.0f;
    EXPECT_NEAR(b->planEscape(radius), c.want, 1e-3f) << c.sign << " " << c.orbit;
    EXPECT_NEAR(radius, 208.0f, 1e-3f);
  }
}

TEST_F(MBsWorkA01Test, GuardLetsGroupEAndTheStunTypesThroughOnly) {
  cTestMBsA01* b = boss();
  for (uint32_t type : {17u, 23u, 47u, 51u, 33u, 52u}) EXPECT_TRUE(b->guardPasses(type)) << type;
  for (uint32_t type : {25u, 30u, 34u, 35u, 24u}) EXPECT_FALSE(b->guardPasses(type)) << type;
}

TEST_F(MBsWorkA01Test, FirstCircleArcsOntoTheEllipseAndLaysMinesAtArenaPoints) {
  cTestMBsA01* b = boss();
  startBattle();
  ASSERT_GT(until([&] { return acting(b, "coActionInitMove"); }, 200), 0);
  EXPECT_EQ(b->mDirection, 0) << "the player stands east";
  ASSERT_GT(until([&] { return acting(b, "coSubActionMove"); }, 60), 0);
  // The arc ends on the ellipse's horizontal axis.
  EXPECT_NEAR(std::fabs(b->mObjController.mPosition.x - home.x), 184.0f, 6.0f);
  EXPECT_NEAR(b->mObjController.mPosition.y, home.y, 6.0f);
  int laid = 0;
  bool laying = false;
  const int frames = until(
      [&] {
        const bool now = acting(b, "coAttackSetLandMine");
        if (now && !laying) ++laid;
        laying = now;
        return acting(b, "coActionEscape");
      },
      2000);
  ASSERT_GT(frames, 0) << "a full circle ends in the escape";
  const auto mines = live<cEmWorkMBsA01>(6);
  EXPECT_EQ(static_cast<int>(mines.size()), b->liveMines());
  EXPECT_LE(b->liveMines(), 4);
  // Every mine lies near the arena point of its slot.
  for (int32_t i = 0; i < cMBsWorkA01::kMineSlots; ++i) {
    if (b->isMineSlotFree(i)) continue;
    const float a = 45.0f * static_cast<float>(i) * 3.14159265f / 180.0f;
    const QelVec3 expect = home + QelVec3(184.0f * std::cos(a), 168.0f * std::sin(a), 0.0f);
    EXPECT_LT((b->mMines[i]->mObjController.mPosition - expect).length(), 24.0f) << "slot " << i;
  }
  EXPECT_GT(b->liveMines(), 0);
  EXPECT_GE(laid, b->liveMines());
  ASSERT_GT(until([&] { return acting(b, "coActionWait"); }, 400), 0);
  EXPECT_FLOAT_EQ(b->mSweptAngle, 0.0f);
}

TEST_F(MBsWorkA01Test, NoMineBeyondTheMaximumAndFourOutDetonateFromTheNextRest) {
  cTestMBsA01* b = boss();
  startBattle();
  ASSERT_GT(until([&] { return acting(b, "coSubActionMove"); }, 300), 0);
  for (int32_t i = 0; i < 4; ++i)
    b->mMines[i * 2] = cEmWorkMBsA01::create(b, 0, home + QelVec3(40.0f * static_cast<float>(i), -60.0f, 0.0f));
  frames(1);
  ASSERT_EQ(b->liveMines(), 4);
  for (int n = 0; n < 20; ++n) {
    b->decideMine();
    EXPECT_TRUE(acting(b, "coSubActionMove")) << "draw " << n;
  }
  const int before = b->count(cMBsWorkA01::kDetonateSound);
  b->startWait();
  frames(1);
  EXPECT_EQ(b->count(cMBsWorkA01::kDetonateSound), before + 1);
  for (int32_t i = 0; i < 4; ++i) {
    cEmWorkMBsA01* m = b->mMines[i * 2].get();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->mTriggered, 1);
    EXPECT_EQ(m->mFire, 1);
    EXPECT_EQ(m->mOwnSound, 0) << "the boss plays the detonation for all";
  }
  // The exploded mines free their points.
  ASSERT_GT(until([&] { return b->liveMines() == 0; }, 120), 0);
  for (int32_t i = 0; i < cMBsWorkA01::kMineSlots; ++i) EXPECT_TRUE(b->isMineSlotFree(i));
}

TEST_F(MBsWorkA01Test, VariantsLayUpToEightTorchMines) {
  cTestMBsA01* b = boss(1);
  EXPECT_EQ(b->mMaxMines, 8);
  EXPECT_STREQ(b->getHitParamLabel(), "MBS_A01_02");
  EXPECT_EQ(b->getBossId(), 37);
  EXPECT_EQ(boss(2)->getBossId(), 38);
  EXPECT_EQ(boss(0)->getBossId(), 1);
}

TEST_F(MBsWorkA01Test, CounterSpiralsIntoTheCentreAndTheNextRestWaitsLongerForHits) {
  cTestMBsA01* b = boss();
  startBattle();
  ASSERT_GT(until([&] { return acting(b, "coSubActionMove"); }, 300), 0);
  frames(5);
  b->mDamageInfo = new cEmWork::cEmDamageCommonInfo;
  b->mDamageInfo->mAttackBitsEx = cEmWork::cEmDamageCommonInfo::kGroupF;
  frames(1);
  EXPECT_TRUE(acting(b, "coActionCounter"));
  EXPECT_TRUE(b->mCountered);
  ASSERT_GT(until([&] { return acting(b, "coActionWait"); }, 200), 0);
  EXPECT_LT((b->mObjController.mPosition - home).length(), 8.0f);
  // From the countered rest the boss faces the player and starts a new arc.
  EXPECT_EQ(b->mDirection, 0);
  ASSERT_GT(until([&] { return acting(b, "coActionInitMove"); }, 400), 0);
  EXPECT_FALSE(b->mCountered);
}

TEST_F(MBsWorkA01Test, DeathDefusesTheMinesAndMarksThePlacementDefeated) {
  cTestMBsA01* b = boss();
  b->mMines[3] = cEmWorkMBsA01::create(b, 1, home + QelVec3(-50.0f, 50.0f, 0.0f));
  b->mDirection = 7;
  b->stopMove();
  EXPECT_NE(b->mWorkFlags & QelWorkBase::kWorkFlagDead, 0u);
  EXPECT_EQ(b->getCurrentTrack(), hashName("Die_LeftDown"));
  EXPECT_EQ(b->mDirection, 7);
  EXPECT_TRUE(b->isFacingLeft()) << "the mirrored death track";
  ASSERT_NE(b->mMines[3].get(), nullptr);
  EXPECT_EQ(b->mMines[3]->mTriggered, 1);
  EXPECT_EQ(b->mMines[3]->mFire, 0) << "no flames from a mine the death sets off";
}

}  // namespace
