// The fifth boss as the player meets it in its top-view arena: the weighted
// choice of attacks with its exclusions, the advance and retreat rules, the
// player held below the body, the hits it takes, and its six eyes' volley.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cWorkKind.h"
#include "game/bosses/boss05/cBsWork05.h"
#include "game/bosses/boss05/cBsWork05_Eye.h"
#include "game/enemies_top/cEmWorkT14.h"
#include "game/enemy_shots/cEshWorkBs05.h"
#include "game/gimmicks/cGmkWork13.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoBossShots.h"
#include "tools/demo/QelDemoBs05Body.h"
#include "tools/demo/QelDemoHeavies.h"

namespace {

using Flags = cEventBossRecord::Flags;
using Bs05 = cBsWork05;

// One square attack rectangle of record 0 with the attack type and power,
// for one hit; work kind and definition word as given.
struct Striker : HitRects<cEmWork> {
  Striker(float x, float y, uint32_t type, float power, uint32_t kind = kWorkKindPlayerShot, uint32_t def = 0)
      : HitRects<cEmWork>(0, x, y) {
    setType(kind);
    setWorkDef(def);
    HitAttackData d;
    d.mPower = power;
    d.mAttackType = type;
    setAttacks({d});
    attack(0, 0, 16, 0);
  }
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
};

class BsWork05Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    setupMapCodeTable(true);
    qelosbwriter::Package p = qeldemo::bs05Package();
    // The body also guards all over in this package, so that the guard
    // rule shows.
    for (qelosbwriter::CellRects& r : p.cellRects)
      if (!r.list2.empty() && r.list2[0].width == 384) {
        qelosbwriter::HitRect guard = r.list2[0];
        guard.attr |= HitRectAttr::kGuard;
        r.list2.push_back(guard);
      }
    addPackage(qeldemo::kBs05Package, p);
    addPackage(qeldemo::kT14Package, qeldemo::t14Package());
    std::vector<std::string> rows(40, std::string(26, '.'));
    startStageScroll(qelscroll::terrainMap(rows, {}));
    setEventStateLink(&states);
    frames(1);
  }
  void TearDown() override {
    setEventStateLink(nullptr);
    held.clear();
    EnemySceneTest::TearDown();
  }
  Bs05* boss(int32_t variant = 0) {
    Bs05* b = place(new Bs05(variant, 0, 0, 0), 6);
    b->setPosition(kHome.x, kHome.y, 0);
    held.emplace_back(b);
    return b;
  }
  // The boss through its appearance, its battle begun.
  Bs05* fighting(int32_t variant = 0) {
    Bs05* b = boss(variant);
    states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
    frames(110);
    return b;
  }
  void strike(const QelVec3& at, uint32_t type, float power, uint32_t kind = kWorkKindPlayerShot, uint32_t def = 0) {
    Striker* s = place(new Striker(at.x, at.y, type, power, kind, def), 5);
    frames(2);
    s->setKill(true);
    frames(1);
  }
  static bool acting(const Bs05* b, const char* action) { return b->mActionHash == hashName(action); }

  static constexpr QelVec3 kHome{208.0f, 480.0f, 0.0f};
  // Where the appearance leaves the body.
  static constexpr float kLine = 480.0f - 120.0f;
  RecordingEventStates states;
  std::vector<cWork::SPtr> held;
};

TEST_F(BsWork05Test, WeightsComeFromTheVariantsTablesByStepAndHitPoints) {
  Bs05* first = boss(0);
  Bs05* rematch = boss(2);
  struct Case {
    Bs05* b;
    int32_t attack, step;
    bool half;
    uint8_t weight;
  };
  for (const Case& c : {Case{first, 0, 2, false, 25}, Case{first, 4, 1, false, 15}, Case{first, 4, 2, false, 0},
                        Case{rematch, 1, 2, false, 40}, Case{rematch, 1, 3, false, 35}, Case{rematch, 4, 0, true, 40},
                        Case{first, 3, 3, true, 30}}) {
    c.b->mStep = static_cast<uint8_t>(c.step);
    c.b->mPhaseFlags = c.half ? Bs05::kPhaseHalfHp : 0;
    EXPECT_EQ(c.b->weight(c.attack), c.weight) << "attack " << c.attack << " step " << c.step;
  }
  EXPECT_EQ(first->mThreatTime, 150u);
  EXPECT_EQ(rematch->mSpawnWait, 360u);
  EXPECT_STREQ(rematch->getHitParamLabel(), "BS05_02");
  // Only the variant value 1 is the rematch's fight.
  EXPECT_EQ(rematch->getBossId(), 33);
  EXPECT_EQ(boss(1)->getBossId(), 34);
  EXPECT_EQ(first->getViewType(), cActWork::kViewTop);
}

TEST_F(BsWork05Test, TheLaserWaitsForEightyPercentAndThreePicksAfterItself) {
  Bs05* b = boss();
  // Above 80 %: no roll picks the laser.
  for (uint32_t roll = 0; roll < 100; ++roll) {
    b->mExcluded = 0;
    b->mPrevAction = Bs05::kLaser;
    b->pickAttack(roll);
    EXPECT_NE(b->mAction, Bs05::kLaser) << "roll " << roll;
  }
  b->mPhaseFlags |= Bs05::kPhaseLowHp;
  b->mExcluded = 0;
  b->mPrevAction = Bs05::kThreat;
  b->pickAttack(99);
  ASSERT_EQ(b->mAction, Bs05::kLaser);
  // What the laser attack sets: out for the next three picks.
  b->mLaserLock = 3;
  b->mExcluded |= 1u << Bs05::kLaser;
  for (int i = 0; i < 3; ++i) {
    b->pickAttack(99);
    EXPECT_NE(b->mAction, Bs05::kLaser) << "pick " << i;
  }
  b->pickAttack(99);
  EXPECT_EQ(b->mAction, Bs05::kLaser);
}

TEST_F(BsWork05Test, NoAttackIsPickedAThirdTimeInARowAndOnlyNonThreatsCount) {
  Bs05* b = boss();
  // Step 0 above 80 %: 25, 35, 20, 20 after the laser's share; 70 is the eye shot.
  b->mPrevAction = Bs05::kSpawnEnemy;
  b->pickAttack(70);
  b->pickAttack(70);
  EXPECT_EQ(b->mAction, Bs05::kEyeShot);
  EXPECT_EQ(b->mActionCount, 2);
  b->pickAttack(70);
  EXPECT_NE(b->mAction, Bs05::kEyeShot);
  // The threat is no step toward an advance.
  b->mActionCount = 0;
  b->mPrevAction = Bs05::kSpawnEnemy;
  b->mExcluded = 0;
  b->pickAttack(0);
  EXPECT_EQ(b->mAction, Bs05::kThreat);
  EXPECT_EQ(b->mActionCount, 0);
  // Every attack barred: nothing is chosen and the last action stays.
  b->mAction = Bs05::kMove;
  b->mExcluded = 0x1f;
  b->mLaserLock = 5;
  b->pickAttack(0);
  EXPECT_EQ(b->mAction, Bs05::kMove);
}

TEST_F(BsWork05Test, RetreatsAtRisingDamageOrATouchAndAdvancesEveryTwoAttacks) {
  Bs05* b = boss();
  const int16_t thresholds[] = {100, 150, 200, 250, 250, 250};
  for (int i = 0; i < 6; ++i) {
    b->mStep = 1;
    b->mStepDamage = static_cast<int16_t>(thresholds[i] - 1);
    EXPECT_FALSE(b->shouldRetreat()) << "retreat " << i;
    b->mStepDamage = thresholds[i];
    b->mActionCount = 1;
    EXPECT_TRUE(b->shouldRetreat()) << "retreat " << i;
    EXPECT_EQ(b->mAction, Bs05::kBack);
    EXPECT_EQ(b->mStepDamage, 0);
    EXPECT_EQ(b->mActionCount, 0);
  }
  EXPECT_EQ(b->mRetreatIndex, 4);
  // A touch is enough; at the starting line nothing counts.
  b->mPhaseFlags |= Bs05::kPhaseTouched;
  EXPECT_TRUE(b->shouldRetreat());
  EXPECT_EQ(b->mPhaseFlags & Bs05::kPhaseTouched, 0u);
  b->mStep = 0;
  b->mStepDamage = 999;
  EXPECT_FALSE(b->shouldRetreat());
  EXPECT_EQ(b->mStepDamage, 0);

  b->mActionCount = 1;
  EXPECT_FALSE(b->shouldAdvance());
  b->mActionCount = 2;
  EXPECT_TRUE(b->shouldAdvance());
  EXPECT_EQ(b->mAction, Bs05::kMove);
  EXPECT_EQ(b->mActionCount, 0);
  // At the variant's last step only the damage is reset.
  for (int32_t variant : {0, 1}) {
    Bs05* v = boss(variant);
    v->mStep = static_cast<uint8_t>(v->maxStep());
    v->mActionCount = 2;
    v->mStepDamage = 40;
    EXPECT_FALSE(v->shouldAdvance()) << "variant " << variant;
    EXPECT_EQ(v->mStepDamage, 0);
  }
}

TEST_F(BsWork05Test, AdvancesSixtyFourAFrameStepAndBacksToTheLine) {
  Bs05* b = fighting();
  ASSERT_NEAR(pos(b).y, kLine, 0.01f);
  EXPECT_EQ(states.boss.mFlags & Flags::kAppearanceStarted, Flags::kAppearanceStarted);
  std::vector<cBsWork05_Eye*> eyes = live<cBsWork05_Eye>(6);
  ASSERT_EQ(eyes.size(), 6u);
  // Two attacks done: the next decision advances.
  b->mActionCount = 2;
  ASSERT_GE(until([&] { return acting(b, "coActionMove"); }, 200), 0);
  frames(62);
  EXPECT_NEAR(pos(b).y, kLine - 64.0f, 0.01f);
  EXPECT_EQ(b->mStep, 1);
  EXPECT_EQ(b->mSeq.get()->layer(), Bs05::kLayer);
  // Step 2 moves the body and its eyes to the upper layer.
  b->mActionCount = 2;
  ASSERT_GE(until([&] { return acting(b, "coActionMove"); }, 200), 0);
  frames(62);
  EXPECT_NEAR(pos(b).y, kLine - 128.0f, 0.01f);
  EXPECT_EQ(b->mSeq.get()->layer(), Bs05::kAdvancedLayer);
  EXPECT_EQ(eyes[0]->mSeq.get()->layer(), Bs05::kAdvancedLayer);
  // A touch of the player: back to the line at once after the decision.
  b->mPhaseFlags |= Bs05::kPhaseTouched;
  ASSERT_GE(until([&] { return acting(b, "coActionBack"); }, 400), 0);
  frames(62);
  EXPECT_NEAR(pos(b).y, kLine, 0.01f);
  EXPECT_EQ(b->mStep, 0);
  EXPECT_EQ(b->mSeq.get()->layer(), Bs05::kLayer);
  EXPECT_EQ(eyes[0]->mSeq.get()->layer(), cBsWork05_Eye::kLayer);
}

TEST_F(BsWork05Test, AnAdvanceKeptAtTheLastStepGoesNoFurther) {
  Bs05* b = fighting(1);
  b->mStep = 2;
  b->mAction = Bs05::kMove;
  // No attack can be chosen, so the decision keeps the move.
  b->mExcluded = 0x1f;
  b->mLaserLock = 50;
  b->mActionCount = 0;
  const float y = pos(b).y;
  frames(400);
  EXPECT_EQ(b->mStep, 2);
  EXPECT_FLOAT_EQ(pos(b).y, y);
}

TEST_F(BsWork05Test, ThePlayerIsHeldSixtyFourBelowTheBody) {
  Bs05* b = fighting();
  const QelVec3 at = pos(b);
  struct Case {
    float dx, dy;
    bool held;
  };
  for (const Case& c : {Case{0, 0, true}, Case{-320, 300, true}, Case{320, -64, true}, Case{321, 0, false},
                        Case{0, 301, false}, Case{0, -80, false}}) {
    cTestPlayer* p = playerAt({at.x + c.dx, at.y + c.dy, 0}, cTestPlayer::kPilot, cActWork::kViewTop);
    frames(60);
    const float expected = c.held ? at.y - 64.0f : at.y + c.dy;
    EXPECT_FLOAT_EQ(pos(p).y, expected) << c.dx << "," << c.dy;
    EXPECT_FLOAT_EQ(pos(p).x, at.x + c.dx) << c.dx << "," << c.dy;
    p->setKill(true);
    frames(1);
  }
}

TEST_F(BsWork05Test, HitsCountTowardTheRetreatAndAMinionHitDealsExactly150) {
  Bs05* b = fighting();
  const QelVec3 centre = pos(b) + QelVec3(0, 76, 0);
  struct Case {
    uint32_t type;
    uint32_t kind, def;
    int16_t damage;
  };
  // Types 33, 35 and 52 pass the body's guard; others are guarded; a T14
  // hit back into the body deals 150 whatever its power.
  for (const Case& c : {Case{33, kWorkKindPlayerShot, 0, 30}, Case{35, kWorkKindPlayerShot, 0, 30},
                        Case{52, kWorkKindPlayerShot, 0, 30}, Case{1, kWorkKindPlayerShot, 0, 0},
                        Case{33, kWorkKindEnemy, Bs05::kMinionWorkDef, 150}}) {
    const int32_t hp = b->getHp();
    b->mStepDamage = 0;
    strike(centre, c.type, 30.0f, c.kind, c.def);
    EXPECT_EQ(hp - b->getHp(), c.damage) << "type " << c.type << " def " << c.def;
    EXPECT_EQ(b->mStepDamage, c.damage) << "type " << c.type;
  }
  EXPECT_EQ(b->mPhaseFlags & (Bs05::kPhaseHalfHp | Bs05::kPhaseLowHp), 0u);
  // At 80 % the laser is allowed; at half the weights change.
  b->setHp(b->getHpMax() * 8 / 10 + 10);
  strike(centre, 33, 30.0f);
  EXPECT_EQ(b->mPhaseFlags & (Bs05::kPhaseHalfHp | Bs05::kPhaseLowHp), uint32_t(Bs05::kPhaseLowHp));
  b->setHp(b->getHpMax() / 2 + 10);
  strike(centre, 33, 30.0f);
  EXPECT_NE(b->mPhaseFlags & Bs05::kPhaseHalfHp, 0u);
  // Damage during the laser does not count toward the retreat.
  b->mAction = Bs05::kLaser;
  b->mStepDamage = 0;
  strike(centre, 33, 30.0f);
  EXPECT_EQ(b->mStepDamage, 0);
}

TEST_F(BsWork05Test, MinionLinksFillFreeSlotsAndThreeLiveOnesBarSpawning) {
  Bs05* b = boss();
  std::vector<cEmWorkT14::SPtr> minions;
  for (int i = 0; i < 3; ++i) {
    minions.emplace_back(place(new cEmWorkT14(2, 0, 0, 0), 6));
  }
  EXPECT_EQ(b->storeMinions(minions[0].get(), nullptr), 2);
  EXPECT_FALSE(b->hasMinionsOut());
  EXPECT_EQ(b->storeMinions(minions[1].get(), minions[2].get()), 2);
  EXPECT_TRUE(b->hasMinionsOut());
  // A dead minion's link is free again.
  minions[1]->setKill(true);
  EXPECT_FALSE(b->hasMinionsOut());
  EXPECT_EQ(b->storeMinions(minions[1].get(), nullptr), 2);
  EXPECT_EQ(b->mMinions[1].get(), minions[1].get());
}

TEST_F(BsWork05Test, PointsInsideABlockGrownByTheirSizeArePushedOutOfIt) {
  Bs05* b = boss();
  GmkWork13::cBlock* block = place(new GmkWork13::cBlock(cGmkWork13::kBoss, cGmkWork13::kBlockA, 9, 0), 2);
  block->setPosition(300, 300, 0);
  frames(2);
  ASSERT_TRUE(block->mAdjustControl->getObjAdjust());
  b->mBlocks[1] = block;
  struct Case {
    QelVec3 in, out;
  };
  // A 48-pixel block grown by half of 80 on each side: 64 around its centre,
  // bounds included; the point goes that far away on each axis.
  for (const Case& c : {Case{{320, 310, 0}, {384, 374, 0}}, Case{{236, 300, 0}, {172, 364, 0}},
                        Case{{290, 250, 0}, {226, 186, 0}}, Case{{365, 300, 0}, {365, 300, 0}},
                        Case{{300, 365, 0}, {300, 365, 0}}}) {
    QelVec3 p = c.in;
    b->keepClearOfBlocks(p, 80, 80);
    EXPECT_EQ(p.x, c.out.x) << c.in.x << "," << c.in.y;
    EXPECT_EQ(p.y, c.out.y) << c.in.x << "," << c.in.y;
  }
  // A gone block is skipped.
  block->setKill(true);
  QelVec3 p(320, 310, 0);
  b->keepClearOfBlocks(p, 80, 80);
  EXPECT_EQ(p.x, 320.0f);
}

// ---- eyes ----

TEST_F(BsWork05Test, EachEyeTakesItsRowAndABadIndexTakesRowZero) {
  for (int32_t i : {0, 5, 6, -1}) {
    cBsWork05_Eye* e = cBsWork05_Eye::create(0, kHome, i);
    ASSERT_NE(e, nullptr);
    held.emplace_back(e);
    const int32_t row = i >= 0 && i < 6 ? i : 0;
    EXPECT_EQ(e->index(), row);
    QelVec3 c;
    e->getCenterPos(c);
    EXPECT_FLOAT_EQ(c.x, kHome.x + cBsWork05_Eye::kRows[row].centre.x) << "eye " << i;
    EXPECT_EQ(e->trackOf("open"), hashName(row == 0 ? "eye_a_open" : "eye_f_open"));
    EXPECT_EQ(e->mSeq.get()->mParams.mVisible, 0);
    EXPECT_STREQ(e->getHitParamLabel(), "BS05_EYE");
  }
}

TEST_F(BsWork05Test, AnEyeChargesFlashesAndFiresFromItsCentre) {
  cBsWork05_Eye* e = cBsWork05_Eye::create(0, kHome, 0);
  held.emplace_back(e);
  states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
  frames(2);
  e->startShot();
  EXPECT_TRUE(e->isShotRunning());
  frames(1);
  EXPECT_EQ(e->mSeq.get()->mParams.mVisible, 1);
  EXPECT_GT(e->mCounterTime, 85.0f);
  // The charge lasts 90 frames; the shot follows the flash 12 frames later.
  const int shotAt = until([&] { return !live<cEshWorkBs05>(7).empty(); }, 200);
  ASSERT_GT(shotAt, 0);
  EXPECT_NEAR(shotAt, 91 + 12, 2);
  // It left the eye's centre and has flown one frame at 3 pixels a frame.
  cEshWorkBs05* s = live<cEshWorkBs05>(7)[0];
  const float dx = pos(s).x - (kHome.x - 89.0f), dy = pos(s).y - (kHome.y - 16.0f);
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 3.0f, 0.01f);
  EXPECT_EQ(s->mCreateArgs[1], 240);
  EXPECT_EQ(e->getCurrentTrack(), hashName("eye_a_open"));
  EXPECT_GT(until([&] { return !e->isShotRunning(); }, 60), 0);
}

TEST_F(BsWork05Test, AStunDuringTheChargeFreezesTheEyeAndCancelsItsShot) {
  cBsWork05_Eye* e = cBsWork05_Eye::create(0, kHome, 3);
  held.emplace_back(e);
  states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
  frames(2);
  const int32_t hp = e->getHp();
  e->startShot();
  frames(20);
  QelVec3 c;
  e->getCenterPos(c);
  // Another attack passes through the eye without a contact.
  strike(c, 1, 50.0f);
  EXPECT_FALSE(e->isStunnedOrFrozen());
  strike(c, 52, 50.0f);
  EXPECT_TRUE(e->isStunnedOrFrozen());
  EXPECT_EQ(e->getHp(), hp);
  frames(1);
  EXPECT_FLOAT_EQ(e->mSeq.getTime(), 10.0f);
  frames(80);
  EXPECT_FLOAT_EQ(e->mSeq.getTime(), 10.0f);
  EXPECT_TRUE(e->isShotRunning());
  EXPECT_GT(until([&] { return !e->isShotRunning(); }, 60), 0);
  EXPECT_TRUE(live<cEshWorkBs05>(7).empty());
}

TEST_F(BsWork05Test, TheVolleyWaitsForAllSixEyesThenHidesThem) {
  Bs05* b = fighting();
  // Only the eye shot can be chosen.
  b->mExcluded = 0x1f & ~(1u << Bs05::kEyeShot);
  b->mLaserLock = 50;
  b->mPrevAction = Bs05::kThreat;
  ASSERT_GE(until([&] { return acting(b, "coActionAtkEyeShot"); }, 200), 0);
  std::vector<cBsWork05_Eye*> eyes = live<cBsWork05_Eye>(6);
  ASSERT_EQ(eyes.size(), 6u);
  for (cBsWork05_Eye* e : eyes) EXPECT_TRUE(e->isShotRunning());
  ASSERT_GE(until([&] { return acting(b, "coActionSelect"); }, 300), 0);
  EXPECT_EQ(live<cEshWorkBs05>(7).size(), 6u);
  for (cBsWork05_Eye* e : eyes) {
    EXPECT_FALSE(e->isShotRunning());
    EXPECT_EQ(e->mSeq.get()->mParams.mVisible, 0);
  }
}

}  // namespace
