/*
 * Steps a small top-view scene frame by frame to test two enemies: one that releases three
 * circling shots at a time, eats prey and then spits out a ball, and the ball itself, which
 * bounces off walls and can be batted by the player. Each test builds a stage, places its actors
 * through the fixture's helpers, and then steps frames until a condition holds or a frame limit
 * runs out. The helpers give raw pointers into the scene, so some tests also hold an SPtr while
 * more frames run. Cases that share a stage kill their actors and step one more frame before the
 * next case starts.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/math/QelMatrix.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_top/cEmWorkT06.h"
#include "game/enemies_top/cEmWorkT06_2.h"
#include "game/enemy_shots/cEshWorkT06.h"
#include "game/gimmicks/cGmkWork05.h"
#include "game/gimmicks/cItmWork00.h"
#include "tests/game/enemies_top/EaterFixture.h"

namespace {

class T06Test : public EaterSceneTest {
 protected:
  cEmWorkT06* t06(const QelVec3& at, int32_t a = 0) { return enemy(new cEmWorkT06(a, 0, 0, 0), at); }
  // The creation value is a whole number, so a heading loses its fraction here: 59.9 would become
  // 59.
  cEmWorkT06_2* ball(const QelVec3& at, float headingDeg, int32_t a = 0, int32_t kind = 0) {
    cEmWorkT06_2* b = enemy(new cEmWorkT06_2(a, static_cast<int32_t>(headingDeg), kind, 0), at);
    return b;
  }
  // Derived from the velocity, so it means something only while the ball moves. Angles run
  // clockwise from straight up: 90 flies right, 180 down, 270 left.
  static double heading(const cEmWorkT06_2* b) { return eatertest::headingDeg(b->mVelocity.x, b->mVelocity.y); }
  std::vector<cItmWork00*> items() {
    std::vector<cItmWork00*> out;
    // A killed item can still be a child of the layer, so the list leaves it out by its kill flag.
    for (const auto& c : mScene->context().layerTask(10)->getChildren())
      if (cItmWork00* i = cItmWork00::dtiCast(c.get()))
        if (!i->isKill()) out.push_back(i);
    return out;
  }
};

// ---- T06 ----

TEST_F(T06Test, EachAttackReleasesThreeSpinnersAndNoneWhileOneLives) {
  openTop();
  cEmWorkT06* e = t06({200, 100, 0});
  keyPlayer({330, 200, 0});
  std::vector<cEshWorkT06*> first;
  // The list is filled anew on each poll, so it ends up holding the three shots of the very frame
  // on which the count reached 3.
  ASSERT_GT(until([&] { return (first = inGroup7<cEshWorkT06>()).size() == 3; }, 30), 0);
  std::vector<float> phases;
  for (cEshWorkT06* s : first) {
    // A shot has already moved on by one step when it is first seen, so one step is taken off. The
    // 360 added before fmod keeps the result from going negative: a shot that started at 0 gives
    // 360, which folds to 0, and one that started at 120 gives 480, which folds to 120.
    phases.push_back(std::fmod(s->mPhase - cEshWorkT06::kPhaseStep + 360.0f, 360.0f));
    EXPECT_EQ(s->mCentre, QelVec3(200, 120, 0)) << "20 above the origin";
  }
  // Sorted because only the set of phases matters, not which shot got which.
  std::sort(phases.begin(), phases.end());
  EXPECT_EQ(phases, (std::vector<float>{0.0f, 120.0f, 240.0f}));
  std::vector<cEshWorkT06::SPtr> keep(first.begin(), first.end());
  for (int n = 0; n < 70; ++n) {
    frames(1);
    ASSERT_EQ(inGroup7<cEshWorkT06>().size(), 3u) << "frame " << n << ": no attack while one lives";
  }
  // The count has to be seen at zero first. Without this wait the next check would be met at once
  // by the three old shots.
  ASSERT_GT(until([&] { return e->countLiveShots() == 0; }, 60), 0);
  EXPECT_GT(until([&] { return e->countLiveShots() == 3; }, 30), 0) << "the next attack once all are gone";
}

TEST_F(T06Test, APassiveT06OnlyWatchesAndBlinksAndCanBeKilled) {
  openTop();
  cEmWorkT06* e = t06({200, 100, 0}, cEmWorkT06::kPassive);
  keyPlayer({200, 40, 0});
  // The prey stands 50 above, nearer than the 65 at which an ordinary T06 takes it in the test of
  // eating, so it is the passive kind that keeps the predation flag clear.
  prey({200, 150, 0});
  bool blinked = false;
  for (int n = 0; n < 300; ++n) {
    frames(1);
    ASSERT_TRUE(inGroup7<cEshWorkT06>().empty()) << "frame " << n;
    ASSERT_EQ(e->mStateFlags & cEmWorkT06::kPredation, 0u) << "frame " << n;
    blinked = blinked || track(e->mSeq.get()) == hashName("Blink_Close");
  }
  EXPECT_TRUE(blinked);
  for (int i = 0; i < 20 && !e->isHpEmpty(); ++i) strike(e, 1, 10.0f);
  EXPECT_GT(until([&] { return e->isKill(); }, 30), 0);
}

TEST_F(T06Test, ThePlayerStraightAboveLiftsTheEyeTo15) {
  openTop();
  cEmWorkT06* e = t06({200, 100, 0}, cEmWorkT06::kPassive);
  keyPlayer({200, 180, 0});
  frames(2);
  // Elements 12 and 13 are the eye's x and y offset. The player shares the T06's x, so only the
  // upward part is left: 13 + 2 = 15, compared without tolerance.
  const QelMatrix& m = e->mEyeSeq.get()->mParams.mLocalMatrix;
  EXPECT_EQ(m[12], 0.0f);
  EXPECT_EQ(m[13], 15.0f) << "2 above its rest point 13 above the origin";
  EXPECT_STREQ(e->getHitParamLabel(), "EMH06_01");
  EXPECT_EQ(e->mWorkDef, cEmWorkT06::kWorkDef);
}

TEST_F(T06Test, AfterEatingItSpitsOneBallFromItsCentreAtThePlayerAndDies) {
  openTop();
  cEmWorkT06* e = t06({200, 100, 0});
  keyPlayer({200, 20, 0});
  cEmWorkT01* t = prey({200, 165, 0});
  ASSERT_GT(until([&] { return (e->mStateFlags & cEmWorkT06::kPredation) != 0; }, 60), 0);
  // The behaviour it shares with T05 shows nothing of its own: the type
  // chain goes straight to cEmWork and the action keeps its own name.
  EXPECT_EQ(cEmWorkT06::sDTI.getParent(), &cEmWork::sDTI);
  EXPECT_EQ(e->mActionHash, hashName("coActionPredation"));
  // Read once the predation has begun, so the equality below shows that this one strike took
  // nothing.
  const int32_t hp = e->getHp();
  strike(e, 1);
  EXPECT_EQ(e->getHp(), hp) << "guarded during the predation";
  ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionShotSpiner"); }, 200), 0);
  EXPECT_TRUE(t->isKill());
  std::vector<cEmWorkT06_2*> balls;
  ASSERT_GT(until([&] { return !(balls = inGroup7<cEmWorkT06_2>()).empty(); }, 200), 0);
  ASSERT_EQ(balls.size(), 1u);
  cEmWorkT06_2::SPtr keep(balls[0]);
  EXPECT_EQ(e->mHitFlags & cHitWork::kHitEnable, 0u);
  QelVec3 centre;
  e->getCenterPos(centre);
  // The placed position is compared because the current one may already include some flight.
  EXPECT_EQ(balls[0]->mPlacedPos, centre) << "it leaves at the centre";
  EXPECT_EQ(balls[0]->mCreateArgs[0], 2);
  EXPECT_NEAR(heading(balls[0]), 180.0, 0.01) << "aimed down at the player";
  const int died = until([&] { return e->isKill(); }, 60);
  EXPECT_EQ(died, 41) << "40 frames after the ball";
}

// ---- T06_2 ----

TEST_F(T06Test, TheBallLeavesEachWallAt35DegreesFromItsNormal) {
  struct Case {
    const char* what;
    QelVec3 at;
    float start;
    double leaves;
  };
  // A room with walls on every side, inside x 16 to 400 and y 16 to 224.
  std::vector<std::string> rows(15, "#" + std::string(24, '.') + "#");
  // The first and last rows are solid, which leaves 24 open columns and 13 open rows of 16 pixels:
  // x 16 to 400, y 16 to 224.
  rows.front() = rows.back() = std::string(26, '#');
  topStage(rows);
  // The expected heading is the wall's normal plus or minus 35, with the sign that keeps the ball
  // going the same way along the wall. On the floor (normal 0) a ball flying right leaves at 35
  // and one flying left at 325; on the left wall (normal 90) up gives 55 and down 125. A head-on
  // hit has no such side: the ceiling sends it to 180 + 35 = 215, the right wall to 270 - 35 =
  // 235.
  const Case cases[] = {
      {"down and right onto the floor", {200, 40, 0}, 150, 35},
      {"down and left onto the floor", {200, 40, 0}, 210, 325},
      {"left and up onto the left wall", {40, 120, 0}, 300, 55},
      {"left and down onto the left wall", {40, 120, 0}, 240, 125},
      {"straight up onto the ceiling", {200, 200, 0}, 0, 215},
      {"up and right onto the ceiling", {200, 200, 0}, 30, 145},
      {"straight right onto the right wall", {376, 120, 0}, 90, 235},
      {"right and up onto the right wall", {376, 120, 0}, 60, 305},
      {"into the lower left corner: the floor wins", {32, 32, 0}, 225, 325},
  };
  for (const Case& c : cases) {
    cEmWorkT06_2* b = ball(c.at, c.start);
    frames(1);
    // The loop compares with this measured heading, not with c.start. The heading comes from float
    // velocities, so an exact comparison with the nominal angle could report a bounce before there
    // was one.
    const double start = heading(b);
    EXPECT_NEAR(start, c.start, 0.01) << c.what;
    double got = -1;
    // With no bounce in 60 frames got stays at -1, which matches no expected heading.
    for (int n = 0; n < 60 && got < 0; ++n) {
      frames(1);
      if (heading(b) != start) got = heading(b);
    }
    EXPECT_NEAR(got, c.leaves, 0.01) << c.what;
    b->setKill(true);
    frames(1);
  }
}

TEST_F(T06Test, BattingSendsTheBallTheWayThePlayerFaces) {
  openTop();
  struct Case {
    int32_t key;
    float start;
    double leaves;
  };
  // Key 2 faces down and right (135): +35 while flying right, -35 otherwise.
  const Case cases[] = {{2, 60, 170}, {2, 300, 100}, {6, 300, 325}, {9, 60, 260}, {-1, 300, 190}};
  for (const Case& c : cases) {
    eatertest::KeyPlayer* p = keyPlayer({40, 40, 0}, c.key);
    cEmWorkT06_2* b = ball({200, 120, 0}, c.start);
    frames(2);
    // Attack 30 bats the ball, while the same ball struck with attack 1 at the end of the test
    // keeps its heading. The sign depends on the flight before the hit: 60 goes right and adds 35,
    // 300 goes left and takes 35 off. So key 6 gives 0 - 35 = 325 and key 9 gives 225 + 35 = 260.
    strike(b, 30);
    EXPECT_NEAR(heading(b), c.leaves, 0.01) << "key " << c.key << " from " << c.start;
    EXPECT_GT(b->mCounterTime, 25.0f) << "the counter window opens for 30 frames";
    EXPECT_FALSE(b->isHpEmpty());
    b->setKill(true);
    p->setKill(true);
    frames(1);
  }
  cEmWorkT06_2* b = ball({200, 120, 0}, 60);
  frames(2);
  strike(b, 1);
  EXPECT_NEAR(heading(b), 60.0, 0.01) << "other attacks do not bat";
  EXPECT_EQ(cEmWorkT06_2::batDirection(8), cEmWorkT06_2::batDirection(0));
}

TEST_F(T06Test, StunAndFreezeHoldTheBallStill) {
  openTop();
  for (int kind = 0; kind < 2; ++kind) {
    cEmWorkT06_2* b = ball({200, 120, 0}, 90);
    frames(2);
    // Either timer is set by hand to 30, well over the 10 frames stepped below, so the hold cannot
    // run out while the position is being compared.
    cHitControlChara* c = b->charaHitControl();
    ASSERT_NE(c, nullptr);
    (kind == 0 ? c->mStun.mTime : c->mFreeze.mTime) = 30.0f;
    const QelVec3 at = pos(b);
    frames(10);
    EXPECT_EQ(pos(b), at) << (kind == 0 ? "stunned" : "frozen");
    b->setKill(true);
    frames(1);
  }
}

TEST_F(T06Test, ACarriedItemIsLeftWhereTheBallDiesElseTheOrdinaryDrop) {
  openTop();
  installItemSpawner();
  struct Case {
    const char* what;
    int32_t a;
    bool refuse;
    bool carried;
  };
  const Case cases[] = {
      {"carries", 1, false, true},
      {"carries a kind the items refuse", 1, true, false},
      {"spat out by T06", 2, false, false},
  };
  for (const Case& c : cases) {
    // In a counting area a counted item (type 11) already taken is refused.
    getGameManager()->mAreaCode = 0x0401001Eu;
    // Written in every round, true or false, so that the refusal set up for the second case does
    // not carry over into the third.
    setGameFlag(cGmkWork05::countSetFirstFlag(cGmkWork05::getCountSetIndex()), c.refuse);
    cEmWorkT06_2* b = ball({200, 120, 0}, 0, c.a, 0);
    frames(1);
    b->mVelocity = QelVec3();  // held still where it dies
    const QelVec3 at = pos(b);
    for (int i = 0; i < 20 && !b->isHpEmpty(); ++i) strike(b, 1, 10.0f);
    ASSERT_GT(until([&] { return b->isKill(); }, 30), 0) << c.what;
    int carried = 0, others = 0;
    for (cItmWork00* i : items()) {
      // An item counts as the carried one only if it has the right type and lies within 8 pixels
      // of where the ball was held. The same type found farther away counts as another drop.
      if (i->itemType() == cEmWorkT06_2::kCarriedItemType && (pos(i) - at).length() < 8.0f) ++carried;
      else ++others;
      i->setKill(true);
    }
    EXPECT_EQ(carried, c.carried ? 1 : 0) << c.what;
    // The other cases leave the ordinary drop unchecked, so they pass with or without one.
    if (c.carried) EXPECT_EQ(others, 0) << c.what << ": no other drop";
    frames(1);
  }
}

}  // namespace
