/*
 * Drops the rocks of two bosses into small stages and checks how they fall, bounce, take and deal
 * damage, and vanish with their boss. Each test builds a stage, places a player and a boss,
 * creates rocks from that boss and steps the scene frame by frame. The fixture keeps counted
 * references to bosses and rocks, so their flags stay readable after they are killed. The damage
 * rules are tested by calling the rock's hit functions directly with a made-up contact, without a
 * collision.
 */
#include <string>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "game/actor/cEffBrokenPiece02.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cHitControl.h"
#include "game/bosses/cBsWork.h"
#include "game/enemies_side/cEmWorkBsRock.h"
#include "tests/game/enemies_side/MinionFixture.h"
#include "tests/game/enemy_shots/EnemyFixture.h"

namespace {

constexpr float kFloor = 16.0f;

// A contact whose other side is the work's hit set.
QelHitContact contactWith(cHitWork* other) {
  // Fills in the other side alone. The hit set is borrowed, so the work must outlive the contact.
  QelHitContact c;
  c.mOther.mParams = other->mHitParams.get();
  return c;
}

}  // namespace

class BossMinionsTest : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage("Bs02_01.osb", miniontest::bs02Package());
  }
  void TearDown() override {
    // The references go before the scene is torn down, so no boss or rock outlives it through this
    // list.
    held.clear();
    EnemySceneTest::TearDown();
  }
  // Boss 02's arena floor: a tall stage reaching past x 11232, floor at y 16.
  void arenaStage() {
    // With the ground row added, the stage is 30 rows high. Its 720 columns of 16 reach x 11520,
    // beyond the arena's 11232.
    std::vector<std::string> rows(29, std::string(720, '.'));
    rows.push_back(std::string(720, '#'));
    stage(rows);
  }
  cBsWork* boss(int32_t arena, const QelVec3& at) {
    cBsWork* b = place(new cBsWork(arena, 0, 0, 0, 0), 6);
    b->setPosition(at.x, at.y, at.z);
    held.emplace_back(b);
    return b;
  }
  // Returns its argument so a create call can be wrapped in place; the list then keeps the rock
  // readable after its kill.
  template <class R>
  R* hold(R* rock) {
    held.emplace_back(rock);
    return rock;
  }
  std::vector<cEmWork::SPtr> held;
};

TEST_F(BossMinionsTest, ABoss02RockBouncesInsideItsArenaAndEndsAtItsFirstLandingOutside) {
  arenaStage();
  playerAt({10800, kFloor, 0});
  struct Case {
    const char* what;
    int32_t arena;
    float x;
    int32_t direction;
    bool bounces;
  };
  // The arena number picks the range: 10700 lies inside arena 0 and 10500 to its left, 4900 lies
  // inside arena 1, and arena 2 has no range, so its rock ends at the first landing.
  for (const Case& c : {Case{"inside", 0, 10700, 1, true}, Case{"left of it", 0, 10500, 0, false},
                        Case{"the other arena", 1, 4900, 1, true}, Case{"no such arena", 2, 10700, 1, false}}) {
    cBsWork* b = boss(c.arena, {c.x, 300, 0});
    cEmWorkBs02* rock = hold(createBs02Rock(b, {c.x, 420, 0}, c.direction));
    ASSERT_NE(rock, nullptr);
    frames(30);
    EXPECT_EQ(rock->mLanded, 0) << c.what << ": terrain is off for 60 frames";
    // Ten frames ahead the rock is 50 lower, a fall of 5 a frame.
    const QelVec3 predicted = rock->predictPosition(10);
    EXPECT_NEAR(predicted.y, pos(rock).y - 50.0f, 0.01f) << c.what;
    ASSERT_GT(until([&] { return rock->mLanded != 0 || rock->isKill(); }, 120), 0) << c.what;
    EXPECT_TRUE(rock->mLanded) << c.what;
    EXPECT_EQ(rock->predictPosition(10), QelVec3()) << c.what << ": a landed rock predicts nothing";
    // Landing and its outcome are a frame apart: a rock outside is killed in this frame, one
    // inside is on its way up.
    frames(1);
    EXPECT_EQ(rock->isKill(), !c.bounces) << c.what;
    if (c.bounces) EXPECT_GT(rock->getTweenVelocity(QelObjController::kPosY), 3.5f) << c.what;
    rock->setKill(true);
    b->setKill(true);
    frames(1);
  }
}

TEST_F(BossMinionsTest, ASlowBoss02LandingStillBouncesAtOnePixelPerFrame) {
  arenaStage();
  playerAt({10800, kFloor, 0});
  cBsWork* b = boss(0, {10700, 300, 0});
  cEmWorkBs02* rock = hold(createBs02Rock(b, {10700, 340, 0}, 1));
  // One frame more than the 60 without terrain, so the slow fall set next can end in a landing.
  frames(61);
  // Landing at 0.5 is slower than the bounce of 1 expected below, so that bounce must come from a
  // lower limit and not from the landing speed.
  rock->setTweenVelocity(QelObjController::kPosY, -0.5f, QelObjController::kForever);
  ASSERT_GT(until([&] { return rock->mLanded != 0; }, 400), 0);
  // Launched at 1 on the landing frame, one frame of gravity already taken.
  EXPECT_NEAR(rock->getTweenVelocity(QelObjController::kPosY), 1.0f - 0.375f, 1e-4f);
  EXPECT_FALSE(rock->isKill());
}

TEST_F(BossMinionsTest, ABoss04RockDiesOfOneBreakingHitAndBreaksTheFrameAfterHurtingABoss) {
  openStage();
  playerAt({300, kFloor, 0});
  cBsWork* b = boss(0, {100, kFloor, 0});
  cEmWorkBs04* rock = hold(createBs04Rock(b, {200, 120, 0}));
  frames(2);
  const cHitControlChara* chara = rock->charaHitControl();
  ASSERT_NE(chara, nullptr);
  // The cases deal 1 damage and expect it raised to the full hit points, which could not be told
  // apart if the maximum were 1.
  ASSERT_GT(chara->mHpMax, 1);
  enemytest::Firer* shooter = firerAt({150, kFloor, 0});
  struct Case {
    const char* what;
    cHitWork* attacker;
    uint32_t type;
    bool breaks;
  };
  for (const Case& c : {Case{"type 11", shooter, 11, true}, Case{"by the boss", b, 0, true},
                        Case{"an ordinary hit", shooter, 0, false}}) {
    cHitResultData r;
    r.mAttack.mAttackType = c.type;
    r.mDamage = 1;
    rock->filterTakenDamage(contactWith(c.attacker), r);
    EXPECT_EQ(r.mDamage, c.breaks ? chara->mHpMax : 1) << c.what;
  }
  EXPECT_FALSE(rock->onDamageDealt(contactWith(shooter), 1));
  EXPECT_EQ(rock->mHitBoss, 0) << "only a boss counts";
  rock->onDamageDealt(contactWith(b), 1);
  EXPECT_EQ(rock->mHitBoss, 1);
  // The hit on the boss just sets a flag; the rock enters its death action in the next frame and
  // is killed in the one after.
  frames(1);
  EXPECT_EQ(rock->mActionHash, hashName("coActionDieCommon"));
  frames(1);
  EXPECT_TRUE(rock->isKill());
  bool debris = false;
  for (const auto& c : mScene->context().layerTask(cEffBrokenPiece02::kSceneLayer)->getChildren())
    debris = debris || dynamic_cast<cEffBrokenPiece02*>(c.get()) != nullptr;
  EXPECT_TRUE(debris) << "it broke into debris";
}

TEST_F(BossMinionsTest, TheRocksVanishAtOnceWhenTheirBossEnds) {
  openStage();
  playerAt({300, kFloor, 0});
  for (bool dropped : {false, true}) {
    // Placed by hand instead of through boss(), whose list would keep the boss alive and leave the
    // dropped case untested.
    cBsWork::SPtr b(place(new cBsWork(0, 0, 0, 0, 0), 6));
    b->setPosition(100, kFloor, 0);
    cEmWorkBs04* rolling = hold(createBs04Rock(b.get(), {200, 120, 0}));
    cEmWorkBs02* flying = hold(createBs02Rock(b.get(), {220, 200, 0}, 1));
    frames(3);
    ASSERT_FALSE(rolling->isKill());
    b->setKill(true);
    // In this case the boss may be freed before the rocks run again, so they must cope with an
    // empty link as well as with a killed boss.
    if (dropped) b = nullptr;
    frames(1);
    EXPECT_TRUE(rolling->isKill()) << dropped;
    EXPECT_TRUE(flying->isKill()) << dropped;
    EXPECT_NE(rolling->mActionHash, hashName("coActionDieCommon")) << "no death of its own";
    b = nullptr;
    frames(1);
    EXPECT_FALSE(rolling->mOwner) << "the link emptied with the boss";
  }
}
