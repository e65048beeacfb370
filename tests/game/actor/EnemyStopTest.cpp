/*
 * Checks what takes an enemy out of its normal action and how it gets back: stops by a block or a
 * cloth, the blow, the fall, the release from a generator and the purifying death. A test places
 * an enemy over a flat floor, hits it with an attack of a chosen type and steps frames, since much
 * of the reaction runs in later frames. The stop gimmicks are test doubles collected in
 * doubles.gimmicks, which the tests move, kill or time out. While a stop holds, the enemy's
 * sequence runs at local time scale 0, so actionFrames stands still; the tests compare that count
 * before and after.
 */
#include <string>
#include <vector>

#include "game/actor/cQelObjSeqMatControl.h"
#include "game/actor/cWorkKind.h"
#include "tests/game/actor/EnemyActors.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

using namespace enemytest;

// A move control that only counts its updates.
struct CountingControl : cBaseWorkMoveControl {
  bool update(cWork*) override {
    ++updates;
    return true;
  }
  int updates = 0;
};

// Enemies over a stage whose bottom tile row is solid: the floor's top is
// at y = 16. Their terrain box stands on their position.
class EnemyStopTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    setupMapCodeTable(false);
    // The rows run from the top down, so the row pushed last is the floor: 31 open rows over one
    // solid row, 32 tiles wide.
    std::vector<std::string> rows(31, std::string(32, '.'));
    rows.push_back(std::string(32, '#'));
    startStageScroll(qelscroll::terrainMap(rows, {{'#', 16}}));
  }
  void TearDown() override {
    EnemyTest::TearDown();
    QelMapCodeManager::destroy();
  }
  // The default position has y = 16, exactly the floor's top, so an enemy placed without a
  // position starts on the ground. The setup is taken by value, so the change to its box does not
  // reach the caller's copy.
  TestEnemy* standing(TestEnemy::Setup s = {}, const QelVec3& at = {100.0f, 16.0f, 0.0f}) {
    s.box[1] = 0;
    return enemy(s, at);
  }
  static QelVec3 centreOf(cWork* w) {
    QelVec3 c;
    w->getCenterPos(c);
    return c;
  }
};

TEST_F(EnemyStopTest, AStopBlockCarriesTheEnemyAndAFallCheckFollows) {
  // Starting 84 above the floor leaves room for the fall that is checked at the end.
  TestEnemy* e = standing({}, QelVec3(100.0f, 100.0f, 0.0f));
  frames(1);
  doubles.gimmickAt = QelVec3(150.0f, 140.0f, 0.0f);
  hit(e, typedAttack(39, 1.0f));
  frames(1);  // the stop starts and waits a frame
  EXPECT_EQ(e->mStopBlockActive, 1);
  EXPECT_EQ(e->blockStarts, 1);
  EXPECT_TRUE(doubles.gimmicks.empty());
  frames(1);
  ASSERT_EQ(doubles.gimmicks.size(), 1u);
  FakeStopGimmick* block = doubles.gimmicks[0];
  EXPECT_EQ(block->info.mEnemy, e);
  EXPECT_EQ(block->info.mStopTime, 300.0f);
  EXPECT_TRUE(block->info.mOption);
  EXPECT_FALSE(block->info.mCarried);
  EXPECT_EQ(e->mHitParams->mAttacking, 0) << "the block does not hurt";
  EXPECT_EQ(e->mSeq.get()->mParams.mLocalTimeScale, 0.0f);
  // The count is taken once the time scale is 0; it has to be the same after the block has moved
  // the enemy.
  const int paused = e->actionFrames;
  block->setControllerPosition(QelVec3(160.0f, 150.0f, 0.0f));
  frames(2);
  // The block carries the enemy by its centre, so the centre is compared here and not mPosition,
  // on which the terrain box stands.
  EXPECT_EQ(centreOf(e).x, 160.0f);
  EXPECT_EQ(centreOf(e).y, 150.0f);
  EXPECT_EQ(e->actionFrames, paused);
  // The block goes before its time: the enemy collides again and falls.
  block->setKill(true);
  frames(1);
  EXPECT_EQ(e->mStopBlockActive, 0);
  EXPECT_EQ(e->mHitParams->mAttacking, 1);
  EXPECT_EQ(e->mSeq.get()->mParams.mLocalTimeScale, 1.0f);
  EXPECT_EQ(e->fallStarts, 1);
  // At the fall's rate of 0.1875 n² after n frames, the drop of about 134 to the floor takes some
  // 27 frames, so 120 leave ample time to land.
  frames(120);
  EXPECT_EQ(e->landings, 1);
  EXPECT_TRUE(e->isGrounded());
  EXPECT_NEAR(e->mObjController.mPosition.y, 16.0f, 0.5f);
  EXPECT_GT(e->actionFrames, paused);
}

TEST_F(EnemyStopTest, TheCarriedBlockAttackMarksItsBlock) {
  TestEnemy* e = standing();
  frames(1);
  // Type 46 starts the same kind of stop as type 39 but sets mCarried, which stays false for 39.
  hit(e, typedAttack(46, 1.0f));
  frames(2);
  ASSERT_EQ(doubles.gimmicks.size(), 1u);
  EXPECT_TRUE(doubles.gimmicks[0]->info.mCarried);
}

TEST_F(EnemyStopTest, ABlockTakesNoAttackOfType38AndHoldsTheDeathUntilItEnds) {
  TestEnemy* e = standing();
  frames(1);
  hit(e, typedAttack(39, 1.0f));
  frames(2);
  ASSERT_EQ(doubles.gimmicks.size(), 1u);
  const int32_t hp = e->getHp();
  hit(e, typedAttack(38, 5.0f));
  EXPECT_EQ(e->getHp(), hp);
  // A block refuses type 38 but not a plain attack, so the hit points can run out while the enemy
  // is still stopped.
  hit(e, typedAttack(kTypePlain, 500.0f));
  EXPECT_TRUE(e->isHpEmpty());
  frames(60);
  EXPECT_FALSE(e->isKill()) << "the death waits in its paused key";
  EXPECT_EQ(e->shownColour(), kDamageColour) << "a dying enemy keeps its blink";
  // Running out the block's time ends the stop, which lets the paused death go on.
  doubles.gimmicks[0]->timeLeft = 0.0f;
  // The death takes the enemy out of the scene, so this reference keeps the object alive for the
  // isKill() check after the frames.
  QelTSharedPointer<TestEnemy> held(e);
  frames(2);
  EXPECT_TRUE(e->isKill());
  ASSERT_EQ(items.size(), 1u);
}

TEST_F(EnemyStopTest, TheFullBlinkRunsOnADyingEnemyThatAsksForIt) {
  TestEnemy* e = standing();
  // Without this flag a dying enemy in a block still shows the damage colour after 60 frames, as
  // the test above checks. With it the blink runs on and reaches the wait colour within 40.
  e->mStatusFlags |= cActWork::kStatusBlinkWhileEmpty;
  frames(1);
  hit(e, typedAttack(39, 1.0f));
  frames(2);
  hit(e, typedAttack(kTypePlain, 500.0f));
  frames(40);
  EXPECT_EQ(e->shownColour(), kWaitColour);
}

TEST_F(EnemyStopTest, AClothStopTakesOnlyTheReleasingAttackAndFreesTheEnemyNextFrame) {
  TestEnemy* e = topEnemy({}, QelVec3(100.0f, 100.0f, 0.0f));
  frames(1);
  // A value other than 0 is needed here to show that the stop clears the counter time.
  e->mCounterTime = 50.0f;
  hit(e, typedAttack(49, 1.0f));
  frames(2);
  ASSERT_EQ(doubles.gimmicks.size(), 1u);
  EXPECT_EQ(e->mStopClothActive, 1);
  EXPECT_EQ(e->mCounterTime, 0.0f);
  EXPECT_EQ(e->mVisible, 0);
  EXPECT_EQ(e->mHitParams->mAttacking, 0);
  const int32_t hp = e->getHp();
  hit(e, typedAttack(kTypePlain, 5.0f));
  EXPECT_EQ(e->getHp(), hp) << "only the releasing attack lands";
  hit(e, typedAttack(48, 5.0f));
  EXPECT_EQ(e->getHp(), hp - 5);
  // The releasing hit takes its 5 hit points at once, but the stop itself ends in the next frame's
  // update, so it is still active here.
  EXPECT_EQ(e->mStopClothActive, 1);
  frames(1);
  EXPECT_EQ(e->mStopClothActive, 0);
  EXPECT_EQ(doubles.gimmicks[0]->releases, 1);
  EXPECT_EQ(e->mVisible, 1);
  EXPECT_EQ(e->mHitParams->mAttacking, 1);
  EXPECT_EQ(e->fallStarts, 0) << "a cloth stop starts no fall";
  // One frame must add exactly one action frame, which shows that the sequence runs at full speed
  // again.
  const int before = e->actionFrames;
  frames(1);
  EXPECT_EQ(e->actionFrames, before + 1);
}

// Stopping a stop from outside gives back everything it took.
TEST_F(EnemyStopTest, StopsEndedFromOutsideRestoreWhatTheyTook) {
  for (int32_t view : {cActWork::kViewSide, cActWork::kViewTop}) {
    SCOPED_TRACE(view);
    TestEnemy::Setup s;
    s.view = view;
    TestEnemy* e = standing(s);
    frames(1);
    // The side view is stopped by a block (39) and the top view by a cloth (49), so one loop
    // covers both kinds.
    hit(e, typedAttack(view == cActWork::kViewSide ? 39 : 49, 1.0f));
    frames(3);
    // Without a stop in force the checks below would pass trivially, so the case ends here if the
    // time scale is not 0.
    ASSERT_EQ(e->mSeq.get()->mParams.mLocalTimeScale, 0.0f);
    // This cuts the stop's coroutine off before it reaches its own end. The checks follow with no
    // frame between, so everything must be restored within this call.
    e->stopCoroutines(cEmWork::kStopPriority);
    // A view uses just one of the two flags, so the sum covers whichever was set.
    EXPECT_EQ(e->mStopBlockActive + e->mStopClothActive, 0);
    EXPECT_EQ(e->mVisible, 1);
    EXPECT_EQ(e->mHitParams->mAttacking, 1);
    EXPECT_EQ(e->mSeq.get()->mParams.mLocalTimeScale, 1.0f);
    const int before = e->actionFrames;
    frames(1);
    EXPECT_EQ(e->actionFrames, before + 1);
    e->setKill(true);
    frames(1);
  }
}

TEST_F(EnemyStopTest, TheBlowRisesEightyThenFallsUntilItLandsAndGetsItsControlBack) {
  TestEnemy::Setup s;
  s.blowable = true;
  TestEnemy* e = standing(s);
  // The test holds its own reference, so the control outlives the blow and its address can be
  // compared afterwards.
  cBaseWorkMoveControl::SPtr control(new CountingControl);
  e->setMoveControl(control.get());
  frames(2);
  const float floorY = e->mObjController.mPosition.y;
  hit(e, typedAttack(kTypePlain, 1.0f, 0, 1));
  frames(1);
  EXPECT_EQ(e->mActionHash, hashName("coActionDamageBlow"));
  EXPECT_EQ(e->getCurrentTrack(), hashName("hurt"));
  // The control is parked in mBlowSavedMoveControl during the blow, so it cannot move the enemy
  // against the rise.
  EXPECT_EQ(e->getMoveControl(), nullptr);
  EXPECT_EQ(e->mBlowSavedMoveControl, control);
  frames(39);  // 40 frames of rise, counting the blow's first
  EXPECT_NEAR(e->mObjController.mPosition.y, floorY + 80.0f, 0.01f);
  frames(60);
  EXPECT_EQ(e->getMoveControl(), control.get());
  EXPECT_FALSE(e->mBlowSavedMoveControl);
  EXPECT_NEAR(e->mObjController.mPosition.y, floorY, 0.5f);
}

TEST_F(EnemyStopTest, TheFallAcceleratesAtThreeEighthsAndEndsOnTheGround) {
  TestEnemy* e = standing({}, QelVec3(100.0f, 200.0f, 0.0f));
  cBaseWorkMoveControl::SPtr control(new CountingControl);
  e->setMoveControl(control.get());
  frames(1);
  e->startFallCommon();
  EXPECT_EQ(e->fallStarts, 0) << "the fall starts in its own key";
  frames(1);
  EXPECT_EQ(e->fallStarts, 1);
  EXPECT_EQ(e->getMoveControl(), nullptr);
  std::vector<float> drops;
  for (int i = 0; i < 4; ++i) {
    frames(1);
    // The frame that starts the fall does not move the enemy, so the first pass is n = 1: 0.375 /
    // 2 = 0.1875, and n = 4 gives 0.375 * 16 / 2 = 3. These values are multiples of 1/16, which
    // floats hold exactly, so the vectors can be compared with ==.
    drops.push_back(200.0f - e->mObjController.mPosition.y);
  }
  // y after n frames: 0.375 n^2 / 2.
  EXPECT_EQ(drops, (std::vector<float>{0.1875f, 0.75f, 1.6875f, 3.0f}));
  // The drop of 184 needs 32 frames in all (0.1875 * 32² = 192), so the landing falls well within
  // these 60.
  frames(60);
  EXPECT_EQ(e->landings, 1);
  EXPECT_EQ(e->getMoveControl(), control.get());
  // Landing must clear both speed and acceleration, or the enemy would go on being pushed into the
  // floor.
  EXPECT_EQ(e->getTweenVelocity(QelObjController::kPosY), 0.0f);
  EXPECT_EQ(e->mObjController.mMotions[QelObjController::kPosY].acceleration, 0.0f);
}

TEST_F(EnemyStopTest, OnlyFallableSideViewEnemiesFall) {
  // Whether an enemy falls depends on its view, its kind and its work code; for code 4 the first
  // argument decides as well.
  struct Case {
    const char* what;
    int32_t view;
    uint32_t workDef;
    int32_t firstArg;
    uint32_t kind;
    bool falls;
  };
  const Case cases[] = {
      {"code 1", cActWork::kViewSide, 1, 0, kWorkKindEnemy, true},
      {"code 18", cActWork::kViewSide, 18, 0, kWorkKindEnemy, true},
      {"code 4, first value 0", cActWork::kViewSide, 4, 0, kWorkKindEnemy, true},
      {"code 4, first value 1", cActWork::kViewSide, 4, 1, kWorkKindEnemy, false},
      {"code 7", cActWork::kViewSide, 7, 0, kWorkKindEnemy, false},
      {"a boss", cActWork::kViewSide, 1, 0, kWorkKindBoss, false},
      {"top view", cActWork::kViewTop, 1, 0, kWorkKindEnemy, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEnemy::Setup s;
    s.view = c.view;
    s.workDef = c.workDef;
    s.args[0] = c.firstArg;
    TestEnemy* e = standing(s, QelVec3(100.0f, 200.0f, 0.0f));
    e->setType(c.kind);
    frames(1);
    e->startFallCommon();
    // A fall that is allowed starts within one frame of the request, so a count of 0 after two
    // means it was refused.
    frames(2);
    EXPECT_EQ(e->fallStarts, c.falls ? 1 : 0);
    e->setKill(true);
    frames(1);
  }
  // Standing on the floor there is nothing to fall.
  TestEnemy* e = standing();
  frames(2);
  e->startFallCommon();
  frames(2);
  EXPECT_EQ(e->fallStarts, 0);
}

TEST_F(EnemyStopTest, GeneratorReleasesFallVanishOrDoNothing) {
  // All three hang in the air, so whether one falls depends on its release code and not on the
  // floor: 0 falls, 1 vanishes, 2 does nothing.
  TestEnemy* falling = standing({}, QelVec3(50.0f, 200.0f, 0.0f));
  TestEnemy* vanishing = standing({}, QelVec3(150.0f, 200.0f, 0.0f));
  TestEnemy* staying = standing({}, QelVec3(250.0f, 200.0f, 0.0f));
  QelTSharedPointer<TestEnemy> held(vanishing);
  frames(1);
  falling->onGeneratorRelease(0);
  vanishing->onGeneratorRelease(1);
  staying->onGeneratorRelease(2);
  frames(2);
  EXPECT_EQ(falling->fallStarts, 1);
  EXPECT_TRUE(vanishing->isKill());
  EXPECT_TRUE(items.empty()) << "a vanished enemy leaves no item";
  EXPECT_EQ(staying->fallStarts, 0);
  EXPECT_FALSE(staying->isKill());
}

TEST_F(EnemyStopTest, ThePurifyingAttackPurifiesInsteadOfExploding) {
  struct Case {
    uint32_t type;
    bool noDrop;
    size_t items;
    bool purified;
  };
  for (const Case& c : {Case{36, false, 1, true}, Case{36, true, 0, true}, Case{kTypePlain, false, 1, false},
                        Case{kTypePlain, true, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.type) + (c.noDrop ? " no drop" : ""));
    // Items and battle effects pile up over the cases, so both lists are emptied before the next
    // enemy dies.
    items.clear();
    doubles.battles.clear();
    TestEnemy* e = standing();
    if (c.noDrop) e->mStatusFlags |= cActWork::kStatusNoDrop;
    QelTSharedPointer<TestEnemy> held(e);
    frames(1);
    hit(e, typedAttack(c.type, 500.0f));
    frames(3);
    // The empty() test comes first because back() on an empty vector is undefined.
    const bool exploded = !doubles.battles.empty() && doubles.battles.back().kind == kBattleEffectDeath;
    EXPECT_EQ(exploded, !c.purified);
    // After three frames a plain death is over, while a purified enemy is still present, paused
    // and out of the hit pass; 100 more frames let it finish.
    if (c.purified) {
      EXPECT_FALSE(e->isKill());
      EXPECT_EQ(e->mSeq.get()->mParams.mLocalTimeScale, 0.0f);
      EXPECT_FALSE(e->mHitFlags & cHitWork::kHitEnable);
      frames(100);
    }
    EXPECT_TRUE(e->isKill());
    EXPECT_EQ(items.size(), c.items);
    EXPECT_TRUE(e->mWorkFlags & QelWorkBase::kWorkFlagDead);
    frames(1);
  }
}


TEST_F(EnemyStopTest, DyingInAClothStopWaitsForTheClothToGo) {
  TestEnemy* e = topEnemy({}, QelVec3(100.0f, 100.0f, 0.0f));
  QelTSharedPointer<TestEnemy> held(e);
  frames(1);
  hit(e, typedAttack(49, 1.0f));
  frames(2);
  // Type 48 is the attack a cloth lets through, so it both empties the hit points and releases the
  // cloth.
  hit(e, typedAttack(48, 500.0f));
  ASSERT_TRUE(e->isHpEmpty());
  frames(1);  // the death starts paused; the cloth is released and the stop ends
  EXPECT_FALSE(e->isKill());
  EXPECT_EQ(doubles.gimmicks[0]->releases, 1);
  EXPECT_EQ(e->mStopClothActive, 0);
  // The death was paused while the stop lasted, so it needs one frame at normal speed to complete.
  frames(1);
  EXPECT_TRUE(e->isKill());
}

}  // namespace
