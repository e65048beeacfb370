#include <limits>
#include <string>
#include <vector>

#include "tests/game/actor/HitActors.h"

namespace {

using Log = std::vector<std::string>;
constexpr uint32_t kUnguardable = HitRectAttr::kUnguardable;
constexpr uint32_t kGuard = HitRectAttr::kGuard;
constexpr uint32_t kDirectional = HitRectAttr::kDirectionalGuard;

TEST_F(HitTest, OrdinaryContactsOfOneOpponentDamageOnceUnguardableOnesEveryFrame) {
  struct Case {
    const char* what;
    uint32_t bits;
    int32_t hpAfter3Frames;
  };
  // Two rectangles of power 2 each, overlapping the receiver for 3 frames.
  const Case cases[] = {
      {"ordinary", 0, 100 - 2},
      // Each frame the shared damage grows (2, then 4) and is subtracted
      // each time: 6 per frame.
      {"unguardable", kUnguardable, 100 - 3 * 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HitActor* r = receiver(100);
    HitActor* a = attacker({attackOf(2.0f)});
    a->attack(0, 0, 8, 0, c.bits);
    a->attack(2, 0, 8, 0, c.bits);
    frames(3);
    EXPECT_EQ(r->getHp(), c.hpAfter3Frames);
    r->setKill(true);
    a->setKill(true);
    frames(1);
  }
}

TEST_F(HitTest, DamageIsAtLeastOneBeforeTheReceiversAdjustments) {
  struct Case {
    float power, scale;
    int32_t lost;
  };
  const Case cases[] = {{0.4f, -1.0f, 1}, {0.4f, 0.0f, 0}, {7.9f, -1.0f, 7}};
  for (const Case& c : cases) {
    HitActor* r = receiver(30);
    r->damageScale = c.scale;
    HitActor* a = attacker({attackOf(c.power)});
    a->attack(0, 0, 8, 0);
    frames(1);
    EXPECT_EQ(30 - r->getHp(), c.lost) << "power " << c.power << " scale " << c.scale;
    ASSERT_EQ(r->results.size(), 1u);
    EXPECT_EQ(r->results[0].mKilled, 0);
    r->setKill(true);
    a->setKill(true);
    frames(1);
  }
}

TEST_F(HitTest, OrdinaryThenUnguardableShareOneGrowingResult) {
  HitActor* r = receiver(20);
  // The unguardable rectangle names record 0: an index of 1 or 2 would also
  // mark the result as forced damage of that kind.
  HitActor* a = attacker({attackOf(5.0f), attackOf(3.0f)});
  a->attack(0, 0, 8, 1);
  a->attack(0, 0, 8, 0, kUnguardable);
  frames(1);
  // 3 for the ordinary contact, then the grown 8 for the unguardable one.
  EXPECT_EQ(r->getHp(), 20 - 3 - 8);
  EXPECT_EQ(log, (Log{"R:damage 3", "R:damage 8"}));
  ASSERT_EQ(r->results.size(), 1u);
  EXPECT_EQ(r->results[0].mDamageList, (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(r->results[0].mFlags, cHitResultData::kUnguardable);
}

TEST_F(HitTest, PowersConvertSaturatingAndTheDamageSumWraps) {
  struct Case {
    const char* what;
    std::vector<float> powers;  // unguardable, in order
    int16_t damage;
    std::vector<int32_t> list;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      // NaN counts 0, then the floor of 1 applies.
      {"NaN", {nan}, 1, {0}},
      // Beyond the 32-bit range: the largest value, whose low 16 bits are -1.
      {"huge", {1e30f}, 1, {INT32_MAX}},
      // The sum is 16 bits wide: 65540 adds 4.
      {"wrap", {65540.0f}, 4, {65540}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HitActor* r = receiver(100);
    r->mHitFlags &= ~cHitWork::kAutoHp;
    std::vector<HitAttackData> records;
    for (float p : c.powers) records.push_back(attackOf(p));
    HitActor* a = attacker(records);
    for (uint32_t i = 0; i < c.powers.size(); ++i) a->attack(0, 0, 8, i, kUnguardable);
    frames(1);
    ASSERT_EQ(r->results.size(), 1u);
    EXPECT_EQ(r->results[0].mDamage, c.damage);
    EXPECT_EQ(r->results[0].mDamageList, c.list);
    r->setKill(true);
    a->setKill(true);
    frames(1);
  }
}

TEST_F(HitTest, AnIndexWithoutARecordIsAnOrdinaryHitOfNoPower) {
  HitActor* r = receiver(10);
  // A trigger record at 0; the rectangle names index 9, which has none.
  HitActor* a = attacker({attackOf(4.0f, HitAttackData::kTrigger)});
  a->attack(0, 0, 8, 9);
  frames(1);
  EXPECT_EQ(log, (Log{"R:damage 1"}));
  EXPECT_EQ(r->getHp(), 9);
  ASSERT_EQ(r->results.size(), 1u);
  EXPECT_EQ(r->results[0].mAttack.mKind, HitAttackData::kAttack);
  EXPECT_EQ(r->results[0].mAttack.mPower, 0.0f);
}

TEST_F(HitTest, GuardBlocksOnlyAgainstItsDirection) {
  // The receiver's guard sticks out to the right (+x) of its position; an
  // attacker's rectangle sits on it with the attacker on the given side.
  struct Case {
    const char* what;
    float attackerX;  // the attack rectangle's centre is at x 12
    uint32_t guardBits;
    uint32_t options;
    bool blocks;
  };
  const Case cases[] = {
      {"head-on", 40.0f, kGuard | kDirectional, 0, true},
      {"from behind", -20.0f, kGuard | kDirectional, 0, false},
      {"every side", -20.0f, kGuard, 0, true},
      {"guard breaker", 40.0f, kGuard | kDirectional, HitAttackData::kOptionBreaksGuard, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HitActor* r = place(new HitActor(&log, "R", 1), 5);
    r->useCharaHitControl(50);
    r->defend(12, 0, 8, 0, c.guardBits);
    HitActor* a = attacker({attackOf(5.0f, HitAttackData::kAttack, c.options)}, "A", c.attackerX);
    a->attack(static_cast<int32_t>(12 - c.attackerX), 0, 4, 0);
    frames(1);
    EXPECT_EQ(r->getHp(), 50);  // the guard rectangle is no ordinary one
    const Log blocked = {"A:attack guarded", "R:guarded"};
    EXPECT_EQ(log, c.blocks ? blocked : Log{});
    log.clear();
    r->setKill(true);
    a->setKill(true);
    frames(1);
  }
}

TEST_F(HitTest, AGuardPassedFromBehindLeavesTheOpponentFreshNextFrame) {
  HitActor* r = place(new HitActor(&log, "R", 1), 5);
  r->useCharaHitControl(50);
  r->defend(12, 0, 8, 0, kGuard | kDirectional);
  HitActor* a = attacker({attackOf(5.0f)}, "A", -20.0f);
  a->attack(32, 0, 4, 0);
  frames(3);
  // The engine marks only the first frame's contact as first; the guard-only
  // state keeps the later ones fresh.
  EXPECT_EQ(r->freshSeen, (std::vector<uint8_t>{1, 1, 1}));
  EXPECT_EQ(r->getHp(), 50);
}

TEST_F(HitTest, ExactlySixtyDegreesBlocks) {
  QelTSharedPointer<HitActor> r(new HitActor(nullptr, "R", 1));
  QelTSharedPointer<HitActor> a(new HitActor(nullptr, "A", 0, 100.0f, 0.0f));
  a->setAttacks({attackOf(1.0f)});
  QelHitRect own{0, 0, 4, 4, kGuard | kDirectional};
  QelHitRect other{0, 0, 4, 4, 0};
  QelHitContact c;
  c.mFlags = QelHitContact::kDefence;
  c.mOwn.mParams = r->mHitParams.get();
  c.mOwn.mRect = &own;
  c.mOther.mParams = a->mHitParams.get();
  c.mOther.mRect = &other;
  // The guard points along +x from the receiver; the attack's offset from
  // its attacker makes the given angle with it.
  struct Case {
    float ax, ay;
    bool effective;
  };
  const Case cases[] = {{1.0f, 1.7320508f, true}, {1.0f, 1.8f, true}, {1.0f, 1.6f, false}, {-1.0f, 0.0f, true}};
  c.mOwn.mX = 10.0f;
  for (const Case& k : cases) {
    c.mOther.mX = 100.0f + k.ax;
    c.mOther.mY = k.ay;
    EXPECT_EQ(r->isGuardEffective(c), k.effective) << k.ax << ", " << k.ay;
  }
  // An attacker that neither moved nor sits off its rectangle is blocked.
  c.mOther.mX = 100.0f;
  c.mOther.mY = 0.0f;
  a->mObjController.mBasePosition = a->mObjController.mPosition;
  EXPECT_TRUE(r->isGuardEffective(c));
}

TEST_F(HitTest, AGuardOfALastingContactCallsNoHooksAfterTheFirstFrame) {
  HitActor* r = place(new HitActor(&log, "R", 1), 5);
  r->useCharaHitControl(50);
  r->defend(0, 0, 8, 0, kGuard);
  r->defend(20, 0, 8, 0);  // not reached
  HitActor* a = attacker({attackOf(5.0f)});
  a->attack(0, 0, 4, 0);
  frames(3);
  // Later frames are not fresh: the hit is not accepted, no guard hook runs.
  EXPECT_EQ(log, (Log{"A:attack guarded", "R:guarded", "R:ignored", "R:ignored"}));
  ASSERT_EQ(r->results.size(), 1u);
  EXPECT_EQ(r->results[0].mDamage, 0);
}

TEST_F(HitTest, ASensorTouchReportsOnlyTheSensor) {
  HitActor* r = place(new HitActor(&log, "R", 1), 5);
  r->useCharaHitControl(50);
  r->setDefenceKinds({0, cHitParams::kSensor});
  r->defend(0, 0, 8, 1);
  r->defend(0, 0, 8, 0, kGuard);
  HitActor* a = attacker({attackOf(5.0f)});
  a->attack(0, 0, 4, 0);
  a->attack(0, 0, 4, 0, kUnguardable);
  frames(1);
  EXPECT_EQ(log, (Log{"R:sensor"}));
  EXPECT_EQ(r->getHp(), 50);
}

TEST_F(HitTest, TriggersAndPickUps) {
  struct Case {
    const char* what;
    uint32_t kind;
    float power;
    Log log;
    int32_t hp;
  };
  const Case cases[] = {
      {"trigger", HitAttackData::kTrigger, 5.0f, {"A:trigger"}, 20},
      {"heal", HitAttackData::kHealPickup, 5.0f, {"R:pickup"}, 25},
      {"heal to the maximum", HitAttackData::kHealPickup, 50.0f, {"R:pickup"}, 30},
      {"other pick-up", HitAttackData::kPickup, 5.0f, {"R:pickup"}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HitActor* r = receiver(30);
    r->setHp(20);
    HitActor* a = attacker({attackOf(c.power, c.kind)});
    a->attack(0, 0, 8, 0);
    frames(1);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(r->getHp(), c.hp);
    log.clear();
    r->setKill(true);
    a->setKill(true);
    frames(1);
  }
}

TEST_F(HitTest, OpponentsResolveInTheOrderTheyWereMade) {
  HitActor* r = receiver(100);
  // Made first, so resolved first, wherever the allocator put them.
  HitActor* first = attacker({attackOf(1.0f)}, "first");
  HitActor* second = attacker({attackOf(2.0f)}, "second");
  second->attack(0, 0, 8, 0);
  first->attack(0, 0, 8, 0);
  frames(1);
  ASSERT_EQ(r->results.size(), 2u);
  EXPECT_EQ(r->results[0].mAttack.mPower, 1.0f);
  EXPECT_EQ(r->results[1].mAttack.mPower, 2.0f);
  EXPECT_EQ(r->getHp(), 97);
}

TEST_F(HitTest, HiddenWorksNeitherHitNorAreHit) {
  struct Case {
    bool hideReceiver;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    HitActor* r = receiver(30);
    HitActor* a = attacker({attackOf(5.0f)});
    a->attack(0, 0, 8, 0);
    (c.hideReceiver ? r : a)->mVisible = 0;
    frames(1);
    EXPECT_EQ(r->getHp(), 30) << "hidden receiver " << c.hideReceiver;
    // The next post process hides the node too.
    EXPECT_EQ((c.hideReceiver ? r : a)->QelObjParams::mVisible, 0);
    r->setKill(true);
    a->setKill(true);
    frames(1);
  }
}

TEST_F(HitTest, KillsRecordTheLastHit) {
  HitActor* r = receiver(4);
  HitActor* a = attacker({attackOf(5.0f)});
  a->attack(0, 0, 8, 0);
  frames(1);
  EXPECT_EQ(log, (Log{"R:damage 5", "R:killed"}));
  EXPECT_EQ(r->mLastHit.mSide, cHitLastHit::kReceiver);
  EXPECT_EQ(r->mLastHit.mOpponent.get(), a);
  EXPECT_EQ(r->mLastHit.mAttack.mPower, 5.0f);
  ASSERT_EQ(r->results.size(), 1u);
  EXPECT_EQ(r->results[0].mKilled, 1);
  EXPECT_TRUE(r->isHpEmpty());
}

}  // namespace
