// The third boss's actions as the fight plays them: the missile sweep's ten
// slots in order from the player's side, the arms kept from the punch
// phase for the sweep after it and destroyed by the rebuild, a player who
// stays on one level punched at every ready, and the short stun sound of a
// long enough down loop.
#include <gtest/gtest.h>

#include <vector>

#include "game/bosses/boss03/cBsWork03.h"
#include "tests/game/bosses/Bs03Fixture.h"

namespace {

using Boss = cBsWork03;
using Arm = cEshBsWork03Arm;

// The first variant, noting its sounds.
struct HeardBoss : cBsWork03_01 {
  HeardBoss() : cBsWork03_01(0, 0, 0, 0) {}
  void playSound(SoundSPtr& out, uint32_t label, uint32_t, float, int32_t) override {
    heard.push_back(label);
    out = nullptr;
  }
  std::vector<uint32_t> heard;
};

class Bs03ActionsTest : public Bs03SceneTest {
 protected:
  HeardBoss* fighting() {
    HeardBoss* b = place(new HeardBoss, 6);
    b->setPosition(bs03test::kHomeX, bs03test::kFloor, 0);
    states.boss.mFlags |= cEventBossRecord::kAppearanceGo | cEventBossRecord::kBattleStarted;
    // An action hash of zero means that no action has begun yet. The check is an EXPECT since an
    // ASSERT cannot be used in a function that returns a value.
    EXPECT_GT(until([&] { return b->mActionHash != 0; }, 900), 0) << "the entrance ends";
    return b;
  }
  int heardOf(const HeardBoss* b, uint32_t label) const {
    int n = 0;
    for (uint32_t s : b->heard) n += s == label;
    return n;
  }
  std::vector<cEshBsWork03MissileShel*> missiles() { return live<cEshBsWork03MissileShel>(7); }
};

TEST_F(Bs03ActionsTest, ASweepLandsItsTenSlotsInOrderFromThePlayersSide) {
  HeardBoss* b = fighting();
  // The sweep side follows from where the player stands, so this is a precondition for the side 1
  // expected of every missile below.
  EXPECT_LT(player->mObjController.mPosition.x, b->mHomePos.x) << "the player stands left of home";
  EXPECT_EQ(b->getMissileSlotPos(1, 0), QelVec3(bs03test::kHomeX - 232.0f, bs03test::kFloor + 160.0f, 0));
  EXPECT_EQ(b->getMissileSlotPos(0, 4), QelVec3(bs03test::kHomeX + 40.0f, bs03test::kFloor + 80.0f, 0));
  // Straight to the barrage.
  b->mLastAttack = Boss::kAttackMissile;
  // The choice of action reads the last attack and the cycle step, so both must be set before
  // selectNextAction is called.
  b->mCycleStep = 2;
  b->selectNextAction(false);
  // All ten have to be alive at the same moment, since the list holds live missiles only. Its
  // order is then taken as the order of firing, index 0 being slot 0.
  ASSERT_GT(until([&] { return missiles().size() >= 10; }, 200), 0);
  const std::vector<cEshBsWork03MissileShel*> sweep = missiles();
  for (uint8_t slot = 0; slot < 10; ++slot) {
    EXPECT_EQ(sweep[slot]->mSlot, slot);
    EXPECT_EQ(sweep[slot]->mSweepSide, 1);
    EXPECT_EQ(sweep[slot]->mTarget, b->getMissileSlotPos(1, slot)) << int(slot);
    EXPECT_EQ(sweep[slot]->isFacingLeft(), slot % 2 == 0) << "the left muzzle first";
  }
  // Ten missiles leave in pairs, left muzzle then right, which makes five volleys.
  EXPECT_EQ(heardOf(b, Boss::kVolleySound), 5) << "one sound a volley";
}

TEST_F(Bs03ActionsTest, ThePunchPhasePunchesAPlayerOnOneLevelAtEveryReady) {
  HeardBoss* b = fighting();
  ASSERT_TRUE(acting(b, "coActionPunch"));
  EXPECT_EQ(b->getPlayerLevel(), 0) << "on the floor";
  ASSERT_GT(until([&] { return b->mArms[0].lock() && b->mArms[1].lock(); }, 100), 0);
  // The raw pointers are kept to compare identity later: the sweep must use these very arms, not
  // new ones that look alike.
  Arm* left = b->mArms[0].lock().get();
  Arm* right = b->mArms[1].lock().get();
  int punches = 0, rightPunches = 0;
  bool was = false;
  for (int n = 0; n < 1100 && acting(b, "coActionPunch"); ++n) {
    frames(1);
    const bool attacking = left->mState == Arm::kStateAttacking;
    // Only the step into the attacking state counts, so a punch that lasts many frames is one
    // punch. The right arm's tally counts frames instead, which is enough as it must stay zero.
    if (attacking && !was) ++punches;
    was = attacking;
    rightPunches += right->mState == Arm::kStateAttacking;
  }
  EXPECT_GE(punches, 3) << "the left arm took the lowest level again and again";
  EXPECT_EQ(rightPunches, 0) << "a level already taken is not given to the other arm";
  // This also fails if the loop above ran out of its 1100 frames with the punch phase still going
  // on.
  EXPECT_TRUE(acting(b, "coActionShootDown"));
  EXPECT_EQ(b->mArms[0].lock().get(), left) << "the sweep after the punch phase uses the same arms";
  EXPECT_EQ(b->mArmLook, 1);
  ASSERT_GT(until([&] { return acting(b, "coActionMapMake"); }, 800), 0);
  ASSERT_GT(until([&] { return !b->mArms[0].lock(); }, 200), 0);
  EXPECT_EQ(b->mArmLook, 0) << "the rebuild destroys the arms";
}

TEST_F(Bs03ActionsTest, TheShortStunSoundNeedsFortyFramesOfTheDownLoop) {
  HeardBoss* b = fighting();
  // The running action is stopped first so that it cannot change the track under the test.
  // Stopping must come before the start below, because both use the same priority and the new
  // coroutine would be stopped too.
  b->stopCoroutines(cActWork::kActionPriority);
  b->mSeq.play(b->track(Boss::kTrackDownLoop));
  b->startCoroutine(&Boss::coSubActionStunShortSe, new Boss::QelCoArgsNone, cActWork::kActionPriority);
  // 38 frames in the loop and 3 in another track make 41. A count that ignored the track would
  // have passed 40 and played the sound.
  frames(38);
  b->mSeq.play(b->track(Boss::kTrackStay));
  frames(3);
  EXPECT_EQ(heardOf(b, Boss::kStunShortSound), 0) << "a loop shorter than 40 frames";
  b->mSeq.play(b->track(Boss::kTrackDownLoop));
  b->startCoroutine(&Boss::coSubActionStunShortSe, new Boss::QelCoArgsNone, cActWork::kActionPriority);
  // 95 frames take in both sounds, at 40 and at 90.
  frames(95);
  EXPECT_EQ(heardOf(b, Boss::kStunShortSound), 2) << "at 40 frames and 50 later";
}

}  // namespace
