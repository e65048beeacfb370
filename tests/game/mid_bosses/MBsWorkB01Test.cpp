// Mid-boss B01 in a walled top-view room round its arena centre: the track
// sets by facing, the start state, the refusals of its action start, the
// wall track and the entry lottery, its damage rules, the first sickle
// attack, the rush's slow-down, the counter window, the beaten boss; its
// bombs, sickles and leaves, and the bushes its manager plants.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/cEventBossTable.h"
#include "game/flow/cScreenMask.h"
#include "game/flow/cTaskCamera.h"
#include "game/mid_bosses/cMBsWorkB01.h"
#include "game/mid_bosses/cMBsWorkB01Shots.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoMbsB01.h"

namespace {

using Flags = cEventBossRecord::Flags;
using B01 = cMBsWorkB01;
using B01Seq = cMBsWorkB01Base::cMbsB01SeqCtrl;

// The room: open within 184 by 96 pixels of the centre, solid beyond, so
// the wall track (198 by 110) runs inside the walls.
constexpr float kB01HomeX = 640.0f, kB01HomeY = 480.0f;

// Each test builds its scene through these helpers: placed() puts a boss on the room's centre,
// fighting() also opens the battle and runs until its stay, and until() and frames() advance time
// with the view pinned. A frame count in a test therefore starts where the last helper stopped.
class MBsWorkB01Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kMbsB01Package, qeldemo::mbsB01Package());
    addPackage(qeldemo::kMbsB01BushPackage, qeldemo::mbsB01BushPackage());
    std::vector<std::string> rows(60, std::string(80, '.'));
    for (int r = 0; r < 60; ++r)
      for (int c = 0; c < 80; ++c) {
        // Row 0 is the top of the map while y grows upward, so row 59 has its centre at y = 8 and
        // row 0 at y = 952. A cell is tested by its centre: column 28 lies at x = 456, exactly 184
        // from 640, and stays open; column 27 at 440 is 200 away and becomes solid.
        const float x = c * 16.0f + 8.0f, y = (59 - r) * 16.0f + 8.0f;
        if (std::fabs(x - kB01HomeX) > 184.0f || std::fabs(y - kB01HomeY) > 96.0f) rows[r][c] = '#';
      }
    startStageScroll(qelscroll::terrainMap(rows, {{'#', enemytest::kSolid}}));
    // The boss record the tests write and read lives in this fixture, so TearDown has to unlink it
    // before the fixture goes away.
    setEventStateLink(&states);
    frames(1);
    home = QelVec3(kB01HomeX, kB01HomeY, 0.0f);
    player = playerAt(home + QelVec3(0.0f, -60.0f, 0.0f), cTestPlayer::kPilot, cActWork::kViewTop);
    camera = mScene->getCamera();
    // Both follow slots are emptied after the player exists, so that no followed target competes
    // with the position frames() gives the view.
    camera->mFollow[0].reset();
    camera->mFollow[1].reset();
    frames(2);
  }
  void TearDown() override {
    // References to bosses and attackers are dropped first, while the scene they belong to still
    // stands.
    held.clear();
    attackers.clear();
    setEventStateLink(nullptr);
    EnemySceneTest::TearDown();
  }
  B01* placed() {
    B01* b = place(new B01(0, 0, 0, 0), 6);
    b->setPosition(home.x, home.y, home.z);
    // The kept reference lets a test go on reading the boss after it has been killed, as the
    // beaten-boss test does.
    held.push_back(b);
    return b;
  }
  B01* fighting() {
    B01* b = placed();
    // Both flags go up together, then the boss gets 60 frames to reach its stay. A timeout returns
    // -1 and fails the check; it is an EXPECT because a fatal ASSERT cannot be used in a function
    // that returns a value.
    states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
    EXPECT_GT(until([&] { return b->params().mAction == B01::kActStay; }, 60), 0) << "the fight began";
    return b;
  }
  // Frames with the view standing on the room's centre.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The view is set again before every single frame, so nothing that moves it during a frame
      // adds up. The camera is still null during the first frame of SetUp, hence the test.
      if (camera != nullptr) camera->mPosition = home;
      EnemySceneTest::frames(1);
    }
  }
  template <class F>
  int until(F&& done, int limit) {
    // A frame runs before the condition is looked at, so the smallest result is 1 even for a
    // condition that already holds, and counts taken with until() include the frame that fulfilled
    // it.
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (done()) return n;
    }
    return -1;
  }
  KindAttacker* attacker(uint32_t type) {
    KindAttacker* a = place(new KindAttacker(type), 5);
    // The list keeps attackers alive while their contacts are in use, and its last entry is the
    // newest one.
    attackers.push_back(a);
    return a;
  }
  template <class T>
  int count(int32_t group) {
    return static_cast<int>(live<T>(group).size());
  }

  RecordingEventStates states;
  cTaskCamera* camera = nullptr;
  QelVec3 home;
  cTestPlayer* player = nullptr;
  std::vector<B01::SPtr> held;
  std::vector<cWork::SPtr> attackers;
};

// Facing 0 is up, 90 right, 180 down and 270 left. Four-way tracks use sectors 90 degrees wide and
// eight-way tracks sectors of 45, each centred on its direction. The cases sit on both sides of a
// border, because an angle exactly on it belongs to the next sector clockwise.
TEST_F(MBsWorkB01Test, TrackIdsPickOneOfFourOrEightByTheFacing) {
  struct Case {
    int32_t id;
    float facing;
    const char* track;
  };
  // Id 8 changes from up to right at 45.0 and from left to up at 315.0; id 16 changes at 22.5. A
  // negative angle wraps: -30 is 330, between 292.5 and 337.5, so left-up. Id 5 has one track
  // without a direction.
  for (const Case& c : {Case{8, 44.9f, "Up_Wait"}, Case{8, 45.0f, "Right_Wait"}, Case{8, 315.0f, "Up_Wait"},
                        Case{8, 314.9f, "Left_Wait"}, Case{14, 180.0f, "Down_ThrowStart_Sickle"},
                        Case{16, 22.4f, "Up_Rush"}, Case{16, 22.5f, "RightUp_Rush"}, Case{16, -30.0f, "LeftUp_Rush"},
                        Case{19, 200.0f, "Down_SAttack"}, Case{19, 250.0f, "Left_SAttack"}, Case{20, 180.0f, "bush00"}, Case{20, 0.0f, "bush01"},
                        Case{21, 315.0f, "bush07_shake"}, Case{5, 90.0f, "Sickle"}})
    EXPECT_EQ(B01Seq::getTrackHash(c.id, c.facing), hashName(c.track)) << c.id << " at " << c.facing;
  // Ids past either end of the table give hash 0 and do not read outside it.
  EXPECT_EQ(B01Seq::getTrackHash(22, 0.0f), 0u);
  EXPECT_EQ(B01Seq::getTrackHash(-1, 0.0f), 0u);
}

TEST_F(MBsWorkB01Test, ItStandsAtEntryZeroFacingDownAndTurnsKeepThePhase) {
  B01* b = placed();
  // The flag bytes are compared whole, so a flag gained or lost in the start state fails here,
  // whichever it is.
  EXPECT_EQ(b->params().mFlags, (std::vector<uint8_t>{0xe8, 0x01}));
  EXPECT_EQ(b->params().mAction, B01::kActNone);
  EXPECT_EQ(b->getBossId(), 2);
  EXPECT_EQ(b->mWorkDef, 273u);
  frames(10);
  // The boss was put on the centre but stands 60 pixels above it: the given position is the
  // arena's centre, and entry zero is an offset from it.
  EXPECT_NEAR((pos(b) - (home + QelVec3(0.0f, 60.0f, 0.0f))).length(), 0.0f, 1e-3f);
  B01Seq& seq = b->params().mSeqCtrl;
  EXPECT_EQ(seq.mCurrentHash, hashName("Down_Wait"));
  ASSERT_NE(seq.mPlayer.get(), nullptr);
  const float before = seq.mPlayer->mTime;
  // The time has to be past zero, or a track restarted from its beginning would also pass the
  // comparison after the turn.
  ASSERT_GT(before, 0.0f);
  QelObjSeq::QelPlayer* p = seq.mPlayer.get();
  // 200 degrees still lies in the down sector, 135 to 225, so the hash does not change and the
  // player object must be the same one. 90 degrees changes the track, and there the new player
  // takes over the old time.
  seq.update(200.0f);
  EXPECT_EQ(seq.mPlayer.get(), p) << "the same track is not restarted";
  seq.update(90.0f);
  EXPECT_EQ(seq.mCurrentHash, hashName("Right_Wait"));
  EXPECT_FLOAT_EQ(seq.mPlayer->mTime, before) << "the turn keeps the frame";
  // The spear turns a wait into its pose and a move into the bamboo move;
  // the landing's end drops it.
  b->setFlag(B01::kSpearMode);
  b->params().mFacing = 0.0f;
  b->requestTrack(B01::kSetWait);
  frames(1);
  EXPECT_EQ(seq.mCurrentHash, hashName("TakeyariMode"));
  b->requestTrack(B01::kSetMove);
  frames(1);
  EXPECT_EQ(seq.mCurrentHash, hashName("Up_MoveBamboo"));
  b->requestTrack(B01::kSetLanding);
  // The flag falls as the landing runs out, not when it is requested. One frame later the wait set
  // is back without a new request.
  EXPECT_GT(until([&] { return !b->flag(B01::kSpearMode); }, 60), 0);
  frames(1);
  EXPECT_EQ(seq.mCurrentId, B01::kSetWait);
}

TEST_F(MBsWorkB01Test, StartActionRefusesTheDeadTheEmptyTheRunningAttackAndUnknownTypes) {
  B01* b = placed();
  frames(2);
  // Writing the action directly makes the sickle attack count as running. A repeat of it is
  // refused, while the stay may replace it.
  b->params().mAction = B01::kActSickle;
  EXPECT_FALSE(b->startAction(B01::kActSickle));
  EXPECT_FALSE(b->startAction(7));
  EXPECT_FALSE(b->startAction(-1));
  EXPECT_TRUE(b->startAction(B01::kActStay));
  EXPECT_TRUE(b->startAction(B01::kActStay)) << "the stay may follow itself";
  EXPECT_EQ(b->mActionHash, hashName("mbs01_b01_co_act_stay"));
  b->setFlag(B01::kDefeated);
  EXPECT_FALSE(b->startAction(B01::kActRush));
  // The defeated flag is lowered before the hit points go to zero, so each of the two refusals has
  // one cause.
  b->clearFlag(B01::kDefeated);
  b->setHp(0);
  EXPECT_FALSE(b->startAction(B01::kActRush));
}

// The track is a rectangle of 198 by 110 from the centre with its corners cut by 40 pixels each
// way. The calls below show segment 0 as the +y edge, 2 as the -y edge, 4 as the -x +y corner and
// 6 as the +x -y corner.
TEST_F(MBsWorkB01Test, TheWallTrackTakesTheShorterWayThroughTheCornerEnds) {
  B01* b = placed();
  frames(2);
  const QelVec3& c = home;
  // A point exactly on a corner's end is the corner, unless the walk just
  // left that corner.
  EXPECT_EQ(b->getWallSegment(c + QelVec3(-158.0f, 110.0f, 0.0f), 8), 4);
  // The second argument is the segment just left, and 8 excludes none. At (-158, 110) a clockwise
  // walk has used up corner 4; unless it is handed on to edge 0 it would stay on a segment with no
  // length left.
  EXPECT_EQ(b->getWallSegment(c + QelVec3(-158.0f, 110.0f, 0.0f), 4), 0);
  EXPECT_EQ(b->getWallSegment(c + QelVec3(0.0f, -110.0f, 0.0f), 8), 2);
  // This point lies outside the cut, whose ends are (198, -70) and (158, -110), and still counts
  // as the corner.
  EXPECT_EQ(b->getWallSegment(c + QelVec3(198.0f, -90.0f, 0.0f), 8), 6);
  // From the -x edge to the +y edge: clockwise, through (-198, 70) and
  // (-158, 110).
  const QelVec3 from = c + QelVec3(-198.0f, 0.0f, 0.0f), to = c + QelVec3(0.0f, 110.0f, 0.0f);
  EXPECT_EQ(b->getWallDirection(from, to), 1.0f);
  EXPECT_EQ(b->getWallDirection(to, from), -1.0f);
  QelVec3 p = from;
  // Each call moves by a distance and returns true on reaching the stop. The first two use up
  // exactly one segment, 70 and then 56.57 pixels; 157 of the last 158 follow, so the step of 6
  // has one pixel to go and must end on the stop without passing it.
  EXPECT_FALSE(b->moveAlongWall(p, 70.0f, 1.0f, &to));
  EXPECT_NEAR((p - (c + QelVec3(-198.0f, 70.0f, 0.0f))).length(), 0.0f, 1e-3f);
  const float corner = std::sqrt(2.0f) * 40.0f;
  EXPECT_FALSE(b->moveAlongWall(p, corner, 1.0f, &to));
  EXPECT_NEAR((p - (c + QelVec3(-158.0f, 110.0f, 0.0f))).length(), 0.0f, 1e-3f);
  EXPECT_FALSE(b->moveAlongWall(p, 157.0f, 1.0f, &to));
  EXPECT_TRUE(b->moveAlongWall(p, 6.0f, 1.0f, &to));
  EXPECT_NEAR((p - to).length(), 0.0f, 1e-3f);
  // Run in frames of 6 pixels from the -x edge the whole way at once.
  p = from;
  int steps = 0;
  while (!b->moveAlongWall(p, 6.0f, 1.0f, &to) && steps < 100) ++steps;
  // The way is 70 + 56.57 + 158 = 284.57 pixels, so 47 steps return false and the 48th arrives.
  // Distance left over at a corner must carry into the next segment: dropping it would take 12 +
  // 10 + 27 = 49 steps, and this count would be 48.
  EXPECT_EQ(steps, static_cast<int>(std::floor((70.0f + corner + 158.0f) / 6.0f)));
  // The clamp pulls a point in a cut corner onto the chamfer.
  QelVec3 q = c + QelVec3(190.0f, 108.0f, 0.0f);
  // Here x is 32 pixels past the corner's start at 158, and the cut falls one pixel for each pixel
  // of x, so y drops from 108 to 110 - 32 = 78.
  b->clampToWallPath(q);
  EXPECT_NEAR(q.y, c.y + 110.0f - 32.0f, 1e-3f);
}

TEST_F(MBsWorkB01Test, TheEntryLotteryNeverDrawsAPointTwiceInARow) {
  B01* b = placed();
  frames(2);
  B01::cLocalParams& p = b->params();
  std::set<int32_t> first;
  // Each draw is stored as the current entry, as the next draw must know which point the boss used
  // last.
  for (int i = 0; i < 4; ++i) first.insert(p.mEntryIndex = p.drawEntryPoint());
  EXPECT_EQ(first, (std::set<int32_t>{1, 2, 3, 4})) << "entry 0 is the starting spot";
  for (int cycle = 0; cycle < 20; ++cycle) {
    const int32_t last = p.mEntryIndex;
    std::set<int32_t> drawn;
    for (int i = 0; i < 4; ++i) {
      const int32_t e = p.drawEntryPoint();
      if (i == 0) EXPECT_NE(e, last) << "cycle " << cycle;
      drawn.insert(p.mEntryIndex = e);
    }
    EXPECT_EQ(drawn.size(), 4u);
    // The last point stays out for the whole cycle, not just for its first draw. After a cycle
    // ending on 3, the next four draws are four different points without 3, in whatever order.
    EXPECT_EQ(drawn.count(last), 0u);
  }
  // The flag asks for the point outside the room: x = 255 lies beyond the wall track's 198. With
  // false the call gives the spot inside where a leap lands.
  EXPECT_NEAR((b->getEntryPoint(6, true) - (home + QelVec3(255.0f, 20.0f, 0.0f))).length(), 0.0f, 1e-3f);
}

TEST_F(MBsWorkB01Test, DamageRateScalesEveryRectangleButTheBodyAndItsOwnShotsDealForty) {
  // The flag is raised before the boss is placed, and the doubled rate is checked before a frame
  // has run.
  setGameFlag(B01::kHardFlag, true);
  B01* b = placed();
  EXPECT_FLOAT_EQ(b->params().mDamageRate, 2.0f);
  for (uint32_t index : {0u, 1u, 2u, 3u, 4u}) {
    QelHitRect own{};
    // The rectangle's index travels in mAttr. Index 0, the body, leaves 7 as it is; 1 to 4 give 7
    // * 2 = 14.
    own.mAttr = index;
    QelHitContact contact;
    contact.mOther.mRect = &own;
    cHitResultData r;
    r.mDamage = 7;
    b->modifyDealtDamage(contact, r);
    EXPECT_EQ(r.mDamage, index == 0 ? 7 : 14) << "index " << index;
  }
  setGameFlag(B01::kHardFlag, false);
  frames(2);
  cEshWorkMBsB01Bom::SPtr bomb = cEshWorkMBsB01Bom::create(b, home, 0.0f, 45.0f, 0);
  cEshWorkMBsB01Sickle::SPtr sickle = cEshWorkMBsB01Sickle::create(b, home, home + QelVec3(90, 0, 0), 0);
  for (cHitWork* shot : {static_cast<cHitWork*>(bomb.get()), static_cast<cHitWork*>(sickle.get()),
                         static_cast<cHitWork*>(attacker(1))}) {
    QelHitContact contact;
    // The hit parameters in the contact are what tells the boss whose shot struck it. The plain
    // attacker is the control: its 3 passes unchanged, while the boss's own bomb and sickle are
    // raised to 40.
    contact.mOther.mParams = shot->mHitParams.get();
    cHitResultData r;
    r.mDamage = 3;
    b->filterTakenDamage(contact, r);
    EXPECT_EQ(r.mDamage, shot == attackers.back().get() ? 3 : 40);
  }
}

TEST_F(MBsWorkB01Test, ABeatenBossTwoMarksItsEntryAndEnds) {
  const int32_t beaten = getBossBeatenFlag(B01::kBossId);
  // A negative result would mean that this boss has no beaten flag, and setting it would prove
  // nothing.
  ASSERT_GE(beaten, 0);
  setGameFlag(beaten, true);
  B01* b = placed();
  frames(2);
  EXPECT_TRUE(b->isKill());
  // The kill ends the body; the dead flag is what marks its set entry, so both are checked.
  EXPECT_NE(b->mWorkFlags & QelWorkBase::kWorkFlagDead, 0u);
  setGameFlag(beaten, false);
}

TEST_F(MBsWorkB01Test, TheFirstSickleAttackThrowsAtOnceFromTheStartingSpot) {
  B01* b = fighting();
  const QelVec3 start = pos(b);
  // 40 frames of stay, then 20 to the curving sickle and 30 more to the
  // straight one, without a leap.
  const int curve = until([&] { return count<cEshWorkMBsB01Sickle>(7) > 0; }, 200);
  // The count starts with the stay: 40 + 20 frames and one for until()'s counting, with two frames
  // of leeway.
  EXPECT_NEAR(curve, 61, 2);
  EXPECT_EQ(b->params().mAction, B01::kActSickle);
  EXPECT_NEAR((pos(b) - start).length(), 0.0f, 1e-3f) << "no leap";
  EXPECT_GT(b->params().mSeriesCount, 1);
  // Two sickles can be counted because the curving one is still out when the straight one is
  // thrown: even the shortest curved flight lasts about 67 frames, more than twice the 30 waited
  // here.
  const int straight = until([&] { return count<cEshWorkMBsB01Sickle>(7) > 1; }, 100);
  EXPECT_NEAR(straight, 30, 1);
  ASSERT_GT(until([&] { return b->params().mAction == B01::kActStay; }, 600), 0);
  EXPECT_FALSE(b->flag(B01::kFirstSickle));
  // The next sickle attack leaps out first: 2 to 100 frames at 20 per 120
  // pixels, out of sight with its hits off.
  ASSERT_GT(until([&] { return b->params().mAction == B01::kActSickle; }, 60), 0);
  const int out = until([&] { return !b->flag(B01::kInArena); }, 120);
  EXPECT_GE(out, 2);
  EXPECT_LE(out, 101);
  EXPECT_FALSE(b->mHitFlags & cHitWork::kHitEnable);
  // 60 frames later it leaps in at a drawn entry point in 20 frames.
  const int in = until([&] { return b->flag(B01::kInArena); }, 120);
  EXPECT_NEAR(in, 61, 1);
  const int32_t e = b->params().mEntryIndex;
  EXPECT_NE(e, 0);
  // The arena flag rises as the leap in begins, not when it lands. More than 15 frames to the
  // entry point show a real leap of 20 frames, where a jump straight to the point would give 1.
  EXPECT_GT(until([&] { return (pos(b) - b->getEntryPoint(e, false)).length() < 1e-3f; }, 30), 15);
}

TEST_F(MBsWorkB01Test, TripleBombRisesAtHalfAndAPlayerAttackInTheWindowDrawsTheBombs) {
  B01* b = fighting();
  b->setHp(b->getHpMax() / 2);
  // The maximum has to be even, so that the boss stands at exactly half and the limit itself is
  // tested.
  ASSERT_EQ(b->getHp() * 2, b->getHpMax());
  frames(1);
  EXPECT_TRUE(b->flag(B01::kTripleBomb));
  // These three lines put the boss outside the arena after its first attack. The action goes back
  // to the stay because startAction() refuses an attack that is already running.
  b->clearFlag(B01::kFirstSickle);
  b->clearFlag(B01::kInArena);
  b->params().mAction = B01::kActStay;
  ASSERT_TRUE(b->startAction(B01::kActSickle));
  ASSERT_GT(until([&] { return b->flag(B01::kInArena) && !b->flag(B01::kWallMove); }, 60), 0);
  // Ten quiet frames without a bomb show that the bombs answer the player and do not come on a
  // timer. The notice bit then stands for the player's attack.
  frames(10);
  EXPECT_EQ(count<cEshWorkMBsB01Bom>(7), 0);
  player->mActionNotice->mNoticeFlags |= 0x1;
  ASSERT_GT(until([&] { return count<cEshWorkMBsB01Bom>(7) > 0; }, 10), 0);
  EXPECT_EQ(count<cEshWorkMBsB01Bom>(7), 3);
}

TEST_F(MBsWorkB01Test, HitsSlowTheDashFromSixToThreeAndAHalf) {
  B01* b = fighting();
  b->params().mPushDir = QelVec3(1.0f, 0.0f, 0.0f);
  b->params().mRushLevel = 3;
  // Level 3 gives 6 and level 0 gives 3.5, so a hit costs 2.5 / 3 = 0.8333. The fourth hit finds
  // level 0 and changes nothing.
  const float speeds[] = {6.0f, 5.1666667f, 4.3333333f, 3.5f, 3.5f};
  for (int hit = 0; hit < 5; ++hit) {
    if (hit > 0) {
      cHitResultData r;
      b->onDamageApplied(attacker(1)->contact(), 1, r);
    }
    const float want = speeds[hit];
    // The rush distance is covered in 60 frames: 360 pixels at level 3 make 6 a frame, 210 at
    // level 0 make 3.5. Later hits must change this running tween themselves, since the test sets
    // it once.
    if (hit == 0) b->setTweenVelocity(QelObjController::kPosX, b->getRushDistance() / 60.0f, QelObjController::kForever);
    EXPECT_NEAR(b->getTweenVelocity(QelObjController::kPosX), want, 1e-4f) << "after " << hit << " hits";
  }
  cHitResultData stale;
  // The level is raised to 2 again, since at the lowest level a wrongly counted contact would not
  // show. The argument 0 marks a held contact, 1 a fresh one.
  b->params().mRushLevel = 2;
  b->onDamageApplied(attacker(1)->contact(), 0, stale);
  EXPECT_EQ(b->params().mRushLevel, 2) << "a held contact slows nothing";
}

TEST_F(MBsWorkB01Test, TheCounterStartsOnlyInItsWindowAndDodgesUnhittable) {
  B01* b = fighting();
  b->params().mAction = B01::kActRush;
  b->onSensorHit(attacker(1)->contact(), 1);
  EXPECT_EQ(b->params().mAction, B01::kActRush) << "outside the window";
  b->setFlag(B01::kCounterOpen);
  // The window is open here, so being defeated is the one reason left for the refusal.
  b->setFlag(B01::kDefeated);
  b->onSensorHit(attacker(1)->contact(), 1);
  EXPECT_EQ(b->params().mAction, B01::kActRush) << "dead";
  b->clearFlag(B01::kDefeated);
  KindAttacker* a = attacker(1);
  a->mObjController.mPosition = pos(b) + QelVec3(40.0f, 0.0f, 0.0f);
  b->onSensorHit(a->contact(), 1);
  EXPECT_EQ(b->params().mAction, B01::kActCounter);
  EXPECT_EQ(b->mActionHash, hashName("mbs01_b01_co_act_atk_counter"));
  // The window is opened again by hand, so the running counter itself has to turn the second hit
  // away.
  b->setFlag(B01::kCounterOpen);
  b->onSensorHit(a->contact(), 1);
  EXPECT_EQ(b->params().mAction, B01::kActCounter) << "one counter at a time";
  const QelVec3 at = pos(b);
  int unhittable = 0;
  // Forty frames are watched for 12 + 8 = 20 unhittable ones, so the count also fails if the boss
  // stays unhittable afterwards.
  for (int n = 0; n < 40; ++n) {
    frames(1);
    if (b->mHitParams->mDefendable == 0) ++unhittable;
  }
  EXPECT_NEAR(unhittable, 20, 1) << "12 frames of dodge and 8 after it";
  EXPECT_FALSE(b->flag(B01::kCounterOpen));
  EXPECT_GT((pos(b) - at).length(), 40.0f);
}

TEST_F(MBsWorkB01Test, ABombSlidesRestsAndExplodesAndAReflectedOneExplodesShort) {
  B01* b = fighting();
  struct Case {
    uint8_t kind;
    float slide;
    int slideFrames;
    bool flash;
  };
  for (const Case& c : {Case{0, 45.0f, 20, false}, Case{1, 80.0f, 30, true}}) {
    SCOPED_TRACE(c.kind);
    cEshWorkMBsB01Bom::SPtr bomb = cEshWorkMBsB01Bom::create(b, home, 90.0f, c.slide, c.kind);
    // mExploded rises when the slide ends, so this measures the slide: 45 pixels in 20 frames for
    // kind 0, 80 in 30 for kind 1. Heading 90 is +x.
    const int rest = until([&] { return bomb->mExploded; }, 60);
    EXPECT_NEAR(rest, c.slideFrames, 1);
    EXPECT_NEAR(pos(bomb.get()).x - home.x, c.slide, 0.5f);
    frames(2);
    bool masked = false;
    // The flash is a screen mask hung under the bomb as a child. The two frames run for it are
    // added back to the 120 of the blast below.
    for (const auto& child : bomb->getChildren()) masked = masked || dynamic_cast<cScreenMask*>(child.get()) != nullptr;
    EXPECT_EQ(masked, c.flash);
    const int blast = until([&] { return !(bomb->mHitFlags & cHitWork::kHitEnable); }, 200);
    EXPECT_NEAR(blast + 2, 120, 2);
    ASSERT_GT(until([&] { return bomb->isKill(); }, 60), 0);
  }
  // Reflected after the whole slide it comes back in 20 frames; halfway, in
  // 10; either explodes for 12. Only attack type 30 reflects.
  for (int slid : {20, 10}) {
    SCOPED_TRACE(slid);
    cEshWorkMBsB01Bom::SPtr bomb = cEshWorkMBsB01Bom::create(b, home, 90.0f, 45.0f, 0);
    // One more frame follows before the reflection, so the bomb is caught after 20 or 6 frames.
    // Six of 20 already count as halfway because the slide is quicker at its start; the way back
    // takes time by the distance covered.
    frames(slid == 20 ? 19 : 5);
    bomb->onSensorHit(attacker(31)->contact(), 1);
    EXPECT_FALSE(bomb->mReflected);
    frames(1);
    bomb->onSensorHit(attacker(30)->contact(), 1);
    const int back = until([&] { return bomb->mExploded; }, 60);
    EXPECT_TRUE(bomb->mReflected);
    EXPECT_NEAR(back, slid == 20 ? 20 : 10, 2);
    EXPECT_NEAR(pos(bomb.get()).x, home.x, 0.5f);
    // A reflected bomb keeps its hits on for 12 frames, a tenth of the 120 of one left alone.
    EXPECT_NEAR(until([&] { return !(bomb->mHitFlags & cHitWork::kHitEnable); }, 60), 12, 1);
  }
}

TEST_F(MBsWorkB01Test, CurvedSicklesReachTheirMarkAndStraightOnesFlyBySpeed) {
  B01* b = fighting();
  struct Case {
    float distance;
    float frames;
    float reach;
  };
  // The reach is the distance plus 16, held between 32 and 512: 90 gives 106, 4 gives 32, 900
  // gives 512. A reach of 272 takes 120 frames; shorter ones save half in proportion and longer
  // ones add three quarters, so 106 takes 83.4 frames and 416 takes 167.6.
  for (const Case& c : {Case{90.0f, 120.0f * (1.0f - 0.5f * (1.0f - 106.0f / 272.0f)), 106.0f},
                        Case{400.0f, 120.0f * (1.0f + 0.75f * (416.0f / 272.0f - 1.0f)), 416.0f},
                        Case{4.0f, 120.0f * (1.0f - 0.5f * (1.0f - 32.0f / 272.0f)), 32.0f},
                        Case{900.0f, 120.0f * (1.0f + 0.75f * (512.0f / 272.0f - 1.0f)), 512.0f}}) {
    SCOPED_TRACE(c.distance);
    cEshWorkMBsB01Sickle::SPtr s = cEshWorkMBsB01Sickle::create(b, home, home + QelVec3(c.distance, 0, 0), 0);
    float far = 0.0f;
    const int life = until([&] {
      // A curved sickle comes back, so its furthest x is collected on the way; the last position
      // would not show the reach.
      far = std::max(far, pos(s.get()).x - home.x);
      return s->isKill();
    }, 400);
    EXPECT_NEAR(life, std::ceil(c.frames), 1.0f);
    EXPECT_NEAR(far, c.reach, 1.0f);
  }
  cEshWorkMBsB01Sickle::SPtr s = cEshWorkMBsB01Sickle::create(b, home, home + QelVec3(360, 0, 0), 1);
  frames(1);
  EXPECT_FLOAT_EQ(s->mSpeed, 375.0f);
  const float x0 = pos(s.get()).x;
  frames(6);
  // Speed is in pixels per second: six frames are a tenth of a second, so 375 gives 37.5 pixels.
  EXPECT_NEAR(pos(s.get()).x - x0, 375.0f / 10.0f, 0.01f);
  s->onSensorHit(attacker(30)->contact(), 1);
  frames(1);
  EXPECT_FLOAT_EQ(s->mSpeed, 300.0f);
  EXPECT_LT(s->mDir.x, 0.0f);
  ASSERT_GT(until([&] { return s->isKill(); }, 120), 0);
  EXPECT_NEAR((pos(s.get()) - home).length(), 0.0f, 1e-3f) << "ends at the throw point";
}

TEST_F(MBsWorkB01Test, LeavesBlinkOutTheirLastTwentyFramesAndSink) {
  cEffWorkMBsB01Leaf::SPtr leaf = cEffWorkMBsB01Leaf::create(home, QelVec3(), 0);
  std::vector<int> shown;
  const int life = until([&] {
    QelObjSeq* s = leaf->mSeqCtrl.seq();
    // A leaf without a sequence counts as hidden. Visibility is noted once a frame, and 20 frames
    // of blinking change it 19 times.
    shown.push_back(s != nullptr && s->mParams.mVisible ? 1 : 0);
    return leaf->isKill();
  }, 100);
  EXPECT_NEAR(life, 60, 1);
  int flips = 0;
  for (size_t i = 1; i < shown.size(); ++i) flips += shown[i] != shown[i - 1];
  EXPECT_NEAR(flips, 19, 2);
  EXPECT_EQ(shown.front(), 1);
  EXPECT_NEAR(home.y - pos(leaf.get()).y, 20.0f, 0.5f);
}

TEST_F(MBsWorkB01Test, TheManagerPlantsTwentyFourBushesThatShakeOncePerPass) {
  cGmkWorkMBsB01BushManager* m = place(new cGmkWorkMBsB01BushManager(0, 0, 0, 0), 2);
  m->setPosition(home.x, home.y, 0.0f);
  frames(2);
  std::vector<cEffWorkMBsB01Bush*> bushes = live<cEffWorkMBsB01Bush>(8);
  // The indices used below follow the planting order: 0 to 6 are the row along the +y edge from -x
  // to +x. A wrong count must stop the test before they are read.
  ASSERT_EQ(bushes.size(), 24u);
  EXPECT_NEAR((pos(bushes[0]) - (home + QelVec3(-144, 104, 0))).length(), 0.0f, 1e-3f);
  EXPECT_NEAR((pos(bushes[6]) - (home + QelVec3(144, 104, 0))).length(), 0.0f, 1e-3f);
  EXPECT_NEAR((pos(bushes[23]) - (home + QelVec3(176, -88, 0))).length(), 0.0f, 1e-3f);
  EXPECT_EQ(bushes[0]->mSeqCtrl.mCurrentHash, hashName("bush00"));
  EXPECT_EQ(bushes[14]->mSeqCtrl.mCurrentHash, hashName("bush03"));
  B01* b = placed();
  frames(2);
  // The path at y = 110 runs inside solid cells, so the boss's terrain handling is switched off or
  // it could be held back by the walls.
  b->setTerrainMode(0);
  // Along the +y edge at 6 pixels a frame, in the wall.
  b->setFlag(B01::kWallMove);
  for (float x = -190.0f; x <= 190.0f; x += 6.0f) {
    b->setControllerPosition(home + QelVec3(x, 110.0f, 0.0f));
    frames(1);
  }
  // At 6 pixels a frame the boss is near a bush for several frames, yet each bush it passes shakes
  // once.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(bushes[i]->mShakes, 1) << i;
  EXPECT_EQ(bushes[7]->mShakes, 0) << "the far row";
  // Standing still by a bush: no second shake until the boss has moved on.
  b->setControllerPosition(pos(bushes[3]) + QelVec3(0, 6, 0));
  frames(40);
  b->setControllerPosition(pos(bushes[3]) + QelVec3(10, 6, 0));
  frames(40);
  // One shake comes from the pass and one from the return. Neither 40 frames of standing there nor
  // the step of 10 pixels adds a third.
  EXPECT_EQ(bushes[3]->mShakes, 2);
  m->setKill(true);
  frames(3);
  EXPECT_EQ(count<cEffWorkMBsB01Bush>(8), 0) << "the bushes end with their manager";
}

}  // namespace

namespace {

TEST_F(MBsWorkB01Test, AWholeFightRunsTheCycleAndTheDeathReportsItsEnd) {
  B01* b = fighting();
  std::set<int32_t> actions;
  bool counterWindow = false, hidden = false;
  // The fight runs by itself for 4000 frames, more than a minute at 60 a second. What happens is
  // collected over the whole run, because the order and timing of the actions depend on draws.
  for (int n = 0; n < 4000; ++n) {
    frames(1);
    actions.insert(b->params().mAction);
    counterWindow = counterWindow || b->flag(B01::kCounterOpen);
    hidden = hidden || !b->flag(B01::kInArena);
  }
  EXPECT_TRUE(actions.count(B01::kActSickle)) << "sickles";
  EXPECT_TRUE(actions.count(B01::kActSpear)) << "the spear";
  EXPECT_TRUE(actions.count(B01::kActRush)) << "rushes";
  EXPECT_TRUE(counterWindow) << "the last rush of a series opens the counter window";
  EXPECT_TRUE(hidden);
  b->setHp(0);
  // Emptying the hit points does not start the death here; the test calls it as a final hit would.
  // Its end shows in the dead flag and in the event record, and no action can start after it.
  b->startActionDieCommon();
  ASSERT_GT(until([&] { return (b->mWorkFlags & QelWorkBase::kWorkFlagDead) != 0; }, 200), 0);
  EXPECT_TRUE(b->flag(B01::kDefeated));
  EXPECT_FALSE(b->startAction(B01::kActStay));
  EXPECT_NE(states.boss.mFlags & Flags::kDeathEnded, 0u);
}

}  // namespace
