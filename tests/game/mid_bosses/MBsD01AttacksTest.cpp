// Mid-boss D01's four attacks as the player meets them: the striker volleys
// and their branch, the laser pass with its emitters and curtain, the force
// shield crossings with their minions, the rematch shield, and the tackle
// with its plasma charge, explosions and recoil; and the shots they fire.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/actor/cHitResultData.h"
#include "tests/game/mid_bosses/MBsD01Fixture.h"

namespace {

using D01 = cMBsWorkD01;
using Shot = cEshWorkMBsD01;

}  // namespace

TEST_F(MBsD01Test, StrikerApproachTakesTheLevelBranchOrTheDiveByThePlayersHeight) {
  // The middle case puts the player exactly at the flight height of 208, which still counts as
  // level; the dive is for a player below it.
  struct Case {
    float playerY;
    const char* branch;
  };
  // The approach flies at the box bottom + 192 = 208.
  for (const Case& c : {Case{260, "coActionStrikerShotHorizontal"}, Case{208, "coActionStrikerShotHorizontal"},
                        Case{20, "coActionStrikerShotDown"}}) {
    cTestPlayer* p = player(450, c.playerY);
    D01* s = ship(0);
    // A placed ship starts on the next frame, so run() comes after one frame and swaps the tested
    // coroutine in for whatever action the start began.
    frames(1);
    run(s, &D01::coActionStrikerShot, "coActionStrikerShot");
    frames(1);
    EXPECT_FLOAT_EQ(pos(s).y, kBottom + 192.0f);
    EXPECT_FALSE(s->isFacingLeft()) << "the player is right of home: in from the left";
    // Waits until the approach hands over to another action, within 200 frames; the ASSERT stops
    // the test here if the change never comes, so the branch check below looks at a finished
    // approach.
    const int n = until([&] { return !acting(s, "coActionStrikerShot"); }, 200);
    ASSERT_GT(n, 0);
    EXPECT_TRUE(acting(s, c.branch)) << c.playerY;
    s->setKill(true);
    p->setKill(true);
    frames(1);
  }
}

TEST_F(MBsD01Test, VolleysFireOnTheFirstFrameThenEveryThirtyWithThreeShotsEach) {
  player(450, 16);
  D01* s = ship(1);
  frames(1);
  // Backing away toward the right edge from 300: 220 pixels at 3 a frame.
  s->setFacing(cActWork::kDirLeft);
  s->setControllerPosition({300, 150, 0});
  run(s, &D01::coActionStrikerShotBack, "coActionStrikerShotBack");
  frames(1);
  std::vector<Shot*> first = shots(Shot::kStrikerShot);
  ASSERT_EQ(first.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(first[i]->mCreateArgs[0], 6);
    EXPECT_EQ(first[i]->mCreateArgs[1], 1) << "the variant: a rematch shot may explode";
    EXPECT_EQ(first[i]->mCreateArgs[2], i);
    EXPECT_EQ(first[i]->mCreateArgs[3], 0);
    EXPECT_TRUE(first[i]->isFacingLeft());
  }
  std::vector<int> volleys;
  size_t made = 3;
  // The first volley came on frame 1, so the loop starts at 2. At 3 a frame the 220 pixels take
  // about 74 frames, which leaves room for volleys on 31 and 61 but not for one on 91.
  for (int f = 2; f <= 80; ++f) {
    frames(1);
    size_t now = 0;
    for (const auto& c : mScene->context().layerTask(7)->getChildren())
      if (Shot* shot = Shot::dtiCast(c.get()); shot && shot->kind() == Shot::kStrikerShot) ++now;
    // A volley shows as a rise in the number of live striker shots. made follows the count down as
    // well as up, so shots that have ended do not hide the next volley.
    if (now > made) volleys.push_back(f);
    made = now;
    if (acting(s, "coActionExit")) break;
  }
  ASSERT_GE(volleys.size(), 2u);
  EXPECT_EQ(volleys[0], 31);
  EXPECT_EQ(volleys[1], 61);
  EXPECT_TRUE(acting(s, "coActionExit"));
  EXPECT_NE(s->mStateFlags & D01::kShieldRunning, 0u) << "the rematch raises its shield on leaving";
}

TEST_F(MBsD01Test, ARiseThatStartsAboveTheCeilingFiresNothing) {
  player(300, 16);
  D01* s = ship(0);
  frames(1);
  // 216 is too high for the rise. A volley normally fires on an action's first frame, so this also
  // checks that the height is tested before the shots are made and that the exit follows in the
  // same frame.
  s->setControllerPosition({300, kBottom + 200.0f, 0});
  run(s, &D01::coActionStrikerShotRise, "coActionStrikerShotRise");
  frames(1);
  EXPECT_TRUE(shots(Shot::kStrikerShot).empty());
  EXPECT_TRUE(acting(s, "coActionExit"));
}

TEST_F(MBsD01Test, TheDiveAimsBesideThePlayerAndGoesStraightDownOnItsPoint) {
  player(300, 16);
  D01* s = ship(0);
  frames(1);
  s->setFacing(cActWork::kDirRight);
  QelVec3 centre;
  mPlayer->getCenterPos(centre);
  // The target point: 104 before the player (facing right: left of it), 96 above the box bottom.
  const QelVec3 target(centre.x - 104.0f, kBottom + 96.0f, 0);
  // The offset (-30, 40) has length 50, so at speed 7 the parts are 30 * 7 / 50 = 4.2 across and
  // 40 * 7 / 50 = 5.6 in height, a ratio of -0.75.
  s->setControllerPosition(target + QelVec3(-30, 40, 0));
  const QelVec3 v = s->getStrikerDiveVelocity();
  EXPECT_NEAR(v.length(), 7.0f, 1e-4f);
  EXPECT_NEAR(v.x / v.y, -30.0f / 40.0f, 1e-4f);
  s->setControllerPosition(target);
  // On the target itself the offset has no length and so no direction to normalise; the dive must
  // fall back to straight down at the same speed of 7.
  EXPECT_EQ(s->getStrikerDiveVelocity(), QelVec3(0, -7, 0));
}

TEST_F(MBsD01Test, WithoutAPlayerTheStrikerApproachLeaves) {
  D01* s = ship(0);
  frames(1);
  run(s, &D01::coActionStrikerShot, "coActionStrikerShot");
  frames(2);
  EXPECT_TRUE(acting(s, "coActionExit"));
}

TEST_F(MBsD01Test, ThePassDropsEmittersAndTheCurtainFallsSevenLasersAtThePlayer) {
  player(300, 16);
  D01* s = ship(0);
  frames(1);
  // Side 1 is the left edge, so the pass flies right and the x of each new emitter is larger than
  // the last. The spacing check below relies on that order.
  s->mSide = 1;
  run(s, &D01::coActionLaser, "coActionLaser");
  std::vector<float> dropX;
  for (int f = 0; f < 40; ++f) {
    frames(1);
    for (Shot* e : shots(Shot::kLaserEmit))
      if (std::find(dropX.begin(), dropX.end(), e->mPlacedPos.x) == dropX.end()) dropX.push_back(e->mPlacedPos.x);
  }
  // Interval 496 / 9; the pass flies 20 a frame and skips the count on a drop frame.
  ASSERT_GE(dropX.size(), 4u);
  // Three counted frames make 60 pixels, the first multiple of 20 past 496 / 9 = 55.1. The drop
  // frame adds its own 20 without being counted, so drops lie 4 * 20 = 80 apart rather than 55.
  for (size_t i = 1; i < dropX.size(); ++i) EXPECT_NEAR(dropX[i] - dropX[i - 1], 80.0f, 0.01f) << i;
  EXPECT_TRUE(shots(Shot::kLaser).empty()) << "the first match has no boot laser";
  QelVec3 centre;
  mPlayer->getCenterPos(centre);
  std::vector<int> at;
  for (int f = 0; f < 80 && at.size() < 7; ++f) {
    frames(1);
    // Counting live beams is enough here: seven beams, 4 frames apart, span 24 frames, well within
    // the 90 that a beam lives, so none has ended before the last one falls.
    if (shots(Shot::kLaser).size() > at.size()) at.push_back(f);
  }
  ASSERT_EQ(at.size(), 7u);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 4);
  for (Shot* l : shots(Shot::kLaser)) {
    EXPECT_FLOAT_EQ(l->mPlacedPos.x, centre.x);
    // The beams start at 16 + 456 = 472, far above the box top of 256, and all seven share the
    // player's centre as their x.
    EXPECT_FLOAT_EQ(l->mPlacedPos.y, kBottom + 456.0f);
  }
}

TEST_F(MBsD01Test, TheCurtainTurnsAwayFromANearEdge) {
  struct Case {
    float x;
    int32_t given, direction;
  };
  // The first two cases stand 40 pixels from an edge and override the given direction: 1 near the
  // right edge, 0 near the left. At 300 the player is more than 200 pixels from both, so the given
  // direction is kept.
  for (const Case& c : {Case{kRight - 40, 0, 1}, Case{kLeft + 40, 1, 0}, Case{300, 1, 1}, Case{300, 0, 0}}) {
    cTestPlayer* p = player(c.x, 16);
    D01* s = ship(0);
    frames(1);
    playerCentreAt(p, c.x, 40);
    run(s, &D01::coBootLaser, "coBootLaser", new D01::QelCoArgsAction(c.given));
    frames(2);
    std::vector<Shot*> l = shots(Shot::kLaser);
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0]->mDirection, c.direction) << c.x;
    s->setKill(true);
    p->setKill(true);
    // The beams live their 90 frames out.
    frames(120);
  }
  // A box so narrow that the player is near both edges: the left one wins.
  cTestPlayer* p = player(320, 16);
  D01* s = ship(0);
  frames(1);
  playerCentreAt(p, 320, 40);
  // The player's centre is 20 pixels from each edge. Both the given direction and the right edge's
  // answer would be 1, so a result of 0 can come only from the left edge's rule.
  s->mBoxLeft = 300;
  s->mBoxRight = 340;
  run(s, &D01::coBootLaser, "coBootLaser", new D01::QelCoArgsAction(1));
  frames(2);
  ASSERT_FALSE(shots(Shot::kLaser).empty());
  EXPECT_EQ(shots(Shot::kLaser)[0]->mDirection, 0);
}

TEST_F(MBsD01Test, TheBootLaserFallsTwiceInTheRematch) {
  setGameFlag(D01::kBootLaserFlag, true);
  player(300, 16);
  D01* s = ship(1);
  frames(1);
  EXPECT_TRUE(s->isBootLaserEnabled());
  s->mSide = 1;
  run(s, &D01::coActionLaser, "coActionLaser");
  int beams = 0;
  for (int f = 0; f < 160; ++f) {
    frames(1);
    for (Shot* l : shots(Shot::kLaser))
      if (l->mSpareWord == 0) {
        l->mSpareWord = 1;
        ++beams;
      }
  }
  EXPECT_EQ(beams, 14);
  ship(0);
  // The flag set at the top of the test is still up, so it is the variant alone that keeps the
  // boot laser off here.
  EXPECT_FALSE(ship(0)->isBootLaserEnabled()) << "the first match never";
}

TEST_F(MBsD01Test, CrossingMovesFlyTenAFrameAndLeaveTwoMinionsEach) {
  player(300, 16);
  D01* s = ship(0);
  frames(1);
  run(s, &D01::coFShieldMove, "coFShieldMove", new D01::QelCoArgsFShieldMove(1, 1));
  frames(1);
  const QelVec3 start = pos(s);
  EXPECT_NEAR(start.x, kLeft - 16, 10.0f) << "from the left side point";
  frames(5);
  EXPECT_NEAR((pos(s) - start).length(), 50.0f, 0.5f);
  // The x velocity falls to zero when the move's tween ends, which is how the test recognises the
  // end of the crossing.
  const int ended = until([&] { return s->getTweenVelocity(QelObjController::kPosX) == 0.0f; }, 200);
  ASSERT_GT(ended, 0);
  EXPECT_EQ(minions().size(), 2u);
  EXPECT_EQ(s->mShieldMinions.size(), 2u);
  EXPECT_NEAR(pos(s).y, kTop + 16, 10.0f) << "to a top point";
  // Minions left by a crossing wait with no start request, and the ship keeps them in
  // mShieldMinions; releaseShieldMinions() then starts them all together.
  for (cEmWorkMBsD01* m : minions()) EXPECT_EQ(m->mStartRequest, 0);
  s->releaseShieldMinions();
  for (cEmWorkMBsD01* m : minions()) EXPECT_EQ(m->mStartRequest, 1);
}

TEST_F(MBsD01Test, TheFinalApproachReleasesItsMinionByItsLength) {
  player(300, 16);
  struct Case {
    float distance;  // from the target, straight below it
    size_t minions;
  };
  // T1 = (L - 150) / 10: 35 releases in the linear part, 20 none, 10 in the
  // ease-out, and a start within 150 passes the target.
  for (const Case& c : {Case{500, 1}, Case{350, 0}, Case{250, 1}, Case{100, 1}, Case{0, 1}}) {
    D01* s = ship(0);
    frames(1);
    // The target is (320, 96), and each case starts the given distance above it, so the approach
    // flies straight down.
    const QelVec3 target(kHomeX, kBottom + 80.0f, 0);
    s->setControllerPosition(target + QelVec3(0, c.distance, 0));
    run(s, &D01::coFShieldFinalDecelMove, "coFShieldFinalDecelMove");
    frames(90);
    EXPECT_EQ(minions().size(), c.minions) << c.distance;
    // With distance 0 the path has no length, and a direction divided by that length would turn
    // the position into NaN. That case is also left out of the overshoot check, as it has no
    // direction to overshoot in.
    EXPECT_FALSE(std::isnan(pos(s).y));
    if (c.distance > 0 && c.distance < 150) EXPECT_LT(pos(s).y, target.y - 10.0f) << "it overshoots";
    // The minions outlive the ship that dropped them, so they are removed here; otherwise the next
    // case would count them as its own.
    for (cEmWorkMBsD01* m : minions()) m->setKill(true);
    s->setKill(true);
    frames(2);
  }
}

TEST_F(MBsD01Test, ADepartureNearItsEndPointStopsAfterTheEaseIn) {
  player(300, 16);
  D01* s = ship(0);
  frames(1);
  s->setControllerPosition({kHomeX, 100, 0});
  // The end point is only 100 pixels away while the ease-in alone covers 150, so the ship stops at
  // 320 + 150 = 470, already 50 past the end.
  run(s, &D01::coFShieldFinalAccelMove, "coFShieldFinalAccelMove", new D01::QelCoArgsPoint({kHomeX + 100, 100, 0}));
  frames(40);
  EXPECT_FALSE(std::isnan(pos(s).x));
  EXPECT_NEAR(pos(s).x, kHomeX + 150.0f, 6.0f);
  EXPECT_EQ(s->getTweenVelocity(QelObjController::kPosX), 0.0f) << "no second part toward a point it passed";
}

TEST_F(MBsD01Test, OneHeavyHitUsesUpTheRematchShield) {
  D01* s = ship(1);
  frames(1);
  s->startShield();
  frames(1);
  EXPECT_EQ(s->mShieldCount, 3);
  EXPECT_TRUE(s->isShieldShown());
  EXPECT_NE(s->mStateFlags & D01::kShieldRunning, 0u);
  // A second call while the shield is already running must do no harm: the count is not checked
  // again, but the opening still has to lead on to the wait track and the single heavy hit below
  // must still end it.
  s->startShield();
  frames(static_cast<uint32_t>(qeldemo::kMbsD01ShieldLength) + 2);
  EXPECT_EQ(track(s->mShieldSeq.get()), hashName("Shield_Wait"));
  // 3 - 3 leaves 0, and the ship's own update sees that and plays the closing track. The shield
  // stays shown and the running flag stays up until that track has finished.
  s->mShieldCount -= 3;  // one guarded hit of type 5, 6 or 15
  frames(2);
  EXPECT_EQ(track(s->mShieldSeq.get()), hashName("Shield_End"));
  frames(static_cast<uint32_t>(qeldemo::kMbsD01ShieldLength) + 2);
  EXPECT_FALSE(s->isShieldShown());
  EXPECT_EQ(s->mStateFlags & D01::kShieldRunning, 0u);
}

TEST_F(MBsD01Test, TheSecondTacklePassRunsAtThePlayersHeightButNotBelowTheFloorPass) {
  struct Case {
    float playerY, passY;
  };
  // A passY of -1 means that the pass runs at the player's centre. The player on the floor has a
  // centre below 16 + 40 = 56, so there the second pass is held at 56.
  for (const Case& c : {Case{150, -1}, Case{16, kBottom + 40}}) {
    cTestPlayer* p = player(300, c.playerY);
    D01* s = ship(0);
    frames(1);
    QelVec3 centre;
    p->getCenterPos(centre);
    const float expected = c.passY < 0 ? centre.y : c.passY;
    s->mSide = 1;
    run(s, &D01::coActionTackle, "coActionTackle");
    frames(1);
    EXPECT_FLOAT_EQ(pos(s).y, kBottom + 40);
    EXPECT_NE(s->mStateFlags & D01::kBlowable, 0u) << "a plain pass may be blown away";
    EXPECT_NEAR(s->getTweenVelocity(QelObjController::kPosX), 10.0f, 1e-4f);
    // The first pass flies right at 10 a frame, so the first negative x velocity marks the start
    // of the second pass, by which time the height must already be the new one.
    const int second = until([&] { return s->getTweenVelocity(QelObjController::kPosX) < 0.0f; }, 200);
    ASSERT_GT(second, 0);
    EXPECT_NEAR(pos(s).y, expected, 0.01f) << c.playerY;
    s->setKill(true);
    p->setKill(true);
    frames(1);
  }
}

TEST_F(MBsD01Test, PlasmaPassesExplodeOnTheSixthFrameThenEverySeventh) {
  player(300, 16);
  D01* s = ship(1);
  frames(1);
  s->mSide = 1;
  run(s, &D01::coActionPlasmaSpark, "coActionPlasmaSpark");
  std::vector<int> blasts;
  size_t seen = 0;
  // With the first blast on frame 6 and one every 7 after it, 30 frames hold four: 6, 13, 20 and
  // 27. Three are enough to measure two gaps.
  for (int f = 1; f <= 30; ++f) {
    frames(1);
    EXPECT_EQ(s->mStateFlags & D01::kBlowable, 0u) << "no blow during a plasma pass";
    const size_t now = shots(Shot::kExplosion).size();
    if (now > seen) blasts.push_back(f);
    seen = now;
  }
  ASSERT_GE(blasts.size(), 3u);
  EXPECT_EQ(blasts[1] - blasts[0], 7);
  EXPECT_EQ(blasts[2] - blasts[1], 7);
  EXPECT_EQ(track(s->mSeq.get()), hashName("Energy"));
}

TEST_F(MBsD01Test, ABrokenChargeRecoilsThenFinishesAsATackleWithoutAnEndWait) {
  player(300, 16);
  D01* s = ship(1);
  frames(1);
  s->mSide = 1;
  run(s, &D01::coActionPlasmaSpark, "coActionPlasmaSpark");
  frames(10);
  const float before = pos(s).x;
  // Raises the flag directly, as a guarded hit on the charge would, so that the test needs no
  // contact or attacker.
  s->mStateFlags |= D01::kBreakHit;
  frames(1);
  EXPECT_EQ(track(s->mSeq.get()), hashName("Energy_End"));
  frames(15);
  EXPECT_NEAR(pos(s).x, before - 76.0f, 11.0f) << "recoiled 76 against the charge";
  frames(40);
  EXPECT_NEAR(s->getTweenVelocity(QelObjController::kPosX), 10.0f, 1e-4f) << "on as a tackle, same way";
  EXPECT_NE(s->mStateFlags & D01::kBlowable, 0u);
  // Out of the box it takes the second pass at once.
  const int out = until([&] { return s->getTweenVelocity(QelObjController::kPosX) < 0.0f; }, 100);
  ASSERT_GT(out, 0);
  // At 10 a frame, 60 frames cover 600 pixels, more than the box's whole width of 496. The limit
  // therefore allows for the rest of the crossing but not for a long wait after it.
  EXPECT_LE(out, 60);
}

TEST_F(MBsD01Test, TheDeathWaitsForTheBlastsAndSpendsTheEntry) {
  D01* s = ship(2);
  frames(1);
  s->setControllerPosition({kHomeX, kHomeY, 0});
  run(s, &D01::coActionDieDef, "coActionDieDef");
  frames(2);
  // The record learns of the defeat as soon as the death begins, but kDeathEnded comes up only by
  // the time the ship is gone, so the two flags bracket the explosions.
  EXPECT_NE(states.boss.mFlags & cEventBossRecord::kDefeated, 0u);
  EXPECT_FALSE(s->isKill()) << "it waits while the death effect lives";
  EXPECT_TRUE(s->mLinkedEffect);
  const int gone = until([&] { return s->isKill(); }, 2000);
  ASSERT_GT(gone, 0);
  EXPECT_NE(s->mWorkFlags & QelWorkBase::kWorkFlagDead, 0u);
  EXPECT_NE(states.boss.mFlags & cEventBossRecord::kDeathEnded, 0u);
}

// ---- the shots ----

TEST_F(MBsD01Test, ALaserStruckByTypeFourteenStopsAndSetsFlag34) {
  struct Case {
    uint32_t type;
    bool countered;
  };
  for (const Case& c : {Case{14, true}, Case{5, false}}) {
    // The first case raises the flag, so it has to be cleared before each case or the uncountered
    // beam would seem to have set it.
    setGameFlag(Shot::kLaserCounterFlag, false);
    Shot::SPtr l = Shot::create({200, 250, 0}, Shot::kLaser, 0, 0, 0);
    l->attachToLayer(7, nullptr);
    frames(5);
    cHitResultData r;
    r.mAttack.mAttackType = c.type;
    // The result is false for both types; the counter shows only in the flag, the stop and the
    // beam's later end.
    EXPECT_FALSE(l->onDamageApplied(QelHitContact(), 1, r));
    EXPECT_EQ(checkGameFlag(Shot::kLaserCounterFlag), c.countered);
    const float y = pos(l.get()).y;
    frames(2);
    if (c.countered) {
      EXPECT_FLOAT_EQ(pos(l.get()).y, y) << "it stops";
      EXPECT_EQ(l->mHitFlags & cHitWork::kHitEnable, 0u) << "and stops hitting";
      frames(29);
      EXPECT_TRUE(l->isKill());
    } else {
      EXPECT_LT(pos(l.get()).y, y - 20.0f);
    }
  }
}

TEST_F(MBsD01Test, StrikerShotsFlyByTheirRowAndACounteredRematchShotExplodes) {
  cTestPlayer* p = player(400, 16);
  playerCentreAt(p, 400, 100);
  frames(1);
  Shot* straight = Shot::create({200, 100, 0}, Shot::kStrikerShot, 0, 0, 1);
  straight->attachToLayer(7, nullptr);
  // The shot first plays its opening clip, so its flight speed is read only after the clip's
  // length and a few frames more.
  frames(static_cast<uint32_t>(qeldemo::kMbsD01ShotLength) + 3);
  EXPECT_NEAR(straight->getTweenVelocity(QelObjController::kPosX), 2.0f, 1e-4f);
  EXPECT_NEAR(straight->getTweenVelocity(QelObjController::kPosY), 0.0f, 1e-4f);
  struct Case {
    int32_t b;
    size_t blasts;
  };
  // The second value is the variant passed on by the ship: 1 makes a countered shot explode, 0
  // does not. Flag 36 comes up in both cases.
  for (const Case& c : {Case{1, 1}, Case{0, 0}}) {
    setGameFlag(36, false);
    Shot::SPtr s = Shot::create({200, 150, 0}, Shot::kStrikerShot, 0, c.b, 0);
    s->attachToLayer(7, nullptr);
    frames(10);
    cHitResultData r;
    r.mAttack.mAttackType = Shot::kStrikerCounterType;
    s->onDamageApplied(QelHitContact(), 1, r);
    EXPECT_TRUE(checkGameFlag(36));
    // The blast of the first case may still be alive when the second runs, so only the growth in
    // the number of explosions is compared.
    const size_t before = shots(Shot::kExplosion).size();
    frames(2);
    EXPECT_EQ(shots(Shot::kExplosion).size() - before, c.blasts) << c.b;
    frames(static_cast<uint32_t>(qeldemo::kMbsD01ShotLength) + 2);
    EXPECT_TRUE(s->isKill());
  }
  Shot::SPtr odd = Shot::create({200, 150, 0}, Shot::kStrikerShot, 0, 0, 9);
  EXPECT_EQ(odd->strikerRow(), 0) << "a row outside the table reads row 0";
}
