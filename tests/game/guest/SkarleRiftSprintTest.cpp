// The side-view guest's RiftSprint on fixture stages: what a dash press
// starts with and without charges, the turn window of the straight dash,
// the bounces off ceiling, floor and wall that refund the charge, the wall
// kick, the hover a low step stops it in, and the HookVertex dash toward a
// locked target.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/actor/cHitRectList.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cKeyConfig.h"
#include "game/guest/cEffSkarle_WarUrn_Side_Control.h"
#include "game/guest/cPlSSkarle.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"
#include "game/guest/cPsh_Skarle_S02Control.h"
#include "tests/game/players/SidePlayerFixture.h"
#include "tools/demo/QelDemoSkarle.h"

namespace {

using Info = cPlSkarleInformation;
// Both names stand for a key code passed to hold(), so the tests read as pilot actions and not as
// key names.
constexpr int32_t kDash = kKeyWepChange, kUp = kKeyMultiUp;

class cLockable : public cActWork {
 public:
  cLockable() : cActWork(0, 0, 0, 0) {
    setType(kWorkKindEnemy);
    setHitGroup(1);
    useCharaHitControl(400);
    mHitFlags |= kHitEnable;
    mRects.mDefenceRects.push_back(QelHitRect{0, 8, 16, 16, 0});
    startCoroutine(&cLockable::coRegist, nullptr, kPostProcPriority);
  }
  // Hands the rect over again on each resume and does not leave the loop, so the target keeps
  // presenting its body until the work itself goes.
  bool coRegist(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    for (;;) {
      mRects.registHitRect(*mHitParams, this);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  cHitRectList mRects;
};

class SkarleRiftSprint : public SidePlayerTest {
 protected:
  // The packages go in before a guest is chosen and long before a pilot is made. A failed
  // assertion here keeps the test body from running, so the tests may use info without checking
  // it.
  void SetUp() override {
    SidePlayerTest::SetUp();
    addPackage(qeldemo::kSkarleBodyPackage, qeldemo::skarleBodyPackage());
    addPackage(qeldemo::kSkarleEffectPackage, qeldemo::skarleEffectPackage());
    addPackage(qeldemo::kSkarleWarUrnPackage, qeldemo::skarleWarUrnPackage());
    game->setGuestInfo(7);
    info = Info::getInstance();
    ASSERT_NE(info, nullptr);
  }
  // 60 tiles wide: the floor's top at y 16, a ceiling from y 112 and, when
  // asked, a wall of full height at column 40 (x 640).
  cPlSSkarle* guestIn(bool ceiling, bool wall, float x = 100.0f) {
    std::vector<std::string> rows(15, std::string(60, '.'));
    if (ceiling) rows[7] = std::string(60, '#');
    for (int r = 0; r < 15; ++r)
      if (wall) rows[r][40] = '#';
    rows[14] = std::string(60, '#');
    stage(rows);
    cPlSSkarle* p = side<cPlSSkarle>(QelVec3(x, 16.0f, 0.0f));
    // The new pilot has to be registered before frames run, since tests that build several stages
    // would otherwise leave info with the earlier pilot.
    info->setPlayer(p);
    frames(3);
    land(p);
    return p;
  }
  // Frames until the pilot stands on the ground (at most 120).
  void land(cPlSideBase* p) {
    // Gives up silently after 120 frames. A pilot that never lands shows up only in the caller's
    // later checks.
    for (int i = 0; i < 120 && !p->isGrounded(); ++i) frames(1);
  }
  // Dash pressed (with the other keys held) on the next frame.
  void dash(std::initializer_list<int32_t> with = {}) {
    // The extra keys are down for just the one frame, but the dash key is still held on return.
    // Call letGo() before the next dash(), or there is no new press.
    for (int32_t k : with) hold(k, true);
    hold(kDash, true);
    frames(1);
    for (int32_t k : with) hold(k, false);
  }
  void jumpToTheTop(cPlSSkarle* p) {
    hold(kKeyJump, true);
    // Stops on the first frame of the fall state, so a dash that follows starts in the air near
    // the highest point. The limit of 40 frames raises no failure by itself.
    for (int i = 0; i < 40 && !(p->stateCode(0) == cPlSideBase::kStateFall); ++i) frames(1);
    hold(kKeyJump, false);
  }
  void letGo() {
    hold(kDash, false);
    frames(1);
  }
  Info* info = nullptr;
};

}  // namespace

TEST_F(SkarleRiftSprint, WithoutChargesAPressInTheAirDoesNothingAndOnTheGroundGroundDashes) {
  cPlSSkarle* p = guestIn(false, false);
  info->setDashCharges(0);
  jumpToTheTop(p);
  dash();
  EXPECT_NE(p->stateCode(0), cPlSSkarle::kStateRiftSprint);
  // Releasing the key makes the ground case a second, separate press and not the tail of the one
  // in the air.
  letGo();
  land(p);
  dash({kUp});
  EXPECT_EQ(p->stateCode(0), cPlSSkarle::kStateGroundDash) << "up on the ground without a charge";
}

TEST_F(SkarleRiftSprint, UpOnTheGroundStartsAnUpwardDiagonalForACharge) {
  cPlSSkarle* p = guestIn(false, false);
  const int32_t charges = info->mDashCharges;
  dash({kUp});
  EXPECT_EQ(p->stateCode(0), cPlSSkarle::kStateRiftSprint);
  // The second state code is the dash's level: 0 for straight, 1 for the upward diagonal.
  EXPECT_EQ(p->stateCode(1), 1);
  EXPECT_EQ(info->mDashCharges, charges - 1);
  // The height is read after the dash's first frame, so the six frames that follow must gain more
  // than one pixel each on average.
  const float y0 = pos(p).y;
  frames(6);
  EXPECT_GT(pos(p).y, y0 + 6.0f) << "it rises";
}

TEST_F(SkarleRiftSprint, InTheCantraModeARiftSprintCostsNoCharge) {
  cPlSSkarle* p = guestIn(false, false);
  // Both the gauge and the mode are set directly. The press is the same as in the test above, so
  // the unchanged count comes from the mode alone.
  info->gauge(Info::kCantraGauge) = 100.0f;
  p->mSupportUnit->mPibBo->mMode = 1;
  const int32_t charges = info->mDashCharges;
  dash({kUp});
  EXPECT_EQ(p->stateCode(0), cPlSSkarle::kStateRiftSprint);
  EXPECT_EQ(info->mDashCharges, charges);
}

TEST_F(SkarleRiftSprint, AStraightDashTurnsDiagonalOnlyInItsFirstSixUnits) {
  // dash() already runs one frame. With upAt 2 the up key is down on frames 4 and 5 of the dash,
  // inside the window, and the level becomes 1. With upAt 9 it is down on frames 11 and 12, too
  // late, and the level stays 0.
  const struct {
    int upAt;
    uint8_t level;
  } cases[] = {{2, 1}, {9, 0}};
  for (const auto& c : cases) {
    cPlSSkarle* p = guestIn(false, false);
    jumpToTheTop(p);
    dash();
    ASSERT_EQ(p->stateCode(0), cPlSSkarle::kStateRiftSprint);
    ASSERT_EQ(p->stateCode(1), 0);
    frames(c.upAt);
    hold(kUp, true);
    frames(2);
    hold(kUp, false);
    EXPECT_EQ(p->stateCode(1), c.level) << "up after " << c.upAt;
    letGo();
  }
}

TEST_F(SkarleRiftSprint, ADiagonalBouncesOffCeilingFloorAndWallRefundingEachCharge) {
  cPlSSkarle* p = guestIn(true, true, 420.0f);
  const int32_t full = info->mDashCharges;
  dash({kUp});
  std::vector<int> kinds;
  bool turned = false;
  // Samples the state before stepping, so the frame of the press counts too. It ends at the fourth
  // bounce or after 400 frames, whichever comes first.
  for (int f = 0; f < 400 && kinds.size() < 4; ++f) {
    const uint8_t k = p->stateCode(2);
    // Third codes from 4 up are bounces: 4 the wall, 6 the ceiling, 7 the floor. A bounce lasts
    // several frames, so a code equal to the last one noted is taken as the same bounce.
    if (p->stateCode(0) == cPlSSkarle::kStateRiftSprint && k >= 4 && (kinds.empty() || kinds.back() != k))
      kinds.push_back(k);
    if (k == 4) turned = true;
    ASSERT_EQ(p->stateCode(0), cPlSSkarle::kStateRiftSprint) << "frame " << f << ": the held dash goes on";
    frames(1);
  }
  // Needed before kinds[0] is read. Only the ceiling's place in the order is checked; floor and
  // wall may come in either order after it.
  ASSERT_GE(kinds.size(), 3u);
  EXPECT_EQ(kinds[0], 6) << "the ceiling first";
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), 7), kinds.end()) << "then the floor";
  EXPECT_TRUE(turned) << "and the wall at x 640";
  frames(8);
  EXPECT_TRUE(p->isFacingLeft()) << "the side wall turned the pilot about";
  EXPECT_EQ(info->mDashCharges, full) << "every bounce refunds the charge";
  EXPECT_NE(p->mSubWeapon->mBurnSpark.get(), nullptr) << "the contact shots ride the RiftSprint";
  letGo();
  // Letting go does not end the state at once: the pilot glides on in RiftSprint, and the contact
  // shot must be there on each of those frames.
  for (int i = 0; i < 40 && p->stateCode(0) == cPlSSkarle::kStateRiftSprint; ++i) {
    EXPECT_NE(p->mSubWeapon->mBurnSpark.get(), nullptr) << "and its end glide, frame " << i;
    frames(1);
  }
  EXPECT_EQ(p->stateCode(0), cPlSSkarle::kStateHover) << "the end glide becomes a hover";
  frames(1);
  EXPECT_EQ(p->mSubWeapon->mBurnSpark.get(), nullptr) << "gone with the dash";
}

TEST_F(SkarleRiftSprint, AStraightDashIntoAWallKicksOffItForTheCharge) {
  cPlSSkarle* p = guestIn(false, true, 560.0f);
  // Read before the jump, so the last comparison proves that the kick gives back exactly the
  // charge the press took.
  const int32_t full = info->mDashCharges;
  jumpToTheTop(p);
  dash();
  ASSERT_EQ(p->stateCode(0), cPlSSkarle::kStateRiftSprint);
  EXPECT_EQ(info->mDashCharges, full - 1);
  // The wall is 80 pixels from the start, and leaving the state early is the sign that it was met.
  // The checks below tell a kick from a hover.
  for (int i = 0; i < 34 && p->stateCode(0) == cPlSSkarle::kStateRiftSprint; ++i) frames(1);
  EXPECT_NE(p->stateCode(0), cPlSSkarle::kStateRiftSprint);
  EXPECT_NE(p->stateCode(0), cPlSSkarle::kStateHover) << "a full wall: the kick, not a hover";
  EXPECT_EQ(info->mDashCharges, full);
  EXPECT_LT(pos(p).x, 640.0f);
}

TEST_F(SkarleRiftSprint, AStraightDashIntoALowStepStopsInAHoverKeepingItsCharge) {
  // Floor top at y 16; at column 30 (x 480) a side lower than the 16-pixel
  // probe's reach: a nearly flat step about 9 high (shape 12) running on,
  // or one tile falling from 8 to 0 (shape 18).
  const struct {
    uint32_t code;
    int tiles;
  } cases[] = {{12, 30}, {18, 1}};
  for (const auto& c : cases) {
    std::vector<std::string> rows(15, std::string(60, '.'));
    // Row 13 lies directly on the floor, y 16 to 32. Thirty tiles from column 30 fill it exactly
    // to column 59, so the row keeps its 60 characters.
    rows[13].replace(30, c.tiles, std::string(c.tiles, 's'));
    rows[14] = std::string(60, '#');
    std::map<char, uint32_t> legend = pilottest::legend();
    legend['s'] = c.code;
    startStageScroll(qelscroll::terrainMap(rows, legend));
    cPlSSkarle* p = side<cPlSSkarle>(QelVec3(400.0f, 16.0f, 0.0f));
    info->setPlayer(p);
    frames(3);
    land(p);
    const int32_t full = info->mDashCharges;
    // One frame of jump gives a low hop. From the top of a full jump the dash could pass over a
    // step this low.
    hold(kKeyJump, true);
    frames(1);
    hold(kKeyJump, false);
    dash();
    ASSERT_EQ(p->stateCode(0), cPlSSkarle::kStateRiftSprint) << "shape " << c.code;
    ASSERT_EQ(p->stateCode(1), 0) << "straight";
    EXPECT_EQ(info->mDashCharges, full - 1);
    int frame = 0;
    for (; frame < 30 && p->stateCode(0) == cPlSSkarle::kStateRiftSprint; ++frame) frames(1);
    EXPECT_LT(frame, 30) << "shape " << c.code << ": the step stopped the dash before its time ran out";
    EXPECT_EQ(p->stateCode(0), cPlSSkarle::kStateHover) << "shape " << c.code << ": no kick off a low step";
    EXPECT_EQ(info->mDashCharges, full - 1) << "and no refund";
    EXPECT_LT(pos(p).x, 480.0f);
    letGo();
    // The pilot is removed and a frame run before the next case builds its own stage and pilot.
    p->setKill(true);
    frames(1);
  }
}

TEST_F(SkarleRiftSprint, TheHookVertexDashHeadsForTheTargetAndShowsUpOnlyNearStraightUp) {
  // Offsets are from the pilot's centre on the ground. The first is about 9 degrees off vertical
  // and counts as up; the second climbs about 27 degrees and counts as straight. The jump lifts
  // the pilot before the dash, so the real angles are somewhat flatter.
  const struct {
    float dx, dy;
    uint8_t level;
  } cases[] = {{20.0f, 120.0f, 1}, {120.0f, 60.0f, 0}};
  for (const auto& c : cases) {
    cPlSSkarle* p = guestIn(false, false, 200.0f);
    info->mSideWeapon = cPsh_Skarle_S02Control::kHookVertex;
    info->gauge(cPsh_Skarle_S02Control::kHookVertex) = 100.0f;
    frames(1);
    // The HookVertex must be active before the dash, and for that the weapon is selected and its
    // gauge filled before the attack press.
    hold(kKeyAttack2, true);
    frames(1);
    hold(kKeyAttack2, false);
    ASSERT_TRUE(p->mSupportUnit->isHookVertexActive());
    QelVec3 centre;
    p->getCenterPos(centre);
    cLockable* target = place(new cLockable, 4);
    target->setControllerPosition(QelVec3(centre.x + c.dx, centre.y + c.dy - 8.0f, 0.0f));
    game->getWorkGroup(cWorkGroup::kEnemies)->add(target);
    frames(1);
    p->mLockOn->lockTarget(target, 600.0f);
    jumpToTheTop(p);
    dash();
    ASSERT_EQ(p->stateCode(0), cPlSSkarle::kStateRiftSprint) << "dx " << c.dx;
    EXPECT_EQ(p->stateCode(1), c.level) << "dx " << c.dx;
    EXPECT_EQ(p->stateCode(2), 1);
    bool touched = false;
    for (int i = 0; i < 60 && !touched; ++i) {
      frames(1);
      touched = p->stateCode(0) == cPlSSkarle::kStateEnemyTouch;
    }
    EXPECT_TRUE(touched) << "dx " << c.dx << ": it reaches the target";
    letGo();
    target->setKill(true);
  }
}

TEST_F(SkarleRiftSprint, AHookVertexDashAtATargetOnThePilotsCentreKeepsItsHeading) {
  cPlSSkarle* p = guestIn(false, false, 200.0f);
  info->mSideWeapon = cPsh_Skarle_S02Control::kHookVertex;
  info->gauge(cPsh_Skarle_S02Control::kHookVertex) = 100.0f;
  frames(1);
  hold(kKeyAttack2, true);
  frames(1);
  hold(kKeyAttack2, false);
  ASSERT_TRUE(p->mSupportUnit->isHookVertexActive());
  jumpToTheTop(p);
  cLockable* target = place(new cLockable, 4);
  game->getWorkGroup(cWorkGroup::kEnemies)->add(target);
  p->mLockOn->lockTarget(target, 600.0f);
  // The target's aim point exactly on the pilot's centre when the dash starts.
  QelVec3 centre, aim;
  // Placed at the centre, the target aims off by some offset, which is then subtracted from its
  // position. With an offset of (0, 8) it ends 8 below the centre and its aim point falls on the
  // centre. The direction to it then has no length, and dividing by that length would give
  // coordinates that are not finite.
  p->getCenterPos(centre);
  target->setControllerPosition(centre);
  target->getTargetPos(aim);
  target->setControllerPosition(centre + (centre - aim));
  const float x0 = pos(p).x;
  dash();
  ASSERT_EQ(p->stateCode(0), cPlSSkarle::kStateRiftSprint);
  EXPECT_FALSE(p->isFacingLeft()) << "the heading kept";
  // Moving the target away once the dash is under way checks that the dash still runs forward with
  // finite coordinates.
  target->setControllerPosition(QelVec3(900.0f, 300.0f, 0.0f));
  frames(3);
  EXPECT_TRUE(std::isfinite(pos(p).x) && std::isfinite(pos(p).y));
  EXPECT_GT(pos(p).x, x0) << "straight on";
  letGo();
}
