/*
 * Checks the attack sign, the counter window and the top-view jump, all of which are timed frame
 * by frame. A test writes a time into the enemy, steps frames, and reads the sign effects, track
 * switches and battle effects that the doubles collected. The sign's time and the counter time
 * share one sign effect: the counter time decides which track it shows, and a hit matters to it
 * only while that time runs. The jump moves the sprite through a link in the sequence material
 * chain, which has to be gone again when the jump ends.
 */
#include <string>
#include <vector>

#include "game/actor/cQelObjSeqMatControl.h"
#include "tests/game/actor/EnemyActors.h"

namespace {

using namespace enemytest;

constexpr uint32_t kSign = hashName("Attack_Sign_S");
constexpr uint32_t kCounter = hashName("Attack_Sign_M");

TEST_F(EnemyTest, TheAttackSignShowsForItsTimeAndTheCounterWindowSwitchesIt) {
  TestEnemy* e = enemy();
  frames(1);
  e->mAttackSignTime = 90.0f;
  frames(1);
  ASSERT_EQ(doubles.signs.size(), 1u);
  FakeEffectWork* sign = doubles.signs[0];
  EXPECT_STREQ(sign->info.mFile, "Battle.osb");
  EXPECT_EQ(sign->info.mOwner, e);
  EXPECT_EQ(sign->track, kSign);
  // Placed on the sequence's "EffPosCounter" node.
  EXPECT_EQ(e->mCounterEffectOffset.x, kSignNodeX);
  EXPECT_EQ(e->mCounterEffectOffset.y, kSignNodeY);
  EXPECT_EQ(sign->mObjController.mPosition.y, kSignNodeY);
  QelVec3 at;
  e->getCounterEffectPos(at);
  EXPECT_EQ(at.y, e->mObjController.mPosition.y + kSignNodeY);
  // The frame that made the sign already counted, so 1 + 88 = 89 of its 90 frames are over here
  // and the next one ends it.
  frames(88);
  EXPECT_FALSE(sign->finished);
  EXPECT_EQ(doubles.trackSwitches, 0);
  frames(1);
  EXPECT_TRUE(sign->finished) << "told to finish once its 90 frames are over";

  // A counter move opens the counter window: the sign shows the counter
  // track until the window closes.
  e->mCounterTime = 10.0f;
  frames(1);
  // The first sign had finished, so a second one is made, and it starts directly on the counter
  // track.
  ASSERT_EQ(doubles.signs.size(), 2u);
  EXPECT_EQ(doubles.signs[1]->track, kCounter);
  frames(8);
  EXPECT_FALSE(doubles.signs[1]->finished);
  frames(1);
  EXPECT_TRUE(doubles.signs[1]->finished);
  // The window ran out without a hit, so no break effect may appear.
  EXPECT_TRUE(doubles.battles.empty());
}

TEST_F(EnemyTest, AHitInTheCounterWindowBreaksTheSignAndOneOutsideItDoesNot) {
  TestEnemy* e = enemy();
  frames(1);
  e->mAttackSignTime = 90.0f;
  frames(1);
  hit(e, typedAttack(kTypePlain, 1.0f));
  frames(1);
  ASSERT_EQ(doubles.signs.size(), 1u);
  EXPECT_FALSE(doubles.signs[0]->finished) << "an ordinary hit while only the sign shows";
  // The hit may cause other battle effects, so only the sign break is ruled out.
  for (const EnemyDoubles::Battle& b : doubles.battles) EXPECT_NE(b.kind, kBattleEffectSignBreak);

  // Both times change before the next frame, so the sign never finds them both at 0. The living
  // sign switches its track once, and no second one is made.
  e->mAttackSignTime = 0.0f;
  e->mCounterTime = 60.0f;
  frames(1);
  EXPECT_EQ(doubles.signs[0]->track, kCounter);
  EXPECT_EQ(doubles.trackSwitches, 1);
  hit(e, typedAttack(kTypePlain, 1.0f));
  frames(1);
  EXPECT_EQ(e->mCounterTime, 0.0f);
  EXPECT_TRUE(doubles.signs[0]->finished);
  ASSERT_FALSE(doubles.battles.empty());
  EXPECT_EQ(doubles.battles.back().kind, kBattleEffectSignBreak);
  EXPECT_EQ(doubles.battles.back().at.y, e->mObjController.mPosition.y + kSignNodeY);
}

// While the hold runs, it keeps the sign's time at 2 before the countdown takes 1. After five
// frames the hold is 0 and the time is 1, so the sign outlives the hold by exactly one frame.
TEST_F(EnemyTest, AHoldKeepsTheSignOpenAndIsCountedDown) {
  TestEnemy* e = enemy();
  frames(1);
  e->mAttackSignHold = 5.0f;
  frames(5);
  ASSERT_EQ(doubles.signs.size(), 1u);
  EXPECT_EQ(e->mAttackSignHold, 0.0f);
  EXPECT_EQ(e->mAttackSignTime, 1.0f) << "held at 2, then counted down once";
  EXPECT_FALSE(doubles.signs[0]->finished);
  frames(1);
  EXPECT_TRUE(doubles.signs[0]->finished);
}

TEST_F(EnemyTest, WithoutTheNodeTheSignSitsOnTheEnemysCentre) {
  addPackage("Plain.osb", enemyPackage(false));
  TestEnemy* e = enemy();
  // Replaces the enemy's own sequence with one from a package built without the sign node.
  e->mSeq.load("Plain.osb", e, cEmWork::kSeqLayer);
  e->mSeq.play(hashName("main"));
  frames(1);
  e->mAttackSignTime = 10.0f;
  frames(1);
  EXPECT_EQ(e->mCounterEffectOffset.x, 0.0f);
  EXPECT_EQ(e->mCounterEffectOffset.y, 4.0f) << "the centre offset";
}

// Progress runs from 1 down to 0 and the height is sin(pi x progress) x 10. After 10 of 20 frames
// that is sin(pi / 2) x 10 = 10. The enemy's position and hit box stay on the ground.
TEST_F(EnemyTest, TheTopViewJumpLiftsOnlyTheSpriteAlongASineArc) {
  TestEnemy* e = topEnemy({}, QelVec3(40.0f, 30.0f, 0.0f));
  frames(1);
  e->startTopJump(10.0f, 20.0f);
  EXPECT_TRUE(e->isTopJumping());
  EXPECT_EQ(e->getTopJumpProgress(), 1.0f);
  frames(10);
  EXPECT_EQ(e->getTopJumpProgress(), 0.5f);
  EXPECT_EQ(e->spriteOffset().y, 10.0f) << "the full height at the middle";
  EXPECT_EQ(e->mObjController.mPosition.y, 30.0f);
  EXPECT_EQ(e->mAdjustControl->mHitBox.mOffsetY, 0);
  // A second jump while one runs changes nothing.
  e->startTopJump(50.0f, 100.0f);
  frames(5);
  EXPECT_EQ(e->getTopJumpProgress(), 0.25f);
  EXPECT_EQ(e->spriteOffset().y, 7.0f) << "sin(pi / 4) x 10, floored";
  // This makes 21 frames in all, one past the jump's length of 20, so the lift is back at 0 and
  // its link has left the chain.
  frames(6);
  EXPECT_FALSE(e->isTopJumping());
  EXPECT_EQ(e->getTopJumpProgress(), 0.0f);
  EXPECT_EQ(e->spriteOffset().y, 0.0f);
  EXPECT_EQ(e->mSeqMatControl->next(), nullptr);
}

TEST_F(EnemyTest, AJumpEndedFromOutsideLandsTheSprite) {
  TestEnemy* e = topEnemy();
  frames(1);
  e->startTopJump(10.0f, 20.0f);
  frames(10);
  ASSERT_EQ(e->spriteOffset().y, 10.0f);
  // No frame runs between the stop and the checks, so the jump must undo its lift while it is
  // being stopped, not on a later update.
  e->stopCoroutines(cEmWork::kCounterPriority);
  EXPECT_EQ(e->spriteOffset().y, 0.0f);
  EXPECT_EQ(e->mSeqMatControl->next(), nullptr);
  EXPECT_FALSE(e->isTopJumping());
}

}  // namespace
