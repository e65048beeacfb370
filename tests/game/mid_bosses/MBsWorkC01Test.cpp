// Mid-boss C01 in an open top-view room with the camera held on its home
// point: the pattern bag and the shot bits, the identity of every piece,
// the sweep of a side wall carrying its cores, who shoots and who swings by
// level, flame setting a wall alight, damage passed on from the cores, the
// closing walls of pattern D and the death at the last core hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/actor/cEventNotices.h"
#include "game/bosses/cEffBossDead.h"
#include "game/flow/cTaskCamera.h"
#include "game/mid_bosses/cMBsWorkC01.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoMbsC01.h"

namespace {

using Flags = cEventBossRecord::Flags;

// The boss with a way to start a pattern of the test's choosing.
class cTestMBsC01 : public cMBsWorkC01 {
 public:
  using cMBsWorkC01::cMBsWorkC01;
  // The level and mask must be in place before the coroutine starts, and the cleared flags and
  // unit count keep leftovers of the opening pattern, such as a slow or a stop, out of the new
  // one. The default mask 0x07 has three bits set, like a drawn one.
  void begin(uint8_t pattern, uint8_t level, uint8_t mask = 0x07) {
    mPattern = pattern;
    mLevel = level;
    mShotMask = mask;
    mStateFlags = 0;
    mUnitsGone = 0;
    placeForPattern(pattern);
    // Pattern D has a coroutine of its own because a second wall takes part; A, B and C share one
    // and differ by mPattern.
    if (pattern == kPatternD)
      changeAction(&cMBsWorkC01::coActionAtkPatternDForR, "coActionAtkPatternDForR");
    else
      changeAction(&cMBsWorkC01::coActionAtkPatternABC, "coActionAtkPatternABC");
  }
};

// A player-side attacker of one square rectangle with the attack's type
// and ailment word.
struct FlameAttacker : HitRects<cHitWork> {
  // Only x and y of the point reach the base, so its z is dropped. Type and element are free, as
  // it is these two that decide whether a wall catches fire.
  FlameAttacker(const QelVec3& at, uint32_t type, uint32_t element) : HitRects<cHitWork>(0, at.x, at.y) {
    HitAttackData d;
    d.mPower = 1.0f;
    d.mAttackType = type;
    d.mElement = element;
    setAttacks({d});
    attack(0, 0, 24, 0);
  }
};

class MBsWorkC01Test : public EnemySceneTest {
 protected:
  // The event link is set before a boss exists, since the boss reads its go-ahead from that
  // record. The map has no '#' cell, so nothing solid stands in the way of a sweep. Clearing both
  // follow targets leaves the camera to tick().
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kMbsC01Package, qeldemo::mbsC01Package());
    std::vector<std::string> rows(60, std::string(80, '.'));
    startStageScroll(qelscroll::terrainMap(rows, {{'#', enemytest::kSolid}}));
    setEventStateLink(&states);
    frames(1);
    home = QelVec3(640.0f, 480.0f, 0.0f);
    player = playerAt(home + QelVec3(0.0f, -100.0f, 0.0f), cTestPlayer::kPilot, cActWork::kViewTop);
    camera = mScene->getCamera();
    ASSERT_NE(camera, nullptr);
    camera->mFollow[0].reset();
    camera->mFollow[1].reset();
    tick(2);
  }
  // References to bosses go first, while the scene they belong to still stands; the base class
  // tears that down last.
  void TearDown() override {
    held.clear();
    setEventStateLink(nullptr);
    EnemySceneTest::TearDown();
  }
  // The camera is put back before every frame, not once, so that nothing that moves it during a
  // frame can add up over a long run.
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      camera->mPosition = home;
      frames(1);
    }
  }
  // The condition is asked after each frame, so a success is 1 to limit and never 0, and -1 means
  // the limit passed. That is why callers test for more than 0. A condition that only returns
  // false turns this into a plain loop with a look at every frame.
  template <class F>
  int run(F&& done, int limit) {
    for (int n = 1; n <= limit; ++n) {
      tick();
      if (done()) return n;
    }
    return -1;
  }
  // The boss as its set entry makes it, in its fight with hit points set;
  // the pieces of the pattern it opened with are cleared away, so a test
  // starts the pattern it wants.
  cTestMBsC01* fighting(int32_t variant = 0) {
    cTestMBsC01* b = place(new cTestMBsC01(variant, 0, 0, 0), 6);
    b->setPosition(home.x, home.y, home.z);
    held.push_back(b);
    // Both go-aheads are given at once, so the boss waits for neither its appearance nor its
    // battle.
    states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
    EXPECT_GT(run([&] { return b->mActionHash != 0; }, 60), 0) << "the fight began";
    tick(1);
    for (cMBsWorkC01* p : live<cMBsWorkC01>(6))
      if (p != b) p->setKill(true);
    return b;
  }
  // The result holds plain pointers of this moment. Fetch it again after frames in which a piece
  // may have gone, or keep an SPtr to the one you need.
  std::vector<cMBsWorkC01*> pieces(int32_t variant) {
    std::vector<cMBsWorkC01*> out;
    for (cMBsWorkC01* p : live<cMBsWorkC01>(6))
      if (p->variant() == variant) out.push_back(p);
    return out;
  }
  std::vector<cMBsWorkC01*> units() { return pieces(cMBsWorkC01::kUnit); }
  // A hit of the amount on the work, through its damage hooks.
  void hit(cMBsWorkC01* target, int16_t damage) {
    // The contact is handed straight to the target, so the attacker's place does not matter, and
    // type 0 with element 0 lights no wall. The attacker is kept in the list because the contact
    // points at its hit parameters.
    FlameAttacker* a = place(new FlameAttacker(QelVec3(0.0f, 0.0f, 0.0f), 0, 0), 5);
    attackers.push_back(a);
    QelHitContact c;
    c.mOther.mParams = a->mHitParams.get();
    cHitResultData r;
    r.mDamage = damage;
    target->receiveHit(c, 1, r);
  }

  // Both sides write here: the tests set the go-ahead flags, and the boss answers with flags such
  // as kDefeated and kDeathEnded.
  RecordingEventStates states;
  QelVec3 home;
  cTestPlayer* player = nullptr;
  cTaskCamera* camera = nullptr;
  // Keeps a boss readable after its kill, which the death test needs when it looks at isKill() and
  // the work flags.
  std::vector<cMBsWorkC01::SPtr> held;
  std::vector<cWork::SPtr> attackers;
};

TEST_F(MBsWorkC01Test, ShotMaskAlwaysHoldsThreeBitsAndEachBagComesOncePerCycle) {
  // The draw is random, so it is repeated. Three bits out of the five in 0x1f allow ten different
  // masks.
  for (int n = 0; n < 300; ++n) {
    const uint8_t m = cMBsWorkC01::drawShotMask();
    EXPECT_EQ(std::popcount(static_cast<unsigned>(m)), 3) << "draw " << n << " mask " << int(m);
    EXPECT_EQ(m & ~0x1fu, 0u);
  }
  cTestMBsC01::SPtr b = new cTestMBsC01(0, 0, 0, 0);
  for (int run = 0; run < 20; ++run) {
    b->mPatternBag = 0;
    b->mLevel = 0;
    b->placeFirstPattern();
    std::vector<uint8_t> drawn = {b->mPattern};
    // One opening pattern and eleven draws make twelve: the first three, the forced D, then two
    // cycles of four. The level goes up after each draw, so the draws see levels 0, 1, 2 and so
    // on, and drawn[3] is the one made at level 2.
    for (int k = 0; k < 11; ++k) {
      drawn.push_back(b->choosePattern());
      b->mLevel = static_cast<uint8_t>(std::min(b->mLevel + 1, 8));
    }
    // The appearance and the next two complete the bag of three.
    EXPECT_EQ(std::set<uint8_t>(drawn.begin(), drawn.begin() + 3), (std::set<uint8_t>{0, 1, 2})) << "run " << run;
    EXPECT_EQ(drawn[3], cMBsWorkC01::kPatternD) << "the lottery at level 2";
    // The cycles are entries 4 to 7 and 8 to 11. Comparing sets leaves the order inside a cycle
    // free but fails on a repeat, because a repeat pushes another pattern out.
    for (int cycle = 0; cycle < 2; ++cycle) {
      const auto from = drawn.begin() + 4 + cycle * 4;
      EXPECT_EQ(std::set<uint8_t>(from, from + 4), (std::set<uint8_t>{0, 1, 2, 3})) << "run " << run << " cycle "
                                                                                     << cycle;
    }
  }
}

TEST_F(MBsWorkC01Test, PiecesAnswerTheirMastersFightAndCoresGetAFortiethOfItsPoints) {
  cTestMBsC01* b = fighting(1);
  EXPECT_EQ(b->getBossId(), 31);
  EXPECT_EQ(cTestMBsC01::SPtr(new cTestMBsC01(0, 0, 0, 0))->getBossId(), 12);
  // The division drops the remainder, so a maximum below 40 would give cores without points; the
  // next check guards against that.
  EXPECT_EQ(b->mUnitHp, b->getHpMax() / 40);
  EXPECT_GT(b->mUnitHp, 0);
  // Pattern D is used because it also brings the left wall, so one start shows the id passed on to
  // both kinds of piece.
  b->begin(cMBsWorkC01::kPatternD, 3);
  tick(2);
  ASSERT_EQ(units().size(), 5u);
  ASSERT_EQ(pieces(cMBsWorkC01::kLeftWall).size(), 1u);
  EXPECT_EQ(pieces(cMBsWorkC01::kLeftWall)[0]->getBossId(), 31);
  for (cMBsWorkC01* u : units()) {
    EXPECT_EQ(u->getBossId(), 31) << "row " << int(u->mUnitIndex);
    EXPECT_EQ(u->getHp(), b->mUnitHp) << "row " << int(u->mUnitIndex);
    EXPECT_EQ(u->mLevel, 3);
  }
}

TEST_F(MBsWorkC01Test, SideWallSweepsItsPathCarryingItsCoresAndStopsAtTheEnd) {
  cTestMBsC01* b = fighting();
  b->begin(cMBsWorkC01::kPatternA, 0);
  tick(2);
  ASSERT_EQ(units().size(), 5u);
  const float x0 = pos(b).x;
  // One frame is measured alone, after the start has settled, so the difference is the speed
  // itself: 0.37 pixels towards lower x.
  tick(1);
  EXPECT_NEAR(pos(b).x - x0, -0.37f, 1e-3f) << "level 0 moves at the base speed";
  for (cMBsWorkC01* u : units()) {
    const QelVec3 want = pos(b) + QelVec3(cMBsWorkC01::kUnitOffsets[u->mUnitIndex][0],
                                          cMBsWorkC01::kUnitOffsets[u->mUnitIndex][1], 0.0f);
    EXPECT_NEAR((pos(u) - want).length(), 0.0f, 1e-3f) << "row " << int(u->mUnitIndex);
  }
  // The path is 396 pixels long and slowing begins 65 before its end, so 331 pixels are covered at
  // 0.37 a frame. That takes about 895 frames, within the limit of 1200.
  ASSERT_GT(run([&] { return (b->mStateFlags & cMBsWorkC01::kSlow) != 0; }, 1200), 0);
  // The path starts at home.x + 224 = 864, so slowing begins near 864 - 331 = 533. The tolerance
  // of 0.75 allows about two frames of movement.
  EXPECT_NEAR(pos(b).x, home.x + 224.0f - (396.0f - 65.0f), 0.75f) << "slowing over the last 65 pixels";
  tick(600);
  // The end is 864 - 396 = 468. The wall has to stand on it exactly, not merely come near,
  // although its speed fell on the way.
  EXPECT_FLOAT_EQ(pos(b).x, home.x + 224.0f - 396.0f);
  for (cMBsWorkC01* u : units())
    EXPECT_NE(u->mStateFlags & cMBsWorkC01::kCoreShown, 0u) << "row " << int(u->mUnitIndex) << " emerged";
}

TEST_F(MBsWorkC01Test, LevelDecidesWhetherCoresShootOrSwing) {
  // What one level should show over the whole watch: the number of different shells, and whether
  // the cores leave their rows.
  struct Case {
    uint8_t level;
    size_t shells;
    bool swings;
  };
  for (const Case& c : {Case{0, 0, false}, Case{3, 3, false}, Case{7, 0, true}}) {
    SCOPED_TRACE(testing::Message() << "level " << int(c.level));
    cTestMBsC01* b = fighting();
    // Mask 0x15 is binary 10101 and picks three of the five cores. At level 3 each picked core
    // fires once, which makes the three shells; at levels 0 and 7 the same mask gives none.
    b->begin(cMBsWorkC01::kPatternA, c.level, 0x15);
    std::set<cEshWork00*> seen;
    float swing = 0.0f;
    run(
        [&] {
          for (cEshWork00* s : shells()) seen.insert(s);
          for (cMBsWorkC01* u : units())
            if (u->mMaster.get() == b)
              swing = std::max(swing, std::fabs(pos(u).y - pos(b).y - cMBsWorkC01::kUnitOffsets[u->mUnitIndex][1]));
          return false;
        },
        900);
    EXPECT_EQ(seen.size(), c.shells);
    // The limit of 20 tells a real swing from none, and the next check holds the swing to 28
    // pixels.
    EXPECT_EQ(swing > 20.0f, c.swings) << "largest swing " << swing;
    EXPECT_LE(swing, 28.0f + 1e-3f);
    // Pieces and shells of this level must be gone before the next case, or they would be counted
    // there.
    for (cMBsWorkC01* p : live<cMBsWorkC01>(6)) p->setKill(true);
    for (cEshWork00* s : shells()) s->setKill(true);
    held.clear();
    tick(2);
  }
}

TEST_F(MBsWorkC01Test, OnlyFlameSetsAWallAlightAndAWallNeverLosesPoints) {
  struct Case {
    uint32_t type, element;
    bool burns;
  };
  // Types 22 and 23 burn by themselves. Type 5 burns only through element 1, as the last case
  // shows with element 2.
  for (const Case& c : {Case{22, 0, true}, Case{23, 0, true}, Case{5, 1, true}, Case{30, 0, false},
                        Case{5, 2, false}}) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " ailment " << c.element);
    cTestMBsC01* b = fighting();
    b->begin(cMBsWorkC01::kPatternA, 0);
    tick(2);
    const int32_t hp = b->getHp();
    // This one works by overlap, unlike hit(), so it must stand where the wall's rectangle
    // reaches, here 56 pixels to the side of its position.
    FlameAttacker* a = place(new FlameAttacker(pos(b) + QelVec3(-56.0f, 0.0f, 0.0f), c.type, c.element), 5);
    attackers.push_back(a);
    tick(4);
    EXPECT_EQ((b->mStateFlags & cMBsWorkC01::kBurning) != 0, c.burns);
    EXPECT_EQ(b->getHp(), hp);
    a->setKill(true);
    if (c.burns) {
      // Burnt out: the wall is erased and its cores let go, each in a cell.
      ASSERT_GT(run([&] { return (b->mStateFlags & cMBsWorkC01::kErased) != 0; }, 200), 60);
      for (cMBsWorkC01* u : units()) {
        EXPECT_NE(u->mStateFlags & cMBsWorkC01::kBurning, 0u) << "row " << int(u->mUnitIndex);
        ASSERT_NE(u->mCellSeq.get(), nullptr);
        EXPECT_EQ(u->mCellSeq.get()->mParams.mVisible, 1) << "row " << int(u->mUnitIndex);
      }
      ASSERT_FALSE(units().empty());
      // With the wall erased the cores still follow the path at its speed: ten frames of 0.37 are
      // 3.7 pixels.
      const QelVec3 before = pos(units()[0]);
      tick(10);
      EXPECT_NEAR(pos(units()[0]).x - before.x, -3.7f, 1e-2f) << "drifting on along the path";
    }
    for (cMBsWorkC01* p : live<cMBsWorkC01>(6)) p->setKill(true);
    held.clear();
    tick(2);
  }
}

TEST_F(MBsWorkC01Test, DamageToACoreReachesTheBossOnlyUpToTheCoresPoints) {
  cTestMBsC01* b = fighting();
  b->begin(cMBsWorkC01::kPatternC, 0);
  tick(2);
  std::vector<cMBsWorkC01*> u = units();
  ASSERT_EQ(u.size(), 5u);
  const int32_t unitHp = u[0]->getHp();
  struct Case {
    size_t unit;
    int16_t damage;
    int32_t lost;
  };
  // With a single point, half would be 0 and the first case would prove nothing.
  ASSERT_GT(unitHp, 1);
  // Less than a core's points passes on whole; more, only the core's.
  for (const Case& c : {Case{0, int16_t(unitHp / 2), unitHp / 2}, Case{1, 500, unitHp}}) {
    // With cores of 20 points, a hit of 10 takes 10 from the boss and a hit of 500 takes 20. The
    // second case uses another core, because the first has already lost half of its points.
    const int32_t before = b->getHp();
    hit(u[c.unit], c.damage);
    EXPECT_EQ(before - b->getHp(), c.lost) << "damage " << c.damage;
    EXPECT_EQ(b->mLastHitUnit, u[c.unit]->mUnitIndex);
  }
  const int32_t before = b->getHp();
  hit(b, 500);
  EXPECT_EQ(b->getHp(), before) << "the wall itself takes nothing";
}

TEST_F(MBsWorkC01Test, ClosingWallsMoveAtDifferentSpeedsSlowTogetherAndStopWhereTheyMeet) {
  cTestMBsC01* b = fighting();
  b->begin(cMBsWorkC01::kPatternD, 3);
  tick(3);
  ASSERT_EQ(pieces(cMBsWorkC01::kLeftWall).size(), 1u);
  cMBsWorkC01* left = pieces(cMBsWorkC01::kLeftWall)[0];
  const float r0 = pos(b).x, l0 = pos(left).x;
  tick(1);
  // The right wall moves at 0.37f + 0.1 and the left at 0.37f - 0.1, so the gap closes by 0.74f a
  // frame while its middle drifts by 0.1 towards lower x.
  const float f = cMBsWorkC01::speedFactor(3);
  EXPECT_NEAR(pos(b).x - r0, -(0.37f * f + 0.1f), 1e-3f);
  EXPECT_NEAR(pos(left).x - l0, 0.37f * f - 0.1f, 1e-3f);
  ASSERT_GT(run([&] { return (left->mStateFlags & cMBsWorkC01::kSlow) != 0; }, 600), 0);
  // The gap of 130 is twice the 65 pixels over which a single wall slows. The flag is seen on the
  // first frame at or under it, so the gap can be short of 130 by no more than one frame's
  // closing.
  EXPECT_LE(pos(b).x - pos(left).x, 130.0f);
  EXPECT_GT(pos(b).x - pos(left).x, 125.0f);
  EXPECT_NE(b->mStateFlags & cMBsWorkC01::kSlow, 0u);
  ASSERT_GT(run([&] { return (left->mStateFlags & cMBsWorkC01::kStop) != 0; }, 2000), 0);
  EXPECT_NE(b->mStateFlags & cMBsWorkC01::kStop, 0u);
  tick(5);
  EXPECT_FLOAT_EQ(pos(left).x, pos(b).x) << "both stand where they met";
}

TEST_F(MBsWorkC01Test, DeathCentresOnTheLastCoreHitWhichFliesOffWhileTheOthersBurst) {
  cTestMBsC01* b = fighting();
  b->begin(cMBsWorkC01::kPatternA, 0);
  ASSERT_GT(run(
                [&] {
                  // The size is checked as well, since the loop alone would pass on an empty list.
                  for (cMBsWorkC01* u : units())
                    if ((u->mStateFlags & cMBsWorkC01::kCoreShown) == 0) return false;
                  return units().size() == 5;
                },
                1500),
            0);
  // A core passes on at most its own points, so the boss is left with few enough for one core to
  // finish it.
  b->setHp(10);
  // Held by an SPtr because it is read for many frames more, and its place is noted now because
  // the effect must sit where the hit fell.
  cMBsWorkC01::SPtr last = units()[2];
  const QelVec3 at = pos(last.get());
  hit(last.get(), 50);
  EXPECT_TRUE(b->isHpEmpty());
  tick(3);
  EXPECT_EQ(b->mActionHash, hashName("coActionDieCommon"));
  std::vector<cEffBossDead*> effects = live<cEffBossDead>(8);
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_NEAR((effects[0]->mObjController.mPosition - at).length(), 0.0f, 1e-3f);
  EXPECT_EQ(units().size(), 1u) << "the other cores burst at once";
  EXPECT_EQ(units()[0], last.get());
  // The core waits before it flies. Each axis then takes a speed of 3 towards the home point's
  // side, so a core left of home goes right.
  ASSERT_GT(run([&] { return last->getTweenVelocity(QelObjController::kPosX) != 0.0f; }, 400), 0);
  EXPECT_FLOAT_EQ(last->getTweenVelocity(QelObjController::kPosX), home.x >= at.x ? 3.0f : -3.0f);
  EXPECT_FLOAT_EQ(last->getTweenVelocity(QelObjController::kPosY), home.y >= at.y ? 3.0f : -3.0f);
  ASSERT_GT(run([&] { return b->isKill(); }, 600), 0);
  EXPECT_NE(states.boss.mFlags & Flags::kDefeated, 0u);
  EXPECT_NE(b->mWorkFlags & QelWorkBase::kWorkFlagDead, 0u);
}

TEST_F(MBsWorkC01Test, AFightOfDestroyedCoresRunsPatternAfterPatternToTheDeath) {
  // Made without fighting(), which would clear away the pieces of the opening pattern; here that
  // pattern has to run its course like the others.
  cTestMBsC01* b = place(new cTestMBsC01(0, 0, 0, 0), 6);
  b->setPosition(home.x, home.y, home.z);
  held.push_back(b);
  states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
  std::vector<uint8_t> patterns;
  // No level reaches this value, so the opening pattern is noted on the first frame. Afterwards a
  // change of level marks a new pattern.
  uint8_t level = 255;
  const int frames = run(
      [&] {
        if (b->mLevel != level) {
          level = b->mLevel;
          patterns.push_back(b->mPattern);
        }
        // A core is hit only once shown and while it has points. Five cores of a fortieth each
        // take at most an eighth of the boss's points, so one pattern cannot end the fight.
        for (cMBsWorkC01* u : units())
          if ((u->mStateFlags & cMBsWorkC01::kCoreShown) != 0 && u->getHp() > 0) hit(u, 200);
        return (states.boss.mFlags & Flags::kDeathEnded) != 0;
      },
      12000);
  ASSERT_GT(frames, 0) << "patterns seen " << patterns.size();
  EXPECT_NE(states.boss.mFlags & Flags::kDefeated, 0u);
  EXPECT_GE(patterns.size(), 4u);
  EXPECT_NE(std::find(patterns.begin(), patterns.end(), cMBsWorkC01::kPatternD), patterns.end());
}

}  // namespace
