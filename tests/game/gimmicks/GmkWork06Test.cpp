// Gimmick 06, the support unit of the boss-02 fight, against the real boss
// held before its battle (so its state word is the test's): the boss it
// accepts, the drive in and out, the four support actions and the beam
// pillars.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/bosses/boss02/cBsWork02.h"
#include "game/enemies_side/cEmWorkBsRock.h"
#include "game/enemy_shots/cEshWorkGmk06.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cApplication.h"
#include "game/flow/cTaskCamera.h"
#include "game/gimmicks/cGmkWork06.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoBs02Body.h"
#include "tools/demo/QelDemoGmk06.h"

namespace {

using State = cBsWork02::ActionState;
constexpr float kFloor = 16.0f;
// The view reaches 208 to each side of this point and 120 above and below it, so y 136 puts its
// bottom edge exactly on the floor at 16.
constexpr float kCamX = 1000.0f, kCamY = 136.0f;

// A boss of work kind 2 and definition word 2 that is not boss 02.
struct OtherBoss : cEmWork {
  // Kind and definition word match what boss 02 carries, so a search by those two finds this actor
  // and the class is left as the one ground for refusing it.
  OtherBoss() {
    setType(kWorkKindBoss);
    setWorkDef(2);
  }
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
};

// A boss-02 rock that stands where it is put: its prediction is its place,
// or zero once marked landed.
struct StillRock : cEmWorkBs02 {
  bool coMain(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
};

// The unit takes its behaviour from the boss's state word, so most tests set that word, let the
// unit drive in, and wait for the named action. Positions are measured from the pinned camera or
// from the boss. The held pointers keep killed actors readable for the later checks.
class GmkWork06Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kBs02Package, qeldemo::bs02Package());
    addPackage(cGmkWork06::kPackage, qeldemo::gmk06Package());
    std::vector<std::string> rows(20, std::string(160, '.'));
    rows.push_back(std::string(160, '#'));
    stage(rows);
    pinCamera(kCamX);
    player = playerAt({kCamX, kFloor, 0});
  }
  void TearDown() override {
    // The references go first, so that no actor is still held by the test while the base class
    // takes the scene down.
    held.clear();
    EnemySceneTest::TearDown();
  }
  cTaskCamera* camera() { return mScene->getCamera(); }
  // The camera holds the point until told otherwise.
  void pinCamera(float x) {
    // With a follow target left in place the camera would move with the player, and every expected
    // position built on kCamX would drift.
    camera()->mFollow[0] = nullptr;
    camera()->mScriptMode = true;
    camera()->setPosition(QelVec3(x, kCamY, 0), false);
  }
  // The default place is 100 right of the camera and the player starts at the camera, so the
  // player is within the 208 that a pillar boot allows unless a test moves one of them.
  cBsWork02* boss(uint32_t state, float x = kCamX + 100.0f) {
    cBsWork02* b = place(new cBsWork02(1, 0, 0, 0), 6);
    b->setPosition(x, kFloor, 0);
    b->useCharaHitControl(100);
    b->mActionState = state;
    held.push_back(b);
    return b;
  }
  // The unit at the bottom of the view unless told otherwise.
  cGmkWork06* unit(float y = kCamY - 120.0f) {
    // Starts 400 left of the camera, well outside the left edge at 208, so the unit cannot be in
    // view before it begins to appear.
    cGmkWork06* u = place(new cGmkWork06(0, 0, 0, 0, 0), 2);
    u->setPosition(kCamX - 400.0f, y, 0);
    held.push_back(u);
    return u;
  }
  static bool visible(cGmkWork06* u) { return u->mSeqBody.get()->mParams.mVisible != 0; }
  static bool acting(cWork* w, const char* action) { return w->mActionHash == hashName(action); }
  cGmkWork06Bamboo* pillar(cBsWork02* b, const QelVec3& at, int32_t kind) {
    cGmkWork06Bamboo* p = cGmkWork06Bamboo::create(b, at, kind, 0);
    held.push_back(p);
    return p;
  }
  std::vector<cEshWorkGmk06*> shells() { return live<cEshWorkGmk06>(cEshWorkGmk06::kTaskGroup); }
  // Notes every shell alive now by its serial.
  void noteShells(std::set<uint64_t>& seen) {
    for (cEshWorkGmk06* s : shells()) seen.insert(s->hitSerial());
  }

  cTestPlayer* player = nullptr;
  std::vector<cWork::SPtr> held;
};

TEST_F(GmkWork06Test, ABossOfAnotherClassLeavesTheUnitHiddenForGood) {
  OtherBoss* other = place(new OtherBoss, 6);
  held.push_back(other);
  cGmkWork06* u = unit();
  // A unit with a proper boss begins to appear within a few frames, so 60 without any action shows
  // a lasting refusal and not a slow start.
  frames(60);
  EXPECT_FALSE(u->mBoss) << "found, but not boss 02";
  EXPECT_FALSE(visible(u));
  EXPECT_EQ(u->mActionHash, 0u) << "it never starts to appear";
  EXPECT_FALSE(u->isKill());
}

TEST_F(GmkWork06Test, TheUnitDrivesInFromTheLeftAndStops144RightOfTheCamera) {
  cBsWork02* b = boss(State::kStateWait);
  cGmkWork06* u = unit();
  frames(2);
  ASSERT_TRUE(acting(u, "coActionAppear"));
  ASSERT_TRUE(visible(u));
  // The unit enters at 1000 - 208 - 80 = 712. The tolerance of 8 allows for the distance it has
  // already driven in these first frames.
  EXPECT_NEAR(pos(u).x, kCamX - 208.0f - 80.0f, 8.0f) << "from just outside the left edge";
  ASSERT_GT(until([&] { return acting(u, "coActionSupportBambooBoot"); }, 300), 0);
  EXPECT_NEAR(pos(u).x, kCamX + 144.0f, 4.0f);
  EXPECT_EQ(u->getTweenVelocity(0), 0.0f);
  // The five pillars: two on the ground beside the boss, three on its body.
  frames(120);
  EXPECT_EQ(u->countBamboo(), 5u);
  EXPECT_FALSE(u->canBootBamboo());
  (void)b;
}

TEST_F(GmkWork06Test, AUnitFarAboveTheViewIsPlacedAtItsTargetAtOnce) {
  boss(State::kStateWait);
  // This is y 356, 100 above the top edge at 256. The exact comparison of x below holds because
  // the unit is set on its target and not tweened there.
  cGmkWork06* u = unit(kCamY + 120.0f + 100.0f);
  ASSERT_GT(until([&] { return acting(u, "coActionAppear"); }, 5), 0);
  frames(1);
  EXPECT_EQ(pos(u).x, kCamX + 144.0f) << "no drive";
  EXPECT_EQ(u->getTweenVelocity(0), 0.0f);
}

TEST_F(GmkWork06Test, FourPillarsStopAnotherBambooBootAndAFarPlayerToo) {
  cBsWork02* b = boss(State::kStateNone);
  cGmkWork06* u = unit();
  frames(1);
  ASSERT_TRUE(u->findBoss());
  for (int i = 0; i < 3; ++i) pillar(b, {kCamX, kFloor, 0}, 0);
  frames(1);
  EXPECT_TRUE(u->canBootBamboo()) << "three";
  pillar(b, {kCamX, kFloor, 0}, 0);
  frames(1);
  EXPECT_FALSE(u->canBootBamboo()) << "four";
  // Kills the pillars and leaves the boss alone, since held contains both. Their number must drop
  // below four again, or it would hide the distance rule tested next.
  for (cWork::SPtr& w : held)
    if (cGmkWork06Bamboo::dtiCast(w.get())) w->setKill(true);
  frames(2);
  // With the boss at 1100 the player stands at 1309 and then at 892. The limit of 208 is included
  // and applies on both sides. No frame runs in between, because canBootBamboo() reads the
  // positions when it is called.
  player->setPosition(pos(b).x + 209.0f, kFloor, 0);
  EXPECT_FALSE(u->canBootBamboo()) << "209 from the boss";
  player->setPosition(pos(b).x - 208.0f, kFloor, 0);
  EXPECT_TRUE(u->canBootBamboo());
}

TEST_F(GmkWork06Test, WhileTheBossDiesTheUnitDrivesOffAndStaysAway) {
  cBsWork02* b = boss(State::kStateRockShell);
  cGmkWork06* u = unit();
  ASSERT_GT(until([&] { return acting(u, "coActionSupportRockIntercept"); }, 300), 0);
  // The state changes in the middle of a support action, so the unit has to leave that action by
  // itself before it can drive off.
  b->mActionState = State::kStateDying;
  ASSERT_GT(until([&] { return acting(u, "coActionDisAppear"); }, 200), 0);
  ASSERT_GT(until([&] { return !visible(u); }, 200), 0);
  EXPECT_GE(pos(u).x, kCamX + 208.0f + 128.0f) << "past the right edge";
  frames(300);
  EXPECT_TRUE(acting(u, "coActionDisAppear"));
  EXPECT_FALSE(visible(u));
  b->setKill(true);
  frames(2);
  EXPECT_TRUE(u->isKill()) << "it ends with the boss";
}

TEST_F(GmkWork06Test, TheFinishAttackFiresOnlyWhileTheBossIsHitAndEndsWithItsHitPoints) {
  // This must be set before the unit chooses its action: with the same boss state and the cursor
  // left alone it boots pillars instead.
  getGameManager()->mWarp->mBossCursor = 5;
  cBsWork02* b = boss(State::kStateWait);
  cGmkWork06* u = unit();
  ASSERT_GT(until([&] { return acting(u, "coActionSupportFinishAttack"); }, 300), 0);
  std::set<uint64_t> seen;
  for (int i = 0; i < 200; ++i) {
    frames(1);
    noteShells(seen);
  }
  EXPECT_TRUE(seen.empty()) << "polling, not firing";
  // The mark lasts one frame, yet firing goes on after it is cleared. Counting the shell of that
  // frame as 0, the others come at 8, 16 and so on up to 80, which makes 1 + 10 = 11.
  b->mHitByPlayerShot = 1;
  frames(1);
  b->mHitByPlayerShot = 0;
  for (int i = 0; i < 80; ++i) {
    frames(1);
    noteShells(seen);
  }
  EXPECT_EQ(seen.size(), 11u) << "the first at once, then one every 8 frames";
  ASSERT_FALSE(shells().empty());
  EXPECT_EQ(shells().front()->mTargetPos, b->getHeadPos());
  EXPECT_TRUE(acting(u, "coActionSupportFinishAttack"));
  b->setHp(0);
  ASSERT_GT(until([&] { return acting(u, "coActionWait"); }, 60), 0) << "back to waiting once the hit points are empty";
}

TEST_F(GmkWork06Test, EachRockIsHandledOnceWhateverTheDrawAndALandedOneGetsNothing) {
  cBsWork02* b = boss(State::kStateRockShell);
  cGmkWork06* u = unit();
  ASSERT_GT(until([&] { return acting(u, "coActionSupportRockIntercept"); }, 300), 0);
  std::vector<StillRock*> rocks;
  for (int i = 0; i < 8; ++i) {
    StillRock* r = place(new StillRock, 6);
    r->setOwner(b);
    r->setPosition(kCamX - 150.0f + 40.0f * float(i), 120.0f, 0);
    if (i == 7) r->mLanded = 1;
    held.push_back(r);
    rocks.push_back(r);
  }
  // A draw that both shoots and skips among the eight.
  getApplication()->seedRandom(7);
  std::vector<std::set<uint64_t>> per(rocks.size());
  for (int i = 0; i < 240; ++i) {
    frames(1);
    // Shells are matched to rocks through their target link, so a second shell at the same rock
    // shows up as a second serial in that rock's set.
    for (cEshWorkGmk06* s : shells())
      for (size_t r = 0; r < rocks.size(); ++r)
        if (s->mTargetLink.master() == rocks[r]) per[r].insert(s->hitSerial());
  }
  size_t shot = 0, skipped = 0;
  for (size_t r = 0; r < rocks.size(); ++r) {
    EXPECT_LE(per[r].size(), 1u) << "rock " << r << " targeted again";
    (per[r].empty() ? skipped : shot)++;
  }
  EXPECT_TRUE(per[7].empty()) << "a zero prediction gets no shell";
  EXPECT_GT(shot, 0u);
  // Rock 7 never gets a shell and is counted as skipped, so a count above 1 is what proves that
  // the draw passed over at least one of the other seven.
  EXPECT_GT(skipped, 1u) << "some of the seven were skipped by the draw, and stay so";
}

TEST_F(GmkWork06Test, ADelayedShellWhoseRockVanishedFliesToTheStoredPointWithTheStoredMode) {
  cBsWork02* b = boss(State::kStateNone);
  cGmkWork06* u = unit();
  StillRock* rock = place(new StillRock, 6);
  rock->setOwner(b);
  rock->setPosition(kCamX, 150.0f, 0);
  held.push_back(rock);
  frames(1);
  // The living rock has to come first, because the second pass kills it for good.
  for (const bool vanish : {false, true}) {
    SCOPED_TRACE(vanish);
    auto* args = new cGmkWork06::QelCoArgscoBootShellDelay;
    // The stored point is (1050, 40) and the rock is at (1000, 150), so the shell's target tells
    // which of the two was used. The mode does the same: kFixed is stored, and a living rock turns
    // it into kMinion.
    args->target = QelVec3(kCamX + 50.0f, 40.0f, 0);
    args->mode = cEshWorkGmk06::kFixed;
    args->work = rock;
    args->delay = 10.0f;
    u->startCoroutine(&cGmkWork06::coBootShellDelay, args, 512);
    // Killed after the coroutine has started but before its delay is over, so the rock has to be
    // looked at again at the moment of firing.
    if (vanish) rock->setKill(true);
    frames(9);
    EXPECT_TRUE(shells().empty()) << "not before the delay";
    frames(2);
    ASSERT_EQ(shells().size(), 1u);
    cEshWorkGmk06* s = shells().front();
    if (vanish) {
      EXPECT_EQ(s->mTargetPos, QelVec3(kCamX + 50.0f, 40.0f, 0));
      EXPECT_EQ(s->mCreateArgs[0], cEshWorkGmk06::kFixed);
      EXPECT_EQ(s->mTargetLink.master(), nullptr);
    } else {
      EXPECT_EQ(s->mTargetPos, QelVec3(kCamX, 150.0f, 0)) << "at the rock";
      EXPECT_EQ(s->mCreateArgs[0], cEshWorkGmk06::kMinion);
      EXPECT_EQ(s->mTargetLink.master(), rock);
    }
    // Removes this pass's shell, so that the next pass can expect an empty list before its own
    // delay runs out.
    s->setKill(true);
    frames(2);
  }
}

TEST_F(GmkWork06Test, APillarLocksOnRisesStandsAndLeavesAndAGroundPillarStaysPut) {
  cBsWork02* b = boss(State::kStateNone);
  frames(1);
  cGmkWork06Bamboo* ground = pillar(b, {kCamX - 48.0f, kFloor, 0}, cGmkWork06Bamboo::kGround);
  cGmkWork06Bamboo* leg = pillar(b, pos(b), cGmkWork06Bamboo::kRightLeg);
  frames(119);
  EXPECT_FALSE(ground->isBodyEnabled()) << "120 frames of lock-on first";
  EXPECT_EQ(ground->mSeqBody.get()->trackHash(), hashName("LockOn"));
  frames(2);
  EXPECT_TRUE(ground->isBodyEnabled());
  EXPECT_EQ(ground->mSeqBody.get()->trackHash(), hashName("BeamBamboo_In"));
  // Moving the boss 300 to the right separates the two kinds: the ground pillar must stay at 952,
  // while the leg pillar must be found at the foothold's new place.
  b->setPosition(pos(b).x + 300.0f, kFloor, 0);
  frames(2);
  EXPECT_EQ(pos(ground), QelVec3(kCamX - 48.0f, kFloor, 0)) << "the boss walked away";
  EXPECT_EQ(pos(leg), b->getFootholdPos(cEshBs02Boss::kLegR2)) << "a leg pillar rides its foothold";
  const int loop = until([&] { return ground->mSeqBody.get()->trackHash() == hashName("BeamBamboo_Loop"); }, 40);
  // The rising track was already a few frames in when the count began, hence the 4 taken off its
  // length.
  EXPECT_NEAR(loop, qeldemo::kGmk06BeamInFrames - 4, 2);
  const int out = until([&] { return ground->mSeqBody.get()->trackHash() == hashName("BeamBamboo_Out"); }, 600);
  EXPECT_NEAR(out, 480, 1);
  EXPECT_NEAR(until([&] { return ground->isKill(); }, 60), qeldemo::kGmk06BeamOutFrames + 1, 2);
  b->setKill(true);
  frames(2);
  EXPECT_TRUE(leg->isKill()) << "it ends with the boss";
}

}  // namespace
