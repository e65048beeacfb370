// Boss 02's shots as a player meets them, fired by a stand-in boss in its
// second arena (x 4576 to 5408) over a floor whose top is y 16, under a
// ceiling whose underside is y 192.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "game/enemy_shots/cEshBossLinks.h"
#include "game/enemy_shots/cEshWorkBs02.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoBossShots.h"

namespace {

// The stage's 345 tiles reach x 5520, so floor and ceiling run on beyond both arena bounds and a
// shot passing a bound still has ground under it.
constexpr float kLeft = 4576.0f, kRight = 5408.0f, kFloor = 16.0f;

// Boss 02 as its shots read it: the arena index as its first creation
// value, its kill flag and a foothold that tests move.
struct Boss : cEmWork, cEshBs02Boss {
  explicit Boss(int32_t arena) : cEmWork(arena, 0, 0, 0) {}
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
  // Any part other than kLegL2 reads as the right leg.
  QelVec3 getFootholdPos(int32_t part) override { return part == kLegL2 ? legL : legR; }
  QelVec3 legL{5000, 60, 0}, legR{5100, 60, 0};
};

// Fires the shots from a boss placed in arena 1. The works are held by reference because the tests
// ask them for their kill flag after the scene may have removed them.
class EshBs02Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kBs02Package, qeldemo::bs02ShotPackage());
    std::vector<std::string> rows(15, std::string(345, '.'));
    // Counted from the top, row 2 of 15 has 12 rows below it, so its underside is at 12 * 16 =
    // 192.
    rows[2] = std::string(345, '#');
    rows.back() = std::string(345, '#');
    stage(rows);
    boss = place(new Boss(1), 6);
    held.emplace_back(boss);
  }
  // The references must go first, so that these works are released while the scene still stands.
  void TearDown() override {
    held.clear();
    EnemySceneTest::TearDown();
  }
  // A null master means the fixture's boss, so this helper cannot make a shot without a master.
  // The 7 is the context word that the creation test reads back.
  cEshWorkBs02* shot(int32_t kind, const QelVec3& at, const QelVec3& target = {}, cWork* master = nullptr) {
    cEshWorkBs02* s = cEshWorkBs02::create(master ? master : boss, kind, at, target, 7);
    held.emplace_back(s);
    return s;
  }
  // The first creation value of a shot is its kind, which tells flames from the other shots of the
  // same class in group 7.
  std::vector<cEshWorkBs02*> flames() {
    std::vector<cEshWorkBs02*> out;
    for (cEshWorkBs02* s : live<cEshWorkBs02>(7))
      if (s->mCreateArgs[0] == cEshWorkBs02::kFlameLeft || s->mCreateArgs[0] == cEshWorkBs02::kFlameRight)
        out.push_back(s);
    return out;
  }
  Boss* boss = nullptr;
  std::vector<cWork::SPtr> held;
};

// No frame is stepped here, so the values checked come from creation alone.
TEST_F(EshBs02Test, CreationSetsUpTheShot) {
  cEshWorkBs02* s = shot(cEshWorkBs02::kRailGun, {5000, 40, 0}, {5100, 40, 0});
  EXPECT_EQ(s->mMasterLink.master(), boss);
  EXPECT_EQ(s->mWorkDef, cEshWorkBs02::kWorkDef);
  EXPECT_EQ(s->getContextWord(), 7u);
  EXPECT_EQ(pos(s).x, 5000.0f);
  EXPECT_EQ(track(s->mSeq.get()), hashName("Toge_in"));
  EXPECT_EQ(s->mTargetPos.x, 5100.0f);
}

TEST_F(EshBs02Test, ARockBouncesWithNineTenthsOfItsFallUntilItLandsPastTheArena) {
  cEshWorkBs02* r = shot(cEshWorkBs02::kRockLeft, {4700, 60, 0});
  std::vector<float> bounces, bounceX;
  for (int n = 0; n < 300 && !r->isKill(); ++n) {
    const float before = r->getTweenVelocity(QelObjController::kPosY);
    frames(1);
    const float after = r->getTweenVelocity(QelObjController::kPosY);
    // A bounce is a frame in which the vertical speed turns from falling or resting to rising. A
    // frame that kills the rock does not count.
    if (!r->isKill() && after > 0.0f && before <= 0.0f) {
      bounces.push_back(after);
      bounceX.push_back(pos(r).x);
    }
  }
  ASSERT_TRUE(r->isKill());
  EXPECT_LT(pos(r).x - 16.0f, kLeft) << "it vanishes on its first landing past the arena's left bound";
  ASSERT_GE(bounces.size(), 2u);
  // Read a frame after the bounce, gravity has taken its first 0.375.
  EXPECT_NEAR(bounces[0], 0.9f * 5.0f - 0.375f, 1e-3f) << "90 % of its 5-pixel fall";
  // The rock's left edge is 16 pixels from its centre. Each bounce must have happened with that
  // edge at 4576 or beyond, a centre of at least 4592; otherwise the rock should have gone at an
  // earlier landing.
  for (float x : bounceX) EXPECT_GE(x - 16.0f, kLeft);
  for (float b : bounces) EXPECT_GE(b, 1.0f - 0.375f);
}

TEST_F(EshBs02Test, SlowBouncesNeverDropBelowOnePixelPerFrame) {
  cEshWorkBs02* r = shot(cEshWorkBs02::kRockRight, {4700, kFloor + 40, 0});
  frames(3);
  // Nine tenths of a 0.5-pixel fall would be 0.45, so the minimum of 1 applies instead; after the
  // first 0.375 of gravity, 0.625 is left to read.
  r->setTweenVelocity(QelObjController::kPosY, -0.5f, QelObjController::kForever);
  ASSERT_GT(until([&] { return r->getTweenVelocity(QelObjController::kPosY) > 0.0f; }, 120), 0);
  EXPECT_FLOAT_EQ(r->getTweenVelocity(QelObjController::kPosY), 1.0f - 0.375f);
}

TEST_F(EshBs02Test, TheBombBurstsInABlastAndTwoFlames112FramesAfterLanding) {
  // In view: the blast, an enemy shell, ends off the screen.
  cEshWorkBs02* b = shot(cEshWorkBs02::kBomb, {200, 40, 0});
  ASSERT_GT(until([&] { return track(b->mSeq.get()) == hashName("Shell_Bomb2"); }, 60), 0);
  const float landY = pos(b).y;
  // The blast is an ordinary enemy shell, so shells() finds it while the bomb and its flames,
  // being of another class, stay out of the count.
  const int fuse = until([&] { return !shells().empty(); }, 200);
  EXPECT_GE(fuse, 111);
  EXPECT_LE(fuse, 113);
  ASSERT_EQ(shells().size(), 1u);
  // Held by reference because shells() lists live works only and the blast is watched until its
  // kill flag is set.
  cEshWork00::SPtr blast(shells()[0]);
  EXPECT_EQ(pos(blast.get()).y, landY + 24.0f);
  EXPECT_EQ(pos(blast.get()).x, 200.0f);
  std::vector<cEshWorkBs02*> f = flames();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(pos(f[0]).x, 184.0f);
  EXPECT_EQ(pos(f[1]).x, 216.0f);
  const int life = until([&] { return blast->isKill(); }, 60);
  EXPECT_GE(life, 39);
  EXPECT_LE(life, 42);
  // The bomb outlives its burst to wait for the blast, and needs a further frame to notice that it
  // has ended.
  frames(1);
  EXPECT_TRUE(b->isKill()) << "the bomb ends once its blast has";
}

TEST_F(EshBs02Test, FlamesSpreadOutwardEveryTenFramesUntilTheArenaEdge) {
  struct Case {
    int32_t kind;
    float x;
    int successors;
  };
  // The counts fit steps of 16 pixels that must stay inside the arena: from 5360 the flames reach
  // 5376 and 5392, and the next step would be the edge at 5408. On the left, 4608 leads to 4592
  // and then to the edge at 4576.
  for (const Case c : {Case{cEshWorkBs02::kFlameRight, kRight - 16, 0}, Case{cEshWorkBs02::kFlameRight, kRight - 48, 2},
                       Case{cEshWorkBs02::kFlameLeft, kLeft + 16, 0}, Case{cEshWorkBs02::kFlameLeft, kLeft + 32, 1}}) {
    SCOPED_TRACE(c.x);
    cEshWorkBs02* f = shot(c.kind, {c.x, kFloor, 0});
    const int first = until([&] { return flames().size() > 1; }, 20);
    if (c.successors > 0) {
      EXPECT_GE(first, 10) << "the first successor comes after 10 frames";
      EXPECT_LE(first, 11);
    } else {
      EXPECT_EQ(first, -1);
    }
    int most = 0;
    for (int n = 0; n < 120; ++n) {
      frames(1);
      most = std::max(most, static_cast<int>(flames().size()));
    }
    EXPECT_TRUE(f->isKill());
    EXPECT_TRUE(flames().empty());
    // This bounds the flames burning at one moment, the first included; it is not a total over the
    // run.
    EXPECT_LE(most, c.successors + 1);
  }
}

TEST_F(EshBs02Test, TheBossEndingEndsEveryShotTheNextFrame) {
  std::vector<cEshWorkBs02*> shots = {shot(cEshWorkBs02::kRockLeft, {5000, 40, 0}),
                                      shot(cEshWorkBs02::kFlameLeft, {5000, kFloor, 0}),
                                      shot(cEshWorkBs02::kSpikeRight, {}), shot(9, {5000, 40, 0})};
  // All shots must outlive these 40 frames, so that their end below can be put down to the boss.
  frames(40);
  for (cEshWorkBs02* s : shots) ASSERT_FALSE(s->isKill());
  boss->setKill(true);
  frames(1);
  for (cEshWorkBs02* s : shots) EXPECT_TRUE(s->isKill()) << s->mCreateArgs[0];
}

TEST_F(EshBs02Test, AShotWithoutAMasterOrWithABadArenaEnds) {
  // Calls create directly because shot() would put the fixture's boss in place of the null master.
  cEshWorkBs02* orphan = cEshWorkBs02::create(nullptr, cEshWorkBs02::kRailGun, {5000, 40, 0}, {}, 0);
  held.emplace_back(orphan);
  Boss* stray = place(new Boss(2), 6);
  held.emplace_back(stray);
  cEshWorkBs02* lost = shot(cEshWorkBs02::kRockLeft, {5000, 40, 0}, {}, stray);
  frames(1);
  EXPECT_TRUE(orphan->isKill());
  EXPECT_TRUE(lost->isKill()) << "an arena index outside 0 and 1 names no bounds";
}

TEST_F(EshBs02Test, ASpikeFollowsItsLegUntilItHasRetracted) {
  cEshWorkBs02* left = shot(cEshWorkBs02::kSpikeLeft, {});
  cEshWorkBs02* right = shot(cEshWorkBs02::kSpikeRight, {});
  // The spike's life is its track coming out, a hold of 240 frames and its track going back in;
  // the check below allows 4 frames more for the changes between them.
  const int expected = static_cast<int>(qeldemo::kBs02SpikeIn + 240 + qeldemo::kBs02SpikeOut);
  int n = 0;
  while (!left->isKill() && n < 400) {
    // The leg moves before the step and the spike must match it right after, so it reads the
    // foothold anew every frame with no lag. The right leg stands still, which shows that each
    // spike follows its own leg.
    boss->legL.x += 1.0f;
    frames(1);
    ++n;
    if (!left->isKill()) {
      EXPECT_EQ(pos(left).x, boss->legL.x) << n;
      EXPECT_EQ(pos(right).x, boss->legR.x);
    }
  }
  EXPECT_GE(n, expected);
  EXPECT_LE(n, expected + 4);
  EXPECT_TRUE(right->isKill());
}

TEST_F(EshBs02Test, TheRailgunTurnsItsBoltTowardItsTarget) {
  struct Case {
    QelVec3 target;
    float rotation;
  };
  const float pi = std::numbers::pi_v<float>;
  // Rotation 0 points up and positive angles turn counterclockwise, so a target to the right gives
  // -pi/2 and one to the left pi/2. Straight down must come out as +pi: -pi is the same direction
  // but would fail the comparison.
  for (const Case c : {Case{{5100, 40, 0}, -pi / 2}, Case{{5000, -60, 0}, pi}, Case{{5000, 140, 0}, 0.0f},
                       Case{{4900, 40, 0}, pi / 2}}) {
    cEshWorkBs02* s = shot(cEshWorkBs02::kRailGun, {5000, 40, 0}, c.target);
    frames(1);
    EXPECT_NEAR(s->mObjController.mRotation.z, c.rotation, 1e-5f);
    EXPECT_EQ(pos(s).x, 5000.0f) << "the bolt does not move";
  }
  cEshWorkBs02* s = shot(cEshWorkBs02::kRailGun, {5000, 40, 0}, {5100, 40, 0});
  // A bolt that does not end within 60 frames gives -1 here and fails the check below, so both a
  // missing end and an early one are caught.
  const int life = until([&] { return s->isKill(); }, 60);
  EXPECT_GE(life, static_cast<int>(qeldemo::kBs02Thunder));
}

TEST_F(EshBs02Test, TheCeilingRockRisesUntilItMeetsTheCeiling) {
  cEshWorkBs02* r = shot(cEshWorkBs02::kRockReady, {5000, 40, 0});
  frames(1);
  EXPECT_EQ(r->mHitFlags & cHitWork::kHitEnable, 0u) << "it hurts nothing on its way up";
  // The ceiling is 192 - 40 = 152 pixels above the start. The range allows a climb of roughly 7 to
  // 12 pixels a frame, counting the frame already stepped.
  const int n = until([&] { return r->isKill(); }, 40);
  EXPECT_GE(n, 12);
  EXPECT_LE(n, 20);
}

TEST_F(EshBs02Test, AKindBeyondTheTableWaitsForItsMaster) {
  cEshWorkBs02* s = shot(12, {5000, 40, 0});
  // Long enough for a shot with a life of its own to end; this one must stay in place without ever
  // taking up an action.
  frames(300);
  EXPECT_FALSE(s->isKill());
  EXPECT_EQ(s->mActionHash, 0u);
  EXPECT_EQ(pos(s).x, 5000.0f);
}

}  // namespace
