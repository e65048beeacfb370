// Mid-boss E01 in a closed side-view room: its HP bands and mode choice,
// the mode change's re-placement and the spiral's start in mid-air, the
// flower bloom on game flag 825, event command 5, the dash's end, the drill
// dash, the switch approach and dive, the foot mode's air attacks and floor
// drill, and the switch strike during a spiral dive.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cTaskCamera.h"
#include "game/mid_bosses/cMBsWorkE01.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoMbsE01.h"

namespace {

using Flags = cEventBossRecord::Flags;
using E01 = cMBsWorkE01;
using Ctl = QelObjController;

// Notes what the boss would spawn, by frame.
struct Spawns : cMBsWorkE01Spawns {
  // The side tells which way a piece flies: the foot drill test expects 0 first when the boss
  // faces right and 1 first when it faces left.
  struct Piece {
    int frame;
    int32_t side;
  };
  struct Energy {
    float speed, angle;
  };
  void piece(cMBsWorkE01&, const QelVec3&, int32_t side, int32_t) override { pieces.push_back({*frame, side}); }
  // Position and frame go into two parallel vectors, so index i in both means the same flower. The
  // bloom test relies on this to check spacing by frame and placement by position.
  void flower(cMBsWorkE01&, const QelVec3& p) override {
    flowers.push_back(p);
    flowerFrames.push_back(*frame);
  }
  void tail(cMBsWorkE01&, const QelVec3&, float, float, int32_t) override { ++tails; }
  void energy(cMBsWorkE01&, const QelVec3&, float speed, int32_t, float angle) override {
    energies.push_back({speed, angle});
  }
  // Points at the fixture's frame counter. It is null until SetUp fills it, and piece() and
  // flower() read through it, so it has to be set before this object becomes the boss's spawner.
  const int* frame = nullptr;
  std::vector<Piece> pieces;
  std::vector<QelVec3> flowers;
  std::vector<int> flowerFrames;
  std::vector<Energy> energies;
  int tails = 0;
};

// The boss with a way into any of its steps.
class cTestE01 : public cMBsWorkE01 {
 public:
  using cMBsWorkE01::cMBsWorkE01;
  // A template because &E01::step may have a base class as its class type; the cast brings either
  // form to the Coroutine type that changeAction takes. Pass the step's own name, since acting()
  // recognises a step by the hash of that text.
  template <class C>
  void start(bool (C::*step)(QEL_CO_PARAMS), const char* name) {
    changeAction(static_cast<Coroutine>(step), name);
  }
};

// The room's water switch as a dive strikes it.
struct Switch : cHitWork {
  // The variant is what the strike test varies: a dive on variant 2 counts, one on variant 1 does
  // not.
  explicit Switch(int32_t variant) : cHitWork(variant, 0, 0, 0) {
    setType(kWorkKindGimmick);
    setWorkDef(cMBsWorkE01::kSwitchWorkDef);
  }
};

class MBsWorkE01Test : public EnemySceneTest {
 protected:
  // Two floor rows of 16 px tiles give a floor surface at y 32.
  static constexpr float kFloor = 32.0f;
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(cMBsWorkE01::kPackage, qeldemo::mbsE01Package());
    // A closed room 60 tiles wide: floor two tiles thick, walls at both
    // ends, a ceiling high above the view.
    std::vector<std::string> rows(40, std::string(60, '.'));
    // Row 0 is the top of the map and row 39 the bottom, so this is the ceiling and rows 38 and 39
    // are the floor.
    rows[0] = std::string(60, '#');
    // Columns 0 and 59 are the walls. With 16 px tiles their inner faces lie at x 16 and at 59 *
    // 16 = 944, the numbers the wall tests count from.
    for (std::string& r : rows) r[0] = r[59] = '#';
    rows[38] = rows[39] = std::string(60, '#');
    stage(rows);
    setEventStateLink(&states);
    // Set before the spawner is handed to the boss class, because the recording functions read the
    // frame through this pointer.
    spawns.frame = &frame;
    cMBsWorkE01::sSpawns = &spawns;
    player = playerAt({480.0f, kFloor, 0});
    camera = mScene->getCamera();
    // With both follow targets dropped the camera no longer tracks the player, and tick() can hold
    // it at cameraAt. Several expected positions are offsets from that point.
    camera->mFollow[0].reset();
    camera->mFollow[1].reset();
    // Calls frames() directly and not tick(), so the frame counter still stands at 0 when a test
    // body begins.
    frames(2);
  }
  void TearDown() override {
    // The spawner pointer is static and would outlive this fixture's recorder, so the default is
    // put back before the recorder is destroyed.
    cMBsWorkE01::sSpawns = &cMBsWorkE01::shotSpawns();
    held.clear();
    setEventStateLink(nullptr);
    // Game flag state is cleared by hand so that a bloom cut short in one test can't start one in
    // the next. The manager may be absent, hence the check.
    if (cGameManager* g = getGameManager()) g->setGameFlag(cMBsWorkE01::kSwitchFlag, false);
    EnemySceneTest::TearDown();
  }
  // The camera is put back before each frame, so the boss sees the same view whatever moved it in
  // the last one. The counter rises before the frame runs, so a spawn is noted under the number of
  // the frame that made it.
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      camera->mPosition = cameraAt;
      ++frame;
      frames(1);
    }
  }
  // Returns how many frames passed until done() held, from 1 to limit, or -1 on running out;
  // callers therefore test for a result above 0. The condition is first looked at after one frame,
  // so a state that already holds still costs a frame.
  template <class F>
  int run(F&& done, int limit) {
    for (int n = 1; n <= limit; ++n) {
      tick();
      if (done()) return n;
    }
    return -1;
  }
  // Placed 8 px above the floor and waiting, as no event flag has been set yet. The reference in
  // held keeps the returned raw pointer usable after the boss is killed, until held is cleared.
  cTestE01* boss(float x) {
    cTestE01* b = place(new cTestE01(0, 0, 0, 0), 6);
    b->setPosition(x, kFloor + 8.0f, 0);
    held.push_back(b);
    return b;
  }
  // A boss through its back jump, standing in normal mode.
  cTestE01* fighting(float x = 320.0f) {
    cTestE01* b = boss(x);
    // The flags stay set in the shared record, so a second boss made in the same test finds its
    // appearance and battle already released.
    states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
    // Two actions count as arrival because the boss may already have gone from standing into a
    // dash when the frame ends. EXPECT is used because a gtest ASSERT can't stand in a function
    // that returns a value.
    EXPECT_GT(run([&] { return acting(b, "coActNormal") || acting(b, "coActNormalDashStart"); }, 300), 0);
    return b;
  }
  static bool acting(const cWork* w, const char* action) { return w->mActionHash == hashName(action); }

  RecordingEventStates states;
  Spawns spawns;
  int frame = 0;
  cTestPlayer* player = nullptr;
  cTaskCamera* camera = nullptr;
  // Both the middle of the 960 px room and the centre of the held view, so the wanted x of 480 in
  // the mode change test agrees with either.
  QelVec3 cameraAt{480.0f, 120.0f, 0.0f};
  std::vector<cMBsWorkE01::SPtr> held;
};

TEST_F(MBsWorkE01Test, HpBandsByTenthsAndTheFirstFootModeOnceAllThreeWereSeen) {
  cTestE01* b = boss(320.0f);
  tick(2);
  struct Case {
    int16_t max, hp;
    int32_t band;
  };
  // With a maximum of 10 the band changes between 6 and 5 and again between 3 and 2. The last case
  // has a maximum below ten and no points left, and must still give band 0.
  for (const Case& c : {Case{10, 10, 0}, Case{10, 6, 0}, Case{10, 5, 1}, Case{10, 3, 1}, Case{10, 2, 2},
                        Case{9, 0, 0}}) {
    b->useCharaHitControl(c.max);
    b->setHp(c.hp);
    EXPECT_EQ(b->getHpBand(), c.band) << c.hp << " of " << c.max;
  }
  b->useCharaHitControl(10);
  // Two of the three seen flags are set here and the third just before the choice, which completes
  // the set that forces foot mode.
  b->mFlags = E01::kFlagSpiralSeen | E01::kFlagNormalSeen;
  b->setHp(10);
  b->mFlags |= E01::kFlagSwitchSeen;
  EXPECT_EQ(b->chooseModeAfterSpecial(), E01::kModeFoot) << "forced whatever the draw";
  // The choice records that the forced foot mode has been spent. The draws that follow depend on
  // this, as they would otherwise all come out as foot mode.
  EXPECT_NE(b->mFlags & E01::kFlagFootForced, 0u);
  int foot = 0;
  // Weights of 5 to 1 make foot mode one draw in six, about 67 of 400. The limits 20 and 120 lie
  // more than six standard deviations away, so chance alone won't fail the test.
  for (int n = 0; n < 400; ++n) foot += b->chooseModeAfterSpecial() == E01::kModeFoot;
  EXPECT_GT(foot, 20);
  EXPECT_LT(foot, 120) << "band 0 weighs 5 to 1 for normal mode";
}

TEST_F(MBsWorkE01Test, ModeChangeReplacesAtTheApexAndTheSpiralStartsInMidAir) {
  // x is where the boss is first placed, before its back jump, and not where the mode change
  // begins. wantX is where it must stand at the apex: 24 px inside a wall face for the switch
  // mode, 480 for foot mode.
  struct Case {
    float x;
    int32_t facing, next;
    float wantX;
  };
  // The room's inner wall faces are at x 16 and 944.
  for (const Case& c : {Case{480, E01::kDirRight, E01::kModeOnSwitch, 944.0f - 24.0f},
                        Case{480, E01::kDirLeft, E01::kModeOnSwitch, 16.0f + 24.0f},
                        Case{300, E01::kDirRight, E01::kModeFoot, 480.0f}}) {
    SCOPED_TRACE(testing::Message() << "from " << c.x << " mode " << c.next);
    cTestE01* b = fighting(c.x);
    // The step is started directly, so the test supplies the facing and next mode that the boss
    // would otherwise have stored beforehand. The facing picks the wall: right leads to 920, left
    // to 40.
    b->mSavedFacing = c.facing;
    b->mNextMode = c.next;
    b->start(&E01::coActModeChange, "coActModeChange");
    // mMode takes the new value at the apex, and run() stops on that very frame, so the x read
    // next is the re-placed one before the fall goes on.
    ASSERT_GT(run([&] { return b->mMode == c.next; }, 120), 0);
    EXPECT_NEAR(b->mObjController.mPosition.x, c.wantX, 0.5f) << "the apex's re-placement";
    // The old boss is killed and given two frames to leave the scene, so that the next case runs
    // with one boss.
    for (auto& h : held) h->setKill(true);
    held.clear();
    tick(2);
  }
  // No wall within 416 px ahead of the apex: 8 px back.
  cTestE01* b = fighting(300.0f);
  b->mSavedFacing = E01::kDirRight;
  b->mNextMode = E01::kModeOnSwitch;
  b->start(&E01::coActModeChange, "coActModeChange");
  float before = 0.0f;
  ASSERT_GT(run(
                [&] {
                  // Overwritten on each frame in the old mode, so it ends as the x of the last
                  // frame before the switch. The difference taken below is then the re-placement
                  // step: facing right, 8 px back is -8.
                  if (b->mMode != E01::kModeOnSwitch) before = b->mObjController.mPosition.x;
                  return b->mMode == E01::kModeOnSwitch;
                },
                120),
            0);
  EXPECT_NEAR(b->mObjController.mPosition.x - before, -8.0f, 0.5f);
  for (auto& h : held) h->setKill(true);
  held.clear();
  tick(2);
  // Into the spiral: the mode starts before any ground contact.
  // From x 300 facing right the apex has no wall within reach, so the boss
  // comes down in the middle of the view.
  cTestE01* s = fighting(300.0f);
  s->mSavedFacing = E01::kDirRight;
  s->mNextMode = E01::kModeSpiral;
  s->start(&E01::coActModeChange, "coActModeChange");
  ASSERT_GT(run([&] { return acting(s, "coActSpiralFirsAtk"); }, 300), 0);
  EXPECT_GT(s->mObjController.mPosition.y, kFloor + 40.0f) << "still in the air";
  // Rejects infinity and NaN alike, in case the spiral's horizontal speed is worked out from a bad
  // span when it begins off the ground.
  EXPECT_TRUE(std::isfinite(s->getTweenVelocity(Ctl::kPosX)));
}

TEST_F(MBsWorkE01Test, NoWallAheadMovesTheBossEightPixelsBack) {
  cTestE01* b = boss(320.0f);
  tick(2);
  b->setDirection(E01::kDirRight);
  // Starts as true so that the false expected below must have been written by the call.
  bool hit = true;
  EXPECT_FLOAT_EQ(b->distanceToWallAhead(416.0f, &hit), 8.0f) << "the wall at 944 is beyond the reach";
  EXPECT_FALSE(hit);
  b->setPosition(900.0f, kFloor + 8.0f, 0);
  // The measure starts 8 px ahead of the boss's position: from x 900 it runs from 908 to the face
  // at 944, which is 36.
  EXPECT_NEAR(b->distanceToWallAhead(416.0f, &hit), 944.0f - 908.0f, 1.0f);
  EXPECT_TRUE(hit);
}

TEST_F(MBsWorkE01Test, EachRiseOfTheSwitchFlagBloomsTwelvePairsOnce) {
  cTestE01* b = fighting();
  (void)b;
  setGameFlag(E01::kSwitchFlag, true);
  const int start = frame;
  // The boss lowers the flag itself when the bloom is over, which serves as the end signal. Twelve
  // pairs six frames apart need 66 frames from first to last, well inside the limit.
  ASSERT_GT(run([&] { return !checkGameFlag(E01::kSwitchFlag); }, 200), 0);
  ASSERT_EQ(spawns.flowers.size(), 24u);
  // Entries 2k and 2k+1 form a pair, so the loop compares the left flower of one pair with that of
  // the next. Writing i + 2 < size() avoids subtracting from an unsigned size.
  for (size_t i = 0; i + 2 < spawns.flowerFrames.size(); i += 2)
    EXPECT_EQ(spawns.flowerFrames[i + 2] - spawns.flowerFrames[i], 6) << "pair " << i / 2;
  EXPECT_LE(spawns.flowerFrames[0] - start, 2);
  // Entries 22 and 23 are the twelfth pair, 16 * 12 = 192 px either side of the view centre: x 288
  // and 672, the left one spawned first.
  EXPECT_NEAR(spawns.flowers[22].x, cameraAt.x - 16.0f * 12, 1e-3f);
  EXPECT_NEAR(spawns.flowers[23].x, cameraAt.x + 16.0f * 12, 1e-3f);
  EXPECT_NEAR(spawns.flowers[0].y, kFloor, 1.0f) << "on the floor";
  // A rise during a bloom starts no second one.
  setGameFlag(E01::kSwitchFlag, true);
  tick(3);
  setGameFlag(E01::kSwitchFlag, true);
  ASSERT_GT(run([&] { return !checkGameFlag(E01::kSwitchFlag); }, 200), 0);
  // 24 from the first bloom and 24 from the second; a restart by the repeated rise would push the
  // count higher.
  EXPECT_EQ(spawns.flowers.size(), 48u);
}

TEST_F(MBsWorkE01Test, Command5ShowsAndHidesTheBoss) {
  cTestE01* b = fighting();
  // Value 0 hides the boss, turns its hits off and leaves it unsuspended; value 1 does the reverse
  // of all three, so a shown boss is a suspended one.
  for (uint32_t v : {0u, 1u}) {
    b->onEventCommand(5, v, 0);
    EXPECT_EQ(b->mVisible, v);
    EXPECT_EQ((b->mHitFlags & cHitWork::kHitEnable) != 0, v != 0);
    EXPECT_EQ(b->isSuspended(), v != 0);
  }
}

TEST_F(MBsWorkE01Test, ADashEndsOnlyByThePlayersSideOrANearWall) {
  // The player behind: 6 frames more before the drift.
  cTestE01* b = fighting(320.0f);
  b->setDirection(E01::kDirRight);
  b->mSavedFacing = E01::kDirRight;
  // Well ahead of a boss running right from about 320, so that neither end condition holds during
  // the next frames.
  player->setPosition(600.0f, kFloor, 0);
  b->start(&E01::coActNormalDashStart, "coActNormalDashStart");
  ASSERT_GT(run([&] { return acting(b, "coActNormalDashEnd"); }, 60), 0);
  tick(20);
  EXPECT_TRUE(acting(b, "coActNormalDashEnd")) << "no end by distance";
  // Now 40 px behind the running boss, which is the side change that ends the dash.
  player->setPosition(b->mObjController.mPosition.x - 40.0f, kFloor, 0);
  ASSERT_GT(run([&] { return acting(b, "coActNormalTurn"); }, 5), 0);
  const int turned = frame;
  ASSERT_GT(run([&] { return b->getCurrentTrack() == hashName("N_Drift"); }, 20), 0);
  // The turn's own frame is the first of the six.
  EXPECT_EQ(frame - turned, 5);
  for (auto& h : held) h->setKill(true);
  held.clear();
  tick(2);
  // A wall within 48 px: the drift at once.
  cTestE01* w = fighting(840.0f);
  w->setDirection(E01::kDirRight);
  w->mSavedFacing = E01::kDirRight;
  // Kept ahead of the boss near the right wall, so the player's side can't end this dash and the
  // wall has to.
  player->setPosition(940.0f, kFloor, 0);
  w->start(&E01::coActNormalDashStart, "coActNormalDashStart");
  ASSERT_GT(run([&] { return acting(w, "coActNormalTurn"); }, 200), 0);
  EXPECT_EQ(w->getCurrentTrack(), hashName("N_Drift"));
  bool hit = false;
  EXPECT_LE(w->distanceToWallAhead(96.0f, &hit), 48.0f + 5.0f);
}

TEST_F(MBsWorkE01Test, TheDrillDashRuns36FramesAtFivePixels) {
  cTestE01* b = fighting(200.0f);
  b->mSavedFacing = E01::kDirRight;
  b->start(&E01::coActNormalDrillDash, "coActNormalDrillDash");
  tick(2);
  // Sampled two frames into the dash, which is why about 35 of the 36 frames and 34 steps of 5 px,
  // 170 px, are expected from here on.
  const float x0 = b->mObjController.mPosition.x;
  int frames = 0;
  ASSERT_GT(run(
                [&] {
                  ++frames;
                  return !acting(b, "coActNormalDrillDash");
                },
                60),
            0);
  EXPECT_NEAR(frames, 35, 1);
  EXPECT_NEAR(b->mObjController.mPosition.x - x0, 5.0f * 34, 10.0f);
  EXPECT_EQ(b->mDrillSeq.get()->mParams.mVisible, 0) << "the drill hidden again";
}

TEST_F(MBsWorkE01Test, TheSwitchApproachAcceleratesToFourAndTheDiveFallsAtTen) {
  cTestE01* b = fighting(200.0f);
  b->setDirection(E01::kDirRight);
  b->start(&E01::coActOnSwitchApproach, "coActOnSwitchApproach");
  tick(2);
  float top = 0.0f;
  ASSERT_GT(run(
                [&] {
                  top = std::max(top, b->getTweenVelocity(Ctl::kPosX));
                  return acting(b, "coActOnSwitchGetOn");
                },
                400),
            0);
  // The view centre is x 480, so the mark is 480 - 66 + 132 = 546.
  EXPECT_NEAR(b->mMoveMark, cameraAt.x - 66.0f + 132.0f, 1e-3f);
  EXPECT_GE(b->mObjController.mPosition.x, cameraAt.x - 66.0f - 4.0f);
  const float takeOff = kFloor;  // where it stood
  // apex and landed start at values that the first real sample replaces, and lowest at rest speed.
  // The landing height is gathered in the pierce step alone, so the jump before it doesn't count.
  float lowest = 0.0f, apex = takeOff, landed = 1e9f;
  ASSERT_GT(run(
                [&] {
                  apex = std::max(apex, b->mObjController.mPosition.y);
                  lowest = std::min(lowest, b->getTweenVelocity(Ctl::kPosY));
                  if (acting(b, "coActOnSwitchPierce")) landed = std::min(landed, b->mObjController.mPosition.y);
                  return acting(b, "coActOnSwitchGetOff");
                },
                400),
            0);
  EXPECT_NEAR(apex - takeOff, 80.0f, 1.0f);
  // Downward speed is negative, so the minimum is the fastest fall. Exactly -10 means the dive
  // reached that speed and didn't pass it.
  EXPECT_FLOAT_EQ(lowest, -10.0f);
  EXPECT_NEAR(landed, kFloor + 8.0f, 1e-3f) << "the landing height";
  EXPECT_NEAR(b->mObjController.mPosition.x, cameraAt.x, 4.0f) << "above the screen centre";
}

TEST_F(MBsWorkE01Test, FootModeFiresAheadThenThreeTimesDownAndDrillsToTheWall) {
  // The player near the west wall: the air attacks come down east of it
  // and drill toward that wall.
  player->setPosition(200.0f, kFloor, 0);
  cTestE01* b = fighting(480.0f);
  b->setDirection(E01::kDirRight);
  // Set by hand because the foot step is entered directly and not through a mode change.
  b->mMode = E01::kModeFoot;
  b->start(&E01::coActFoot, "coActFoot");
  ASSERT_GT(run([&] { return acting(b, "coActFootAttack"); }, 400), 0);
  ASSERT_EQ(spawns.energies.size(), 1u);
  EXPECT_FLOAT_EQ(spawns.energies[0].speed, 3.0f);
  // Facing right, the shot ahead has angle 360. The air attacks use 315 or 225, the downward
  // diagonals to the right and left.
  EXPECT_FLOAT_EQ(spawns.energies[0].angle, 360.0f);
  ASSERT_GT(run([&] { return acting(b, "coActFootDrill"); }, 400), 0);
  ASSERT_EQ(spawns.energies.size(), 2u);
  EXPECT_FLOAT_EQ(spawns.energies[1].speed, 1.5f);
  EXPECT_TRUE(spawns.energies[1].angle == 315.0f || spawns.energies[1].angle == 225.0f);
  // Drops what earlier steps left behind, so that index 0 is the first piece of this drill. The
  // facing is read here too, before the jump after the drill can change it.
  spawns.pieces.clear();
  const bool right = !b->isFacingLeft();
  ASSERT_GT(run([&] { return acting(b, "coActFootJump"); }, 400), 0);
  ASSERT_GE(spawns.pieces.size(), 2u);
  EXPECT_EQ(spawns.pieces[0].side, right ? 0 : 1) << "the first piece goes forward";
  for (size_t i = 1; i < spawns.pieces.size(); ++i) {
    EXPECT_EQ(spawns.pieces[i].frame - spawns.pieces[i - 1].frame, 5) << "piece " << i;
    EXPECT_NE(spawns.pieces[i].side, spawns.pieces[i - 1].side);
  }
  bool hit = false;
  EXPECT_NEAR(b->distanceToWallAhead(416.0f, &hit), 16.0f, 10.0f) << "the drill stops short of the wall";
  ASSERT_GT(run([&] { return acting(b, "coActModeChange"); }, 2000), 0);
  // One shot ahead plus one from each of the three air attacks. The wait above is long because it
  // spans the two attacks that remain.
  EXPECT_EQ(spawns.energies.size(), 4u) << "three air attacks";
  EXPECT_EQ(b->mNextMode, E01::kModeNormal);
}

TEST_F(MBsWorkE01Test, ASwitchStrikeCountsOnlyInTheSpiralAndOnlyOnTheWaterSwitch) {
  cTestE01* b = fighting();
  auto strike = [&](int32_t variant) {
    Switch* s = place(new Switch(variant), 2);
    QelHitContact c;
    // The switch's own parameters fill both sides of the contact; the side struck is what tells
    // the boss which work it hit.
    c.mOwn.mParams = s->mHitParams.get();
    c.mOther.mParams = s->mHitParams.get();
    return b->onDamageDealt(c, 1);
  };
  b->mMode = E01::kModeNormal;
  EXPECT_FALSE(strike(2));
  EXPECT_EQ(b->mFlags & (E01::kFlagSwitchStop | E01::kFlagSwitchHit), 0u) << "not in normal mode";
  b->mMode = E01::kModeSpiral;
  // The variant that must not count is tried before the one that must, since the flags stay set
  // once a strike has counted.
  strike(1);
  EXPECT_EQ(b->mFlags & E01::kFlagSwitchStop, 0u) << "another switch variant";
  strike(2);
  EXPECT_EQ(b->mFlags & (E01::kFlagSwitchStop | E01::kFlagSwitchHit), E01::kFlagSwitchStop | E01::kFlagSwitchHit);
}

TEST_F(MBsWorkE01Test, AFightRunsThroughItsModesInsideTheRoomAndEndsInTheDeath) {
  cTestE01* b = fighting(480.0f);
  std::vector<int32_t> modes = {b->mMode};
  for (int n = 0; n < 6000 && modes.size() < 5; ++n) {
    tick();
    const QelVec3 p = b->mObjController.mPosition;
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "frame " << n;
    ASSERT_GT(p.x, 0.0f) << "frame " << n;
    ASSERT_LT(p.x, 960.0f) << "frame " << n;
    // A mode is noted once it differs from the last and no next mode is pending, so a change still
    // under way isn't taken for a finished one.
    if (b->mMode != modes.back() && b->mNextMode == -1) modes.push_back(b->mMode);
  }
  // Three modes give at least two transitions for the loop below to check.
  ASSERT_GE(modes.size(), 3u) << "the boss changed modes";
  for (size_t i = 1; i < modes.size(); ++i) {
    const int32_t from = modes[i - 1], to = modes[i];
    if (from == E01::kModeNormal) EXPECT_TRUE(to == E01::kModeSpiral || to == E01::kModeOnSwitch) << i;
    if (from == E01::kModeSpiral || from == E01::kModeOnSwitch)
      EXPECT_TRUE(to == E01::kModeNormal || to == E01::kModeFoot) << i;
    if (from == E01::kModeFoot) EXPECT_EQ(to, E01::kModeNormal) << i;
  }
  // Out of hit points: it falls, reports the defeat and asks to be removed.
  struct Blow : HitRects<cHitWork> {
    Blow() : HitRects<cHitWork>(0, 0.0f, 0.0f) {
      HitAttackData d;
      d.mPower = 1.0f;
      setAttacks({d});
      rect.mAttr = 0;
    }
    QelHitRect rect{};
  };
  // Held by a counted pointer because the contact keeps bare pointers into the blow's parameters
  // and rectangle.
  cHitWork::SPtr blow = place(new Blow, 5);
  QelHitContact c;
  c.mOther.mParams = blow->mHitParams.get();
  c.mOther.mRect = &static_cast<Blow*>(blow.get())->rect;
  cHitResultData r;
  // Ten more than the full hit points, so the blow is deadly whatever the boss has left.
  r.mDamage = static_cast<int16_t>(b->getHpMax() + 10);
  b->receiveHit(c, 1, r);
  ASSERT_TRUE(b->isHpEmpty());
  ASSERT_GT(run([&] { return (states.boss.mFlags & Flags::kDeathEnded) != 0; }, 900), 0);
  EXPECT_NE(states.boss.mFlags & Flags::kDefeated, 0u);
  EXPECT_TRUE(b->isKill());
}

}  // namespace
