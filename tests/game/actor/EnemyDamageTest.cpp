/*
 * Checks what a hit does to an enemy: damage, stuns and ailments with their cool-downs, the
 * per-frame damage record, the palette blink, the stop that pauses the action, and death. hit()
 * lands one blow and lets a frame pass, so running times have dropped by 1 when it returns, while
 * a time it has just started still reads in full. strike() only places the attacker, which lets
 * several blows land in one frame. The expected numbers depend on this frame count, so adding or
 * removing a step shifts them.
 */
#include <string>
#include <vector>

#include "game/actor/cHitForceDamage.h"
#include "game/actor/cQelObjSeqMatControl.h"
#include "tests/game/actor/EnemyActors.h"

namespace {

using namespace enemytest;
using Info = cEmWork::cEmDamageCommonInfo;

// Each blow has a strength of 10 against 100 hit points. Half damage leaves 95, plain damage 90,
// and the strong type doubles it to leave 80. Every row uses a new enemy, because a stun or its
// cool-down left over from the row before would change the result.
TEST_F(EnemyTest, ReactionCodesScaleTheDamageAndStartStuns) {
  struct Case {
    uint32_t type;
    int32_t hpAfter;
    float stun;
    uint8_t strong;
  };
  const Case cases[] = {
      {kTypeHarmless, 100, 0, 0}, {kTypeHalf, 95, 0, 0},     {kTypeHalfStun, 95, 90, 0},
      {kTypeStun, 90, 90, 0},     {kTypeStrong, 80, 120, 1}, {kTypePlain, 90, 0, 0},
      {52, 90, 90, 0},  // always stuns
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TestEnemy* e = enemy();
    frames(1);
    hit(e, typedAttack(c.type, 10.0f));
    EXPECT_EQ(e->getHp(), c.hpAfter);
    EXPECT_EQ(e->chara().mStun.mTime, c.stun);
    EXPECT_EQ(e->chara().mStun.mStrong, c.strong);
    EXPECT_EQ(e->mStopActive, c.stun > 0 ? 1 : 0);
    e->setKill(true);
    frames(1);
  }
}

// Being electrified multiplies a stun by 1.5: 120 becomes 180, 150 becomes 225, and an ordinary 90
// becomes 135. It counts whether the stunning hit brings the electricity itself or an earlier hit
// left it running.
TEST_F(EnemyTest, StrongStunsLastLongerForBossesAndWhileElectrified) {
  struct Case {
    int32_t ailmentClass;
    uint32_t element;
    float stun;
  };
  for (const Case& c : {Case{0, 0, 120}, Case{2, 0, 150}, Case{0, HitAttackData::kElectrical, 180},
                        Case{2, HitAttackData::kElectrical, 225}}) {
    SCOPED_TRACE(c.ailmentClass * 10 + static_cast<int>(c.element));
    TestEnemy::Setup s;
    s.ailmentClass = c.ailmentClass;
    TestEnemy* e = enemy(s);
    frames(1);
    hit(e, typedAttack(kTypeStrong, 1.0f, c.element));
    EXPECT_EQ(e->chara().mStun.mTime, c.stun);
    e->setKill(true);
    frames(1);
  }
  // A stun while an earlier hit keeps the enemy electrified.
  TestEnemy* e = enemy();
  frames(1);
  hit(e, typedAttack(kTypePlain, 1.0f, HitAttackData::kElectrical));
  EXPECT_EQ(e->chara().mElectrical.mTime, 1800.0f);
  hit(e, typedAttack(kTypeStun, 1.0f));
  EXPECT_EQ(e->chara().mStun.mTime, 135.0f);
}

TEST_F(EnemyTest, AStunOfTheOtherStrengthExtendsOnceAndThenEveryHitCountsDouble) {
  TestEnemy* e = enemy();
  frames(1);
  hit(e, typedAttack(kTypeStun, 10.0f));
  ASSERT_EQ(e->chara().mStun.mTime, 90.0f);
  // The same strength again: nothing changes (the stun counted down a frame).
  hit(e, typedAttack(kTypeStun, 10.0f));
  EXPECT_EQ(e->chara().mStun.mTime, 89.0f);
  EXPECT_EQ(e->chara().mStun.mExtended, 0);
  EXPECT_EQ(e->getHp(), 80);
  // A strong stun: 120 more, once; the hit itself counts double.
  hit(e, typedAttack(kTypeStrong, 10.0f));
  EXPECT_EQ(e->chara().mStun.mTime, 88.0f + 120.0f);
  EXPECT_EQ(e->chara().mStun.mExtended, 1);
  EXPECT_EQ(e->getHp(), 60);
  ASSERT_TRUE(e->getDamageCommonInfo());
  EXPECT_TRUE(e->getDamageCommonInfo()->mAttackBitsEx & Info::kStunExtended);
  EXPECT_EQ(e->getDamageCommonInfo()->mMaxReaction, 5);
  hit(e, typedAttack(kTypeStrong, 10.0f));
  EXPECT_EQ(e->chara().mStun.mTime, 207.0f) << "the extension comes once";
  EXPECT_EQ(e->getHp(), 40);
  // The combo: a plain hit counts as the strong reaction with double damage;
  // neither an unguardable hit nor one of group E does.
  struct Case {
    uint32_t type;
    uint32_t bits;
    int32_t damage;
  };
  // With 5 points of strength, 10 lost means the combo applied and 5 means it did not. The
  // half-damage type also costs 10, so the combo replaces its usual scale. The four hits take 30
  // of the 40 points left, so the enemy never dies and no difference is cut short.
  for (const Case& c : {Case{kTypePlain, 0, 10}, Case{kTypePlain, HitRectAttr::kUnguardable, 5},
                        Case{20, 0, 5}, Case{kTypeHalf, 0, 10}}) {
    SCOPED_TRACE(c.type);
    const int32_t before = e->getHp();
    hit(e, typedAttack(c.type, 5.0f), c.bits);
    EXPECT_EQ(before - e->getHp(), c.damage);
  }
}

TEST_F(EnemyTest, NoStunStartsDuringTheCoolDown) {
  TestEnemy* e = enemy();
  frames(1);
  hit(e, typedAttack(kTypeStun, 1.0f));
  // Uses up the whole stun, so the refusal that follows can come only from the cool-down and not
  // from a stun still running.
  frames(90);
  EXPECT_EQ(e->chara().mStun.mTime, 0.0f);
  EXPECT_EQ(e->mStopActive, 0);
  hit(e, typedAttack(kTypeStun, 1.0f));
  EXPECT_EQ(e->chara().mStun.mTime, 0.0f) << "240 frames of cool-down follow a stun";
  frames(240);
  hit(e, typedAttack(kTypeStun, 1.0f));
  EXPECT_EQ(e->chara().mStun.mTime, 90.0f);
}

TEST_F(EnemyTest, ANewAilmentStartsOnlyWhenNoneRuns) {
  TestEnemy* e = enemy();
  frames(1);
  hit(e, typedAttack(kTypePlain, 1.0f, HitAttackData::kFreeze));
  EXPECT_EQ(e->chara().mFreeze.mTime, 300.0f);
  EXPECT_EQ(e->chara().mFreeze.mCoolDown, 240.0f);
  hit(e, typedAttack(kTypePlain, 1.0f, HitAttackData::kFlame));
  EXPECT_EQ(e->chara().mFlame.mTime, 0.0f) << "a frozen enemy is not set aflame";
  // The freeze is over after this, but its own 240 frames of cool-down have hardly begun.
  frames(300);
  EXPECT_LE(e->chara().mFreeze.mTime, 0.0f);
  hit(e, typedAttack(kTypePlain, 1.0f, HitAttackData::kFreeze));
  EXPECT_LE(e->chara().mFreeze.mTime, 0.0f) << "no freeze during its cool-down";
  // Cool-downs belong to one ailment each: the freeze's does not hold back a flame.
  hit(e, typedAttack(kTypePlain, 1.0f, HitAttackData::kFlame));
  EXPECT_EQ(e->chara().mFlame.mTime, 560.0f);
  EXPECT_EQ(e->chara().mFlame.mTick, 30.0f);
  // An immune enemy takes no ailment at all.
  TestEnemy::Setup solid;
  solid.id = "EM_SOLID";
  // Stands 200 units away, out of reach of blows meant for the first enemy.
  TestEnemy* s = enemy(solid, QelVec3(200.0f, 0.0f, 0.0f));
  frames(1);
  hit(s, typedAttack(kTypePlain, 1.0f, HitAttackData::kFreeze));
  EXPECT_EQ(s->chara().mFreeze.mTime, 0.0f);
}

// 1 x 0.5 is cut to 0, so a weak hit can cost nothing at all. At the other end, 20000 x 2 = 40000
// does not fit a signed 16-bit number; wrapped, it would be -25536 and would add hit points
// instead of taking them.
TEST_F(EnemyTest, ScaledDamageTruncatesAndSaturates) {
  TestEnemy* e = enemy();
  frames(1);
  hit(e, typedAttack(kTypeHalf, 1.0f));
  EXPECT_EQ(e->getHp(), kHp) << "1 x 0.5 gives 0";
  e->setKill(true);
  // 20000 doubled stays the largest damage instead of wrapping negative.
  TestEnemy::Setup solid;
  solid.id = "EM_SOLID";
  TestEnemy* s = enemy(solid);
  frames(1);
  hit(s, typedAttack(kTypeStrong, 20000.0f));
  EXPECT_EQ(s->getHp(), 0);
}

TEST_F(EnemyTest, TheRecordHoldsExactlyThePreviousPassesHits) {
  TestEnemy* e = enemy();
  frames(1);
  // Both attackers are placed before the frame runs, so their hits land in the same pass and must
  // be gathered into one record.
  HitActor* a = strike(e, typedAttack(4, 1.0f));
  HitActor* b = strike(e, typedAttack(kTypeStrong, 1.0f, HitAttackData::kFreeze));
  frames(1);
  // The attackers go at once, so that the next pass finds no hits and the enemy has no reason to
  // make a new record.
  a->setKill(true);
  b->setKill(true);
  Info::SPtr info = e->getDamageCommonInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->mAttackBits, Info::attackBit(4) | Info::attackBit(kTypeStrong));
  EXPECT_TRUE(info->mAttackBitsEx & Info::kFreeze);
  // The record keeps the strongest reaction of the pass, here the strong hit's 5.
  EXPECT_EQ(info->mMaxReaction, 5);
  EXPECT_FLOAT_EQ(info->mPushDir.length(), 0.0f) << "the contact was on the centre";
  frames(1);
  EXPECT_FALSE(e->getDamageCommonInfo()) << "dropped by the next post-update";
  // The blink of that frame was one, of the stronger kind.
  EXPECT_EQ(e->mDamageBlink->mBlinkLevel, cEmWork::kBlinkCritical);
  EXPECT_EQ(e->shownColour(), kCriticalColour);
}

TEST_F(EnemyTest, AttackTypesSetTheirBitsOfTheRecord) {
  struct Case {
    uint32_t type;
    uint32_t bits;
    uint32_t ex;
  };
  // The bit numbers fall behind the types because some types have no bit. Type 3 sets bit 2 and
  // type 11 bit 10; type 12 has none, so 13 sets bit 11; type 16 has none either, so 17 sets bit
  // 14. Type 34 takes bit 31, the last one, and the later types show up only in the second word,
  // if at all.
  const Case cases[] = {
      {1, 0, 0},
      {3, 0x4, Info::kGroupA},
      {7, 0x40, Info::kGroupA},
      {11, 0x400, Info::kGroupB},
      {12, 0, Info::kGroupB},
      {13, 0x800, Info::kGroupB},
      {15, 0x2000, Info::kGroupB},
      {16, 0, Info::kGroupB},
      {17, 0x4000, Info::kGroupE},
      {24, 1u << 21, Info::kGroupD},
      {33, 1u << 30, Info::kGroupF},
      {34, 0x80000000u, Info::kGroupF},
      {35, 0, Info::kType35 | Info::kGroupF},
      {36, 0, Info::kPurify},
      {37, 0, Info::kGroupB},
      {38, 0, Info::kGroupB},
      {39, 0, Info::kStopBlock | Info::kGroupB},
      {41, 0, 0},
      {46, 0, Info::kCarriedBlock | Info::kGroupB},
      {47, 0, Info::kGroupE},
      {48, 0, Info::kClothRelease | Info::kGroupE},
      {49, 0, Info::kCloth | Info::kGroupE},
      {51, 0, Info::kGroupE},
      {52, 0, Info::kAlwaysStun | Info::kGroupF},
  };
  TestEnemy* e = enemy();
  const QelHitContact contact;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // A new record for each row, since record() adds bits to what is already there.
    Info info;
    cHitResultData r;
    r.mAttack = typedAttack(c.type);
    info.record(*e, contact, r);
    EXPECT_EQ(info.mAttackBits, c.bits);
    EXPECT_EQ(info.mAttackBitsEx, c.ex);
  }
  // The rectangle's kind, its element and the stun extension.
  struct Extra {
    uint32_t kind, element, flags;
    bool blowable;
    uint32_t ex;
  };
  // Attack type 1 leaves both words at 0, so whatever appears comes from the kind, the element or
  // the flags. A blowable enemy gets kBlowAway only together with kind 1; the flame row is
  // blowable too and shows its element alone.
  for (const Extra& x : {Extra{1, 0, 0, false, Info::kKindOne}, Extra{1, 0, 0, true, Info::kKindOne | Info::kBlowAway},
                         Extra{0, 1, 0, true, Info::kFlame}, Extra{0, 2, 0, false, Info::kElectrical},
                         Extra{0, 3, 0, false, Info::kFreeze}, Extra{0, 0, 1, false, Info::kStunExtended}}) {
    e->blowable = x.blowable;
    Info info;
    cHitResultData r;
    r.mAttack = typedAttack(1, 1.0f, x.element, x.kind);
    r.mFlags = x.flags;
    info.record(*e, contact, r);
    EXPECT_EQ(info.mAttackBitsEx, x.ex) << x.kind << " " << x.element << " " << x.flags;
  }
}

// A blink without a stun lasts 30 frames. The damage colour is still there after 1 + 28 = 29 of
// them, and the next frame brings back the wait palette.
TEST_F(EnemyTest, BlinksReturnToTheWaitPaletteThirtyFramesAfterTheStun) {
  TestEnemy* e = enemy();
  frames(1);
  hit(e, typedAttack(kTypePlain, 1.0f));
  frames(1);
  EXPECT_EQ(e->shownColour(), kDamageColour);
  frames(28);
  EXPECT_EQ(e->shownColour(), kDamageColour);
  frames(1);
  EXPECT_EQ(e->shownColour(), kWaitColour);
  EXPECT_EQ(e->mDamageBlink->mBlinkLevel, 0);
  // A stun holds the blink; a weaker blink does not replace a stronger one
  // while stunned.
  hit(e, typedAttack(kTypeStrong, 1.0f));
  frames(1);
  EXPECT_EQ(e->shownColour(), kCriticalColour);
  hit(e, typedAttack(kTypePlain, 1.0f));
  frames(1);
  EXPECT_EQ(e->mDamageBlink->mBlinkLevel, cEmWork::kBlinkCritical);
  // About 103 of the strong stun's 120 frames are over after this, far beyond the 30 a blink lasts
  // by itself.
  frames(100);
  EXPECT_EQ(e->shownColour(), kCriticalColour) << "held while the stun runs";
  frames(50);  // the stun ended 30 frames ago
  EXPECT_EQ(e->shownColour(), kWaitColour);
}

// The stop pauses the action and sets the sequence's local time scale to 0, while the sprite
// swings by one unit: six frames right, six frames left, and so on. All three must be undone when
// the stun ends.
TEST_F(EnemyTest, AStunPausesTheActionAndShakesTheSprite) {
  TestEnemy* e = enemy();
  frames(1);
  hit(e, typedAttack(kTypeStun, 1.0f));  // 90 frames
  const int before = e->actionFrames;
  frames(1);  // the stop's first frame waits
  std::vector<float> offsets;
  for (int i = 0; i < 14; ++i) {
    frames(1);
    offsets.push_back(e->spriteOffset().x);
  }
  // The action ran in the frame of the stop's wait and in the one that
  // paused it (the stop runs after the action), then no more.
  EXPECT_EQ(e->actionFrames, before + 2);
  EXPECT_EQ(e->mSeq.get()->mParams.mLocalTimeScale, 0.0f);
  const std::vector<float> shake = {1, 1, 1, 1, 1, 1, -1, -1, -1, -1, -1, -1, 1, 1};
  EXPECT_EQ(offsets, shake);
  // Together with the 15 frames stepped above, this passes the stun's 90 frames.
  frames(80);
  EXPECT_EQ(e->mStopActive, 0);
  EXPECT_EQ(e->spriteOffset().x, 0.0f);
  EXPECT_EQ(e->mSeq.get()->mParams.mLocalTimeScale, 1.0f);
  const int after = e->actionFrames;
  frames(2);
  EXPECT_EQ(e->actionFrames, after + 2);
  EXPECT_EQ(e->mSeqMatControl->next(), nullptr) << "the shake left the chain";
}

// A freeze of 300 frames keeps the sprite still for its first 240. Each of the first 235 frames is
// looked at, because a single reading at the end would miss an earlier movement. The 10 after them
// reach into the shaking part, and 60 more go past the end.
TEST_F(EnemyTest, AFreezeShakesOnlyInItsLastSixtyFrames) {
  TestEnemy* e = enemy();
  frames(1);
  hit(e, typedAttack(kTypePlain, 1.0f, HitAttackData::kFreeze));  // 300 frames
  bool moved = false;
  for (int i = 0; i < 235; ++i) {
    frames(1);
    moved = moved || e->spriteOffset().x != 0.0f;
  }
  EXPECT_FALSE(moved);
  EXPECT_EQ(e->mStopActive, 1);
  frames(10);
  EXPECT_NE(e->spriteOffset().x, 0.0f);
  frames(60);
  EXPECT_EQ(e->mStopActive, 0);
  EXPECT_EQ(e->spriteOffset().x, 0.0f);
}

// Stopping the stop from outside lifts the pause and the freeze all the same.
TEST_F(EnemyTest, AStopEndedFromOutsideUndoesItsPauseAndFreeze) {
  TestEnemy* e = enemy();
  frames(1);
  hit(e, typedAttack(kTypeStun, 1.0f));
  frames(5);
  ASSERT_EQ(e->mSeq.get()->mParams.mLocalTimeScale, 0.0f);
  // The checks follow without a frame in between, so the stop has to lift its pause and leave the
  // chain while it is being stopped.
  e->stopCoroutines(cEmWork::kStopPriority);
  EXPECT_EQ(e->mStopActive, 0);
  EXPECT_EQ(e->mSeq.get()->mParams.mLocalTimeScale, 1.0f);
  EXPECT_EQ(e->mSeqMatControl->next(), nullptr);
  const int before = e->actionFrames;
  frames(1);
  EXPECT_EQ(e->actionFrames, before + 1);
}

// The fatal hit comes while most of the stun's 90 frames are still to run. Death cuts the stop
// short but needs two frames: the first ends the stop, and only the second runs the death, with
// its effect and its item. Without the stop ending, the paused action would hold the death back.
TEST_F(EnemyTest, DyingDuringAStunWaitsForTheStopToEnd) {
  TestEnemy* e = enemy();
  frames(1);
  hit(e, typedAttack(kTypeStun, 1.0f));
  frames(3);
  // Holds a reference, so that the enemy's flags can still be read after it has been killed.
  QelTSharedPointer<TestEnemy> held(e);
  hit(e, typedAttack(kTypePlain, 1000.0f));
  EXPECT_TRUE(e->isHpEmpty());
  frames(1);  // the death starts in the paused action key; the stop ends
  EXPECT_FALSE(e->isKill());
  EXPECT_EQ(e->mStopActive, 0);
  frames(1);  // the death runs
  EXPECT_TRUE(e->isKill());
  ASSERT_FALSE(doubles.battles.empty());
  EXPECT_EQ(doubles.battles.back().kind, kBattleEffectDeath);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].lifeTime, 1200.0f);
  EXPECT_TRUE(items[0].timed);
  EXPECT_EQ(items[0].position.y, 4.0f) << "at the enemy's centre";
  EXPECT_TRUE(e->mWorkFlags & QelWorkBase::kWorkFlagDead);
}


TEST_F(EnemyTest, ASharingEnemyTakesTheSameRecordAndSparksCanBeSuppressed) {
  TestEnemy* e = enemy();
  // Stands 300 units away, so the blow itself cannot reach it and its record can come only from
  // the sharing.
  TestEnemy* mirror = enemy({}, QelVec3(300.0f, 0.0f, 0.0f));
  e->mDamageShare = mirror;
  frames(1);
  hit(e, typedAttack(39, 1.0f));
  ASSERT_TRUE(mirror->getDamageCommonInfo());
  EXPECT_TRUE(mirror->getDamageCommonInfo()->mAttackBitsEx & Info::kStopBlock);
  EXPECT_EQ(mirror->getHp(), kHp) << "only the record is shared";
  EXPECT_EQ(e->sparks, 1);
  // The result's no-spark bit keeps the spark away but still records.
  cHitResultData r;
  r.mAttack = typedAttack(kTypePlain);
  r.mFlags = 0x02;
  // Calls the handler directly to give it a result with exactly this flag, which a blow through
  // hit() does not offer.
  e->onDamage(QelHitContact(), 1, r, 0);
  EXPECT_EQ(e->sparks, 1);
  EXPECT_TRUE(e->getDamageCommonInfo());
}

// Bit 0x01 counts as squeezed together with 0x20, and 0x10 together with 0x02. The value 0x11
// holds one bit of each pair and completes neither, so it does no harm. The last row repeats a
// complete pair with the check switched off.
TEST_F(EnemyTest, ACrushCheckingEnemySqueezedFromBothSidesTakesTheFallDamage) {
  struct Case {
    uint8_t crushCheck;
    uint32_t flags;
    bool hurt;
  };
  // The forced damage needs this source; if it were absent, the rows that expect harm could not be
  // judged.
  ASSERT_NE(getForceDamageSource(), nullptr);
  for (const Case& c : {Case{1, 0x01 | 0x20, true}, Case{1, 0x10 | 0x02, true}, Case{1, 0x11, false},
                        Case{0, 0x01 | 0x20, false}}) {
    SCOPED_TRACE(c.flags);
    TestEnemy::Setup s;
    s.crushCheck = c.crushCheck;
    TestEnemy* e = enemy(s);
    frames(1);
    // Read by the hit reactions before this frame's terrain step.
    e->mAdjustControl->mResult.flags = c.flags;
    frames(1);
    // Only whether hit points were lost is compared, so the test does not depend on the amount of
    // fall damage.
    EXPECT_EQ(e->getHp() < kHp, c.hurt);
    e->setKill(true);
    frames(1);
  }
}

}  // namespace
