// What the third boss's works share: the mount points, launch angles and
// muzzles, the missile shell's track by heading, the body's track table,
// the variant rows; and the barrier: what it lets through, what breaks it,
// how it dims while paused and how it ends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/bosses/boss03/cBsWork03Common.h"
#include "game/bosses/boss03/cEshBsWork03Barrier.h"
#include "tests/game/bosses/Bs03Fixture.h"

namespace {

using Common = cBsWork03Common;
constexpr float kPi = 3.14159265f;

TEST(Bs03Common, MountPointsAndSides) {
  EXPECT_EQ(Common::getArmOffset(0), QelVec3(-84.0f, 18.0f, 0.0f));
  EXPECT_EQ(Common::getArmOffset(1), QelVec3(84.0f, 18.0f, 0.0f));
  // The two angles mirror each other about the vertical: roughly -108.4 degrees for side 0 and
  // -71.6 for side 1.
  EXPECT_FLOAT_EQ(Common::getArmAngle(0), std::atan2(-3.0f, -1.0f));
  EXPECT_FLOAT_EQ(Common::getArmAngle(1), std::atan2(-3.0f, 1.0f));
  // Each row is one volley's muzzle for side 1. Side 0 uses the same row with x negated and y
  // unchanged.
  const float muzzles[5][2] = {{52, 38}, {52, 44}, {48, 38}, {46, 44}, {40, 38}};
  for (uint8_t v = 0; v < 5; ++v) {
    EXPECT_EQ(Common::getMissileMuzzleOffset(1, v), QelVec3(muzzles[v][0], muzzles[v][1], 0.0f)) << int(v);
    EXPECT_EQ(Common::getMissileMuzzleOffset(0, v), QelVec3(-muzzles[v][0], muzzles[v][1], 0.0f)) << int(v);
  }
  // Volley 9 reads the last row, index 4, instead of running past the table.
  EXPECT_EQ(Common::getMissileMuzzleOffset(1, 9), QelVec3(40.0f, 38.0f, 0.0f)) << "past the last volley";
  EXPECT_EQ(Common::getVulcanMuzzleOffset(0, false, 0.5f), QelVec3(56.0f, 12.0f, 0.0f));
  EXPECT_EQ(Common::getVulcanMuzzleOffset(1, true, 0.5f), QelVec3(-56.0f, 4.0f, 0.0f));
  EXPECT_EQ(Common::getOtherSide(0), 1);
  EXPECT_EQ(Common::getOtherSide(1), 0);
  // A value that is neither side comes back unchanged.
  EXPECT_EQ(Common::getOtherSide(255), 255);
}

TEST(Bs03Common, MissileTrackByHeading) {
  struct Case {
    float angle;
    const char* track;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Tracks run from 1, straight down, through 3, level, to 5, straight up, and left and right
  // headings share them: 252 and 288 degrees both give 1. 324 degrees is 36 below level and gives
  // 2, while 36 above gives 4. Minus 40 pi is twenty whole turns, so it reads as 0. Angles that
  // are not finite fall back to the level track.
  for (const Case& c : {Case{0.0f, "missile_shell_3"}, Case{kPi / 2, "missile_shell_5"},
                        Case{-kPi / 2, "missile_shell_1"}, Case{kPi, "missile_shell_3"},
                        Case{36.0f * kPi / 180.0f, "missile_shell_4"}, Case{288.0f * kPi / 180.0f, "missile_shell_1"}, Case{252.0f * kPi / 180.0f, "missile_shell_1"}, Case{324.0f * kPi / 180.0f, "missile_shell_2"},
                        Case{-40.0f * kPi, "missile_shell_3"},
                        Case{std::numeric_limits<float>::quiet_NaN(), "missile_shell_3"},
                        Case{-inf, "missile_shell_3"}}) {
    EXPECT_STREQ(Common::getMissileTrackNameForAngle(c.angle), c.track) << c.angle;
    EXPECT_EQ(Common::getMissileTrackForAngle(c.angle), hashName(c.track)) << c.angle;
  }
  // A huge angle is taken down at once, never turn by turn.
  EXPECT_NE(Common::getMissileTrackNameForAngle(-1.0e30f), nullptr);
}

TEST(Bs03Common, TrackTableAndVariantRows) {
  EXPECT_STREQ(Common::getTrackName(Common::kTrackStay, 0), "stay_armed");
  EXPECT_STREQ(Common::getTrackName(Common::kTrackStay, 1), "stay_armless");
  EXPECT_STREQ(Common::getTrackName(Common::kTrackDeadDown, 1), "dead_down_armless");
  // Not every track has a name ending in armless; look 1 gives the plain name here, so the suffix
  // cannot simply be appended.
  EXPECT_STREQ(Common::getTrackName(Common::kTrackPunchStandby, 1), "punch_standby");
  EXPECT_STREQ(Common::getTrackName(Common::kTrackMissileFire5, 0), "missile_fire5");
  EXPECT_STREQ(Common::getTrackName(Common::kTrackDown, 7), "down") << "an odd look reads column 0";
  EXPECT_EQ(Common::getTrackHash(Common::kTrackGetUp, 1), hashName("getup_armless"));
  EXPECT_STREQ(Common::getPackageRow(0).sprite, "Bs03_01.osb");
  EXPECT_STREQ(Common::getPackageRow(1).floorBlocks, "Set96_02.osb");
  EXPECT_STREQ(Common::getPackageRow(1).palette, "Bs03_02.osp");
  // The index is signed, so it must be checked at both ends: 5 and -1 each fall back to row 0.
  EXPECT_STREQ(Common::getPackageRow(5).sprite, "Bs03_01.osb") << "out of range reads row 0";
  EXPECT_STREQ(Common::getPackageRow(-1).sprite, "Bs03_01.osb");
  // Both arrays run parallel to the attack list, so a new attack needs a new entry in each. Attack
  // 2, for example, has damage 2 and effect 1.
  const float damage[5] = {1, 1, 2, 1, 1};
  const uint32_t word[5] = {0, 0, 1, 1, 1};
  for (uint32_t i = 0; i < Common::kAttackCount; ++i) {
    EXPECT_EQ(Common::getAttackList()[i].mPower, damage[i]) << i;
    EXPECT_EQ(Common::getAttackList()[i].mEffect, word[i]) << i;
    EXPECT_EQ(Common::getAttackList()[i].mAttackType, 0u) << i;
    EXPECT_EQ(Common::getRectKindList()[i], 0u) << i;
  }
}

class Bs03BarrierTest : public Bs03SceneTest {
 protected:
  // The firer is always made and the barrier always hung under it; withOwner only decides whether
  // the barrier is told of it. The pause is set before any frame runs, so the barrier's first
  // frame already sees it.
  cEshBsWork03Barrier* barrier(bool start, int32_t guard = 0, bool paused = false, bool withOwner = true) {
    owner = firerAt({bs03test::kHomeX, 112.0f, 0});
    cEshBsWork03Barrier* b = cEshBsWork03Barrier::create(6, withOwner ? owner : nullptr, start, guard, 0);
    b->mPaused = paused;
    b->hangUnder(owner);
    held.push_back(b);
    return b;
  }
  enemytest::Firer* owner = nullptr;
  // The barriers stay readable after they end.
  std::vector<cEshBsWork03Barrier::SPtr> held;
};

TEST_F(Bs03BarrierTest, OnlyCounterHitsTouchItAndTheFirstBreaksIt) {
  cEshBsWork03Barrier* b = barrier(true);
  frames(1);
  enemytest::Firer* attacker = firerAt({bs03test::kHomeX - 40.0f, 100.0f, 0});
  bs03test::Strike plain(b, attacker, 3);
  // Type 3 stands for an ordinary attack and type 10 for a counter. An ordinary one is refused
  // twice over: it may not touch the barrier, and the guard holds it off without raising the break
  // count.
  EXPECT_FALSE(b->canBeHitBy(attacker, plain.contact));
  EXPECT_TRUE(b->isGuardEffective(plain.contact)) << "any other attack is held off";
  EXPECT_EQ(b->mBreakCount, 0);
  bs03test::Strike counter(b, attacker, 10);
  EXPECT_TRUE(b->canBeHitBy(attacker, counter.contact));
  EXPECT_FALSE(b->canBeHitBy(nullptr, counter.contact));
  b->mPaused = true;
  EXPECT_FALSE(b->canBeHitBy(attacker, counter.contact)) << "a paused barrier lets nothing touch it";
  b->mPaused = false;
  // This question has a side effect: asking it with a counter contact is what raises the break
  // count from 0 to 1. The count must therefore be read after the call, and a second call must
  // leave it at 1.
  EXPECT_FALSE(b->isGuardEffective(counter.contact));
  EXPECT_EQ(b->mBreakCount, 1);
  EXPECT_FALSE(b->isGuardEffective(counter.contact));
  EXPECT_EQ(b->mBreakCount, 1) << "broken stays at 1";

  cEshBsWork03Barrier* off = cEshBsWork03Barrier::create(6, owner, false, cEshBsWork03Barrier::kGuardOff, 0);
  // This barrier is hung under nothing, so the local pointer is what the test relies on to keep
  // it.
  cEshBsWork03Barrier::SPtr held(off);
  EXPECT_FALSE(off->isGuardEffective(plain.contact)) << "guard switch 1 never guards";
  EXPECT_FALSE(off->isGuardEffective(counter.contact));
  // With the guard switched off the counter contact is not counted either, so such a barrier does
  // not break by this path.
  EXPECT_EQ(off->mBreakCount, 0);
}

TEST_F(Bs03BarrierTest, StartsLoopsAndBreaksWithTheOwnersSounds) {
  cEshBsWork03Barrier* b = barrier(true);
  frames(1);
  EXPECT_EQ(b->mFront.get()->trackHash(), hashName("barrier_start_front"));
  EXPECT_TRUE(shown(b->mFront.get()));
  EXPECT_FALSE(shown(b->mBack.get())) << "the back waits for the loop";
  EXPECT_EQ(b->mFront.get()->layer(), 6);
  // The back is drawn one layer below the one given to create, 6 here, so that the owner can stand
  // between the two halves.
  EXPECT_EQ(b->mBack.get()->layer(), 5);
  ASSERT_EQ(owner->sounds.size(), 1u);
  EXPECT_EQ(owner->sounds[0].label, cEshBsWork03Barrier::kStartSound);
  // The start track plays once in full; the two extra frames leave room for the change to the
  // loop.
  frames(uint32_t(qeldemo::kBs03BarrierLength) + 2);
  EXPECT_EQ(b->mFront.get()->trackHash(), hashName("barrier_front"));
  EXPECT_TRUE(shown(b->mBack.get()));
  EXPECT_EQ(b->mBack.get()->trackHash(), hashName("barrier_back"));
  // Setting the count by hand replaces a counter hit. The barrier notices it on its next frame, so
  // the checks need one frame first.
  b->mBreakCount = 1;
  frames(1);
  // Hits are switched off as the break track begins, not when the barrier ends, so it cannot be
  // struck while it breaks apart.
  EXPECT_FALSE(hittable(b));
  EXPECT_EQ(b->mFront.get()->trackHash(), hashName("barrier_break_front"));
  EXPECT_FALSE(shown(b->mBack.get()));
  ASSERT_EQ(owner->sounds.size(), 2u);
  EXPECT_EQ(owner->sounds[1].label, cEshBsWork03Barrier::kBreakSound);
  frames(uint32_t(qeldemo::kBs03BarrierLength) + 2);
  // The barrier has ended by now and can be read only because the fixture still holds a pointer to
  // it.
  EXPECT_TRUE(b->isKill());
}

TEST_F(Bs03BarrierTest, APlainBarrierWithoutOwnerPlaysNoSound) {
  cEshBsWork03Barrier* b = barrier(false, cEshBsWork03Barrier::kGuardOff, false, false);
  frames(1);
  EXPECT_EQ(b->mFront.get()->trackHash(), hashName("barrier_front"));
  // The guard switch does not matter here: the barrier ends on the count itself, even with the
  // guard off.
  b->mBreakCount = 1;
  frames(uint32_t(qeldemo::kBs03BarrierLength) + 3);
  EXPECT_TRUE(b->isKill());
  // The firer it hangs under exists and could have noted a sound, so an empty list shows that the
  // barrier plays through its owner, not its parent.
  EXPECT_TRUE(owner->sounds.empty());
}

TEST_F(Bs03BarrierTest, PausingDimsInThreeStepsAndUnpausingBrightensBack) {
  cEshBsWork03Barrier* b = barrier(false);
  frames(2);
  // Steps 1 to 3 have brightness 0.5 - 0.125 * step, so 0.375, 0.25 and 0.125, and step 4 hides
  // both halves. The first step comes on the first paused frame, and the checks after it allow up
  // to 13 frames for each further one.
  b->mPaused = true;
  frames(1);
  EXPECT_EQ(b->mFadeStep, 1);
  EXPECT_FLOAT_EQ(red(b->mFront.get()), 0.375f);
  frames(12);
  EXPECT_EQ(b->mFadeStep, 2);
  EXPECT_FLOAT_EQ(red(b->mBack.get()), 0.25f);
  frames(13);
  EXPECT_EQ(b->mFadeStep, 3);
  EXPECT_FLOAT_EQ(red(b->mFront.get()), 0.125f);
  frames(13);
  EXPECT_EQ(b->mFadeStep, 4);
  EXPECT_FALSE(shown(b->mFront.get()));
  EXPECT_FALSE(shown(b->mBack.get()));
  // Brightening goes back through the same steps: the next frame shows the barrier at step 3 with
  // 0.125 instead of jumping to full.
  b->mPaused = false;
  frames(1);
  EXPECT_EQ(b->mFadeStep, 3);
  EXPECT_TRUE(shown(b->mFront.get()));
  EXPECT_FLOAT_EQ(red(b->mFront.get()), 0.125f);
  // Three steps remain, from 3 to 0, and at 13 frames each they take at most 39. Step 0 is full
  // brightness, 1.0, off the line of the dimmed steps.
  frames(40);
  EXPECT_EQ(b->mFadeStep, 0);
  EXPECT_FLOAT_EQ(red(b->mFront.get()), 1.0f);
  EXPECT_TRUE(shown(b->mBack.get()));
}

TEST_F(Bs03BarrierTest, ABarrierPausedAtStartBeginsHidden) {
  cEshBsWork03Barrier* b = barrier(true, 0, true);
  frames(1);
  // A barrier that is paused from the outset goes straight to step 4 without dimming through 1 to
  // 3, so it does not flash up for a moment.
  EXPECT_EQ(b->mFadeStep, 4);
  EXPECT_FALSE(shown(b->mFront.get()));
  b->mPaused = false;
  frames(1);
  // Unpausing enters the usual way back at step 3, the same as for a barrier that had dimmed step
  // by step.
  EXPECT_EQ(b->mFadeStep, 3);
  EXPECT_TRUE(shown(b->mFront.get()));
}

}  // namespace
