// The mid-boss F01 in a closed side-view arena as the player meets it: set
// placement and event command 5, the brain's weights, forced choices and
// bars, the arena measure and the idle dip, the attacks (main battery,
// fairy missile, drill train, axel blast, jug boost and cool-down) with the
// shots they ask for, and the appearance and death handshake with the boss
// event state.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cApplication.h"
#include "game/flow/cTaskCamera.h"
#include "game/mid_bosses/cMBsWorkF01.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoMbsF01.h"

namespace {

using Flags = cEventBossRecord::Flags;
using F01 = cMBsWorkF01;

// The arena: 26 by 15 tiles, a ceiling row, walls in the outer columns and
// a floor row. Inside: x 16 to 400, y 16 to 224.
constexpr float kLeft = 16.0f, kRight = 400.0f, kFloor = 16.0f, kCeiling = 224.0f;

// One request as the boss made it. The work it was made for is left out, as no test looks at it.
struct Shot {
  int32_t kind;
  QelVec3 pos;
  int32_t facing;
  float extra;
};
// Shared by the tests because the hooks are plain function pointers and can't carry a fixture with
// them. SetUp empties both lists, or the counts of one test would run into the next.
std::vector<Shot> gShots;
std::vector<uint32_t> gCommands;
// The shots are plain effect works, so that they can be attached and end.
cWork* recordShot(const QelVec3& pos, int32_t kind, int32_t facing, cWork*, float extra) {
  gShots.push_back({kind, pos, facing, extra});
  cEffWork* w = new cEffWork;
  w->setPosition(pos.x, pos.y, pos.z);
  return w;
}
void recordCommand(cWork*, uint32_t bits) { gCommands.push_back(bits); }

struct TestF01 : F01 {
  using F01::F01;
  // Notes the label and hands back an empty sound, so the boss runs on without anything playing.
  void playSound(SoundSPtr& out, uint32_t label, uint32_t group, float, int32_t) override {
    sounds.push_back(label);
    (void)group;
    out = nullptr;
  }
  std::vector<uint32_t> sounds;
};

class MBsWorkF01Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kMbsF01Package, qeldemo::mbsF01Package());
    // With 16 px tiles the map is 416 by 240, and the one-tile border leaves the inner limits
    // given by kLeft, kRight, kFloor and kCeiling.
    std::vector<std::string> rows(15, std::string(26, '.'));
    rows.front() = std::string(26, '#');
    rows.back() = std::string(26, '#');
    for (std::string& r : rows) r.front() = r.back() = '#';
    stage(rows);
    setEventStateLink(&states);
    // The middle of the 416 by 240 map.
    mScene->getCamera()->mPosition = QelVec3(208.0f, 120.0f, 0.0f);
    // Static hooks, in place before any boss exists so that its first shot is already recorded.
    F01::sShotMaker = &recordShot;
    F01::sShotCommand = &recordCommand;
    gShots.clear();
    gCommands.clear();
    frames(1);
  }
  void TearDown() override {
    // Put back for whatever runs next in the process. One test also sets the shot maker to null
    // and leaves the repair to this line.
    F01::sShotMaker = &F01::makeShot;
    F01::sShotCommand = &F01::commandShot;
    setEventStateLink(nullptr);
    EnemySceneTest::TearDown();
  }
  // The boss standing at x, its appearance done and the battle begun, so
  // that its fight loop runs (the first stay chooses at once).
  TestF01* fighting(float x, int32_t facing = cActWork::kDirRight) {
    TestF01* b = place(new TestF01(0, 0, 0, 0), 6);
    b->setPosition(x, kFloor, 0.0f);
    b->setDirection(facing);
    states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
    // The fixture's reference keeps the boss alive for the raw pointer the tests use. A second
    // call replaces it.
    held = b;
    // The arena width stays 0 until the fight loop has measured the room, so a positive value
    // shows that the loop has begun.
    EXPECT_GT(until([&] { return b->mArenaWidth > 0.0f; }, 20), 0) << "the fight loop runs";
    return b;
  }
  // The same, but with the fight loop held in a long stay so a test can
  // start an attack of its own.
  TestF01* idle(float x, int32_t facing = cActWork::kDirRight) {
    // By now the first choice may have started an attack. The lines below undo what an attack can
    // change: motion, position, tilt, body box, terrain mode, facing and animation.
    TestF01* b = fighting(x, facing);
    // Far longer than any test runs, so the brain doesn't choose by itself during a test.
    b->startStay(100000.0f);
    b->stopPositionMotions();
    b->setControllerPosition(QelVec3(x, kFloor, 0.0f));
    b->mObjController.mRotation.z = 0.0f;
    b->setBodyBox(0, 10, 28, 20);
    b->setTerrainMode(2);
    // A plain assignment, so boost, guard and forced-choice flags are gone. kChosen stays set
    // because the first choice is exempt from the forced rules and would hide them.
    b->mFlags = F01::kChosen;
    b->mDirection = facing;
    b->setLinkFlipScale(true);
    b->mSeq.play(hashName("Wait"));
    frames(1);
    // Emptied after the frame, so that shots asked for by the undone attack aren't counted.
    gShots.clear();
    gCommands.clear();
    return b;
  }
  int kinds(int32_t kind) const {
    int n = 0;
    for (const Shot& s : gShots) n += s.kind == kind;
    return n;
  }
  static bool acting(F01* b, const char* action) { return b->mActionHash == hashName(action); }
  template <class C>
  int runUntil(C&& done, int limit) {
    return until(done, limit);
  }
  // The cast cuts off the fraction, so a rate can land slightly low: 0.75 of 30 points would give
  // 22.
  static void hpRate(F01* b, float rate) { b->setHp(static_cast<int32_t>(rate * static_cast<float>(b->getHpMax()))); }

  RecordingEventStates states;
  F01::SPtr held;
};

TEST_F(MBsWorkF01Test, SetPlacementIdentityAndCommandFive) {
  QelWorkBase::SPtr made = F01::createFromSet(QelVec3(200.0f, 120.0f, 0.0f), F01::kSetKind, 0, 0, 0, 0, 0);
  F01* b = F01::dtiCast(made.get());
  ASSERT_NE(b, nullptr);
  // Placed at y 120 with the floor at 16, so the height comes from a search downwards and not from
  // the set data.
  EXPECT_FLOAT_EQ(b->mObjController.mPosition.y, kFloor) << "dropped onto the floor below the placement";
  EXPECT_EQ(b->getBossId(), 15);
  EXPECT_STREQ(b->getHitParamLabel(), "MBS_F01");
  EXPECT_EQ(b->mWorkDef, 337u);
  EXPECT_EQ(b->getType(), 2u);
  EXPECT_EQ(b->mPrevAction, F01::kNone);
  EXPECT_EQ(b->mLastAction, F01::kNone);
  EXPECT_EQ(b->mFlags, 0u);
  EXPECT_EQ(b->mHitFlags & cHitWork::kHitEnable, 0u) << "hits stay off until the fight";
  b->onEventCommand(5, 1, 0);
  EXPECT_EQ(b->mVisible, 1);
  EXPECT_NE(b->mHitFlags & cHitWork::kHitEnable, 0u);
  b->onEventCommand(5, 0, 0);
  EXPECT_EQ(b->mVisible, 0);
  EXPECT_EQ(b->mHitFlags & cHitWork::kHitEnable, 0u);
}

TEST_F(MBsWorkF01Test, WeightRowsByHitPointsAndDistance) {
  F01* b = idle(200.0f);
  cTestPlayer* p = playerAt(QelVec3(200.0f, kFloor, 0.0f));
  // dx is the player's distance to the left and rate the share of hit points. first and last are
  // the expected ends of the row, enough to tell the rows listed here apart.
  struct Case {
    float dx, rate;
    bool boosted;
    int32_t first, last;
  };
  // The edges belong to the nearer and the lower band: 128 still counts as near and 256 as middle,
  // while 0.75 and 0.5 already use the row for fewer hit points. While boosted the last weight is
  // 0 in every listed case.
  const Case cases[] = {
      {128.0f, 1.0f, false, 40, 0},   {129.0f, 1.0f, false, 45, 0},  {256.0f, 1.0f, false, 45, 0},
      {257.0f, 1.0f, false, 60, 0},   {0.0f, 0.75f, false, 45, 10},  {300.0f, 0.6f, false, 55, 15},
      {0.0f, 0.5f, false, 10, 30},    {200.0f, 0.2f, false, 25, 25}, {0.0f, 1.0f, true, 40, 0},
      {200.0f, 0.4f, true, 30, 0},    {300.0f, 0.1f, true, 35, 0},
  };
  for (const Case& c : cases) {
    p->setPosition(b->mObjController.mPosition.x - c.dx, kFloor, 0.0f);
    hpRate(b, c.rate);
    // Assigned and not added, so a boosted case can't leak into the next one.
    b->mFlags = c.boosted ? F01::kBoosted : 0u;
    const int32_t* w = b->getWeightRow();
    EXPECT_EQ(w[0], c.first) << c.dx << " " << c.rate;
    EXPECT_EQ(w[4], c.last) << c.dx << " " << c.rate;
    // The weights are percentages; an edited row has to keep this sum.
    EXPECT_EQ(w[0] + w[1] + w[2] + w[3] + w[4], 100);
  }
}

TEST_F(MBsWorkF01Test, BrainForcedChoicesAndBars) {
  F01* b = idle(200.0f);
  playerAt(QelVec3(100.0f, kFloor, 0.0f));
  // The first choice is never forced, even at low hit points.
  b->mFlags = 0;
  hpRate(b, 0.2f);
  EXPECT_NE(b->chooseNextAction(), F01::kJugBoost);
  // The free first choice sets the flag itself, which opens the forced rules for the calls that
  // follow.
  EXPECT_NE(b->mFlags & F01::kChosen, 0u);
  // Below half, not boosted: the jug boost every time.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b->chooseNextAction(), F01::kJugBoost);
  // Boosted: the axel blast once for each threshold, then the column without it.
  b->mFlags |= F01::kBoosted;
  // At a fifth of the hit points both the half and the third threshold are already passed, so two
  // calls in a row are forced, one for each.
  EXPECT_EQ(b->chooseNextAction(), F01::kAxelBlast);
  EXPECT_EQ(b->chooseNextAction(), F01::kAxelBlast);
  b->mFlags |= F01::kAxelUsed;
  // Fixed seeds make the draws repeatable, and 39 of them give a forbidden action many chances to
  // show up.
  for (uint32_t seed = 1; seed < 40; ++seed) {
    if (cApplication* app = getApplication()) app->seedRandom(seed);
    const int32_t p = b->chooseNextAction();
    EXPECT_NE(p, F01::kAxelBlast) << seed;
    EXPECT_NE(p, F01::kJugBoost) << seed;
  }
  // No action three times in a row: with the last two both 2, a 2 walks on.
  b->mFlags = F01::kChosen | F01::kForcedBoostUsed | F01::kForcedAxelHalf | F01::kForcedAxelThird;
  hpRate(b, 1.0f);
  for (uint32_t seed = 1; seed < 40; ++seed) {
    if (cApplication* app = getApplication()) app->seedRandom(seed);
    // Set again on each pass because a choice moves this history on. Two drill trains behind it
    // rule out a third, and at full hit points the battery and the missile are what remains.
    b->mPrevAction = b->mLastAction = F01::kDrillTrain;
    const int32_t p = b->chooseNextAction();
    EXPECT_TRUE(p == F01::kMainBattery || p == F01::kFairyMissile) << seed << " " << p;
  }
  // The jug lock: not while counting down, again once it has run out.
  b->mJugCoolDown = 600.0f;
  // The value the cool-down sets at its end; the jug stays barred while any of it is left.
  EXPECT_FALSE(b->canJugBoost());
  b->mJugCoolDown = 0.0f;
  EXPECT_TRUE(b->canJugBoost());
  // A row with nothing allowed answers the main battery.
  b->mFlags = F01::kChosen | F01::kBoosted | F01::kAxelUsed;
  b->mPrevAction = b->mLastAction = F01::kMainBattery;
  b->mFlags |= F01::kForcedAxelHalf | F01::kForcedAxelThird;
  EXPECT_GE(b->chooseNextAction(), 0);
}

TEST_F(MBsWorkF01Test, BoostedDamageIsATenthAndGuardAllDuringTheBoost) {
  F01* b = idle(200.0f);
  // Left blank, since the guard answer is expected to follow from the boss's flag and not from
  // where it was hit.
  QelHitContact contact{};
  // A tenth cut toward zero: 7 becomes 0, 25 becomes 2 and -25 becomes -2. Damage below ten
  // therefore does nothing to a boosted boss.
  for (auto [in, out] : {std::pair{7, 0}, std::pair{25, 2}, std::pair{-25, -2}}) {
    cHitResultData r;
    r.mDamage = static_cast<int16_t>(in);
    b->mFlags = F01::kBoosted;
    b->filterTakenDamage(contact, r);
    EXPECT_EQ(r.mDamage, out) << in;
  }
  b->mFlags = 0;
  EXPECT_FALSE(b->isGuardContact(contact));
  b->mFlags = F01::kGuardAll;
  EXPECT_TRUE(b->isGuardContact(contact));
  EXPECT_TRUE(b->isGuardEffective(contact));
}

TEST_F(MBsWorkF01Test, AppearanceThenArenaMeasureAndIdleDip) {
  // Built by hand and not through fighting(), which would set both event flags at once and skip
  // the waiting states checked here.
  TestF01* b = place(new TestF01(0, 0, 0, 0), 6);
  held = b;
  b->setPosition(120.0f, kFloor, 0.0f);
  frames(3);
  EXPECT_EQ(b->mFlags & F01::kAppeared, 0u) << "nothing before the state lets the appearance go";
  states.boss.mFlags |= Flags::kAppearanceGo;
  frames(2);
  EXPECT_NE(b->mFlags & F01::kAppeared, 0u);
  EXPECT_TRUE(acting(b, "coActionAppear"));
  EXPECT_NE(states.boss.mFlags & Flags::kAppearanceStarted, 0u) << "reported after the flag";
  frames(10);
  EXPECT_EQ(b->mArenaWidth, 0.0f) << "no fight before the battle starts";
  b->startStay(100000.0f);
  states.boss.mFlags |= Flags::kBattleStarted;
  frames(2);
  // Held standing in a long stay: whatever the first choice started is undone.
  b->startStay(100000.0f);
  b->stopPositionMotions();
  b->mObjController.mRotation.z = 0.0f;
  b->setBodyBox(0, 10, 28, 20);
  b->setControllerPosition(QelVec3(120.0f, kFloor, 0.0f));
  b->setTerrainMode(2);
  b->mSeq.play(hashName("Wait"));
  // 400 - 16 = 384 wide with its centre at 208, and 224 - 16 = 208 high with its centre at 120.
  EXPECT_NEAR(b->mArenaWidth, kRight - kLeft, 0.1f);
  EXPECT_NEAR(b->mArenaCenterX, (kRight + kLeft) / 2.0f, 0.1f);
  EXPECT_NEAR(b->mArenaHeight, kCeiling - kFloor, 0.1f);
  EXPECT_NEAR(b->mArenaCenterY, (kCeiling + kFloor) / 2.0f, 0.1f);
  EXPECT_NE(b->mHitFlags & cHitWork::kHitEnable, 0u);
  // The idle dip: one pixel down for two frames, about twelve apart.
  std::vector<int> dips;
  for (int n = 0; n < 60; ++n) {
    frames(1);
    // Element 13 is the vertical translation of the 4 by 4 matrix, so -1 means the picture is
    // drawn one pixel lower while the boss itself stays put.
    if (b->mSeq.get()->mParams.mLocalMatrix[13] == -1.0f) dips.push_back(n);
  }
  ASSERT_GE(dips.size(), 6u);
  // A gap of 1 is the second frame of the same dip; any other gap is the wait until the next dip
  // and must be at least 12.
  for (size_t i = 1; i < dips.size(); ++i) EXPECT_TRUE(dips[i] - dips[i - 1] == 1 || dips[i] - dips[i - 1] >= 12);
}

TEST_F(MBsWorkF01Test, MainBatteryFiresThreeShellsAcrossTheArena) {
  F01* b = idle(60.0f);
  playerAt(QelVec3(380.0f, kFloor, 0.0f));
  b->startAction(F01::kMainBattery);
  ASSERT_GT(runUntil([&] { return acting(b, "coActionStay"); }, 400), 0);
  EXPECT_EQ(kinds(F01::kShotShell), 3);
  // From x 60 it crosses to 400 - 20 = 380.
  EXPECT_NEAR(b->mObjController.mPosition.x, kRight - 20.0f, 2.0f) << "drove to 20 inside the far wall";
  EXPECT_EQ(b->mFlashPalette.get(), nullptr);
  // Boosted, and from the far wall: none, it stays at once.
  gShots.clear();
  b->mFlags |= F01::kBoosted;
  b->startAction(F01::kMainBattery);
  // The boss still stands by the far wall from the first run, so one frame is enough to see it
  // give up without firing.
  frames(1);
  EXPECT_TRUE(acting(b, "coActionStay"));
  EXPECT_EQ(kinds(F01::kShotShell), 0);
}

TEST_F(MBsWorkF01Test, FairyMissileFliesToTheUpperCornerThenFallsFiring) {
  F01* b = idle(60.0f);
  playerAt(QelVec3(208.0f, kFloor, 0.0f));
  b->startAction(F01::kFairyMissile);
  frames(1);
  // Minus 30 degrees in radians: the climb begins with the body tilted.
  EXPECT_FLOAT_EQ(b->mObjController.mRotation.z, -0.5235988f);
  ASSERT_GT(runUntil([&] { return acting(b, "coActionFairyMissileFall"); }, 600), 0);
  const QelVec3 top = b->mObjController.mPosition;
  // Reaching either limit ends the climb, the height at 224 - 40 = 184 or the side at 400 - 20 =
  // 380. The 3 px allow for the last step.
  EXPECT_TRUE(top.y >= kCeiling - 40.0f - 3.0f || top.x >= kRight - 20.0f - 3.0f) << top.y << " " << top.x;
  EXPECT_GT(kinds(F01::kShotMissile), 0) << "aimed shots while over the middle";
  EXPECT_EQ(b->mDirection, cActWork::kDirLeft) << "turned for the fall";
  // Counted at the start of the fall so that the shots on the way down can be told from the aimed
  // ones of the climb.
  const int before = kinds(F01::kShotMissile);
  ASSERT_GT(runUntil([&] { return acting(b, "coActionStay"); }, 200), 0);
  EXPECT_FLOAT_EQ(b->mObjController.mPosition.y, kFloor);
  EXPECT_GT(kinds(F01::kShotMissile), before) << "rapid shots on the way down";
  EXPECT_EQ(kinds(F01::kShotImpact), 1);
  EXPECT_EQ(b->mObjController.mRotation.z, 0.0f);
}

TEST_F(MBsWorkF01Test, DrillTrainBouncesOffTheWallOrClimbsWhenBoosted) {
  F01* b = idle(200.0f);
  playerAt(QelVec3(100.0f, kFloor, 0.0f));
  b->startAction(F01::kDrillTrain);
  ASSERT_GT(runUntil([&] { return acting(b, "coActionStay"); }, 400), 0);
  // 14 is half of the body width 28 that idle() sets, so this is the front edge, allowed to rest
  // up to 16 px from the wall.
  EXPECT_NEAR(b->mObjController.mPosition.x + 14.0f, kRight, 16.0f) << "knocked back from the right wall";
  EXPECT_EQ(b->mDirection, cActWork::kDirRight);
  EXPECT_EQ(kinds(F01::kShotImpact), 0);
  // Boosted: up the right wall, along the ceiling, down again facing right... left.
  b->mFlags |= F01::kBoosted;
  b->setControllerPosition(QelVec3(200.0f, kFloor, 0.0f));
  b->startAction(F01::kDrillTrain);
  // Latched during the run, because the boss is upright again by the end. A quarter turn marks the
  // wall and a half turn the ceiling.
  bool wall = false, ceiling = false;
  for (int n = 0; n < 500 && !acting(b, "coActionStay"); ++n) {
    frames(1);
    wall |= std::fabs(b->mObjController.mRotation.z - std::numbers::pi_v<float> / 2.0f) < 1e-4f;
    ceiling |= std::fabs(b->mObjController.mRotation.z - std::numbers::pi_v<float>) < 1e-4f;
  }
  EXPECT_TRUE(wall);
  EXPECT_TRUE(ceiling);
  EXPECT_TRUE(acting(b, "coActionStay"));
  EXPECT_EQ(b->mDirection, cActWork::kDirLeft) << "faces the way it ran along the ceiling";
  EXPECT_EQ(kinds(F01::kShotImpact), 1);
  EXPECT_FLOAT_EQ(b->mObjController.mPosition.y, kFloor);
}

TEST_F(MBsWorkF01Test, AxelBlastNearTheWallFiresAtOnceAndSweeps) {
  F01* b = idle(300.0f);
  playerAt(QelVec3(100.0f, kFloor, 0.0f));
  b->mFlags |= F01::kBoosted;
  b->startAction(F01::kAxelBlast);
  frames(1);
  // At x 300 facing right the wall at 400 is 100 px away, inside the 240 px limit, so the beam is
  // asked for on the first frame.
  EXPECT_EQ(b->mFlags & F01::kAxelCharging, 0u) << "within 240 pixels: no charge run";
  EXPECT_NE(b->mFlags & F01::kAxelUsed, 0u);
  EXPECT_EQ(kinds(F01::kShotAxelBlast), 1);
  ASSERT_GT(runUntil([&] { return acting(b, "coActionStay"); }, 400), 0);
  // The whole list is compared, so order and number matter: the beam is told that the turn begins,
  // then that it is done, then to end.
  EXPECT_EQ(gCommands, (std::vector<uint32_t>{F01::kBeamTurn, F01::kBeamTurned, F01::kBeamEnd}));
  EXPECT_EQ(b->mDirection, cActWork::kDirLeft);
}

TEST_F(MBsWorkF01Test, AxelBlastWithoutABeamStillTurnsAndWaits) {
  F01* b = idle(300.0f);
  // Cleared after idle(), whose first choice may still ask for shots. With no maker there is no
  // beam to send commands to, yet the turn and the wait must go on.
  F01::sShotMaker = nullptr;
  b->mFlags |= F01::kBoosted;
  b->startAction(F01::kAxelBlast);
  ASSERT_GT(runUntil([&] { return acting(b, "coActionStay"); }, 400), 0);
  EXPECT_TRUE(gCommands.empty());
  EXPECT_EQ(b->mDirection, cActWork::kDirLeft);
}

TEST_F(MBsWorkF01Test, JugBoostGuardsThenBoostsForThreeActions) {
  TestF01* b = idle(200.0f);
  playerAt(QelVec3(100.0f, kFloor, 0.0f));
  b->startAction(F01::kJugBoost);
  frames(2);
  // The guard and the jug both last for the boost action itself and are gone once the boss stands
  // again; the boosted flag comes on in their place.
  EXPECT_NE(b->mFlags & F01::kGuardAll, 0u);
  EXPECT_NE(b->mJugSeq.get(), nullptr);
  EXPECT_EQ(b->mFlags & F01::kBoosted, 0u) << "the tenth rule only after the boost";
  ASSERT_GT(runUntil([&] { return acting(b, "coActionStay"); }, 600), 0);
  EXPECT_EQ(b->mFlags & F01::kGuardAll, 0u);
  EXPECT_NE(b->mFlags & F01::kBoosted, 0u);
  EXPECT_EQ(b->mBoostActionsLeft, 3);
  EXPECT_EQ(b->mJugSeq.get(), nullptr);
  EXPECT_EQ(b->mPaletteLabels[0], hashName("Strong"));
  EXPECT_EQ(b->mPaletteLabels[1], hashName("Strong_Damage"));
  // With no actions left the stay forces the cool-down.
  b->mBoostActionsLeft = 0;
  // A stay of no length goes to its decision right away, where the spent action count takes the
  // place of a normal choice.
  b->startStay(0.0f);
  ASSERT_GT(runUntil([&] { return acting(b, "coActionCoolDown"); }, 30), 0);
  ASSERT_GT(runUntil([&] { return acting(b, "coActionStay"); }, 200), 0);
  // The cool-down clears the axel flag along with the boost, so the next boost may use the blast
  // again.
  EXPECT_EQ(b->mFlags & (F01::kBoosted | F01::kAxelUsed), 0u);
  EXPECT_FLOAT_EQ(b->mJugCoolDown, 600.0f);
  EXPECT_EQ(b->mPaletteLabels[0], hashName("Wait"));
}

TEST_F(MBsWorkF01Test, KillDuringTheBoostKeepsTheGuardAndTheJug) {
  F01* b = idle(200.0f);
  b->startAction(F01::kJugBoost);
  // Long enough to be inside the boost, with guard and jug present, but well before its end.
  frames(3);
  b->startActionDieCommon();
  frames(5);
  // A boost that runs to its end removes both. Death cuts in before that, so they remain.
  EXPECT_NE(b->mFlags & F01::kGuardAll, 0u);
  EXPECT_NE(b->mJugSeq.get(), nullptr);
}

TEST_F(MBsWorkF01Test, KilledOnTheCeilingFallsAndReportsOnLanding) {
  // A second strong reference beside held. Both have to be dropped before the weak pointer below
  // can show that the work is gone.
  F01::SPtr b = idle(200.0f);
  states.boss.mCode = F01::kBossId;
  b->mFlags |= F01::kBoosted;
  b->startAction(F01::kDrillTrain);
  // A tilt of half a turn means the boss hangs from the ceiling, the worst place to be killed as
  // it still has to fall.
  ASSERT_GT(runUntil([&] { return std::fabs(b->mObjController.mRotation.z - std::numbers::pi_v<float>) < 1e-4f; },
                     300),
            0);
  b->startActionDieCommon();
  frames(1);
  // Upright within one frame of the kill, so it doesn't fall upside down.
  EXPECT_EQ(b->mObjController.mRotation.z, 0.0f);
  EXPECT_EQ(states.boss.mFlags & Flags::kDefeated, 0u) << "not before it lands";
  ASSERT_GT(runUntil([&] { return (states.boss.mFlags & Flags::kDefeated) != 0; }, 120), 0);
  EXPECT_NEAR(b->mObjController.mPosition.y, kFloor, 1.0f) << b->mObjController.mPosition.x;
  ASSERT_NE(b->mDeathEffect.get(), nullptr) << "one death effect";
  // Taken while the boss is still alive and then left as the test's sole link, so that it empties
  // when the scene lets the work go.
  const QelTWeakPointer<F01> weak = b.get();
  b = nullptr;
  held = nullptr;
  ASSERT_GT(runUntil([&] { return (states.boss.mFlags & Flags::kDeathEnded) != 0; }, 900), 0);
  frames(2);
  EXPECT_FALSE(weak) << "the work ends as defeated";
}

TEST_F(MBsWorkF01Test, AimAndEffectEdgeCases) {
  F01* b = idle(200.0f);
  cTestPlayer* p = playerAt(QelVec3(0.0f, 0.0f, 0.0f));
  // A target on the centre: straight ahead.
  QelVec3 c;
  b->getCenterPos(c);
  p->setPosition(c.x, c.y, 0.0f);
  QelVec3 t;
  b->getTargetPlayerPos(t, false);
  // The aim point and the boss's centre need not match after setPosition, so the boss is shifted
  // by what remains. The direction to the target then has no length, and the angle must still be a
  // finite number.
  b->setControllerPosition(b->mObjController.mPosition + (t - c));
  EXPECT_TRUE(std::isfinite(b->getAimAngle()));
  // Straight behind a tilted boss: the upper cone edge.
  b->setControllerPosition(QelVec3(200.0f, 100.0f, 0.0f));
  b->mObjController.mRotation.z = -0.5235988f;
  playerCentreAt(p, 100.0f, 120.0f);
  // The aim is held within 150 degrees of the body's tilt: -30 + 150 gives 120 degrees, about
  // 2.0944 in radians.
  EXPECT_NEAR(b->getAimAngle(), -0.5235988f + 2.617994f, 1e-4f);
  b->mObjController.mRotation.z = 0.0f;
  // One trail item at rest.
  float left = 0.0f;
  uint8_t side = 0;
  b->stopPositionMotions();
  // Counts the live effects made with first argument 3, the kind that dropTrail leaves. The
  // difference from before is used, so older ones don't matter.
  auto puffs = [&] {
    int n = 0;
    for (F01::cEffWorkMBsF01* e : live<F01::cEffWorkMBsF01>(8)) n += e->mCreateArgs[0] == 3;
    return n;
  };
  const int before = puffs();
  // left and side carry the trail's state from call to call. At rest the first call drops an item,
  // and the three after it must drop none.
  for (int i = 0; i < 4; ++i) b->dropTrail(left, side, false, false);
  EXPECT_EQ(puffs() - before, 1);
  // An effect of no kind ends at its first frame.
  F01::cEffWorkMBsF01* none = F01::cEffWorkMBsF01::create(QelVec3(200.0f, 50.0f, 0.0f), 9, 0);
  place(none, 8);
  // Weak, because the scene may already have deleted the effect when the test looks; either gone
  // or marked for removal is accepted.
  QelTWeakPointer<F01::cEffWorkMBsF01> weak = none;
  frames(2);
  EXPECT_TRUE(!weak || weak->isKill());
  // Sparks: short 2 + 13 r, long 30 + 60 r.
  for (int i = 0; i < 20; ++i) {
    // Starting from 0 makes the call drop a spark and draw a new wait into s. With r from 0 up to
    // 1 that is 2 to 15 or 30 to 90; the lower checks sit one below these ranges.
    float s = 0.0f;
    b->dropSparks(s, true);
    EXPECT_GE(s, 2.0f - 1.0f);
    EXPECT_LT(s, 15.0f);
    s = 0.0f;
    b->dropSparks(s, false);
    EXPECT_GE(s, 30.0f - 1.0f);
    EXPECT_LT(s, 90.0f);
  }
}

}  // namespace
