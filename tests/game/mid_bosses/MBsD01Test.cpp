// Mid-boss D01 as the player meets it: its placement and move box, the
// fight it skips once beaten, its hit rules (shield, blow, plasma guard),
// event command 7, the appearance and fly-in, the action order, the behind
// moves and the exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/flow/cApplication.h"
#include "tests/game/mid_bosses/MBsD01Fixture.h"

namespace {

using D01 = cMBsWorkD01;

// A contact on the ship's own rectangle of the index from an attacker
// whose rectangle carries the attack type.
struct Strike {
  // The attacker's parameters are pointed at this object's record, and the contact points at its
  // rectangles, so a Strike must stay in place and alive while its contact is in use. A second
  // Strike on the same attacker takes over the pointer, so use each one before making the next.
  Strike(cMBsWorkD01* target, enemytest::Firer* attacker, uint32_t ownIndex, uint32_t type)
      : own{0, 0, 8, 8, ownIndex}, other{0, 0, 8, 8, 0} {
    record.mAttackType = type;
    attacker->mHitParams->mAttackData = &record;
    attacker->mHitParams->mAttackDataCount = 1;
    contact.mOwn.mParams = target->mHitParams.get();
    contact.mOwn.mRect = &own;
    contact.mOther.mParams = attacker->mHitParams.get();
    contact.mOther.mRect = &other;
  }
  HitAttackData record;
  QelHitRect own, other;
  QelHitContact contact;
};

}  // namespace

TEST_F(MBsD01Test, PackedCreationIntsGiveTheHomePointAndTheBox) {
  struct Case {
    int32_t int4;
    float homeX;
  };
  // Width 200 and 48 to the side; height 100 and 30 down.
  const int32_t int2 = 200 | (48 << 16), int3 = 100 | (30 << 16);
  // The low half of int2 is the width and its high half the sideways shift; int3 does the same for
  // height and drop. From (300, 200), values 1 and 0x11 give 300 + 48 = 348 while 0 and 2 give 300
  // - 48 = 252. The height is 200 - 30 = 170, and the box reaches 100 to each side and 50 up and
  // down.
  for (const Case& c : {Case{1, 348.0f}, Case{0, 252.0f}, Case{2, 252.0f}, Case{0x11, 348.0f}}) {
    QelWorkBase::SPtr w = D01::createFromSet({300, 200, 0}, 0x20131, 0, int2, int3, c.int4, 0);
    D01* s = D01::dtiCast(w.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->mAnchor, QelVec3(c.homeX, 170.0f, 0.0f)) << c.int4;
    EXPECT_FLOAT_EQ(s->mBoxLeft, c.homeX - 100.0f);
    EXPECT_FLOAT_EQ(s->mBoxRight, c.homeX + 100.0f);
    EXPECT_FLOAT_EQ(s->mBoxBottom, 120.0f);
    EXPECT_FLOAT_EQ(s->mBoxTop, 220.0f);
  }
  struct Id {
    int32_t variant, id;
  };
  // Variants 1 and 2 share the rematch's id, and a variant outside the table, such as 9, falls
  // back to the first match.
  for (const Id& v : {Id{0, 11}, Id{1, 17}, Id{2, 17}, Id{9, 11}}) {
    D01::SPtr s = new D01(v.variant, 0, 0, 0);
    EXPECT_EQ(s->getBossId(), v.id) << v.variant;
    EXPECT_EQ(s->mWorkDef, 305u);
    EXPECT_STREQ(s->getHitParamLabel(), "MBS_D01");
  }
}

TEST_F(MBsD01Test, ABeatenFirstMatchRemovesItselfWhileVariantTwoAlwaysFights) {
  // Both flags are up before the ships take their first frame, because the check for a beaten
  // fight belongs to the start. Variant 2 stays although both fights count as beaten.
  setGameFlag(kBeatenFirst, true);
  setGameFlag(kBeatenRematch, true);
  D01* first = ship(0);
  D01* rematch = ship(1);
  D01* test = ship(2);
  frames(2);
  EXPECT_TRUE(first->isKill());
  EXPECT_NE(first->mWorkFlags & QelWorkBase::kWorkFlagDead, 0u) << "the set entry is spent";
  EXPECT_TRUE(rematch->isKill());
  EXPECT_FALSE(test->isKill());
  // With the flag down again a new ship of the same variant stays, so it was the flag that removed
  // the first one.
  setGameFlag(kBeatenFirst, false);
  D01* fresh = ship(0);
  frames(2);
  EXPECT_FALSE(fresh->isKill());
}

TEST_F(MBsD01Test, TheShieldCountsOnlyWhileShownAndTakesStrengthByAttackType) {
  D01* s = ship(1);
  enemytest::Firer* a = firerAt({kHomeX - 40, 40, 0});
  frames(1);
  {
    Strike hit(s, a, D01::kShieldRectIndex, 6);
    ASSERT_FALSE(s->isShieldShown());
    EXPECT_FALSE(s->canBeHitBy(a, hit.contact)) << "a hidden shield takes nothing";
    s->showShield(true);
    // A shown shield adds no rule of its own, so the answer is compared with the base class's for
    // the same contact instead of with a fixed value.
    EXPECT_EQ(s->canBeHitBy(a, hit.contact), s->cMBsWork::canBeHitBy(a, hit.contact));
    Strike body(s, a, 0, 6);
    s->showShield(false);
    EXPECT_EQ(s->canBeHitBy(a, body.contact), s->cMBsWork::canBeHitBy(a, body.contact)) << "the body is unaffected";
  }
  struct Case {
    uint32_t type;
    int32_t taken;
  };
  // Three strengths are covered: 5, 6 and 15 use up a full count of 3 in one hit, 10, 11, 13 and
  // 14 take 2, and other types such as 4 and 0 take 1.
  for (const Case& c : {Case{5, 3}, Case{6, 3}, Case{15, 3}, Case{10, 2}, Case{11, 2}, Case{13, 2}, Case{14, 2},
                        Case{4, 1}, Case{0, 1}}) {
    s->mShieldCount = 3;
    Strike hit(s, a, D01::kShieldRectIndex, c.type);
    s->onGuarded(hit.contact, 1);
    EXPECT_EQ(s->mShieldCount, 3 - c.taken) << c.type;
  }
  // The plasma charge's guard (index 2, code 10) marks the break; the body does not.
  s->mStateFlags = 0;
  // The count is put back to 3 so that the body's guard can be seen to take nothing from it.
  s->mShieldCount = 3;
  Strike body(s, a, 0, 5);
  s->onGuarded(body.contact, 1);
  EXPECT_EQ(s->mStateFlags & D01::kBreakHit, 0u);
  EXPECT_EQ(s->mShieldCount, 3);
  Strike charge(s, a, 2, 5);
  s->onGuarded(charge.contact, 1);
  EXPECT_NE(s->mStateFlags & D01::kBreakHit, 0u);
}

TEST_F(MBsD01Test, AttackTypeElevenDealsHalfAgainWhileBlownAway) {
  D01* s = ship(0);
  enemytest::Firer* a = firerAt({kHomeX - 40, 40, 0});
  frames(1);
  Strike hit(s, a, 0, 11);
  struct Case {
    uint32_t type;
    bool blown;
    int16_t damage;
  };
  // Half again of 3 is 4.5, which is cut to 4 in whole numbers. Both conditions are needed: type
  // 11 without the blow, or the blow with type 5, leaves the damage at 3.
  for (const Case& c : {Case{11, true, 4}, Case{11, false, 3}, Case{5, true, 3}}) {
    s->mStateFlags = c.blown ? D01::kBlownAway : 0u;
    cHitResultData r;
    r.mAttack.mAttackType = c.type;
    r.mDamage = 3;
    s->filterTakenDamage(hit.contact, r);
    EXPECT_EQ(r.mDamage, c.damage) << c.type << c.blown;
  }
}

TEST_F(MBsD01Test, CommandSevenSendsTheShipHomeOnlyWithArgumentZero) {
  D01* s = ship(2);
  frames(1);
  s->setControllerPosition({200, 100, 0});
  s->onEventCommand(D01::kCmdGoHome, 1, 0);
  // No action has begun on this ship yet, so a hash of 0 shows that the command started none.
  EXPECT_EQ(s->mActionHash, 0u) << "another argument: the default handling, no move";
  EXPECT_FLOAT_EQ(s->mAnchor.x, kHomeX);
  s->onEventCommand(D01::kCmdGoHome, 0, 0);
  EXPECT_TRUE(acting(s, "coActionBehindMove"));
  EXPECT_EQ(s->mAnchor, QelVec3(200, 100, 0)) << "the box is recomputed from where the ship is";
  // The box is centred on the new anchor: 200 - 496 / 2 = -48.
  EXPECT_FLOAT_EQ(s->mBoxLeft, 200.0f - kBoxW / 2);
  EXPECT_EQ(s->mSide, 1) << "facing right: the next entry is at the left edge";
  frames(1);
  // The entry height is the anchor's 100 plus 32, the same offset that getEntryPos() gives for
  // kGoHome.
  EXPECT_EQ(pos(s), QelVec3(200, 132, 0)) << "it dives from above its home point";
}

TEST_F(MBsD01Test, TheAppearanceWaits90FramesThenFliesInOver60) {
  player(100);
  D01* s = ship(2);
  states.boss.mFlags |= cEventBossRecord::kAppearanceGo;
  const int dive = until([&] { return acting(s, "coActionBehindMove"); }, 200);
  EXPECT_GE(dive, 90);
  EXPECT_LE(dive, 92);
  const int flyIn = until([&] { return acting(s, "coActionAppear"); }, 400);
  ASSERT_GT(flyIn, 0);
  // Placed facing right, it comes in from the left edge, easing out over 60 frames.
  EXPECT_GT(pos(s).x, kLeft - 16.0f);
  // From 56 to 320 is 264 pixels in 60 frames, 4.4 a frame on average. An ease-out begins at about
  // twice that, so the first step stays under 9.
  EXPECT_LT(pos(s).x, kLeft - 16.0f + 9.0f);
  EXPECT_FLOAT_EQ(pos(s).y, kHomeY);
  EXPECT_FALSE(s->isFacingLeft());
  EXPECT_EQ(s->mStateFlags & D01::kFlyInDone, 0u);
  const int arrived = until([&] { return (s->mStateFlags & D01::kFlyInDone) != 0; }, 100);
  EXPECT_GE(arrived, 60);
  EXPECT_LE(arrived, 62);
  EXPECT_NEAR(pos(s).x, kHomeX, 0.5f);
  frames(1);
  // The record hears of the arrival one frame after the ship's own flag. The ship then holds in
  // this action until the battle flag comes up, and only that sends it to the exit.
  EXPECT_NE(states.boss.mFlags & cEventBossRecord::kAppearanceStarted, 0u);
  EXPECT_TRUE(acting(s, "coActionAppear")) << "it waits for the battle";
  states.boss.mFlags |= cEventBossRecord::kBattleStarted;
  frames(1);
  EXPECT_TRUE(acting(s, "coActionExit"));
}

TEST_F(MBsD01Test, TheShuffleSwapsEachDrawModuloNWithTheLastOpenEntry) {
  cApplication* app = mApp.get();
  app->seedRandom(1234);
  std::vector<uint32_t> draws;
  for (int i = 0; i < 15; ++i) draws.push_back(app->getRandom());
  int32_t expected[16], got[16];
  for (int i = 0; i < 16; ++i) expected[i] = got[i] = i;
  // Sixteen entries need 15 draws. The first swaps entry draw % 16 with entry 15, the next draw %
  // 15 with entry 14, and so on down to n = 2; a change in the order or number of draws would give
  // a different deck from the same seed.
  for (int n = 16, k = 0; n >= 2; --n, ++k) std::swap(expected[draws[k] % n], expected[n - 1]);
  // Seeding again with the same value makes the shuffle see the draws recorded above. No frame
  // runs in between, so nothing else in the scene can use one up.
  app->seedRandom(1234);
  D01::shuffleActionDeck(got, 16);
  EXPECT_TRUE(std::equal(got, got + 16, expected));
}

TEST_F(MBsD01Test, OrdersArePermutationsWithTheStrikerFirstAboutHalfTheTime) {
  D01* s = ship(0);
  int strikerFirst = 0;
  for (int i = 0; i < 400; ++i) {
    s->buildActionOrder();
    std::set<int32_t> seen(s->mActionOrder, s->mActionOrder + 4);
    // Four entries that form a set of four different values can hold no duplicate, so this one
    // comparison proves a permutation.
    ASSERT_EQ(seen, (std::set<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(s->mActionIndex, 0);
    if (s->mActionOrder[0] == D01::kStriker) ++strikerFirst;
  }
  // At even odds 400 orders give 200 on average with a standard deviation of 10, so the limits lie
  // six deviations out and chance alone will hardly ever cross them.
  EXPECT_GT(strikerFirst, 140);
  EXPECT_LT(strikerFirst, 260);
  // The laser-only placement fills the whole order with the laser; a
  // variant outside the table fights as the first match.
  D01* test = ship(2);
  test->buildActionOrder();
  EXPECT_TRUE(std::all_of(test->mActionOrder, test->mActionOrder + 4, [](int32_t a) { return a == 0; }));
  D01* odd = ship(7);
  odd->buildActionOrder();
  EXPECT_EQ(std::set<int32_t>(odd->mActionOrder, odd->mActionOrder + 4), (std::set<int32_t>{0, 1, 2, 3}));
}

TEST_F(MBsD01Test, TheRematchRedrawsBehindAnEarlyForceShield) {
  D01* s = ship(1);
  struct Case {
    int32_t order[4];
    int kept;  // positions that must stay; -1: none may change
  };
  // Action 1 is the force shield. In first place it keeps only itself and the three behind it are
  // drawn again; in second place the first two stay. From third place on the order is left alone.
  for (const Case& c : {Case{{1, 0, 2, 3}, 1}, Case{{0, 1, 3, 2}, 2}, Case{{0, 3, 1, 2}, -1}, Case{{2, 1, 0, 3}, -1},
                        Case{{3, 2, 1, 0}, -1}}) {
    // The redraw is random and may return the same order, so the test checks only what must hold
    // in every round: the kept front and a full set of four.
    for (int round = 0; round < 20; ++round) {
      std::copy(c.order, c.order + 4, s->mActionOrder);
      s->adjustActionOrder();
      const int same = c.kept < 0 ? 4 : c.kept;
      EXPECT_TRUE(std::equal(c.order, c.order + same, s->mActionOrder)) << c.order[0] << c.order[1] << c.order[2];
      EXPECT_EQ(std::set<int32_t>(s->mActionOrder, s->mActionOrder + 4), (std::set<int32_t>{0, 1, 2, 3}));
    }
  }
}

TEST_F(MBsD01Test, ActionThreeIsThePlasmaSparkInTheRematchOnceFlag37IsSet) {
  player(100);
  struct Case {
    int32_t variant;
    bool flag;
    const char* action;
  };
  // The spark needs both the rematch and the flag; each of the other cases lacks one of them and
  // gets the plain tackle.
  for (const Case& c : {Case{1, true, "coActionPlasmaSpark"}, Case{1, false, "coActionTackle"},
                        Case{0, true, "coActionTackle"}}) {
    setGameFlag(D01::kBlownFlag, c.flag);
    D01* s = ship(c.variant);
    frames(1);
    s->startAction(D01::kTackle);
    EXPECT_TRUE(acting(s, c.action)) << c.variant << c.flag;
    s->setKill(true);
  }
}

TEST_F(MBsD01Test, EntryPointsAndPathsMirrorBySideAtThirtyPixelsAFrame) {
  D01* s = ship(2);
  frames(1);
  struct Case {
    int32_t action;
    float y;
  };
  // Heights are above the box bottom, so the laser's 216 is y = 232. Every side entry lies 16
  // pixels outside the box: x = 56 for side 1 and 584 for side 0.
  for (const Case& c : {Case{0, 216}, Case{1, 48}, Case{2, 128}, Case{3, 48}}) {
    s->mSide = 1;
    EXPECT_EQ(s->getEntryPos(c.action), QelVec3(kLeft - 16, kBottom + c.y, 0)) << c.action;
    s->mSide = 0;
    EXPECT_EQ(s->getEntryPos(c.action), QelVec3(kRight + 16, kBottom + c.y, 0)) << c.action;
  }
  EXPECT_EQ(s->getEntryPos(D01::kGoHome), QelVec3(kHomeX, kHomeY + 32, 0));
  // The laser's approach, 528 to the right, takes 528 / 30 frames, mirrored for side 1.
  for (int32_t side : {0, 1}) {
    s->mSide = side;
    s->setControllerPosition({kHomeX, kHomeY, 0});
    int32_t n = 0;
    const D01::Step* path = D01::getActionPath(D01::kLaser, n);
    run(s, &D01::coMovement, "coMovement", new D01::QelCoArgsMovement(path, n, false));
    frames(9);
    // Nine frames at 30 make 270, still short of 528. Twelve more bring the total to 21, past the
    // 17.6 frames the path needs, so the speed must then be zero.
    EXPECT_NEAR(pos(s).x, kHomeX + (side == 1 ? -270.0f : 270.0f), 0.01f) << side;
    frames(12);
    EXPECT_EQ(s->getTweenVelocity(QelObjController::kPosX), 0.0f);
  }
}

TEST_F(MBsD01Test, TheExitAcceleratesForFifteenFramesAndWaitsSixtyOutsideTheBox) {
  player(100);
  D01* s = ship(2);
  frames(1);
  s->setControllerPosition({kHomeX, kHomeY, 0});
  run(s, &D01::coActionExit, "coActionExit", new D01::QelCoArgsFrames(0.0f));
  frames(1);
  EXPECT_EQ(track(s->mSeq.get()), hashName("Out_Sink")) << "at the home height it sinks";
  // The acceleration begins only when the leaving clip has played, so the full speed of 20 is due
  // 15 frames after the clip's length.
  frames(static_cast<uint32_t>(qeldemo::kMbsD01OutLength) + 15);
  EXPECT_NEAR(s->getTweenVelocity(QelObjController::kPosX), 20.0f, 0.01f) << "facing right";
  const int out = until([&] { return !s->isInGrownBox(); }, 60);
  ASSERT_GT(out, 0);
  // Being outside means outside the box grown by 32, so the ship must pass 568 + 32 = 600 before
  // its hits go off and the wait of 60 frames begins.
  EXPECT_GT(pos(s).x, kRight + 32.0f);
  frames(1);
  EXPECT_EQ(s->mHitFlags & cHitWork::kHitEnable, 0u) << "hits off outside";
  const int next = until([&] { return acting(s, "coActionBehindMove"); }, 100);
  EXPECT_GE(next, 59);
  EXPECT_LE(next, 61);
  // The index moves on during the exit, so the behind move already leads to the next action of the
  // order.
  EXPECT_EQ(s->mActionIndex, 1);
}

TEST_F(MBsD01Test, ABlowLiftsTheShipEightyPixelsSetsFlag37AndLeavesFiftyFramesLater) {
  player(100);
  D01* s = ship(1);
  frames(1);
  s->setControllerPosition({kHomeX, kHomeY, 0});
  EXPECT_FALSE(s->canBeBlownAway());
  s->mStateFlags |= D01::kBlowable;
  EXPECT_TRUE(s->canBeBlownAway());
  s->stopCoroutines(cActWork::kActionPriority);
  // Starts the blow through the base class's coroutine, the way a damage reaction would, after the
  // current action has been stopped so that the two do not both steer the ship.
  s->startCoroutine(&cEmWork::coActionDamageBlow, nullptr, cActWork::kActionPriority);
  frames(1);
  EXPECT_NE(s->mStateFlags & D01::kBlownAway, 0u);
  EXPECT_TRUE(checkGameFlag(D01::kBlownFlag));
  frames(40);
  EXPECT_NEAR(pos(s).y, kHomeY + 80.0f, 0.5f);
  EXPECT_EQ(s->mStateFlags & D01::kBlownAway, 0u);
  // The exit is already the current action once the lift ends, but it holds for 50 frames before
  // the sinking track starts, which the limits of 49 and 51 measure.
  EXPECT_TRUE(acting(s, "coActionExit"));
  const int sinks = until([&] { return track(s->mSeq.get()) == hashName("Out_Sink"); }, 80);
  EXPECT_GE(sinks, 49);
  EXPECT_LE(sinks, 51);
}
