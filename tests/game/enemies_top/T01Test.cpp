#include <cmath>
#include <map>
#include <vector>

#include "game/actor/cAngleMoveControls.h"
#include "game/enemies_top/cEmWorkT01.h"
#include "game/events/EvCmdSeqDemo.h"
#include "tests/game/enemy_shots/EnemyFixture.h"

namespace {

class T01Test : public EnemySceneTest {
 protected:
  cEmWorkT01* t01(const QelVec3& at, int32_t variant = 0, int32_t group = 0, int32_t order = 0) {
    cEmWorkT01* e = place(new cEmWorkT01(variant, group, order, 0), 6);
    e->setPosition(at.x, at.y, at.z);
    held.push_back(e);
    return e;
  }
  static bool attacking(cEmWorkT01* e) { return track(e->mSeq.get()) == hashName("Attack"); }
  std::vector<cEmWorkT01::SPtr> held;
};

TEST_F(T01Test, EachVariantHasItsIdAndPalette) {
  struct Case {
    int32_t variant;
    const char* id;
    const char* wait;
  };
  for (const Case& c : {Case{0, "EMH01_01", "01_Wait"}, Case{1, "EMH01_02", "02_Wait"},
                        Case{2, "EMH01_03", "03_Wait"}, Case{5, "EMH01_01", "01_Wait"}}) {
    cEmWorkT01* e = t01({100, 100, 0}, c.variant);
    EXPECT_STREQ(e->getHitParamLabel(), c.id) << "variant " << c.variant;
    EXPECT_EQ(e->mPaletteLabels[0], hashName(c.wait)) << "variant " << c.variant;
    EXPECT_EQ(e->mWorkDef, cEmWorkT01::kWorkDef);
    EXPECT_EQ(e->getViewType(), cActWork::kViewTop);
  }
}

TEST_F(T01Test, ALoneT01GlidesTowardThePlayerThenFiresOneAimedSmallShell) {
  openStage();
  playerAt({300, 100, 0}, cTestPlayer::kPilot, cActWork::kViewTop);
  cEmWorkT01* e = t01({100, 100, 0});
  ASSERT_GT(until([&] { return track(e->mSeq.get()) == hashName("Move"); }, 45), 0) << "waits 10 to 40 frames";
  bool scaled = false;
  ASSERT_GT(until([&] {
              const float vx = e->getTweenVelocity(QelObjController::kPosX);
              const float vy = e->getTweenVelocity(QelObjController::kPosY);
              const float expect = std::sqrt(vx * vx + vy * vy) / 0.6f;
              if (track(e->mSeq.get()) == hashName("Move") && expect > 0.0f)
                scaled = scaled || std::fabs(e->mSeq.get()->mParams.mLocalTimeScale - expect) < 1e-4f;
              return e->mActionHash == hashName("coActionAttack");
            },
                  400),
            0);
  EXPECT_TRUE(scaled) << "the Move animation runs at |v| / 0.6";
  EXPECT_EQ(e->mSeq.get()->mParams.mLocalTimeScale, 1.0f) << "and back to 1 for the attack";
  EXPECT_GT(pos(e).x, 130.0f) << "glided toward the player";
  EXPECT_GT(e->mCounterTime, 85.0f) << "the counter window is open";
  ASSERT_GT(until([&] { return !shells().empty(); }, 40), 30) << "30 + 6 frames after the attack began";
  cEshWork00* shell = shells().front();
  EXPECT_EQ(shell->mSeqHash, hashName("Shell_S"));
  auto* move = cBaseAngleMoveControl::dtiCast(shell->getMoveControl());
  ASSERT_NE(move, nullptr);
  EXPECT_NEAR(move->mSpeed, 3.0f, 1e-4f);
  QelVec3 centre;
  e->getCenterPos(centre);
  EXPECT_NEAR(pos(shell).x, centre.x, 4.0f) << "from the enemy's centre";
  EXPECT_LT(std::fabs(std::remainder(move->mAngle, 360.0f)), 10.0f) << "aimed at the player";
  EXPECT_EQ(shells().size(), 1u);
  ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionWait"); }, 40), 0);
}

TEST_F(T01Test, APreyWithoutEatersGlidesTowardThePlayer) {
  openStage();
  playerAt({100, 200, 0}, cTestPlayer::kPilot, cActWork::kViewTop);
  cEmWorkT01* e = t01({100, 60, 0}, cEmWorkT01::kPrey);
  QelVec3 target;
  EXPECT_FALSE(e->findNearestEater(target));
  ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionAttack"); }, 400), 0);
  EXPECT_GT(pos(e).y, 90.0f);
}

TEST_F(T01Test, AGroupAttacksInOrderOfItsThirdValueEachTenFramesAfterTheOneBefore) {
  openStage();
  playerAt({208, 200, 0}, cTestPlayer::kPilot, cActWork::kViewTop);
  // Created out of order; a fifth with another group value attacks alone.
  struct Member {
    int32_t order;
    float x;
  };
  std::vector<cEmWorkT01*> group;
  for (const Member& m : {Member{2, 60}, Member{0, 140}, Member{1, 220}, Member{3, 300}})
    group.push_back(t01({m.x, 60, 0}, cEmWorkT01::kGroup, 5, m.order));
  cEmWorkT01* other = t01({380, 60, 0}, cEmWorkT01::kGroup, 6, 0);
  std::map<cEmWorkT01*, int> began;
  for (int frame = 1; frame <= 400 && began.size() < 5; ++frame) {
    frames(1);
    for (cEmWorkT01* e : group)
      if (attacking(e) && !began.count(e)) began[e] = frame;
    if (attacking(other) && !began.count(other)) began[other] = frame;
  }
  ASSERT_EQ(began.size(), 5u);
  // By order value: group[1] (0), group[2] (1), group[0] (2), group[3] (3);
  // a member that runs before its predecessor in the frame sees the flag a
  // frame later.
  for (auto [before, after] : {std::pair{group[1], group[2]}, {group[2], group[0]}, {group[0], group[3]}}) {
    EXPECT_GE(began[after] - began[before], 10) << "order " << after->mCreateArgs[2];
    EXPECT_LE(began[after] - began[before], 11) << "order " << after->mCreateArgs[2];
  }
  // After its shot each waits until every member has begun; then all go on.
  ASSERT_GT(until([&] {
              for (cEmWorkT01* e : group)
                if (e->mActionHash != hashName("coActionWait")) return false;
              return true;
            },
                  120),
            0);
  for (cEmWorkT01* e : group) {
    EXPECT_EQ(e->mIsAttackWait, 0);
    EXPECT_EQ(e->mIsAttackEnd, 0);
  }
}

TEST_F(T01Test, GroupQuestionsForALoneMemberAndEqualOrderValues) {
  cEmWorkT01* lone = t01({100, 100, 0}, cEmWorkT01::kGroup, 9, 4);
  lone->mIsAttackWait = 1;
  EXPECT_FALSE(lone->isGroupNotReady()) << "no one to wait for";
  EXPECT_FALSE(lone->isPredecessorAttacking()) << "no predecessor";

  cEmWorkT01* first = t01({100, 100, 0}, cEmWorkT01::kGroup, 1, 0);
  cEmWorkT01* a = t01({100, 100, 0}, cEmWorkT01::kGroup, 1, 1);
  cEmWorkT01* b = t01({100, 100, 0}, cEmWorkT01::kGroup, 1, 1);
  cEmWorkT01* late = t01({100, 100, 0}, cEmWorkT01::kGroup, 1, 1);
  (void)late;
  EXPECT_TRUE(a->isPredecessorAttacking()) << "the order-0 member has not begun";
  first->mIsAttackEnd = 1;
  EXPECT_FALSE(a->isPredecessorAttacking());
  EXPECT_FALSE(b->isPredecessorAttacking()) << "an equal order value is no predecessor";
  // Ready only once every member waits; the release clears them all.
  a->mIsAttackWait = 1;
  EXPECT_TRUE(a->isGroupNotReady());
  for (cEmWorkT01* e : {first, b, late}) e->mIsAttackWait = 1;
  EXPECT_FALSE(a->isGroupNotReady());
  a->releaseGroupWait();
  for (cEmWorkT01* e : {first, a, b, late}) EXPECT_EQ(e->mIsAttackWait, 0);
  EXPECT_EQ(lone->mIsAttackWait, 1) << "another group is left alone";
}

TEST_F(T01Test, OnAClass10TileItIsRemovedWithoutDeathOrDrop) {
  std::vector<std::string> rows(14, std::string(26, '.'));
  rows[8][6] = 'c';  // the tile from (96, 96) to (112, 112)
  rows.push_back(std::string(26, '#'));
  stage(rows);
  cEmWorkT01* e = t01({104, 100, 0});
  ASSERT_GT(until([&] { return e->isKill(); }, 3), 0);
  EXPECT_EQ(e->mWorkFlags & QelWorkBase::kWorkFlagDead, 0u) << "not defeated";
  EXPECT_EQ(effectsPlaying("Death_M"), 0);
}

TEST_F(T01Test, AnEatenT01StepsToItsTargetAndIsPutThereWhenStopped) {
  openStage();
  cEmWorkT01* e = t01({100, 100, 0});
  frames(1);
  e->startActionEaten({100, 110, 0}, {0, 2, 0});
  frames(1);
  EXPECT_EQ(e->getMoveControl(), nullptr);
  EXPECT_EQ(pos(e).y, 102.0f) << "a step in its first frame";
  frames(4);
  EXPECT_EQ(pos(e).y, 110.0f);
  EXPECT_EQ(e->mActionHash, hashName("coActionEaten"));
  frames(3);
  EXPECT_EQ(pos(e).y, 110.0f) << "arrived: it stays";
  EXPECT_EQ(pos(e).x, 100.0f);

  cEmWorkT01* f = t01({200, 100, 0});
  frames(1);
  f->startActionEaten({260, 100, 0}, {3, 0, 0});
  frames(2);
  f->stopCoroutines(cActWork::kActionPriority);
  EXPECT_EQ(pos(f).x, 260.0f) << "ended from outside: put on the target";
}

// The glide, on a plain actor whose centre is its position.
class GlideTest : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    openStage();
    mover = place(new cActWork, 5);
    mover->setPosition(100, 100, 0);
    glide = mover->createZOR680MoveControl();
  }
  float speed() {
    const float vx = mover->getTweenVelocity(QelObjController::kPosX), vy = mover->getTweenVelocity(QelObjController::kPosY);
    return std::sqrt(vx * vx + vy * vy);
  }
  cActWork* mover = nullptr;
  cZOR680MoveControl* glide = nullptr;
};

TEST_F(GlideTest, ItEasesOffNearTheTargetAndAcceleratesAgainWhenTheTargetMoves) {
  glide->setTarget({140, 100, 0}, 1.0f, 0.05f, 0.05f, 400.0f, 16.0f);
  EXPECT_TRUE(glide->mAccelerating);
  EXPECT_EQ(glide->mVelocity, QelVec3());
  frames(60);
  EXPECT_GT(pos(mover).x, 115.0f);
  EXPECT_FALSE(glide->mAccelerating) << "within 16 pixels: decelerating";
  glide->mTargetPos = {300, 100, 0};
  frames(1);
  EXPECT_TRUE(glide->mAccelerating) << "time is left and the target moved away";
  EXPECT_TRUE(glide->mActive);
}

TEST_F(GlideTest, WhenTimeRunsOutItStopsWhereItIsAndEnds) {
  glide->setTarget({400, 100, 0}, 2.0f, 0.1f, 0.1f, 30.0f, 16.0f);
  frames(30);
  EXPECT_GT(glide->mVelocity.x, 1.0f);
  frames(1);
  EXPECT_FALSE(glide->mAccelerating) << "no time left";
  EXPECT_TRUE(glide->mActive) << "still moving";
  ASSERT_GT(until([&] { return !glide->mActive; }, 40), 0);
  EXPECT_EQ(glide->mVelocity, QelVec3());
  EXPECT_LT(pos(mover).x, 400.0f);
}

TEST_F(GlideTest, ATargetOnTheCentreOrNotANumberGivesAngleZeroAndFiniteMotion) {
  for (const QelVec3& target : {QelVec3(100, 100, 0), QelVec3(std::nanf(""), 100, 0)}) {
    glide->setTarget(target, 1.0f, 0.1f, 0.1f, 10.0f, 0.0f);
    frames(3);
    EXPECT_EQ(glide->mAngle, 0.0f);
    EXPECT_TRUE(std::isfinite(glide->mVelocity.x) && std::isfinite(glide->mVelocity.y));
    EXPECT_TRUE(std::isfinite(pos(mover).x) && std::isfinite(pos(mover).y));
  }
}

// A talk or event demo holds every enemy and enemy shell where it is and
// lets them go on when it ends.
TEST_F(T01Test, AnEventDemoHoldsAGlidingT01AndItsShellUntilItEnds) {
  openStage();
  playerAt({300, 100, 0}, cTestPlayer::kPilot, cActWork::kViewTop);
  cEmWorkT01* e = t01({100, 100, 0});
  EvCmdSeq::cDemo* demo = getGameManager()->getDemo();
  demo->setScene(mScene.get());
  auto moves = [&](const cWork* w) {
    const QelVec3 before = pos(w);
    frames(1);
    return pos(w).x != before.x || pos(w).y != before.y;
  };
  // Held for 30 frames from the frame after the start; moving again within
  // ten frames of the end (the glide sets out slowly).
  auto heldThenFreed = [&](const cWork* w, const char* what) {
    demo->mPause.start();
    frames(1);
    const QelVec3 at = pos(w);
    frames(30);
    EXPECT_EQ(pos(w).x, at.x) << what << " stands still during the demo";
    EXPECT_EQ(pos(w).y, at.y) << what;
    demo->mPause.state()->mActive = false;
    EXPECT_GT(until([&] { return pos(w).x != at.x || pos(w).y != at.y; }, 10), 0) << what << " moves again after it";
  };
  ASSERT_GT(until([&] { return track(e->mSeq.get()) == hashName("Move") && moves(e); }, 60), 0);
  heldThenFreed(e, "the gliding enemy");
  ASSERT_GT(until([&] { return !shells().empty(); }, 400), 0);
  cEshWork00::SPtr shell = shells().front();
  ASSERT_TRUE(moves(shell.get()));
  heldThenFreed(shell.get(), "its shell");
}

}  // namespace
