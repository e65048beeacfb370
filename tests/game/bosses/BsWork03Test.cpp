// The third boss as the player meets it: its variants and packages, the
// entrance that builds the first arena, the first choice of the fight, the
// barrier and knock-down rules, the action cycle, the lock-on point, its
// moves and the death it plays while down.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/bosses/boss03/cBsWork03.h"
#include "game/bosses/boss03/cGmkBsWork03MapFloor.h"
#include "tests/game/bosses/Bs03Fixture.h"

namespace {

using Boss = cBsWork03;
constexpr float kPi = 3.14159265f;

class BsWork03Test : public Bs03SceneTest {
 protected:
  Boss* boss() {
    Boss* b = place(new cBsWork03_01(0, 0, 0, 0), 6);
    b->setPosition(bs03test::kHomeX, bs03test::kFloor, 0);
    return b;
  }
  // A boss whose entrance has run and whose fight has begun: the first
  // frame of its main.
  Boss* fighting() {
    Boss* b = boss();
    states.boss.mFlags |= cEventBossRecord::kAppearanceGo | cEventBossRecord::kBattleStarted;
    // The action hash stays 0 until the fight picks its first action. A non-fatal check is needed
    // because the fatal ones in GoogleTest work only in functions that return void.
    EXPECT_GT(until([&] { return b->mActionHash != 0; }, 900), 0) << "the entrance ends";
    return b;
  }
  static int soundsOf(const std::vector<uint32_t>& heard, uint32_t label) {
    int n = 0;
    for (uint32_t s : heard) n += s == label;
    return n;
  }
};

TEST_F(BsWork03Test, VariantsDifferInFightIdDefinitionAndPackage) {
  cBsWork03::SPtr base = new cBsWork03(0, 0, 0, 0);
  EXPECT_EQ(base->getBossId(), 39) << "never placed by a set";
  // The low half of the set id matches the definition checked below: 0x20003 gives 3, and 0x20505
  // gives 0x0505, which is 1285.
  QelWorkBase::SPtr first(cBsWork03_01::createFromSet({100, 20, 0}, 0x20003, 0, 0, 0, 0, 0));
  QelWorkBase::SPtr second(cBsWork03_02::createFromSet({100, 20, 0}, 0x20505, 0, 0, 0, 0, 0));
  Boss* a = Boss::dtiCast(first.get());
  Boss* b = Boss::dtiCast(second.get());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->getBossId(), 30);
  EXPECT_EQ(b->getBossId(), 35);
  EXPECT_EQ(a->mWorkDef, 3u);
  EXPECT_EQ(b->mWorkDef, 1285u);
  EXPECT_EQ(a->mVariant, 0);
  EXPECT_EQ(b->mVariant, 1);
  EXPECT_STREQ(a->mOsbName, "Bs03_01.osb");
  EXPECT_STREQ(b->mOsbName, "Bs03_02.osb");
  EXPECT_STREQ(a->getHitParamLabel(), "BS03");
  EXPECT_EQ(a->mObjController.mPosition, QelVec3(100, 20, 0));
  EXPECT_EQ(a->getCurrentTrack(), hashName("stay_armed"));
}

TEST_F(BsWork03Test, TheEntranceRisesInTheDarkAndBuildsThePunchArena) {
  Boss* b = boss();
  frames(2);
  EXPECT_FLOAT_EQ(b->mFloorY, bs03test::kFloor);
  EXPECT_EQ(b->mHomePos, QelVec3(bs03test::kHomeX, bs03test::kFloor + 96.0f, 0));
  EXPECT_FALSE(shown(b->mSeq.get()));
  EXPECT_FALSE(hittable(b));
  // Only the appearance is released, not the battle, so the entrance can run to its end while the
  // action hash stays 0.
  states.boss.mFlags |= cEventBossRecord::kAppearanceGo;
  frames(2);
  EXPECT_TRUE(b->mRoomDark.mDark);
  // 30 is the fight id of this variant, the same number getBossId returns.
  EXPECT_EQ(states.boss.mCode, 30);
  ASSERT_GT(until([&] { return shown(b->mSeq.get()); }, 200), 0);
  EXPECT_FLOAT_EQ(b->mObjController.mPosition.y, bs03test::kFloor - 48.0f) << "it starts below the floor";
  ASSERT_GT(until([&] { return b->mFloorCtrl.mLayout == cBsWork03MapFloorCtrl::kLayoutPunch; }, 600), 0);
  EXPECT_FALSE(b->mRoomDark.mDark);
  // The rise brakes on half its ramp but steps one and a half times its
  // speed, so it overshoots and settles back within a few pixels.
  EXPECT_NEAR(b->mObjController.mPosition.y, b->mHomePos.y, 12.0f) << "it has risen home";
  EXPECT_EQ(live<cGmkBsWork03MapFloor>(2).size(), 9u);
  ASSERT_GT(until([&] { return (states.boss.mFlags & cEventBossRecord::kAppearanceStarted) != 0; }, 200), 0);
  EXPECT_EQ(b->mActionHash, 0u) << "the fight waits for the battle start";
}

TEST_F(BsWork03Test, TheFirstFrameOfTheFightPicksThePunchBehindTheBarrier) {
  Boss* b = fighting();
  EXPECT_TRUE(acting(b, "coActionPunch"));
  EXPECT_EQ(b->mLastAttack, Boss::kAttackPunch);
  EXPECT_TRUE(b->mBarrierUp);
  ASSERT_TRUE(b->mBarrier);
  EXPECT_FALSE(b->isTargetable());
  enemytest::Firer* attacker = firerAt({bs03test::kHomeX - 60.0f, 100.0f, 0});
  bs03test::Strike strike(b, attacker, 3);
  EXPECT_FALSE(b->canBeHitBy(attacker, strike.contact)) << "every hit is refused";
  EXPECT_EQ(b->mFloorCtrl.mLayout, cBsWork03MapFloorCtrl::kLayoutPunch) << "the entrance's arena";

  // A break count on the barrier is how the boss learns that it is broken. It takes this up in its
  // next frame, hence the single frame that follows.
  b->mBarrier->mBreakCount = 1;
  frames(1);
  EXPECT_FALSE(b->mBarrierUp);
  EXPECT_TRUE(b->isTargetable());
  EXPECT_TRUE(b->canBeHitBy(attacker, strike.contact));
  EXPECT_FLOAT_EQ(b->mBarrierTimer, 200.0f - 1.0f) << "the timer runs from the frame after the break";
  // The timer stood at 199, so 198 frames leave it at 1 with the barrier still down. The next two
  // frames carry it through zero.
  frames(198);
  EXPECT_FALSE(b->mBarrierUp);
  frames(2);
  EXPECT_TRUE(b->mBarrierUp) << "back 200 frames after the break";
}

TEST_F(BsWork03Test, KnockDownsFollowEvery3000PointsLostInTheNextAttack) {
  Boss* b = fighting();
  b->useCharaHitControl(12000);
  b->mBarrier->mBreakCount = 1;
  frames(1);
  // 6000 points lost is worth two knock-downs. Setting the hit points directly does not count as
  // being hit, so nothing happens until a real hit arrives.
  b->setHp(12000 - 6000);
  frames(1);
  EXPECT_TRUE(acting(b, "coActionPunch")) << "no damage taken yet";
  enemytest::Firer* attacker = firerAt({bs03test::kHomeX - 60.0f, 100.0f, 0});
  bs03test::Strike strike(b, attacker, 3, 1.0f);
  cHitResultData r;
  b->receiveHit(strike.contact, 1, r);
  frames(1);
  EXPECT_TRUE(acting(b, "coActionStun"));
  EXPECT_EQ(b->mStunCount, 1) << "one knock-down now";
  frames(1);
  EXPECT_TRUE(acting(b, "coActionStun")) << "no second one during the stun";
  // Overwrites only the hash, so the boss takes itself to be in a new attack while the stun has
  // not played out. The knock-down still owed, 6000 / 3000 = 2 less the one done, is then paid.
  b->mActionHash = hashName("coActionMissile");
  frames(1);
  EXPECT_EQ(b->mStunCount, 2) << "the second comes in the next attack";
}

TEST_F(BsWork03Test, AfterAStunTheBossReturnsHomeAndShootsDown) {
  Boss* b = fighting();
  b->useCharaHitControl(12000);
  b->mBarrier->mBreakCount = 1;
  frames(1);
  // One point past the first 3000, so exactly one knock-down is due. The damage mark is set by
  // hand in place of a hit.
  b->setHp(12000 - 3001);
  b->mDamaged = true;
  frames(1);
  ASSERT_TRUE(acting(b, "coActionStun"));
  ASSERT_GT(until([&] { return b->mDown == 1; }, 200), 0);
  EXPECT_FLOAT_EQ(b->mObjController.mPosition.y, bs03test::kFloor) << "fallen straight onto the floor";
  EXPECT_EQ(live<cGmkBsWork03MapFloor>(2).size(), 0u) << "the floors are gone";
  ASSERT_GT(until([&] { return b->mMoveMode == Boss::kMoveReturn; }, 400), 0);
  // The stun outlasts the 200 frames of the barrier timer, so the timer alone would bring the
  // barrier back here. Being knocked down is what holds it off.
  EXPECT_LE(b->mBarrierTimer, 0.0f) << "the barrier's down time has run out";
  EXPECT_FALSE(b->mBarrierUp) << "but no barrier rises while the boss is knocked down";
  ASSERT_GT(until([&] { return !acting(b, "coActionStun"); }, 400), 0);
  EXPECT_TRUE(acting(b, "coActionShootDown"));
  frames(1);
  EXPECT_TRUE(b->mBarrierUp) << "back in the first frame after the stun";
  EXPECT_NEAR(b->mObjController.mPosition.y, b->mHomePos.y, 4.0f);
}

TEST_F(BsWork03Test, KilledWhileDownItPlaysTheLyingDeath) {
  Boss* b = fighting();
  b->useCharaHitControl(100);
  b->mBarrier->mBreakCount = 1;
  frames(1);
  // Set directly, without a stun, so the floors of the entrance's arena have not been taken away
  // yet and the death itself has to remove them.
  b->mDown = 1;
  enemytest::Firer* attacker = firerAt({bs03test::kHomeX - 60.0f, 100.0f, 0});
  bs03test::Strike strike(b, attacker, 3, 500.0f);
  cHitResultData r;
  b->receiveHit(strike.contact, 1, r);
  frames(2);
  EXPECT_EQ(b->getCurrentTrack(), hashName("dead_down"));
  for (cGmkBsWork03MapFloor* f : live<cGmkBsWork03MapFloor>(2)) EXPECT_TRUE(f->mRemove) << "the floors go";
}

TEST_F(BsWork03Test, TheCycleAlternatesThePunchAndTheMissile) {
  // The boss is not placed in a scene and no frame runs, so the calls show the order of choice
  // alone, with no action playing in between.
  cBsWork03::SPtr b = new cBsWork03_01(0, 0, 0, 0);
  const char* expected[] = {"coActionPunch",   "coActionMapReset", "coActionShootDown", "coActionMapMake",
                            "coActionMissile", "coActionMapReset", "coActionShootDown", "coActionMapMake",
                            "coActionPunch",   "coActionMapReset", "coActionShootDown", "coActionMapMake",
                            "coActionMissile"};
  for (const char* name : expected) {
    b->selectNextAction(false);
    EXPECT_TRUE(acting(b.get(), name)) << name;
  }
  // The last choice was the missile, and normally the map reset would follow. The stun skips it
  // and goes straight to the shoot-down.
  b->selectNextAction(true);
  EXPECT_TRUE(acting(b.get(), "coActionShootDown")) << "a stun forces the shoot-down";
  b->selectNextAction(false);
  EXPECT_TRUE(acting(b.get(), "coActionMapMake"));
  // The attack is already recorded when the arena for it is being made: after the missile, the map
  // make stands for the punch.
  EXPECT_EQ(b->mLastAttack, Boss::kAttackPunch);
}

TEST_F(BsWork03Test, TheLockOnPointFollowsItsNodeWithZZero) {
  Boss* b = fighting();
  frames(1);
  EXPECT_EQ(b->mLockOnPos.z, 0.0f);
  EXPECT_NEAR(b->mLockOnPos.y, b->mObjController.mPosition.y + qeldemo::kBs03LockOnY, 1.0f);
  QelVec3 aim;
  b->getTargetPos(aim);
  EXPECT_EQ(aim, b->mLockOnPos);
}

TEST_F(BsWork03Test, MovesTurnBrakeAndDrop) {
  // The limit is given in degrees, while headings and the result are in radians.
  EXPECT_FLOAT_EQ(Boss::turnToward(0.0f, kPi / 2, 5.625f), 5.625f * kPi / 180.0f);
  // The goal lies closer than one step, so it is taken at once and wrapped into the range from 0
  // to a full turn.
  EXPECT_FLOAT_EQ(Boss::turnToward(0.0f, -0.01f, 5.625f), 2 * kPi - 0.01f) << "near goals are reached";
  // Three quarters of a turn one way is a quarter the other way, so the step is negative. A
  // partial step is returned as it is, without wrapping.
  EXPECT_FLOAT_EQ(Boss::turnToward(0.0f, kPi * 1.5f, 5.625f), -5.625f * kPi / 180.0f) << "the short way round";
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A goal that is not finite leaves the heading alone. Otherwise one bad value would spread into
  // every later heading and position.
  EXPECT_EQ(Boss::turnToward(1.0f, nan, 5.625f), 1.0f);
  EXPECT_EQ(Boss::turnToward(1.0f, std::numeric_limits<float>::infinity(), 5.625f), 1.0f);

  Boss* b = boss();
  frames(2);
  b->setControllerPosition(QelVec3(bs03test::kHomeX, 150.0f, 0));
  b->startMove(Boss::kMoveDrop);
  EXPECT_FLOAT_EQ(b->mMoveHeading, -kPi / 2);
  int n = 0;
  // The move is stepped by hand, without running frames, so the boss's own actions cannot
  // interfere. The count keeps a move that does not end from hanging the test.
  while (b->mMoving && n < 200) {
    b->updateMove();
    ++n;
  }
  EXPECT_FLOAT_EQ(b->mObjController.mPosition.y, bs03test::kFloor);
  EXPECT_EQ(b->mMoveSpeed, 0.0f);
  b->startMove(Boss::kMoveReturn);
  n = 0;
  float top = 0.0f;
  while (b->mMoving && n < 1000) {
    b->updateMove();
    // The highest speed on the whole way is kept, because the move brakes near home and its last
    // speed would say nothing about the limit.
    top = std::max(top, b->mMoveSpeed);
    ++n;
  }
  EXPECT_LE(top, 2.0f) << "mode 5 tops out at 2";
  EXPECT_NEAR(b->mObjController.mPosition.y, b->mHomePos.y, 4.0f);
}

class BsWork03NoLockOnTest : public BsWork03Test {
 protected:
  void SetUp() override {
    BsWork03Test::SetUp();
    // Registered after the base SetUp, so that this package without the lock-on node replaces the
    // usual one before a boss is made.
    addPackage(qeldemo::kBs03Package, qeldemo::bs03Package(false));
  }
};

TEST_F(BsWork03NoLockOnTest, WithoutTheNodeTheLockOnPointSitsAboveTheCentre) {
  Boss* b = fighting();
  frames(1);
  QelVec3 centre;
  b->getCenterPos(centre);
  EXPECT_EQ(b->mLockOnPos, QelVec3(centre.x, centre.y + 48.0f, 0.0f));
}

}  // namespace

namespace {

TEST_F(BsWork03Test, TheFightRunsPunchSweepRebuildAndBarrage) {
  Boss* b = fighting();
  std::vector<uint32_t> seen;
  // Notes an action only when it differs from the one before, so frames spent in the same action
  // give one entry.
  const auto note = [&] {
    if (seen.empty() || seen.back() != b->mActionHash) seen.push_back(b->mActionHash);
  };
  // Stops in the frame the missile begins, so the list covers exactly one half of the cycle. The
  // map reset does not appear in it, since it is over before the frame can be sampled.
  for (int n = 0; n < 2400 && !acting(b, "coActionMissile"); ++n) {
    frames(1);
    note();
  }
  // The floors' removal chooses the shoot-down in the frame it starts.
  const std::vector<uint32_t> expected = {hashName("coActionPunch"), hashName("coActionShootDown"),
                                          hashName("coActionMapMake"), hashName("coActionMissile")};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(b->mFloorCtrl.mLayout, cBsWork03MapFloorCtrl::kLayoutMissile);
  EXPECT_EQ(b->mArmLook, 0) << "the barrage runs with the arms attached";
  ASSERT_GT(until([&] { return !b->mMissiles.empty(); }, 200), 0);
  // A full barrage has to end by itself within this limit. The floors and the missiles must both
  // be gone when the shoot-down takes over.
  ASSERT_GT(until([&] { return !acting(b, "coActionMissile"); }, 3000), 0);
  EXPECT_TRUE(acting(b, "coActionShootDown"));
  EXPECT_EQ(b->mFloorCtrl.mLayout, cBsWork03MapFloorCtrl::kLayoutNone);
  EXPECT_TRUE(b->mMissiles.empty());
}

}  // namespace
