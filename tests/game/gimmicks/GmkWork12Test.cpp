// Gimmick 12, the third boss's body visiting a stage room: its movement
// rules, the keys it is found by, its patterns and their arms, the arm's
// blows, walls and hits, the vulcan shell's glance and the trigger lines
// that order the patterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cHitResultData.h"
#include "game/bosses/boss03/cEshBsWork03Barrier.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cMapRoomMgr.h"
#include "game/flow/cTaskCamera.h"
#include "game/gimmicks/cGmkWork10.h"
#include "game/gimmicks/cGmkWork12.h"
#include "game/gimmicks/cGmkWork12Arm.h"
#include "game/gimmicks/cGmkWork12Line.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tests/game/events/EventTasks.h"
#include "tools/demo/QelDemoBs02Stage.h"
#include "tools/demo/QelDemoGmk12Corridor.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
// The camera's place, which also serves as the point where bodies, arms and shells are made.
constexpr float kCamX = 1000.0f, kCamY = 200.0f;

// The fixture gives each of these tracks the same length of 20 frames, and the waits measured in
// the tests include them.
const std::vector<std::string> kTracks = {
    "stay_armed", "stay_armless", "stay_arm_R", "stay_arm_L", "punch_standby", "punch_standby_L",
    "punch_standby_R", "punch_armlaunch", "punch_armlaunch_L", "punch_armlaunch_R", "punch_armdocking", "damage",
    "damage_armless", "damage_armR", "damage_armL", "damage_back", "damage_back_armless", "damage_backarmR",
    "damage_backarmL", "punch_start", "punch_back", "punch_attack1", "punch_attack2", "punch_stop", "vulcanarm",
    "vulcanarm_shoot", "vulcanarm_shell", "vulcanarm_shellend", "barrier_front", "barrier_back"};

// A player-side work that strikes by hand: its record 0 is an attack of the
// type given.
struct Striker : enemytest::Firer {
  // The hit params point into the striker's own array, so the striker must outlive any use of
  // them; damage() therefore keeps it in held.
  explicit Striker(uint32_t type) {
    mRecords[0].mAttackType = type;
    mRecords[0].mPower = 2.0f;
    mHitParams->mAttackData = mRecords;
    mHitParams->mAttackDataCount = 1;
  }
  HitAttackData mRecords[1];
};

// The fixture builds a floor, one wall and a fixed camera. body() and arm() make the two main
// actors, punchingArm() brings an arm to its attack and damage() hits it without a collision.
// Tests write orders and hit results straight into fields and then step frames to see the answer.
class GmkWork12Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(cGmkWork12::kPackage, movingPackage(kTracks, 20));
    // 120 tiles across, 40 up: a floor and a wall at column 50 (x 800).
    std::vector<std::string> rows(39, std::string(120, '.'));
    // Rows count from the top, so 20 to 38 make a wall from the floor at y 16 up to y 320, with
    // faces at x 800 and x 816.
    for (size_t r = 20; r < rows.size(); ++r) rows[r][50] = '#';
    rows.push_back(std::string(120, '#'));
    stage(rows);
    // The body hovers and the arms enter relative to the view, so the camera must not follow the
    // player.
    mScene->getCamera()->mFollow[0] = nullptr;
    mScene->getCamera()->mScriptMode = true;
    mScene->getCamera()->setPosition(QelVec3(kCamX, kCamY, 0), false);
    player = playerAt({kCamX, 16, 0}, cTestPlayer::kVehicle);
  }
  void TearDown() override {
    held.clear();
    EnemySceneTest::TearDown();
  }
  cTaskCamera* camera() { return mScene->getCamera(); }
  cGmkWork12* body(int32_t key = 2, bool appear = true) {
    // The body is given the id of the room the game is in now; the room-change test depends on the
    // two being equal at first.
    QelVec3 room;
    getGameManager()->getRoomPos(room);
    cGmkWork12* b = cGmkWork12::createAt({kCamX, kCamY, 0}, getGameManager()->getRoomId(room), key);
    b->attachToLayer(cGmkWork12::kSceneLayer, nullptr);
    // Without the request the body stays in its first state, waiting to appear.
    b->mAppearRequest = appear ? 1 : 0;
    held.push_back(b);
    return b;
  }
  // Side 1 is the right arm and side 0 the left.
  cEshGmkWork12Arm* arm(int32_t side, cWork* owner) {
    cEshGmkWork12Arm* a = cEshGmkWork12Arm::create({kCamX, kCamY, 0}, side, owner);
    a->attachToLayer(cEshGmkWork12Arm::kSceneLayer, nullptr);
    held.push_back(a);
    return a;
  }
  // An arm ordered into its lane from the side, punching once it is there.
  cEshGmkWork12Arm* punchingArm(int32_t side, float laneY) {
    // A plain work is enough as owner, because the arm's orders are written into its own fields
    // below.
    cWork* owner = place(new cWork, 6);
    held.push_back(owner);
    cEshGmkWork12Arm* a = arm(side, owner);
    frames(1);
    a->useCharaHitControl(1000);
    a->mCommand = cEshGmkWork12Arm::kCmdPunch;
    a->mApproach = cEshGmkWork12Arm::kFromSide;
    // For an approach from the side the lane is a height. In the pattern-zero test the same field
    // holds an x.
    a->mLane = laneY;
    // This must be EXPECT: the ASSERT macros return without a value, which a function returning a
    // pointer cannot do. An arm that never arrives is reported but does not stop the test.
    EXPECT_GT(until([&] { return acting(a, "coActionPunch"); }, 200), 0);
    return a;
  }
  // A damaging hit on the arm from a striker at the point.
  void damage(cEshGmkWork12Arm* a, const QelVec3& from) {
    // The striker supplies a position, which decides the way the arm is blown, and an attack
    // record. The hit itself is handed to receiveHit() below.
    Striker* s = place(new Striker(1), 7);
    s->setPosition(from.x, from.y, 0);
    held.push_back(s);
    QelHitContact c;
    c.mOther.mParams = s->mHitParams.get();
    cHitResultData r;
    r.mDamage = 1;
    a->receiveHit(c, 1, r);
  }
  static bool acting(const cWork* w, const char* action) { return w->mActionHash == hashName(action); }

  cTestPlayer* player = nullptr;
  std::vector<cWork::SPtr> held;
};

TEST(GmkWork12, TurnTowardTurnsByAtMostAThirtySecondOfAHalfTurn) {
  struct Case {
    float heading, target, expected;
  };
  const float step = kPi / 32.0f;
  // The third case goes the short way back across zero: 0.1 - 0.098 is about 0.002. The fourth
  // goes forward over the half turn from 3.0 to about 3.098, and the result is not wrapped. The
  // last target is one full turn away, which is no turn at all.
  for (const Case c : {Case{0.0f, 1.0f, step}, Case{0.0f, 0.05f, 0.05f}, Case{0.1f, 2.0f * kPi - 0.1f, 0.1f - step},
                       Case{3.0f, -3.0f, 3.0f + step}, Case{1.0f, 1.0f + 2.0f * kPi, 1.0f}})
    EXPECT_NEAR(cGmkWork12::turnToward(c.heading, c.target), c.expected, 1e-4f) << c.heading << " to " << c.target;
}

TEST_F(GmkWork12Test, OnlyKeysAboveZeroAreFoundAndKeyOneAsksForEvent25) {
  std::vector<std::string> log;
  EvCmdSeq::cDemo* demo = EvCmdSeq::getDemo();
  ASSERT_NE(demo, nullptr);
  cTaskEvent::SPtr task = new RecordingEvent(demo, &log, "main");
  // Must come before the body with key 1 is made, since that body asks for the event in its
  // constructor.
  demo->registEvent(hashName("main"), task.get());
  cGmkWork12* none = body(0, false);
  cGmkWork12* two = body(2, false);
  // Bodies with keys 0 and 2 exist by now and neither has asked for anything.
  EXPECT_TRUE(log.empty());
  cGmkWork12* one = body(1, false);
  EXPECT_EQ(log, std::vector<std::string>{"main event 25"}) << "at construction";
  frames(1);
  // A body with key 0 is alive here, so null shows that the key is refused, not that nothing was
  // there to find.
  EXPECT_EQ(cGmkWork12::findByKey(0), nullptr);
  EXPECT_EQ(cGmkWork12::findByKey(-1), nullptr);
  EXPECT_EQ(cGmkWork12::findByKey(2), two);
  EXPECT_EQ(cGmkWork12::findByKey(1), one);
  EXPECT_EQ(cGmkWork12::findByKey(3), nullptr);
  (void)none;
}

TEST_F(GmkWork12Test, ARoomChangeRemovesTheBodyInAnyStateButTheFirst) {
  cGmkWork12* waiting = body(2, false);
  cGmkWork12* shown = body(3, true);
  frames(2);
  // Outside the map the room is 255. If the test's room were 255 too, the move below would be no
  // change of room.
  ASSERT_NE(waiting->room(), 255) << "the test's room must differ from the outside";
  // The room manager is moved by hand, without moving the player.
  getGameManager()->getRoomMgr()->setPosition(QelVec3(-100, -100, 0));
  frames(2);
  EXPECT_FALSE(waiting->isKill()) << "still waiting to appear";
  EXPECT_TRUE(shown->isKill());
}

TEST_F(GmkWork12Test, TheBodyDescendsBehindItsBarrierAndLeavesOnceItBreaks) {
  cGmkWork12* b = body();
  frames(2);
  ASSERT_TRUE(b->mBarrier);
  EXPECT_EQ(b->mBarrierUp, 1);
  EXPECT_EQ(b->mBarrier->guardSwitch(), cEshBsWork03Barrier::kGuardOff);
  // The body itself refuses the contact, so nothing reaches it while the barrier is up.
  EXPECT_FALSE(b->canBeHitBy(player, QelHitContact())) << "the barrier keeps hits off";
  EXPECT_GT(b->mObjController.mPosition.y, kCamY + 100.0f) << "from above the view";
  // The body comes to rest between its hover point, 200 - 48 = 152, and 40 pixels above it.
  ASSERT_GT(until([&] { return acting(b, "coActionStay"); }, 300), 0);
  // It brakes once within 128 pixels of its hover point, 48 under the
  // camera, and settles on the way there.
  EXPECT_GT(b->mObjController.mPosition.y, kCamY - 48.0f);
  EXPECT_LT(b->mObjController.mPosition.y, kCamY - 48.0f + 40.0f);
  // The body drops its own reference when the barrier breaks, so the test needs one to see the
  // barrier end.
  cEshBsWork03Barrier::SPtr barrier = b->mBarrier;
  // Written by hand in place of the hits that would break the barrier.
  barrier->mBreakCount = 1;
  frames(2);
  EXPECT_TRUE(acting(b, "coActionDamage"));
  EXPECT_FALSE(b->mBarrier);
  EXPECT_TRUE(barrier->isKill()) << "the barrier ends with its break";
  ASSERT_GT(until([&] { return b->isKill(); }, 600), 0) << "then it flies away";
}

// The first request gives the vulcan and the second the punch. Killing the arm each time shows
// that the body's waits for it end by themselves.
TEST_F(GmkWork12Test, PatternZeroAlternatesVulcanAndPunchAndALostArmIsNotWaitedFor) {
  cGmkWork12* b = body();
  ASSERT_GT(until([&] { return acting(b, "coActionStay"); }, 300), 0);
  std::vector<int32_t> commands;
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    b->requestPattern(0, kCamX + 40.0f);
    ASSERT_GT(until([&] { return acting(b, "coActionAttack"); }, 80), 0);
    // The arm exists before it gets its order, so both are waited for; the null test has to come
    // first.
    ASSERT_GT(until([&] { return b->arm() != nullptr && b->arm()->mCommand != cEshGmkWork12Arm::kNone; }, 200), 0);
    commands.push_back(b->arm()->mCommand);
    EXPECT_EQ(b->arm()->mLane, kCamX + 40.0f);
    EXPECT_EQ(b->arm()->mSide, 1) << "arm state 3 launches the right arm";
    // The arm is gone before it has attacked, so no docking can ever be reported back to the body.
    b->arm()->setKill(true);
    // The line still held when the second step began: a stale request.
    if (visit == 1) b->requestPattern(0, kCamX + 40.0f);
    // Every wait on the arm passes: 30 frames, the move settling, 30 more,
    // the docking's 8.
    const int back = until([&] { return acting(b, "coActionStay"); }, 200);
    // The wait must be shown to have ended, because a timeout would also pass the upper limit
    // below. The fixed waits add up to 30 + 30 + 8 = 68 frames, which leaves about 30 for the move
    // to settle.
    EXPECT_GT(back, 0);
    EXPECT_LT(back, 100);
    EXPECT_EQ(b->mArmState, 0);
  }
  EXPECT_EQ(commands, (std::vector<int32_t>{cEshGmkWork12Arm::kCmdVulcan, cEshGmkWork12Arm::kCmdPunch}));
  // The cycle is over and the stale request is dropped: the body stays,
  // until a request comes anew.
  frames(70);
  // 70 frames are far more than a live request needs, as the next one is taken up within 5.
  EXPECT_TRUE(acting(b, "coActionStay"));
  b->requestPattern(0, kCamX + 40.0f);
  EXPECT_GT(until([&] { return acting(b, "coActionAttack"); }, 5), 0);
}

TEST_F(GmkWork12Test, TwoDamagingHitsBlowTheArmBackAndTheThirdEndsItsAttack) {
  cEshGmkWork12Arm* a = punchingArm(1, kCamY);
  // Taken once, 100 pixels left of the arm's first place, so the blows push the arm to the right.
  const QelVec3 left = a->mObjController.mPosition - QelVec3(100, 0, 0);
  for (int hit = 1; hit <= 2; ++hit) {
    SCOPED_TRACE(hit);
    // Measured anew for each hit, since the arm has moved on in its attack since the last one.
    const float x = a->mObjController.mPosition.x;
    damage(a, left);
    frames(1);
    ASSERT_TRUE(acting(a, "coActionBlow"));
    frames(33);
    EXPECT_NEAR(a->mObjController.mPosition.x - x, 80.0f, 3.0f) << "blown away from the striker";
    // 34 frames have passed since the hit, 1 and then 33, so adding them gives the whole time from
    // the hit to the resumed punch, about 152 frames.
    const int resumed = until([&] { return acting(a, "coActionPunch"); }, 200);
    EXPECT_NEAR(resumed + 34, 152, 2) << "the attack resumes";
  }
  // The same hit as before; the count of blows, now reaching 3, makes the arm end its attack
  // instead of resuming it.
  damage(a, left);
  frames(1);
  EXPECT_TRUE(acting(a, "coActionEndBlow"));
  EXPECT_EQ(a->mBlowCount, 3);
}

TEST_F(GmkWork12Test, APunchIntoAWallShakesHardAndEndsAHitOnAnythingElseShakesLightlyAndGoesOn) {
  // The left arm comes in from the left edge (x 728) and punches right,
  // toward the wall at x 800.
  cEshGmkWork12Arm* a = punchingArm(0, 100.0f);
  // Reports a dealt hit by hand. The arm is still short of the wall, so this is a hit on something
  // else, and the punch goes on.
  a->mHitDealt = 1;
  frames(1);
  // The sign of the shake is left open, so just its size is compared.
  EXPECT_FLOAT_EQ(std::fabs(camera()->mShakeAmplitude.x), 3.0f);
  EXPECT_TRUE(acting(a, "coActionPunch"));
  // The lane at y 100 lies within the wall's height, so the punch must run into it.
  ASSERT_GT(until([&] { return acting(a, "coActionEndBlow"); }, 200), 0) << "the wall ends it";
  EXPECT_FLOAT_EQ(std::fabs(camera()->mShakeAmplitude.x), 6.0f);
  EXPECT_EQ(camera()->mShakeDuration.x, 30.0f);
}

TEST_F(GmkWork12Test, AVulcanBurstIsSixteenShellsEightFramesApartAboveAndBelowTheMuzzleInTurn) {
  cWork* owner = place(new cWork, 6);
  held.push_back(owner);
  cEshGmkWork12Arm* a = arm(1, owner);
  frames(1);
  a->mCommand = cEshGmkWork12Arm::kCmdVulcan;
  a->mApproach = cEshGmkWork12Arm::kFromSide;
  a->mLane = kCamY;
  // The counting below starts in the frame the action begins, which is why the first shell is
  // expected at frame 0.
  ASSERT_GT(until([&] { return acting(a, "coActionVulcan"); }, 200), 0);
  struct Shot {
    int frame;
    float dy;
  };
  std::vector<Shot> shots;
  std::vector<uint64_t> seen;
  // The sixteenth shell comes at frame 15 * 8 = 120. A seventeenth would come at 128, so a window
  // of 160 frames would catch it.
  for (int f = 0; f < 160; ++f) {
    for (cEshGmkWork12VulcanShel* s : live<cEshGmkWork12VulcanShel>(cEshGmkWork12VulcanShel::kSceneLayer)) {
      // Shells are told apart by their serial, because the address of a finished shell may be used
      // again for a new one.
      if (std::find(seen.begin(), seen.end(), s->hitSerial()) != seen.end()) continue;
      seen.push_back(s->hitSerial());
      // The place where the shell was made does not change with its flight. The muzzle is 8 above
      // the arm's position, so the sign of dy says whether the shell started above or below it.
      shots.push_back({f, s->mPlacedPos.y - a->mObjController.mPosition.y - 8.0f});
    }
    frames(1);
  }
  ASSERT_EQ(shots.size(), 16u);
  EXPECT_EQ(shots.front().frame, 0) << "the first at once";
  for (size_t i = 1; i < shots.size(); ++i) {
    EXPECT_EQ(shots[i].frame - shots[i - 1].frame, 8) << "shell " << i;
    // A negative product means that the two offsets have opposite signs; a shell exactly at the
    // muzzle's height would fail as well.
    EXPECT_LT(shots[i].dy * shots[i - 1].dy, 0.0f) << "shell " << i << " on the other side of the muzzle";
  }
}

TEST_F(GmkWork12Test, AGuardedShellGlancesOffAt25To35Degrees) {
  struct Case {
    int32_t facing;
    bool alternate;
    float sx, sy;
  };
  // The last two numbers are the expected signs across and up: facing 1 glances off to the right
  // and facing 0 to the left, and the alternate shell goes down instead of up.
  for (const Case c : {Case{1, false, 1, 1}, Case{1, true, 1, -1}, Case{0, false, -1, 1}, Case{0, true, -1, -1}}) {
    for (const float r : {0.0f, 0.5f, 0.999f}) {
      const float t = cEshGmkWork12VulcanShel::deflectAngle(c.facing, c.alternate, r);
      // Taking absolute values folds all four directions into one quarter, so a single range fits
      // them. With r 0.5 the angle is 25 + 5 = 30 degrees.
      const float deg = std::atan2(std::fabs(std::sin(t)), std::fabs(std::cos(t))) * 180.0f / kPi;
      SCOPED_TRACE(c.facing * 10 + c.alternate);
      EXPECT_GT(std::cos(t) * c.sx, 0.0f);
      EXPECT_GT(std::sin(t) * c.sy, 0.0f);
      EXPECT_NEAR(deg, 25.0f + 10.0f * r, 0.01f);
    }
  }
  cEshGmkWork12VulcanShel* s = cEshGmkWork12VulcanShel::create({kCamX, kCamY, 0}, 1, false);
  held.push_back(s);
  frames(2);
  EXPECT_LT(s->getTweenVelocity(0), 0.0f) << "facing left, it flies left";
  // Set by hand in place of a real guard. The shell then turns back to the right and up, as in the
  // first case above.
  s->mGuarded = 1;
  frames(2);
  EXPECT_GT(s->getTweenVelocity(0), 0.0f);
  EXPECT_GT(s->getTweenVelocity(1), 0.0f);
}

TEST_F(GmkWork12Test, ALineOrdersItsBodyEveryFrameOfContactAndAThinOneIsSixteenWide) {
  // The player is moved 300 pixels away, so the touches in this test are the ones written by hand.
  player->setPosition(kCamX + 300.0f, 16, 0);
  cGmkWork12* b = body(4, false);
  // The numbers are the pattern, the thickness, the lane and the key of the body to order: pattern
  // 1, lane 700, body 4.
  cGmkWork12LineTate* line = place(new cGmkWork12LineTate(1, 4, 700, 4, 0), 2);
  line->setPosition(kCamX, 40, 0);
  cGmkWork12LineYoko* yoko = place(new cGmkWork12LineYoko(2, 0, 96, 9, 0), 2);
  yoko->setPosition(kCamX, 60, 0);
  cGmkWork12LineTate* odd = place(new cGmkWork12LineTate(3, 16, 0, 4, 0), 2);
  odd->setPosition(kCamX, 40, 0);
  held.insert(held.end(), {cWork::SPtr(line), cWork::SPtr(yoko), cWork::SPtr(odd)});
  frames(1);
  const cActWork::IntRect r = line->getRect();
  EXPECT_EQ(r.width, 16) << "a thickness of 4 gives a 16-pixel strip";
  EXPECT_EQ(r.height, 24) << "from the floor at 16 up to its place, under no ceiling";
  EXPECT_EQ(yoko->mWorkDef, 40u);
  EXPECT_EQ(yoko->getRect().height, 16);
  // The rectangle's x is the offset of its centre. The centre is at 1000 - 92 = 908 and half the
  // width is 92, so the strip covers x 816 to 1000.
  EXPECT_EQ(yoko->getRect().x, -92) << "from the wall's face at 816 to its place, with no wall right";
  EXPECT_EQ(yoko->getRect().width, 184);
  for (int frame = 0; frame < 3; ++frame) {
    // Clearing the request and setting the touch again each time shows that the line repeats its
    // order in each frame of contact, not just in the first.
    b->mReqPattern = cGmkWork12::kNoPattern;
    line->mTouched = 1;
    frames(1);
    EXPECT_EQ(b->mReqPattern, 1) << frame;
    EXPECT_EQ(b->mReqArmState, 2);
    EXPECT_EQ(b->mReqLane, 700.0f);
  }
  // A key no body has, and a pattern the body does not know.
  yoko->mTouched = 1;
  b->mReqPattern = cGmkWork12::kNoPattern;
  // This line does find body 4, but asks for pattern 3, which the body refuses, so its request
  // stays empty.
  odd->mTouched = 1;
  frames(1);
  EXPECT_EQ(yoko->mTouched, 0) << "the touch is used up";
  EXPECT_EQ(b->mReqPattern, cGmkWork12::kNoPattern);
}

}  // namespace

namespace {

// The demo's corridor on area B's side stage: its vertical lines reach a
// ceiling, its horizontal one the west wall, and the lanes they name are
// open above down to the floor, so the arm finds the floor under them.
class Gmk12CorridorTest : public EnemySceneTest {};

// Checks the demo's set data against the real stage: each line is built as the set layer would
// build it, and its strip is compared with the room's walls.
TEST_F(Gmk12CorridorTest, TheDemoCorridorsLinesSpanTheRoomAndTheirLanesAreOpenToTheSky) {
  addPackage(cGmkWork12::kPackage, movingPackage(kTracks, 20));
  startStageScroll(qeldemo::bs02ArenaScroll());
  const qelsetdata::Set set = qeldemo::gmk12CorridorSet("Layer3");
  mScene->getCamera()->mScriptMode = true;
  std::vector<cWork::SPtr> held;
  for (const qelsetdata::Entry& e : set.entries) {
    SCOPED_TRACE(e.x);
    // The set also holds the arena gate, which has no line to check, just a height that must have
    // a type.
    if (e.kind == 0x60011) {
      EXPECT_EQ(cGmkWork10::typeOfHeight(e.a), 3) << "the 8-cell gate";
      continue;
    }
    // Kind 0x60019 is the vertical line; whatever else is left in the set is built as a horizontal
    // one.
    QelWorkBase* made = e.kind == 0x60019 ? cGmkWork12LineTate::createFromSet({e.x, e.y, 0}, e.kind, e.param, e.a, e.b, e.c, 0)
                                          : cGmkWork12LineYoko::createFromSet({e.x, e.y, 0}, e.kind, e.param, e.a, e.b, e.c, 0);
    cGmkWork12Line* line = cGmkWork12Line::dtiCast(static_cast<QelObjectBase*>(made));
    // A set entry of some other kind would fail the cast, and the lines below would then use a
    // null pointer.
    ASSERT_NE(line, nullptr);
    held.push_back(place(line, 2));
    const cActWork::IntRect r = line->getRect();
    if (line->mOrientation == cGmkWork12Line::kVertical) {
      EXPECT_NEAR(r.height, 224 - 16, 1) << "floor to ceiling";
      // The arm over the lane at the view's top finds the floor.
      constexpr float kFloor = qeldemo::kGmk12FloorY, kArmY = kFloor + 284.0f;
      // The view is moved over the lane first, so that the arm is made at the top of what the
      // camera shows there.
      mScene->getCamera()->setPosition(QelVec3(line->lane(), kFloor + 120.0f, 0), false);
      frames(1);
      cEshGmkWork12Arm* arm = cEshGmkWork12Arm::create({line->lane(), kArmY, 0}, 1, nullptr);
      held.push_back(place(arm, 7));
      // The result is an offset from a point 24 below the arm down to the floor: -(284 - 24) =
      // -260. Anything solid in the lane above the floor would give a smaller drop.
      EXPECT_FLOAT_EQ(arm->findLandingFloor(), kFloor - (kArmY - 24.0f));
    } else {
      // The centre less half the width is the strip's left edge. It must meet the inner face of
      // the west wall, one 16-pixel tile in from where that wall starts.
      EXPECT_EQ(int32_t(e.x) + r.x - r.width / 2, int32_t(qeldemo::kGmk12CorridorWestX) + 16) << "from the west wall";
    }
  }
}

}  // namespace
