/*
 * Tests an enemy that roams in hops or lies in ambush until something releases it, and whose mode
 * value can also make it a trigger area that frees a whole group. Most checks read its local
 * parameters: a byte of state flags, the hop count, the angle and the sequence control, next to
 * the name of the action that is running. The tests set up one situation each, such as a player
 * stepping into a box, a hit, a wall or a barrier, step a few frames and look at the flags again.
 * Some write the hop count, a timer or the terrain mode directly to reach a state without playing
 * up to it.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "game/enemies_top/cEmWorkT09.h"
#include "game/flow/cWorkGroup.h"
#include "tests/game/enemies_top/SeqEnemyFixture.h"

namespace {

using RecT09 = eatertest::SoundNoter<cEmWorkT09>;

// The angle in degrees from `a` to `b`, either way, 0 to 180.
float angleApart(float a, float b) {
  // For example 350 and 10 are 340 apart by subtraction, which is folded to 20.
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

class T09Test : public SeqEnemyTest {
 protected:
  RecT09* t09(const QelVec3& at, int32_t mode, int32_t size, int32_t dir, int32_t group = 0) {
    RecT09* e = place(new RecT09(mode, size, dir, group), 6);
    e->setPosition(at.x, at.y, at.z);
    held.emplace_back(e);
    return e;
  }
  // Gives a copy of the byte, so it has to be called again after each step to see a change.
  static uint8_t flags(const cEmWorkT09* e) { return e->mLocalParams->mFlags[0]; }
};

TEST_F(T09Test, ATriggerAreaReleasesItsWholeGroupAndRemovesItselfWhileAnEmptyOneNeverFires) {
  topStage(room());
  RecT09* nearOne = t09({100, 60, 0}, cEmWorkT09::kAmbushGroup, 0, 0, 1);
  RecT09* farOne = t09({380, 200, 0}, cEmWorkT09::kAmbushGroup, 1, 2, 1);
  RecT09* otherGroup = t09({120, 60, 0}, cEmWorkT09::kAmbushGroup, 0, 0, 2);
  // For a trigger area the second and third values are its full width and height. Here 64 by 32
  // around (200, 120) covers x 168 to 232 and y 104 to 136, which puts the corner used below
  // exactly on the bounds.
  RecT09* area = t09({200, 120, 0}, cEmWorkT09::kTriggerArea, 64, 32, 1);
  RecT09* empty = t09({300, 120, 0}, cEmWorkT09::kTriggerArea, 0, 0, 2);
  eatertest::KeyPlayer* p = keyPlayer({300, 120, 0});  // on the empty area's very point
  frames(5);
  for (RecT09* e : {nearOne, farOne, otherGroup}) {
    EXPECT_TRUE(in(e, "em_T09_co_actApp"));
    EXPECT_EQ(flags(e) & cEmWorkT09::kReleased, 0);
    EXPECT_EQ(e->mHitFlags & cHitWork::kHitEnable, 0u) << "a group ambusher cannot be hit while it waits";
  }
  EXPECT_FALSE(empty->isKill()) << "a zero size is an empty area";
  // It faces up, so being pushed back lowers it, from y 60 to y 48.
  EXPECT_NE(nearOne->mObjController.mPosition.y, 60.0f) << "pushed back into the wall";
  EXPECT_FLOAT_EQ(nearOne->mObjController.mPosition.y, 60.0f - 12.0f);
  playerCentreAt(p, 232, 136);  // the area's corner, bounds included
  frames(2);
  EXPECT_TRUE(area->isKill());
  for (RecT09* e : {nearOne, farOne}) {
    EXPECT_NE(flags(e) & cEmWorkT09::kReleased, 0);
    EXPECT_TRUE(in(e, "em_T09_co_actMove"));
    EXPECT_NE(e->mHitFlags & cHitWork::kHitEnable, 0u);
  }
  // The only area of group 2 is the empty one, so nothing in this test can release it.
  EXPECT_TRUE(in(otherGroup, "em_T09_co_actApp")) << "another group stays hidden";
  EXPECT_EQ(nearOne->count(cEmWorkT09::kHopSound), 1);
}

TEST_F(T09Test, TheDetectionBoxIsWideAndShortOnlyWhenFacingExactlyNinetyOrTwoSeventy) {
  topStage(room());
  struct Case {
    int32_t dir;
    QelVec3 offset;  // of the player's centre from the pushed-back enemy
    bool released;
  };
  // Large: the box's centre 56 ahead, half extents 56 along the facing and 24 across.
  const Case cases[] = {{1, {100, 20, 0}, true},  {0, {100, 20, 0}, false}, {0, {20, 100, 0}, true},
                        {3, {-100, -24, 0}, true}, {3, {-100, -25, 0}, false}, {2, {24, -112, 0}, true}};
  for (const Case& k : cases) {
    RecT09* e = t09({200, 120, 0}, cEmWorkT09::kAmbushFront, 0, k.dir);
    // The player first waits in a corner, outside each of the boxes tested, so that the ambusher
    // can be pushed back and settle without being released.
    eatertest::KeyPlayer* p = keyPlayer({30, 30, 0});
    frames(2);
    const QelVec3 at = e->mObjController.mPosition;
    // Placed relative to where the enemy now lies, since the box starts from there and not from
    // the point of creation.
    playerCentreAt(p, at.x + k.offset.x, at.y + k.offset.y);
    frames(2);
    // The box runs from the enemy to 56 + 56 = 112 ahead and 24 to each side, bounds included. So
    // (24, -112) facing down lies on its corner and releases, while (-100, -25) facing left is one
    // pixel too far to the side. The offset (100, 20) is inside when facing right but far outside
    // when facing up.
    EXPECT_EQ((flags(e) & cEmWorkT09::kReleased) != 0, k.released) << "facing " << k.dir * 90;
    e->setKill(true);
    p->setKill(true);
    frames(1);
  }
}

TEST_F(T09Test, AHitWhileAppearingStrugglesOutOnceAndALaterHitDoesNot) {
  topStage(room());
  RecT09* e = t09({200, 120, 0}, cEmWorkT09::kAmbushFront, 0, 1);
  keyPlayer({30, 200, 0});
  frames(2);
  ASSERT_NE(flags(e) & cEmWorkT09::kAppearing, 0);
  const QelVec3 start = e->mObjController.mPosition;
  strike(e, 1);
  // The strike itself clears this flag, before another frame has run, and the release follows in
  // the next frame.
  EXPECT_EQ(flags(e) & cEmWorkT09::kAppearing, 0);
  frames(1);
  EXPECT_NE(flags(e) & cEmWorkT09::kReleased, 0);
  EXPECT_EQ(e->mActionHash, 0u) << "the struggle is no action of its own";
  EXPECT_EQ(track(e->mLocalParams->mSeqCtrl.seq()), hashName("L_Struggle"));
  // A few frames more than the push of 20 takes, so the distance is measured after it has ended.
  frames(25);
  EXPECT_NEAR(e->mObjController.mPosition.x - start.x, 48.0f, 0.5f) << "pushed 48 forward over 20 frames";
  // The appearing flag is already gone, so this hit finds nothing to struggle out of, and the
  // distance has to stay at 48.
  strike(e, 1);
  frames(10);
  EXPECT_NEAR(e->mObjController.mPosition.x - start.x, 48.0f, 0.5f) << "no second struggle";
  EXPECT_EQ(e->mActionHash, 0u);
  ASSERT_GT(until([&] { return in(e, "em_T09_co_actMove"); }, 70), 0);
  EXPECT_EQ(e->mAdjustControl->mNextState, QelAdjustControl::kGround);
}

TEST_F(T09Test, TheTenthHopOfACycleIsAimedUnlessAnEarlierOneWas) {
  openTop();
  struct Case {
    bool aimedBefore;
    QelVec3 player;
  };
  for (const Case& k : {Case{false, {300, 200, 0}}, Case{false, {300, 40, 0}}, Case{true, {300, 200, 0}}}) {
    RecT09* e = t09({150, 120, 0}, cEmWorkT09::kRoam, 0, 1);  // facing +x: forward +x, side -y
    eatertest::KeyPlayer* p = keyPlayer({20, 20, 0});
    playerCentreAt(p, k.player.x, k.player.y);
    // Nine hops are written in as done, so the very next one is the tenth and no long run of hops
    // is needed.
    e->mLocalParams->mHopCount = 9;
    if (k.aimedBefore) e->mLocalParams->mFlags[0] |= cEmWorkT09::kAimedDone;
    frames(1);
    EXPECT_EQ(e->mLocalParams->mHopCount, 0u) << "the cycle starts anew";
    EXPECT_EQ(flags(e) & cEmWorkT09::kAimedDone, 0);
    QelVec3 last = e->mObjController.mPosition;
    // While the count is still 0 the tenth hop is under way, and the position is copied on each
    // poll. When the next hop raises the count to 1, the copy holds the place where the tenth one
    // ended.
    ASSERT_GT(until([&] {
                if (e->mLocalParams->mHopCount == 0) last = e->mObjController.mPosition;
                return e->mLocalParams->mHopCount == 1;
              }, 60),
              0);
    // Facing right from (150, 120), the ends lie at x 182, 214 or 246 and y 80 or 160. For a
    // player at (300, 200) the nearest is (246, 160), for one at (300, 40) it is (246, 80). With
    // an aimed hop already done the direction is left open, and only the reset of the cycle is
    // checked.
    if (!k.aimedBefore) {
      // The nearest of the six ends (side +-40, forward 32, 64, 96) to the player.
      const QelVec3 best(150 + 96, k.player.y > 120 ? 120 + 40 : 120 - 40, 0);
      EXPECT_NEAR(last.x, best.x, 8.0f) << "player at y " << k.player.y;
      EXPECT_NEAR(last.y, best.y, 8.0f) << "player at y " << k.player.y;
    }
    e->setKill(true);
    p->setKill(true);
    frames(1);
  }
}

TEST_F(T09Test, AWallHitHeadOnTurnsItAwayWithAtMostEighteenDegreesOfJitter) {
  topStage(room());
  struct Case {
    int32_t dir;
    float y;
    uint8_t bump;
    float away;
  };
  for (const Case& k : {Case{2, 40, cEmWorkT09::kBumpDown, 0.0f}, Case{0, 200, cEmWorkT09::kBumpUp, 180.0f}}) {
    RecT09* e = t09({200, k.y, 0}, cEmWorkT09::kRoam, 0, k.dir);
    keyPlayer({30, 120, 0});
    ASSERT_GT(until([&] { return in(e, "em_T09_co_actTurn"); }, 120), 0) << "facing " << k.dir * 90;
    EXPECT_NE(flags(e) & k.bump, 0);
    // The angle is read only after the turn has ended.
    ASSERT_GT(until([&] { return !in(e, "em_T09_co_actTurn"); }, 60), 0);
    // The extra half degree leaves room for rounding. Jitter about 0 can also give an angle such
    // as 350, which is why the two are compared around the circle.
    EXPECT_LE(angleApart(e->mLocalParams->mAngle, k.away), 18.5f) << "facing " << k.dir * 90;
    e->setKill(true);
    frames(1);
  }
}

TEST_F(T09Test, PressedIntoAWallForFifteenFramesItDiesWithoutADrop) {
  std::vector<std::string> rows = room();
  // Columns 10 to 14 of rows 5 to 9 become solid, a block from x 160 to 240 and y 80 to 160 with
  // its centre at (200, 120).
  for (int r = 5; r < 10; ++r) rows[static_cast<size_t>(r)].replace(10, 5, "#####");
  topStage(rows);
  RecT09* e = t09({200, 120, 0}, cEmWorkT09::kRoam, 0, 1);  // in the middle of the block
  keyPlayer({30, 30, 0});
  // Ground mode is set before the first frame, so the two checks below lie on either side of the
  // limit: alive after 14 frames, out of hit points after 16.
  e->setTerrainMode(QelAdjustControl::kGround);
  frames(14);
  EXPECT_FALSE(e->isHpEmpty());
  frames(2);
  EXPECT_TRUE(e->isHpEmpty());
  EXPECT_NE(e->mStatusFlags & cActWork::kStatusNoDrop, 0u);
  // Gives the death time to run its course before the item layer is looked at.
  frames(60);
  EXPECT_TRUE(mScene->context().layerTask(10)->getChildren().empty()) << "no item";
}

TEST_F(T09Test, TouchingAnIntactBarrierStartsSuperModeForGoodAndABrokenOneDoesNot) {
  topStage(room());
  struct Case {
    int32_t state;
    bool super;
  };
  // Both cases make the same contact, so the barrier's state alone decides the outcome.
  for (const Case& k : {Case{cGmkWork15::kOn, true}, Case{cGmkWork15::kBroken, false}}) {
    // An ambusher lying still (pushed back to x 196), its rectangle
    // reaching just into the barrier's.
    RecT09* e = t09({204, 120, 0}, cEmWorkT09::kAmbushFront, 0, 1);
    keyPlayer({30, 30, 0});
    auto* barrier = place(new enemytest::Deflector({208, 120, 0}, k.state), 2);
    frames(4);
    EXPECT_EQ((flags(e) & cEmWorkT09::kSuper) != 0, k.super) << "barrier state " << k.state;
    EXPECT_EQ(e->count(cEmWorkT09::kSuperSound), k.super ? 1 : 0);
    if (k.super) {
      EXPECT_EQ(e->mPaletteLabels[1], hashName("Speedup_Damage"));
      EXPECT_TRUE(in(e, "em_T09_co_actStartSuperMode"));
      ASSERT_GT(until([&] { return in(e, "em_T09_co_actMove"); }, 120), 0) << "turned, then hopping again";
      EXPECT_EQ(e->count(cEmWorkT09::kSuperSound), 1) << "once only";
    }
    e->setKill(true);
    barrier->setKill(true);
    frames(1);
  }
}

TEST_F(T09Test, StoppedWhileAppearingItsTerrainStepStillRunsAndOtherwiseItFreezes) {
  openTop();
  keyPlayer({30, 30, 0});
  struct Case {
    int32_t mode;
    bool moves;
  };
  for (const Case& k : {Case{cEmWorkT09::kAmbushFront, true}, Case{cEmWorkT09::kRoam, false}}) {
    RecT09* e = t09({200, 120, 0}, k.mode, 0, 1);
    frames(2);
    // The stun is set by hand to 30 frames, which outlasts the 7 frames stepped before the last
    // check of the position and still ends within the 60 allowed for the release.
    e->charaHitControl()->mStun.mTime = 30.0f;
    e->startStop();
    frames(2);
    ASSERT_NE(e->mStopActive, 0);
    EXPECT_EQ(e->mLocalParams->mSeqCtrl.seq()->mParams.mLocalTimeScale, 0.0f) << "its sprite frozen";
    const QelVec3 at = e->mObjController.mPosition;
    // Given once the stop is active, so the position changes only if the terrain step still runs
    // and carries the velocity into it. That holds for the ambusher, which is still appearing, and
    // not for the roaming one.
    e->setTweenVelocity(QelObjController::kPosY, 1.0f, 10.0f);
    frames(5);
    EXPECT_EQ(e->mObjController.mPosition.y != at.y, k.moves) << "mode " << k.mode;
    ASSERT_GT(until([&] { return e->mStopActive == 0; }, 60), 0);
    EXPECT_EQ(e->mLocalParams->mSeqCtrl.seq()->mParams.mLocalTimeScale, 1.0f);
    e->setKill(true);
    frames(1);
  }
}

TEST_F(T09Test, TheSetKindMakesBothSizesWithTheirOwnHitPoints) {
  openTop();
  struct Case {
    int32_t size;
    int32_t hp;
  };
  for (const Case& k : {Case{0, 16}, Case{1, 40}}) {
    // The new enemy is not in a layer yet, so the SPtr owns it from the start. It also keeps e
    // valid after the kill at the end of the round.
    QelWorkBase::SPtr w(cEmWorkT09::createFromSet({100, 100, 0}, 0x10109, 0, k.size, 0, 0, 0));
    auto* e = cEmWorkT09::dtiCast(w.get());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->mObjController.mPosition, QelVec3(100, 100, 0));
    e->attachToLayer(6, nullptr);
    frames(1);
    EXPECT_EQ(e->getHp(), k.hp) << "size " << k.size;
    e->setKill(true);
    frames(1);
  }
}

}  // namespace
