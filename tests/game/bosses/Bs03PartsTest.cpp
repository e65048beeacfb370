// The third boss's parts on their own: the missile's rise, wait, fall and
// explosion, the vulcan shell's flight, and the arm's punch, guard pushes,
// knock-aways, commands and sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/actor/cDropItem.h"
#include "game/actor/cWorkKind.h"
#include "game/bosses/boss03/cEshBsWork03Arm.h"
#include "game/bosses/boss03/cEshBsWork03MissileShel.h"
#include "tests/game/bosses/Bs03Fixture.h"

namespace {

using Missile = cEshBsWork03MissileShel;
using Arm = cEshBsWork03Arm;
// The missile's angles are held in radians, so the degree values in these tests are multiplied by
// this.
constexpr float kDegree = 3.14159265f / 180.0f;

// The item spawner is a plain function pointer and cannot capture the fixture, so the requests are
// kept here. SetUp empties the list, or one test's drops would count in the next.
std::vector<cItmSpawnRequest> gItems;
// Returns null after noting the request, so a drop is counted without any item entering the scene.
cWork* recordItem(const cItmSpawnRequest& request) {
  gItems.push_back(request);
  return nullptr;
}

// Missiles and arms end themselves during these tests. The references in held keep them alive, so
// a test can still read isKill() or a position through its raw pointer.
class Bs03PartsTest : public Bs03SceneTest {
 protected:
  void SetUp() override {
    Bs03SceneTest::SetUp();
    gItems.clear();
    // Setting the spawner hands back the one that was there, which TearDown puts back for later
    // tests.
    previous = setItemSpawner(&recordItem);
  }
  void TearDown() override {
    setItemSpawner(previous);
    // The held actors are let go before the base class takes the scene down, so none of them
    // outlives it through this list.
    held.clear();
    Bs03SceneTest::TearDown();
  }
  // All missiles here share the same two heights, the floor and 368 above it, so a test varies
  // only the start, target, facing, slot and side.
  Missile* missile(const QelVec3& start, const QelVec3& target, int32_t facing, uint8_t slot, int32_t side) {
    Missile* m = place(Missile::create(start, target, bs03test::kFloor + 368.0f, bs03test::kFloor, facing, slot, side, 0), 7);
    held.push_back(m);
    return m;
  }
  Arm* arm(int32_t side) {
    Arm* a = place(Arm::create({bs03test::kHomeX, 130.0f, 0}, side, nullptr,
                               {bs03test::kHomeX, bs03test::kFloor + 96.0f, 0}, bs03test::kFloor, 0), 7);
    held.push_back(a);
    return a;
  }
  // An arm launched and ready.
  Arm* readyArm(int32_t side) {
    Arm* a = arm(side);
    // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one. If the arm never gets ready, the test goes on with it and fails
    // here first.
    EXPECT_GT(until([&] { return a->mState == Arm::kStateReady; }, 200), 0);
    return a;
  }
  int liveVulcans() { return static_cast<int>(live<cEshBsWork03VulcanShel>(7).size()); }
  cItmSpawnFn previous = nullptr;
  std::vector<cWork::SPtr> held;
};

TEST_F(Bs03PartsTest, MissilesRiseFromTheirVolleysHeadingAndTurnUpToSeventyTwo) {
  // Slots 0 and 1 share one heading, and 8 and 9 share another 72 degrees lower, so a missile of
  // each side in the same pair leaves at the same angle.
  EXPECT_FLOAT_EQ(Missile::startAngle(0), 360.0f * kDegree);
  EXPECT_FLOAT_EQ(Missile::startAngle(1), 360.0f * kDegree);
  EXPECT_FLOAT_EQ(Missile::startAngle(8), 288.0f * kDegree);
  EXPECT_FLOAT_EQ(Missile::startAngle(9), 288.0f * kDegree);
  Missile* right = missile({bs03test::kHomeX + 52, 150, 0}, {bs03test::kHomeX - 232, 176, 0}, cActWork::kDirRight, 1, 0);
  Missile* left = missile({bs03test::kHomeX - 52, 150, 0}, {bs03test::kHomeX + 232, 176, 0}, cActWork::kDirLeft, 0, 0);
  frames(1);
  EXPECT_FALSE(hittable(right)) << "a rising missile cannot hurt";
  // 20 pixels of muzzle and 4 of flight make 24. The first step is exactly 4 across, so it is
  // taken along the launch heading before the turn. At 363 degrees it would be only 3.99.
  EXPECT_FLOAT_EQ(right->mObjController.mPosition.x, bs03test::kHomeX + 52 + 20 + 4) << "the muzzle tip, then a step";
  EXPECT_FLOAT_EQ(left->mObjController.mPosition.x, bs03test::kHomeX - 52 - 20 - 4) << "mirrored";
  EXPECT_NEAR(right->mAngle, 363.0f * kDegree, 1e-4f);
  frames(9);
  EXPECT_NEAR(right->mAngle, 390.0f * kDegree, 1e-4f) << "3 degrees a frame";
  // At 3 degrees a frame the 72 degrees are used up after 24 frames. After 50 the angle would
  // stand at 150 if nothing held it.
  frames(40);
  EXPECT_FLOAT_EQ(right->mAngle, Missile::kTurnLimit) << "no further than 72 degrees";
  EXPECT_EQ(right->mSeq.get()->trackHash(), hashName("missile_shell_5")) << "72 degrees shows the upward track";
  EXPECT_GT(left->mObjController.mPosition.y, 150.0f);
  EXPECT_LT(left->mObjController.mPosition.x, bs03test::kHomeX - 52 - 20) << "a left missile flies out to the left";
}

TEST_F(Bs03PartsTest, AFallingMissileExplodesWhereItTouchesTerrainOrAboveTheFloor) {
  Missile* m = missile({bs03test::kHomeX, 150, 0}, {bs03test::kHomeX - 40, 96, 0}, cActWork::kDirRight, 4, 0);
  // The missile has to go through its rise and its hidden wait first, so the fall is awaited by
  // action name and not by a fixed number of frames.
  ASSERT_GT(until([&] { return acting(m, "coActionFall"); }, 300), 0);
  EXPECT_TRUE(hittable(m));
  EXPECT_TRUE(shown(m->mSeq.get()));
  ASSERT_GT(until([&] { return acting(m, "coActionExplosion"); }, 300), 0);
  frames(1);
  // The sine of 288 degrees is about -0.951, so the first term adds 22.8. With the 8 taken off,
  // the blast sits about 14.8 above the floor, give or take 3.
  EXPECT_NEAR(m->mObjController.mPosition.y, bs03test::kFloor - 24.0f * std::sin(288.0f * kDegree) - 8.0f, 3.0f)
      << "22.8 above the floor, then 8 down for the blast";
  EXPECT_TRUE(hittable(m)) << "a landed explosion hurts";
  EXPECT_TRUE(gItems.empty());
  ASSERT_GT(until([&] { return m->isKill(); }, 60), 0);
}

TEST_F(Bs03PartsTest, AMissileShotDownDropsAnItemAndOneReleasedDropsNothing) {
  // Three identical missiles are launched, so the outcomes differ only by what is done to each:
  // the first is shot down, the second released while visible and the third released while hidden.
  Missile* a = missile({bs03test::kHomeX, 150, 0}, {bs03test::kHomeX - 40, 96, 0}, cActWork::kDirRight, 4, 0);
  Missile* b = missile({bs03test::kHomeX, 150, 0}, {bs03test::kHomeX - 40, 96, 0}, cActWork::kDirRight, 4, 0);
  Missile* c = missile({bs03test::kHomeX, 150, 0}, {bs03test::kHomeX - 40, 96, 0}, cActWork::kDirRight, 4, 0);
  frames(2);
  enemytest::Firer* attacker = firerAt({bs03test::kHomeX - 100.0f, 150.0f, 0});
  // The type is set before the strike is built, so the contact describes a hit by a player's shot.
  attacker->setType(kWorkKindPlayerShot);
  bs03test::Strike strike(a, attacker, 3);
  cHitResultData r;
  // The hit is handed over directly, without waiting for two rectangles to meet. The missile
  // changes its action in its next update, hence the frame that follows.
  a->onDamage(strike.contact, 1, r, 0);
  frames(1);
  EXPECT_TRUE(acting(a, "coActionExplosion"));
  EXPECT_FALSE(hittable(a)) << "no explosion damage";
  EXPECT_EQ(gItems.size(), 1u);
  b->mReleased = true;
  frames(1);
  EXPECT_TRUE(acting(b, "coActionExplosion")) << "a visible one explodes";
  EXPECT_FALSE(hittable(b));
  // This action is the wait between rise and fall, when the missile is not drawn. Released here it
  // ends at once, with no explosion to show.
  ASSERT_GT(until([&] { return acting(c, "coActionShotAfWait"); }, 200), 0);
  c->mReleased = true;
  frames(1);
  EXPECT_TRUE(c->isKill()) << "a hidden one ends";
  EXPECT_EQ(gItems.size(), 1u) << "released missiles drop nothing";
}

TEST_F(Bs03PartsTest, AVulcanShellEndsPastTheHomeOnItsSide) {
  auto* left = place(cEshBsWork03VulcanShel::create({bs03test::kHomeX, 100, 0}, cActWork::kDirLeft, bs03test::kHomeX, 0), 7);
  // The shell ends itself, so this reference is needed to read its flag and its last position
  // afterwards.
  cWork::SPtr hold(left);
  ASSERT_GT(until([&] { return left->isKill(); }, 100), 0);
  EXPECT_LE(left->mObjController.mPosition.x, bs03test::kHomeX - 272.0f);
  // With the bound above, this shows that the shell ends on the first frame past the line, less
  // than one 5-pixel step beyond it.
  EXPECT_GT(left->mObjController.mPosition.x, bs03test::kHomeX - 272.0f - 5.0f);
}

TEST_F(Bs03PartsTest, APunchCrossesTheArenaFromItsSide) {
  Arm* a = readyArm(0);
  EXPECT_FALSE(shown(a->mSeq.get())) << "ready arms wait unseen";
  EXPECT_FALSE(hittable(a));
  // The position given is where the punch starts. The arm takes it up in the next frame, and the
  // small tolerance below covers its first movement.
  a->command(Arm::kCommandPunch, {bs03test::kHomeX - 320.0f, bs03test::kFloor + 24.0f, 0}, false);
  frames(1);
  EXPECT_EQ(a->mState, Arm::kStateAttacking);
  EXPECT_FALSE(a->isFacingLeft()) << "the left arm punches to the right";
  EXPECT_NEAR(a->mObjController.mPosition.x, bs03test::kHomeX - 320.0f, 0.2f);
  ASSERT_GT(until([&] { return a->mState == Arm::kStateReady; }, 400), 0);
  EXPECT_GE(a->mObjController.mPosition.x, bs03test::kHomeX + 384.0f);
  EXPECT_LT(a->mObjController.mPosition.x, bs03test::kHomeX + 384.0f + 2 * Arm::kPunchSpeed);
  // The end flag is false here. With it set, the same command on a ready arm ends the arm.
  a->command(Arm::kCommandReturn, {}, false);
  frames(2);
  EXPECT_TRUE(acting(a, "coActionAttackEndAfWait")) << "a return while ready does nothing";
  EXPECT_TRUE(a->isIdle());
}

TEST_F(Bs03PartsTest, APunchOnAnotherWorkRestartsWithoutTheBounce) {
  Arm* a = readyArm(1);
  a->command(Arm::kCommandPunch, {bs03test::kHomeX + 320.0f, bs03test::kFloor + 24.0f, 0}, false);
  frames(40);
  EXPECT_TRUE(a->isFacingLeft());
  const float x = a->mObjController.mPosition.x;
  // The two flags are set by hand to stand for a hit on something other than the player, which
  // would otherwise need a real collision.
  a->mHitSomething = true;
  a->mHitPlayer = false;
  frames(2);
  EXPECT_LE(a->mObjController.mPosition.x, x) << "no bounce back";
  // A punch at full speed would cover far more than half a pixel in two frames, so the arm must
  // have begun again from zero speed.
  EXPECT_GT(a->mObjController.mPosition.x, x - 0.5f) << "it starts again from rest";
}

TEST_F(Bs03PartsTest, GuardedHitsPushAndCounterHitsKnockTheArmAway) {
  Arm* a = readyArm(0);
  a->command(Arm::kCommandPunch, {bs03test::kHomeX - 320.0f, bs03test::kFloor + 24.0f, 0}, false);
  frames(20);
  enemytest::Firer* attacker = firerAt({bs03test::kHomeX + 100.0f, bs03test::kFloor + 24.0f, 0});
  bs03test::Strike plain(a, attacker, 3, 10.0f);
  EXPECT_TRUE(a->isGuardEffective(plain.contact));
  // A damage of 10 gives an impulse of 4. The attacker stands to the right of the arm, so both the
  // impulse and the push are negative.
  a->onGuarded(plain.contact, 1);
  EXPECT_FLOAT_EQ(a->mRecoilImpulse[0], -4.0f) << "0.4 x damage, away from the attacker";
  EXPECT_FLOAT_EQ(a->mGuardPush, -0.3f);
  bs03test::Strike counter(a, attacker, Arm::kCounterAttackType, 10.0f);
  EXPECT_FALSE(a->isGuardEffective(counter.contact)) << "counter hits are never guarded";
  frames(1);
  cHitResultData r;
  // The arm only notes the knock direction here. The blow itself begins in the next frame, so x is
  // read before that frame to measure the full 80 pixels.
  a->onDamage(counter.contact, 1, r, 0);
  EXPECT_EQ(a->mKnockDir, -1);
  const float x = a->mObjController.mPosition.x;
  frames(1);
  EXPECT_TRUE(acting(a, "coActionBlow"));
  frames(33);
  EXPECT_NEAR(a->mObjController.mPosition.x, x - 80.0f, 1.0f) << "blown 80 pixels";
  // After the first knock-away the arm takes up its punch again. Only then does the same contact
  // count as the second one of this attack.
  ASSERT_GT(until([&] { return acting(a, "coActionPunch"); }, 200), 0);
  a->onDamage(counter.contact, 1, r, 0);
  frames(1);
  EXPECT_TRUE(acting(a, "coActionEndBlow")) << "the second knock-away in one attack sends it out";
  ASSERT_GT(until([&] { return a->mState == Arm::kStateReady; }, 400), 0);
}

// The height at which the sweep starts decides whether it fires: 50 above the floor gives no
// shell, while 304 does. The same arm is used for both, which also shows that it can be commanded
// again once ready.
TEST_F(Bs03PartsTest, ASweepStartedLowFiresNoShell) {
  Arm* a = readyArm(1);
  a->command(Arm::kCommandShootDown, {bs03test::kHomeX + 312.0f, bs03test::kFloor + 50.0f, 0}, false);
  ASSERT_GT(until([&] { return a->mState == Arm::kStateReady; }, 300), 0);
  EXPECT_EQ(liveVulcans(), 0);
  a->command(Arm::kCommandShootDown, {bs03test::kHomeX + 312.0f, bs03test::kFloor + 304.0f, 0}, false);
  // The arm is still marked ready until it has taken up the command. Without this frame the loop
  // would stop before its first pass.
  frames(1);
  int most = 0;
  for (int n = 0; n < 300 && a->mState != Arm::kStateReady; ++n) {
    frames(1);
    // Shells end on their own, so the count at the end of the sweep may be low again. The peak is
    // kept instead.
    most = std::max(most, liveVulcans());
  }
  EXPECT_GT(most, 3) << "a high sweep fires every 8 frames";
}

TEST_F(Bs03PartsTest, AReturnWhileAppearingDropsTheArmOutOfView) {
  Arm* a = arm(0);
  // After five frames the arm is still appearing, so the return has to break off that action and
  // cannot be ignored as it is on a ready arm.
  frames(5);
  a->command(Arm::kCommandReturn, {}, false);
  frames(1);
  EXPECT_TRUE(acting(a, "coActionReturnCancel"));
  ASSERT_GT(until([&] { return a->mState == Arm::kStateReady; }, 300), 0);
  // The end flag makes the difference here: a return without it leaves a ready arm as it is, and
  // with it the arm is killed.
  a->command(Arm::kCommandReturn, {}, true);
  frames(2);
  EXPECT_TRUE(a->isKill()) << "ended once back with the end flag";
}

}  // namespace
