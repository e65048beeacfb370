// The first pilot's spray, Persister and Absorber as a player meets them:
// the spray's four shells a frame, their life over continuous spraying,
// their 12-frame hit gate and the walls in their way; the Persister's
// muzzle, weave, lock, bounces and chase; the Absorber's stop, hover and
// the attacks it absorbs.
#include <cmath>
#include <limits>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cPlShortcut.h"
#include "game/effects/cEffTDorran.h"
#include "game/player_shots/cPshWorkT01Absorber.h"
#include "game/player_shots/cPshWorkT01Persister.h"
#include "game/player_shots/cPshWorkT01Splasher.h"
#include "tests/game/players/TopPilotFixture.h"
#include "tests/game/support/ToneCues.h"

namespace {

using C = cPshWorkT01Control;
using P = cPshWorkT01Persister;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using toptest::cTestBullet;

// Base for the main gun tests. Shots are found by class in the scene, not through the gun, so the
// checks also cover that a shot was really attached to a layer.
class TopMainGun : public TopPilotTest {
 protected:
  // Every live work of the class in the scene's layers.
  template <class T>
  std::vector<T*> live() {
    // Scans layer by layer, skipping layers that have no task and works already marked as killed.
    // The raw pointers may dangle after the next frame; tests that follow a shot over time put it
    // in a QelTWeakPointer first.
    std::vector<T*> out;
    for (int layer = 0; layer < QelSceneContext::kLayerCount; ++layer)
      if (QelSceneTaskRoot* task = mScene->context().layerTask(layer))
        for (const auto& n : task->getChildren())
          if (T* w = T::dtiCast(n.get()))
            if (!w->isKill()) out.push_back(w);
    return out;
  }
  template <class T>
  T* one() {
    // Null means none or more than one, so a check against null also proves that the work is the
    // only one of its class.
    const std::vector<T*> all = live<T>();
    return all.size() == 1 ? all[0] : nullptr;
  }
  // Level and selected type in the game record, then the pilot facing
  // right in the room.
  cPlTDorran* armed(int level, int type, const std::vector<std::pair<std::pair<int, int>, char>>& tiles = {}) {
    // Builds the room again on every call and writes level and type before the pilot is made.
    // Tests that call it twice first kill the old pilot and run a frame, so that two pilots do not
    // react to the same keys.
    room(tiles);
    game->pilotGunLevel() = static_cast<uint8_t>(level);
    game->pilotMainWeapon() = static_cast<uint8_t>(type);
    cPlTDorran* p = dorran(tile(6, 7), 0.5f);
    frames(2);
    return p;
  }
  // Where a shot fired now starts, less the muzzle offset.
  static QelVec3 muzzleBase(cPlTDorran* p) { return pos(p) + p->getBodyOffset(); }
};

TEST_F(TopMainGun, SprayShellLifeFallsFromFifteenToFourOverContinuousSpraying) {
  struct Case {
    float time, life;
  };
  // The values fit a flat 15 up to time 40, then a straight fall to 4 at 320 and flat after it. At
  // 180 that is 15 - 11 * 140 / 280 = 9.5. Infinite times land on the nearer end, and NaN counts
  // as a fresh spray.
  for (const Case c : {Case{0, 15}, Case{40, 15}, Case{180, 9.5f}, Case{320, 4}, Case{5000, 4}, Case{kInf, 4},
                       Case{-kInf, 15}, Case{kNaN, 15}})
    EXPECT_FLOAT_EQ(C::splasherLife(c.time), c.life) << c.time;
}

TEST_F(TopMainGun, AOneFrameSprayReleasesFourShellsAndEndsWhenTheyHaveRunTheirLife) {
  cPlTDorran* p = armed(2, 2);
  hold(27, true);
  frames(1);
  cPshWorkT01Splasher* spray = one<cPshWorkT01Splasher>();
  ASSERT_NE(spray, nullptr);
  EXPECT_EQ(spray->mLiveShells, 4);
  EXPECT_FLOAT_EQ(spray->mTimeLimit, 15.0f);
  EXPECT_FALSE(live<cEffTDorranMuzzleFlash>().empty());
  EXPECT_EQ(p->mMuzzleTimer, cPlTDorran::kMuzzleTime) << "the aiming pose";
  hold(27, false);
  // The spray removes itself once its shells are gone, so it is followed by a weak pointer, which
  // reads null after that instead of dangling.
  QelTWeakPointer<cPshWorkT01Splasher> held(spray);
  frames(1);
  ASSERT_NE(held.get(), nullptr) << "its shells still fly";
  EXPECT_EQ(held.get()->mLiveShells, 4);
  // Releasing the key stops new shells but leaves the work alive until the four in flight have
  // used up their life of 15. The two frames of tolerance cover where in the frame the count
  // starts.
  const int n = until([&] { return held.get() == nullptr || held.get()->isKill(); }, 40);
  EXPECT_NEAR(n, 15, 2) << "gone with its last shell";
  // The next held frame makes a new one.
  hold(27, true);
  frames(1);
  ASSERT_NE(one<cPshWorkT01Splasher>(), nullptr);
  // The weak pointer may be null by now. The comparison still means something, because the line
  // above has established that there is a live spray.
  EXPECT_NE(one<cPshWorkT01Splasher>(), held.get());
}

// With a sound engine whose cues are the spray's loop (long) and its stop
// sound (30 frames), so the test counts the sounds that really play.
class TopMainGunSound : public TopMainGun {
 protected:
  // Has to happen in the constructor: GoogleTest runs it before SetUp, and SetUp already needs the
  // sound engine to exist.
  TopMainGunSound() { mExtraSingletons.push_back("QelSSoundEng"); }
  void SetUp() override {
    TopMainGun::SetUp();
    QelSSoundEng* eng = QelSSoundEng::getInstance();
    ASSERT_NE(eng, nullptr);
    // The loop cue is 600 frames long, more than the tests hold the key, so a loop that falls
    // silent was stopped and did not simply run out. The member holds on to the loaded data for
    // the length of the test.
    mSounds = gametest::loadToneCues(*eng, {{cPshWorkT01Splasher::kLoopSound, 600u},
                                            {cPshWorkT01Splasher::kStopSound, 30u}});
    ASSERT_TRUE(eng->isCueRegistered(cPshWorkT01Splasher::kLoopSound));
  }
  void TearDown() override {
    // The base is torn down first, while the cue data is still held, and the data is released only
    // afterwards.
    TopMainGun::TearDown();
    mSounds = nullptr;
  }
  static int playing(uint32_t label) { return gametest::playingCues(label); }
  QelTSharedPointer<QelResSoundData> mSounds;
};

TEST_F(TopMainGunSound, TheSprayLoopsItsSoundWhileHeldAndPlaysItsStopSoundOnceOnRelease) {
  // One frame is the shortest possible spray and 20 an ordinary one; the stop sound must play
  // after both.
  for (const int held : {1, 20}) {
    SCOPED_TRACE(held);
    cPlTDorran* p = armed(2, 2);
    hold(27, true);
    frames(held);
    EXPECT_EQ(playing(cPshWorkT01Splasher::kLoopSound), 1) << "one loop for the whole spray";
    EXPECT_EQ(playing(cPshWorkT01Splasher::kStopSound), 0);
    hold(27, false);
    frames(2);
    EXPECT_EQ(playing(cPshWorkT01Splasher::kLoopSound), 0);
    for (int f = 0; f < 10; ++f) {
      // The stop cue lasts 30 frames and is watched for 10, so one start reads as a steady 1. A
      // second start would overlap it and read as 2.
      EXPECT_EQ(playing(cPshWorkT01Splasher::kStopSound), 1) << f;
      frames(1);
    }
    p->setKill(true);
    // Lets the 30-frame stop cue run out, otherwise the next pass would still count it.
    frames(30);
  }
}

TEST_F(TopMainGun, OneSprayWorkFollowsThePilotWhileHeldAndItsTimeSurvivesNinetyFramesOfRelease) {
  struct Case {
    int held;
    float life;
  };
  // The newest shells take their life from the spray time before the current frame is added: after
  // 41 held frames that is 40, still 15, and after 181 it is 180, which gives 9.5. The time itself
  // then reads 41 and 181, and 400 is held at the cap of 320.
  for (const Case c : {Case{41, 15.0f}, Case{181, 9.5f}, Case{400, 4.0f}}) {
    SCOPED_TRACE(c.held);
    cPlTDorran* p = armed(2, 2);
    hold(27, true);
    frames(1);
    QelTWeakPointer<cPshWorkT01Splasher> spray(one<cPshWorkT01Splasher>());
    frames(c.held - 1);
    EXPECT_EQ(live<cPshWorkT01Splasher>().size(), 1u);
    EXPECT_EQ(one<cPshWorkT01Splasher>(), spray.get()) << "one work for the whole spray";
    EXPECT_FLOAT_EQ(spray.get()->mTimeLimit, c.life) << "the newest shells";
    EXPECT_FLOAT_EQ(p->mMainGun->mSprayTime, std::min(float(c.held), 320.0f));
    EXPECT_EQ(p->bodySeq()->trackHash(), hashName("Right_Wait_Gun")) << "aiming while he sprays";
    hold(27, false);
    frames(1);
    // Removes the spray that is still waiting for its shells, so the next pass counts only its
    // own.
    for (cPshWorkT01Splasher* s : live<cPshWorkT01Splasher>()) s->setKill(true);
    p->setKill(true);
    frames(1);
  }
  // Released, the time falls by the frame step for 90 frames, then is 0.
  cPlTDorran* p = armed(2, 2);
  hold(27, true);
  frames(200);
  hold(27, false);
  frames(60);
  // 200 frames held less 60 released leaves 140.
  EXPECT_FLOAT_EQ(p->mMainGun->mSprayTime, 140.0f);
  hold(27, true);
  frames(1);
  EXPECT_FLOAT_EQ(one<cPshWorkT01Splasher>()->mTimeLimit, C::splasherLife(140.0f)) << "kept through a short release";
  hold(27, false);
  // The extra held frame brought the time to 141, so a plain fall of 1 a frame would leave about
  // 50 after 91 frames. Reading 0 therefore shows the reset after 90 frames, not the gradual fall.
  frames(91);
  EXPECT_FLOAT_EQ(p->mMainGun->mSprayTime, 0.0f);
  // The spray work rides on the pilot: it stands where he stands.
  hold(27, true);
  hold(25, true);
  frames(10);
  ASSERT_NE(one<cPshWorkT01Splasher>(), nullptr);
  EXPECT_LT(pos(p).y, tile(6, 7).y - 5.0f);
  // Compared for equality while he is moving, so a spray that trailed him by one frame would fail.
  EXPECT_EQ(pos(one<cPshWorkT01Splasher>()).y, pos(p).y);
}

TEST_F(TopMainGun, ATargetInAContinuousSprayTakesFiveAtMostOnceEveryTwelveFrames) {
  cPlTDorran* p = armed(2, 2);
  // 14 is the height of the muzzle offset, so the target stands in the line of fire. With 200 hit
  // points it outlasts the whole run: 72 frames allow at most about seven hits of 5.
  toptest::cTestEnemy* e = enemy(pos(p) + QelVec3(50.0f, 14.0f, 0.0f), 200);
  hold(27, true);
  std::vector<int> hits;
  int16_t hp = e->getHp();
  for (int f = 1; f <= 72; ++f) {
    frames(1);
    if (e->getHp() != hp) {
      // Several shells can overlap the target in one frame, yet the loss must be a single 5. The
      // gate belongs to the spray as a whole, not to one shell.
      EXPECT_EQ(hp - e->getHp(), 5) << "frame " << f;
      hits.push_back(f);
      hp = e->getHp();
    }
  }
  // With fewer hits the loop over the gaps would have little or nothing to compare and would pass
  // without showing anything.
  ASSERT_GE(hits.size(), 4u);
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_GE(hits[i] - hits[i - 1], 12);
}

TEST_F(TopMainGun, SprayShellsAreNotMadeInsideAWallAndEndAtOne) {
  // A wall right at the muzzle: no shell starts.
  cPlTDorran* p = armed(2, 2, {{{7, 7}, '#'}, {{7, 6}, '#'}, {{7, 8}, '#'}});
  hold(27, true);
  frames(1);
  ASSERT_NE(one<cPshWorkT01Splasher>(), nullptr);
  // The work itself is still made, only without shells. With none to wait for, it goes away soon
  // after the release.
  EXPECT_EQ(one<cPshWorkT01Splasher>()->mLiveShells, 0);
  hold(27, false);
  frames(2);
  EXPECT_TRUE(live<cPshWorkT01Splasher>().empty()) << "nothing to wait for";
  p->setKill(true);
  frames(1);
  // A wall between the pilot and a target within the spray's reach.
  for (const bool wall : {false, true}) {
    // The pass without a wall is the control. It shows that a target 100 away is within reach, so
    // the missing damage in the second pass is down to the wall.
    SCOPED_TRACE(wall);
    std::vector<std::pair<std::pair<int, int>, char>> tiles;
    if (wall)
      for (int row = 1; row < 14; ++row) tiles.push_back({{10, row}, '#'});
    p = armed(2, 2, tiles);
    toptest::cTestEnemy* e = enemy(pos(p) + QelVec3(100.0f, 14.0f, 0.0f), 200);
    hold(27, true);
    frames(40);
    hold(27, false);
    // Shells outlive the release by up to 15 frames, so the hit points are read only when the last
    // have gone.
    frames(20);
    EXPECT_EQ(e->getHp() < 200, !wall);
    e->setKill(true);
    p->setKill(true);
    frames(1);
  }
}

TEST_F(TopMainGun, PersisterStartsFurtherOutOnlyWhenItIsTheSelectedType) {
  struct Case {
    int selected;
    bool shortcut, left;
    float dx;
  };
  // Selected, the shot starts 28 out; fired from a shortcut while another type is selected, it
  // starts 22 out. The sign follows the facing, and the height of 14 is the same in all four
  // cases.
  for (const Case c : {Case{3, false, false, 28}, Case{3, false, true, -28}, Case{0, true, false, 22},
                       Case{0, true, true, -22}}) {
    SCOPED_TRACE(testing::Message() << "selected " << c.selected << (c.left ? " left" : " right"));
    cPlTDorran* p = armed(3, c.selected);
    if (c.left) {
      tap(22);
      frames(3);
    }
    game->mGameRecord[cPlShortcut::kTopViewTable] = 4;  // shortcut 0 holds type 3
    const QelVec3 base = muzzleBase(p);
    tap(c.shortcut ? 32 : 27);
    P* shot = one<P>();
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->mPos.x - base.x, c.dx);
    EXPECT_FLOAT_EQ(shot->mPos.y - base.y, 14.0f);
    shot->setKill(true);
    p->setKill(true);
    frames(1);
  }
}

TEST_F(TopMainGun, APersisterThatMeetsNothingWeavesInOppositePhasesAndLeavesByTheScreenEdge) {
  armed(3, 3);
  tap(27);
  frames(2);
  tap(27);
  std::vector<P*> shots = live<P>();
  ASSERT_EQ(shots.size(), 2u);
  // This creation argument carries the side of the weave. It differs between two shots in a row,
  // which makes their offsets mirror each other.
  EXPECT_NE(shots[0]->mCreateArgs[1], shots[1]->mCreateArgs[1]) << "the sides alternate";
  float lo = 0.0f, hi = 0.0f;
  float sum = 0.0f;
  for (int f = 0; f < 30; ++f) {
    frames(1);
    lo = std::min(lo, shots[0]->mSeqOffset.y);
    hi = std::max(hi, shots[0]->mSeqOffset.y);
    sum += shots[0]->mSeqOffset.y + shots[1]->mSeqOffset.y;
    EXPECT_EQ(shots[0]->mSeqOffset.x, 0.0f) << "across its path only";
  }
  EXPECT_NEAR(lo, -6.0f, 0.2f);
  EXPECT_NEAR(hi, 6.0f, 0.2f);
  // The shots were fired a few frames apart, so their offsets do not cancel exactly in one frame.
  // The sum over 30 frames is allowed to stray by 2, against a swing of 6.
  EXPECT_NEAR(sum, 0.0f, 2.0f) << "opposite phases cancel";
  QelTWeakPointer<P> first(shots[0]);
  EXPECT_GT(until([&] { return first.get() == nullptr || first.get()->isKill(); }, 300), 0) << "off screen";
}

TEST_F(TopMainGun, APersisterLocksOnBouncesFiveTimesOrMoreBoostedAndEndsWithItsEndTrack) {
  cPlTDorran* p = armed(3, 3);
  toptest::cTestEnemy* e = enemy(pos(p) + QelVec3(60.0f, 14.0f, 0.0f), 500);
  tap(27);
  P* shot = one<P>();
  ASSERT_NE(shot, nullptr);
  QelTWeakPointer<P> held(shot);
  ASSERT_GT(until([&] { return held.get()->mHitCount > 0; }, 60), 0);
  EXPECT_EQ(held.get()->mTarget.get(), static_cast<cWork*>(e));
  EXPECT_EQ(held.get()->mSeqOffset, QelVec3()) << "it went on from where it was drawn";
  // Turning from 0 by a degree a frame up to 7.
  std::vector<float> rates;
  // Stops at the second hit, since only the stretch after the first bounce is of interest. At
  // least eight samples are needed: seven for the climb from 1 to 7 and one more to show that the
  // rate stays at 7.
  for (int f = 0; f < 9 && held.get()->mHitCount == 1; ++f) {
    frames(1);
    rates.push_back(held.get()->mTurnRate);
  }
  ASSERT_GE(rates.size(), 8u);
  for (size_t i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(rates[i], float(i + 1));
  EXPECT_FLOAT_EQ(rates[7], 7.0f);
  EXPECT_FLOAT_EQ(held.get()->getScreenMargin(), 256.0f) << "free to stray while it chases";
  ASSERT_GT(until([&] { return held.get()->mHitCount >= 5; }, 300), 0);
  frames(2);
  ASSERT_NE(held.get(), nullptr);
  EXPECT_EQ(held.get()->mSeq.get()->trackHash(), hashName("Lv4_Right_End"));
  // Five hits of 10 from 500 leave 450. The reading comes two frames after the fifth hit, so a
  // sixth in that time would show.
  EXPECT_EQ(e->getHp(), 500 - 5 * 10);
  EXPECT_GT(until([&] { return held.get() == nullptr || held.get()->isKill(); }, 20), 0);
  e->setKill(true);
  p->setKill(true);
  frames(1);
  // Fired boosted (its fourth creation int 1), it bounces up to eight times
  // within its 300 frames of chase.
  p = armed(3, 3);
  e = enemy(pos(p) + QelVec3(60.0f, 14.0f, 0.0f), 500);
  cPshWorkTopBase::cBootParam b;
  // The boot block is filled in a fixed order: defaults first, then prepareShot, then the muzzle
  // offset. The offset depends on mDir and is added to mPos, so it has to come after the gun has
  // prepared both.
  cPshWorkTopBase::initBootParam(b);
  ASSERT_TRUE(p->mMainGun->prepareShot(p, b));
  b.mPos = b.mPos + p->mMainGun->getDirOffset(b.mDir);
  b.mSpeed = 2.5f;
  b.mPierce = 1;
  b.mCreateParam[3] = 1;
  shot = new P(b);
  shot->attachToLayer(5, nullptr);
  held = shot;
  EXPECT_EQ(shot->mMaxHits, 8);
  // Waits for the end request, not for the kill, so the shot still exists when its hit count is
  // read. The 400 frames are more than the 300 of its chase.
  for (int n = 0; n < 400 && held.get() != nullptr && held.get()->mEndRequest == 0; ++n) frames(1);
  ASSERT_NE(held.get(), nullptr);
  const int hits = held.get()->mHitCount;
  // A range, because the chase time may run out before the eighth bounce. More than five shows
  // that the ordinary limit no longer applies, and the hit points then have to match the count
  // actually reached.
  EXPECT_GT(hits, 5) << "not held to five";
  EXPECT_LE(hits, 8);
  EXPECT_EQ(e->getHp(), 500 - hits * 10) << "no boost to its damage";
}

TEST_F(TopMainGun, APersisterThatLosesItsTargetReturnsToItsSpeedAndEndsWithinItsChaseTime) {
  cPlTDorran* p = armed(3, 3);
  toptest::cTestEnemy* e = enemy(pos(p) + QelVec3(40.0f, 14.0f, 0.0f), 500);
  tap(27);
  QelTWeakPointer<P> shot(one<P>());
  ASSERT_NE(shot.get(), nullptr);
  const int locked = until([&] { return shot.get()->mHitCount > 0; }, 60);
  ASSERT_GT(locked, 0);
  frames(10);
  e->setKill(true);
  frames(1);
  const float s0 = shot.get()->mSpeed;
  frames(3);
  // Three frames at 0.1 bring the speed 0.3 closer to 2.5, for example from 6.5 to 6.2. The max
  // covers a speed already within 0.3, which must stop at 2.5 and not swing past it.
  EXPECT_NEAR(std::fabs(shot.get()->mSpeed - 2.5f), std::max(0.0f, std::fabs(s0 - 2.5f) - 0.3f), 1e-3f)
      << "0.1 a frame toward 2.5";
  // Enough for the widest gap: from 6.5 to 2.5 takes 40 frames at 0.1.
  frames(50);
  EXPECT_FLOAT_EQ(shot.get()->mSpeed, 2.5f);
  // Of the 300 frames, 10 + 1 + 3 + 50 = 64 have run since the first hit, and 5 are allowed as
  // slack.
  EXPECT_GT(until([&] { return shot.get() == nullptr || shot.get()->isKill(); }, 300 - 64 + 5), 0) << "its 300 frames of chase";
}

TEST_F(TopMainGun, PersisterTurnsAndSpeedsStayFiniteForAnyTarget) {
  const QelVec3 o(0, 0, 0);
  struct Case {
    float angle;
    QelVec3 aim;
    float angleAfter, speed;
  };
  // Turns are limited to 7 degrees: from 0 toward 90 gives 7, toward 270 gives -7 wrapped to 353,
  // and from 90 toward 0 gives 83. The speed is 6.5 when the target lies straight ahead and 2.0
  // when it lies at a right angle. A target at the shot's own position keeps the heading, and a
  // NaN angle counts as 0.
  for (const Case c : {Case{0, {10, 0, 0}, 0, 6.5f}, Case{0, {0, 10, 0}, 7, 2.0f}, Case{0, {0, -10, 0}, 353, 2.0f},
                       Case{90, {10, 0, 0}, 83, 2.0f}, Case{45, o, 45, 6.5f}, Case{kNaN, {10, 0, 0}, 0, 6.5f}}) {
    SCOPED_TRACE(testing::Message() << c.angle << " to " << c.aim.x << "," << c.aim.y);
    const P::cChase r = P::chase(c.angle, 7.0f, o, c.aim);
    ASSERT_TRUE(std::isfinite(r.angle) && std::isfinite(r.speed));
    EXPECT_NEAR(r.angle, c.angleAfter, 1e-3f);
    EXPECT_NEAR(r.speed, c.speed, 1e-4f);
  }
  const P::cChase away = P::chase(0.0f, 7.0f, o, QelVec3(-10, 0, 0));
  EXPECT_NEAR(away.speed, 6.5f, 1e-4f) << "straight away from the target";
  // Half a turn is equally far both ways, so either direction is accepted.
  EXPECT_TRUE(std::fabs(away.angle - 7.0f) < 1e-3f || std::fabs(away.angle - 353.0f) < 1e-3f) << away.angle;
  // Halfway between away from the target and the old heading; a shot at
  // the target's centre keeps its heading.
  EXPECT_NEAR(P::bounceAngle(135.0f, QelVec3(10, 0, 0), o), 67.5f, 1e-3f);
  // From the centre to a shot at (0, 10) is 90 degrees, and halfway between that and the old
  // heading of 0 is 45. The case above works the same way: 0 and 135 give 67.5.
  EXPECT_NEAR(P::bounceAngle(0.0f, QelVec3(0, 10, 0), o), 45.0f, 1e-3f);
  EXPECT_FLOAT_EQ(P::bounceAngle(135.0f, o, o), 135.0f);
  // No particular angle is promised for NaN or infinite input, only a finite one, so that it
  // cannot spread into the shot's position.
  EXPECT_TRUE(std::isfinite(P::bounceAngle(kNaN, QelVec3(1, 1, 0), o)));
  EXPECT_TRUE(std::isfinite(P::bounceAngle(kInf, o, o)));
}

TEST_F(TopMainGun, AnAbsorberStopsSixtyFourPixelsOutHoversSixtyFramesAndOneLivesAtATime) {
  cPlTDorran* p = armed(4, 4);
  tap(27);
  cPshWorkT01Absorber* orb = one<cPshWorkT01Absorber>();
  ASSERT_NE(orb, nullptr);
  QelTWeakPointer<cPshWorkT01Absorber> held(orb);
  const float x0 = orb->mPos.x;
  EXPECT_EQ(orb->mSeq.get()->trackHash(), hashName("Lv5_Right_Start"));
  // A second press while the first orb is alive must not add another or replace it.
  tap(27);
  EXPECT_EQ(live<cPshWorkT01Absorber>().size(), 1u) << "one alive";
  ASSERT_GT(until([&] { return held.get()->mSpeed <= cPshWorkT01Absorber::kRestSpeed; }, 60), 0);
  EXPECT_NEAR(held.get()->mTravel, 64.0f, 3.0f);
  frames(2);
  EXPECT_NEAR(pos(held.get()).x - x0, 64.0f, 4.0f);
  EXPECT_EQ(held.get()->mSeq.get()->trackHash(), hashName("Lv5_Right"));
  const float x = pos(held.get()).x;
  // The hover lasts 60 frames, and two of them have already run since the orb came to rest, which
  // leaves 58.
  const int end = until([&] { return held.get()->mSeq.get()->trackHash() == hashName("Lv5_Right_End"); }, 80);
  EXPECT_NEAR(end, 58, 2) << "hovering";
  // Exact equality: while hovering the orb must not drift at all.
  EXPECT_EQ(pos(held.get()).x, x);
  EXPECT_GT(until([&] { return held.get() == nullptr || held.get()->isKill(); }, 20), 0);
  (void)p;
}

TEST_F(TopMainGun, AnAbsorberEndsOnTheDamageItDealsAndHoversAtAWall) {
  // On an enemy in its way it deals 20 and closes.
  cPlTDorran* p = armed(4, 4);
  // At 50 the enemy stands inside the orb's 64 of travel, so the hit comes before it would stop by
  // itself.
  toptest::cTestEnemy* e = enemy(pos(p) + QelVec3(50.0f, 14.0f, 0.0f), 50);
  tap(27);
  QelTWeakPointer<cPshWorkT01Absorber> orb(one<cPshWorkT01Absorber>());
  ASSERT_NE(orb.get(), nullptr);
  ASSERT_GT(until([&] { return e->getHp() < 50; }, 30), 0);
  EXPECT_EQ(e->getHp(), 30);
  frames(1);
  ASSERT_NE(orb.get(), nullptr);
  EXPECT_EQ(orb.get()->mSeq.get()->trackHash(), hashName("Lv5_Right_End"));
  EXPECT_GT(until([&] { return orb.get() == nullptr || orb.get()->isKill(); }, 20), 0);
  e->setKill(true);
  p->setKill(true);
  frames(1);
  // Against a wall it stops there and hovers out its 60 frames; the end of
  // all its list's shots does not end it.
  std::vector<std::pair<std::pair<int, int>, char>> wall;
  for (int row = 4; row < 11; ++row) wall.push_back({{9, row}, '#'});
  p = armed(4, 4, wall);
  tap(27);
  orb = one<cPshWorkT01Absorber>();
  ASSERT_NE(orb.get(), nullptr);
  frames(10);
  ASSERT_NE(orb.get(), nullptr);
  EXPECT_NE(orb.get()->mTerrainHit, 0);
  EXPECT_LT(orb.get()->mTravel, 30.0f) << "stopped short of 64";
  const float x = pos(orb.get()).x;
  EXPECT_LE(x, tile(9, 7).x);
  p->mMainGun->mCountControls[4]->endAllShots();
  // With the 10 frames above this makes 50, still short of the 60-frame hover, so the orb has to
  // be alive here and gone within the next 40.
  frames(40);
  ASSERT_NE(orb.get(), nullptr);
  EXPECT_FALSE(orb.get()->isKill());
  EXPECT_EQ(pos(orb.get()).x, x) << "hovering";
  EXPECT_GT(until([&] { return orb.get() == nullptr || orb.get()->isKill(); }, 40), 0);
}

TEST_F(TopMainGun, AnAbsorberFlashesAndFeedsTheGaugeForEachAttackThatAsks) {
  for (const bool feeds : {true, false}) {
    SCOPED_TRACE(feeds);
    cPlTDorran* p = armed(4, 4);
    tap(27);
    cPshWorkT01Absorber* orb = one<cPshWorkT01Absorber>();
    ASSERT_NE(orb, nullptr);
    QelTWeakPointer<cPshWorkT01Absorber> held(orb);
    frames(30);
    cTestBullet* b = place(new cTestBullet(feeds), 7);
    // Put right on the orb after 30 frames, so contact does not depend on the bullet's own flight.
    b->setPosition(pos(orb).x, pos(orb).y, 0.0f);
    frames(1);
    ASSERT_NE(held.get(), nullptr);
    // Only a bullet made to feed raises the count. The other one touches the orb as well but
    // brings no effect.
    EXPECT_EQ(held.get()->mAbsorbed, feeds ? 1 : 0);
    const std::vector<cEffTDorranAddCP*> cps = live<cEffTDorranAddCP>();
    ASSERT_EQ(cps.size(), feeds ? 1u : 0u);
    if (feeds) {
      EXPECT_FLOAT_EQ(cps[0]->mAmount, 12.0f);
      const float h = cps[0]->mHeading;
      EXPECT_TRUE(h == 10.0f || h == 350.0f) << h;
      int flashed = 0;
      // Counted over 8 frames because the flash covers only part of them; about 4 must show its
      // track.
      for (int f = 0; f < 8; ++f) {
        if (held.get()->mSeq.get()->trackHash() == hashName("Lv5_Flash_Right")) ++flashed;
        frames(1);
      }
      EXPECT_NEAR(flashed, 4, 1);
    }
    b->setKill(true);
    // Without this, an effect left from the feeding pass would be counted in the next one, which
    // expects none.
    for (cEffTDorranAddCP* e : live<cEffTDorranAddCP>()) e->setKill(true);
    if (held.get() != nullptr) held.get()->setKill(true);
    p->setKill(true);
    frames(1);
  }
}

}  // namespace
