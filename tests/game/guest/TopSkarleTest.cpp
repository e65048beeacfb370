// The top-view guest on a fixture room: its owned controls, its tracks, the
// reload's double tap and casings, the dash's length, bend and lock, the
// ram and its knock-back, the Cantra rules for damage and pits, its
// recovery items and the mid-boss counter.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cEffBrokenPiece02.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/guest/cEffSkarle_WarUrn_Top_Control.h"
#include "game/guest/cPlSkarleInfoControl.h"
#include "game/guest/cPlTSkarle.h"
#include "game/guest/cPl_PaletteControlBase.h"
#include "game/guest/cPlWork_FumiroControl.h"
#include "game/guest/cPshSkarleDashAtari.h"
#include "game/guest/cPshWorkSkarleT02Control.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"
#include "game/guest/cPsh_Skarle_PhotonLaser.h"
#include "tests/game/players/TopPilotFixture.h"
#include "tools/demo/QelDemoSkarle.h"
#include "tools/demo/QelDemoSkarleTop.h"

namespace {

using Info = cPlSkarleInformation;
using G = cPlTSkarle;
// Other keys appear as bare numbers in these tests: 26 asks for the reload and locks a dash's
// direction, 27 brings out the gun pose and 30 dashes.
constexpr int kUp = 24, kDown = 25, kLeft = 22, kRight = 23;

class TopSkarle : public TopPilotTest {
 protected:
  // Guest 8 is chosen before the information is fetched, and the packages are in place before any
  // test builds its guest.
  void SetUp() override {
    TopPilotTest::SetUp();
    addPackage(qeldemo::kSkarleTopPackage, qeldemo::skarleTopPackage());
    addPackage(qeldemo::kSkarleEffectPackage, qeldemo::skarleEffectPackage());
    addPackage(qeldemo::kSkarleWarUrnPackage, qeldemo::skarleWarUrnPackage());
    game->setGuestInfo(8);
    info = Info::getInstance();
    ASSERT_NE(info, nullptr);
  }
  // The guest is made known to the game, the information and the players' group before it is given
  // a landing place. A direction of 0.5 makes it face right, index 4, which the dash tests rely
  // on.
  G* guest(const QelVec3& at, float direction = 0.0f) {
    G* p = place(new G, 4);
    game->setPlayer(p);
    game->setPlayerKind(8);
    game->setGuestInfoPlayer(p);
    game->getWorkGroup(cWorkGroup::kPlayers)->add(p);
    cPlWork::cLandingInfo landing;
    landing.position = at;
    landing.direction = direction;
    p->findLandingPos(landing);
    frames(3);
    return p;
  }
  // Sets the mode flag directly and leaves the gauge alone. A test that needs the mode to last
  // over several frames has to fill the gauge itself.
  void setMode(G* p, bool on) { p->mSupportUnit->mPibBo->mMode = on ? 1 : 0; }
  template <class T>
  int count(int layer) {
    // Counts the live works of one class in the given layer; killed ones that have not yet been
    // removed are left out.
    int n = 0;
    for (const auto& c : mScene->context().layerTask(layer)->getChildren())
      if (T* w = T::castFrom(c.get()); w != nullptr && !w->isKill()) ++n;
    return n;
  }
  Info* info = nullptr;
};

}  // namespace

TEST_F(TopSkarle, IsKindEightAndEndingItFreesEveryOwnedControl) {
  room();
  G* p = guest(tile(12, 7));
  EXPECT_EQ(p->mWorkDef, 8u);
  EXPECT_EQ(p->getViewType(), cActWork::kViewTop);
  ASSERT_NE(cEffSkarle_WarUrn_Top_Control::castFrom(p->mSupportUnit.get()), nullptr);
  EXPECT_EQ(p->mWeapon->mLastWeaponIndex, cPshWorkSkarleT02Control::kShotLimit - 1);
  // Weak pointers do not keep the controls alive, so each turns null once its last owner has gone.
  // One that is still set after the two frames would mean that somebody else holds the control.
  std::vector<QelTWeakPointer<QelObject>> controls;
  for (QelObject* c : std::initializer_list<QelObject*>{p->mInfoControl.get(), p->mLockOn.get(), p->mLaser.get(),
                                                        p->mFumiro.get(), p->mWeapon.get(), p->mSupportUnit.get(),
                                                        p->mPalette.get()})
    controls.emplace_back(c);
  p->setKill(true);
  frames(2);
  for (size_t i = 0; i < controls.size(); ++i) EXPECT_EQ(controls[i].get(), nullptr) << "control " << i;
}

TEST_F(TopSkarle, TracksFollowStateDirectionAndGunPose) {
  room();
  G* p = guest(tile(12, 7));
  // The fields are written directly and no frame is run, so each row tests the choice of track by
  // itself. The gun pose adds its suffix to standing and dashing, but not to the rolling track of
  // a knock-back.
  struct Case {
    int32_t state, step, dir;
    float gun;
    const char* track;
  };
  const Case cases[] = {
      {G::kStand, 0, 3, 0, "Left_Wait"},        {G::kStand, 0, 3, 5, "Left_Wait_Gun"},
      {G::kDead, 0, 6, 0, "Up_Death"},          {G::kDash, G::kStepDash, 4, 0, "Right_Dash"},
      {G::kDash, G::kStepDash, 4, 3, "Right_Dash_Gun"}, {G::kDash, G::kStepKnockPause, 7, 3, "RightUp_Rolling"},
      {G::kDash, G::kStepKnockSlide, 0, 0, "LeftDown_Rolling"}, {G::kReload, 0, 5, 0, "LeftUp_Reload"},
      {G::kTwinRuin, 0, 1, 0, "Counter_Pose"},  {G::kTwinRuin, 4, 1, 0, "Down_Wait"},
      // A direction from nowhere reads as 0 and never past the table.
      {G::kReload, 0, 11, 0, "LeftDown_Reload"}, {G::kDash, G::kStepDash, -1, 0, "LeftDown_Dash"},
  };
  for (const Case& c : cases) {
    p->mActionState = c.state;
    p->mActionStep = c.step;
    p->mActionDir = c.dir;
    // Rows with a direction outside 0 to 7 get facing 1, which is Down. Their expected LeftDown
    // track can then only come from index 0 and not from the facing.
    p->mFacingDir = c.dir >= 0 && c.dir < 8 ? c.dir : 1;
    p->mMoveDir = G::kNoDir;
    p->mGunPose = c.gun;
    EXPECT_EQ(p->getBodySeqHash(), hashName(c.track)) << c.track;
  }
  p->mActionState = G::kDash;
  p->mActionStep = G::kStepKnockPause;
  EXPECT_EQ(p->getSeqSpeed(), 0.0f) << "the knock-back pause freezes the pose";
  EXPECT_EQ(p->getTerrainCheckMask(), 0x08900000u) << "map codes of bit 0x80000 block the guest";
  // The laser's muzzle takes the walk's and the dash's tables from the state.
  for (int32_t state : {int32_t(G::kStand), int32_t(G::kWalk), int32_t(G::kDash)}) {
    p->mActionState = state;
    EXPECT_EQ(cPsh_Skarle_PhotonLaser_Control_Top::actionCodeOf(p), state);
  }
}

TEST_F(TopSkarle, TwoReloadPressesWithinTwentyUnitsReloadForThirtyAndThrowSixCasings) {
  room();
  G* p = guest(tile(12, 7));
  // The dash charges are emptied first, so that the reload has something to refill.
  info->setDashCharges(0);
  tap(26);
  // The first pair is too far apart to count. The same gap after it keeps the second press from
  // pairing with the third, so only the last two presses, about 4 units apart, start the reload.
  frames(25);
  tap(26);
  frames(2);
  EXPECT_FALSE(p->isActionNamed("coActionReload")) << "25 units apart";
  frames(25);
  tap(26);
  frames(4);
  tap(26);
  EXPECT_TRUE(p->isActionNamed("coActionReload"));
  frames(1);
  EXPECT_EQ(p->mActionState, G::kReload);
  EXPECT_EQ(p->mInfoControl->mFastRecharge, 1);
  const int start = count<cEffBrokenPiece02>(8);
  EXPECT_EQ(start, 2) << "the first volley at once";
  int casings = start;
  int last = start;
  // Adds up the increases from frame to frame, since old casings may vanish while new ones appear.
  // Starting from 2, the total has to reach 6.
  const int lasted = until([&] {
    const int now = count<cEffBrokenPiece02>(8);
    if (now > last) casings += now - last;
    last = now;
    return !p->isActionNamed("coActionReload");
  }, 40);
  // Two frames of the reload have already passed before the loop starts counting, hence the 2
  // added here.
  EXPECT_NEAR(lasted + 2, 30, 1);
  EXPECT_EQ(casings, 6);
}

// Facing 1 with the pilot at x 100 puts the first casing at 94, flying at 150 degrees, and the
// second at 106, flying at 30, so both move away from him. Facings 5 to 7 swap the sides and send
// them downwards.
TEST_F(TopSkarle, CasingsStartBesideThePilotAndFlySixtyDegreesEitherSide) {
  struct Case {
    int32_t facing;
    float x, angle1, angle2;
  };
  const Case cases[] = {{1, -6, 150, 30}, {0, -6, 150, 30}, {4, -6, 150, 30},
                        {5, 6, 330, 210}, {6, 6, 330, 210}, {7, 6, 330, 210}};
  for (const Case& c : cases) {
    // casingLaunch() fills both entries, so the array must have room for two.
    G::cCasing out[2];
    G::casingLaunch(c.facing, QelVec3(100, 50, 0), out);
    EXPECT_FLOAT_EQ(out[0].position.x, 100 + c.x) << c.facing;
    EXPECT_FLOAT_EQ(out[1].position.x, 100 - c.x) << c.facing;
    for (int i = 0; i < 2; ++i) {
      const float want = (i == 0 ? c.angle1 : c.angle2) * 3.14159265f / 180.0f;
      EXPECT_NEAR(out[i].direction.x, std::cos(want), 1e-5f) << c.facing << " casing " << i;
      EXPECT_NEAR(out[i].direction.y, std::sin(want), 1e-5f) << c.facing << " casing " << i;
    }
  }
}

TEST_F(TopSkarle, AHeldDashRunsThirtyUnitsAtFivePixelsAndShowsTheGunPoseTenUnitsMore) {
  room();
  G* p = guest(tile(4, 7), 0.5f);
  ASSERT_EQ(p->mFacingDir, 4);
  const float x0 = pos(p).x;
  hold(30, true);
  // The gun key is held only for the first two frames. The pose has to outlast it by 10 units and
  // then change back in the middle of the dash.
  hold(27, true);
  frames(2);
  ASSERT_TRUE(p->isActionNamed("coActionDash"));
  EXPECT_EQ(p->getBodySeqHash(), hashName("Right_Dash_Gun"));
  hold(27, false);
  frames(8);
  EXPECT_EQ(p->getBodySeqHash(), hashName("Right_Dash_Gun")) << "10 units from the last frame held";
  frames(1);
  EXPECT_EQ(p->getBodySeqHash(), hashName("Right_Dash"));
  const int rest = until([&] { return !p->isActionNamed("coActionDash"); }, 40);
  // 2, 8 and 1 frames have gone by before the last wait, which makes 11. With the rest the dash
  // should come to about 32 frames.
  EXPECT_NEAR(11 + rest, 32, 2) << "ends in the frame after the elapsed time passes 30";
  hold(30, false);
  frames(2);
  // 31 frames at 5 pixels make 155, and 10 pixels either way are allowed for the first and last
  // frame.
  EXPECT_NEAR(pos(p).x - x0, 31 * 5.0f, 10.0f);
}

TEST_F(TopSkarle, TheStickBendsADashUnlessTheReloadKeyLocksTheDirection) {
  room();
  G* p = guest(tile(12, 7), 0.5f);
  hold(30, true);
  frames(3);
  // Up is pressed when the dash is already running, so the change from direction 4 to 6 is a bend
  // and not a new start.
  hold(kUp, true);
  frames(4);
  EXPECT_EQ(p->mActionDir, 6);
  EXPECT_EQ(p->getBodySeqHash(), hashName("Up_Dash"));
  hold(kUp, false);
  // Only about seven frames of the dash are over, far from its full 30 units, so letting go of the
  // key is what ends it. The bent direction remains as the facing.
  hold(30, false);
  frames(4);
  ASSERT_TRUE(p->isActionNamed("coActionNormal"));
  EXPECT_EQ(p->mFacingDir, 6);
  // Held reload key: the dash keeps the facing whatever the stick says.
  hold(26, true);
  hold(30, true);
  frames(2);
  // Right and down together would turn an unlocked dash, so a direction still at 6 shows that the
  // lock works.
  hold(kRight, true);
  hold(kDown, true);
  frames(5);
  EXPECT_TRUE(p->isActionNamed("coActionDash"));
  EXPECT_EQ(p->mActionDir, 6);
  hold(kRight, false);
  hold(kDown, false);
  hold(30, false);
  hold(26, false);
}

TEST_F(TopSkarle, RammingAnEnemyLocksItLeavesAHarmlessHitAndKnocksThePilotBack) {
  room();
  G* p = guest(tile(6, 7), 0.5f);
  toptest::cTestEnemy* e = enemy(tile(10, 7), 10);
  // This definition is what makes the dash leave its hit on the enemy; the next test rams an
  // ordinary enemy and is knocked back all the same.
  e->mWorkDef = G::kRamDef;
  hold(30, true);
  const int rammed = until([&] { return p->isActionNamed("coActionNockBack"); }, 30);
  ASSERT_GT(rammed, 0);
  EXPECT_EQ(count<cPshSkarleDashAtari>(5), 1) << "definition 276 takes the dash's hit";
  EXPECT_EQ(p->mLockOn->getTarget(0), e);
  // The key is released so that no new dash can begin once the knock-back is over.
  hold(30, false);
  frames(1);
  EXPECT_EQ(p->mActionStep, G::kStepKnockPause);
  EXPECT_GT(p->mInvincibleTime, 0.0f);
  const float xPaused = pos(p).x;
  // Still within the pause, so the position must be exactly the same. Three frames later the 6
  // units have passed and the slide is under way.
  frames(4);
  EXPECT_EQ(pos(p).x, xPaused) << "6 units of pause";
  frames(3);
  EXPECT_EQ(p->mActionStep, G::kStepKnockSlide);
  EXPECT_LT(pos(p).x, xPaused) << "sliding back, opposite to the dash";
  // The pose keeps the direction of the dash although the pilot is now moving the other way.
  EXPECT_EQ(p->getBodySeqHash(), hashName("Right_Rolling"));
  frames(20);
  EXPECT_TRUE(p->isActionNamed("coActionNormal"));
  EXPECT_EQ(e->getHp(), 10) << "no damage from the dash";
}

TEST_F(TopSkarle, AKnockBackWithADirectionHeldSlidesThatWay) {
  room();
  G* p = guest(tile(6, 7), 0.5f);
  enemy(tile(10, 7), 10);
  hold(30, true);
  ASSERT_GT(until([&] { return p->isActionNamed("coActionNockBack"); }, 30), 0);
  hold(30, false);
  // Pressed during the pause, because the slide takes its direction from the stick when it begins.
  hold(kUp, true);
  frames(9);
  EXPECT_EQ(p->mActionDir, 6);
  EXPECT_EQ(p->getBodySeqHash(), hashName("Up_Rolling"));
  const float y0 = pos(p).y;
  frames(3);
  EXPECT_GT(pos(p).y, y0);
  hold(kUp, false);
}

TEST_F(TopSkarle, AKnockBackStepNeverEntersAClassTenCell) {
  // A column of class-10 cells at tile 10; the pilot stands just left of it.
  room({{{10, 6}, 'p'}, {{10, 7}, 'p'}, {{10, 8}, 'p'}});
  G* p = guest(tile(9, 7));
  // One pixel left of the cells, which start at x 160. Even the smallest step of 2 would cross
  // that edge if nothing stopped it.
  const QelVec3 at(159.0f, tile(9, 7).y, 0.0f);
  p->setControllerPosition(at);
  frames(1);
  const QelVec3 start = pos(p);
  // Besides a normal step, the list has one longer than a cell, a huge one and two that are not
  // finite. The result must stay finite and short of the edge for all of them.
  for (float step : {2.0f, 7.0f, 40.0f, 1e9f, NAN, INFINITY}) {
    const QelVec3 next = p->knockBackStep(QelVec3(1, 0, 0), step);
    EXPECT_LT(next.x, 160.0f) << step;
    EXPECT_TRUE(std::isfinite(next.x)) << step;
  }
  // A direction that is not a number leaves the pilot where he stands.
  EXPECT_EQ(p->knockBackStep(QelVec3(NAN, 0, 0), 2.0f).x, start.x);
  EXPECT_LT(p->knockBackStep(QelVec3(-1, 0, 0), 2.0f).x, start.x) << "away from the wall it moves";
}

TEST_F(TopSkarle, TheCantraModeHalvesDamageToAtLeastOneAndCarriesOverPits) {
  // The same kind of cell that stops a knock-back in the test above opens a pit for a walking
  // pilot.
  room({{{12, 7}, 'p'}, {{13, 7}, 'p'}, {{14, 7}, 'p'}});
  G* p = guest(tile(10, 7), 0.5f);
  struct Case {
    bool mode;
    int16_t in, out;
  };
  // The half is rounded down, so 9 becomes 4 and 3 becomes 1. A damage of 1 would come to 0 and is
  // raised to 1, while a damage of 0 stays 0. Outside the mode nothing changes.
  for (const Case& c : {Case{true, 1, 1}, Case{true, 3, 1}, Case{true, 0, 0}, Case{true, 9, 4}, Case{false, 3, 3}}) {
    setMode(p, c.mode);
    cHitResultData r;
    r.mDamage = c.in;
    p->filterTakenDamage(QelHitContact{}, r);
    EXPECT_EQ(r.mDamage, c.out) << c.mode << " " << c.in;
  }
  setMode(p, true);
  // A full gauge keeps the mode from running out while the pilot is above the pits.
  info->gauge(Info::kCantraGauge) = 100.0f;
  hold(kRight, true);
  frames(50);
  hold(kRight, false);
  EXPECT_FALSE(p->isActionNamed("coActionFall"));
  EXPECT_GT(pos(p).x, tile(14, 7).x) << "walked over the pits";
  setMode(p, false);
  frames(2);
  // Now he walks back over the same cells without the mode, which shows that the mode alone had
  // carried him.
  hold(kLeft, true);
  EXPECT_GT(until([&] { return p->isActionNamed("coActionFall"); }, 40), 0) << "without the mode it falls";
  hold(kLeft, false);
}

TEST_F(TopSkarle, RecoveryItemsFillChargesAndGauges) {
  room();
  G* p = guest(tile(12, 7));
  info->setDashCharges(0);
  // With every gauge at zero, the values checked below are the amounts the items give.
  for (int i = 0; i < Info::kWeaponGauges; ++i) info->gauge(i) = 0.0f;
  p->applyRecovery(4);
  EXPECT_EQ(info->mDashCharges, 1);
  p->applyRecovery(5);
  EXPECT_EQ(info->mDashCharges, std::min(4, int(getSkarleDashChargeMax())));
  // The charge gained before counts as well. The result is 4, or the maximum where that is lower.
  p->applyRecovery(6);
  EXPECT_FLOAT_EQ(info->gauge(3), 10.0f);
  p->applyRecovery(7);
  EXPECT_FLOAT_EQ(info->gauge(8), 50.0f);
  // Some HP are taken away first, so that the 4 points regained are not cut off at the full value.
  p->changeHp(-5);
  const int32_t low = p->getHp();
  p->applyRecovery(1);
  EXPECT_EQ(p->getHp(), low + 4);
}

TEST_F(TopSkarle, TheMidBossCounterHitsEveryThirtyUnitsOfTheModeOnly) {
  room();
  G* p = guest(tile(12, 7));
  // Static because the replacement function below captures nothing and could not reach an ordinary
  // local. It is set to zero separately, since a static is initialised only on the first run.
  static int hits = 0;
  hits = 0;
  // The function is shared by all guests of the class, so the installed one is kept here and put
  // back at the end for the tests that follow.
  const G::SpawnBossHit installed = G::sSpawnBossHit;
  G::sSpawnBossHit = [](cWork*) { ++hits; };
  toptest::cTestEnemy* boss = enemy(tile(4, 4), 50);
  for (int i = 0; i < 60; ++i) p->updateBossCombatModeCantra(boss);
  EXPECT_EQ(hits, 0) << "nothing outside the mode";
  EXPECT_EQ(p->mBossCombat.get(), nullptr);
  setMode(p, true);
  // The update is called directly, each call counting as one unit. Hits fall due at 30, 60 and 90,
  // and the last 5 calls are too few for a fourth.
  for (int i = 0; i < 95; ++i) p->updateBossCombatModeCantra(boss);
  EXPECT_EQ(hits, 3);
  setMode(p, false);
  frames(1);
  EXPECT_EQ(p->mBossCombat.get(), nullptr) << "released once the mode ends";
  G::sSpawnBossHit = installed;
}

TEST_F(TopSkarle, TheInformationAsksTheTopGuestBeforeTheMusicChanges) {
  room();
  G* p = guest(tile(12, 7));
  EXPECT_TRUE(info->allowBGMPlay(game, 0x1234, 1)) << "no song: the music may change";
  // The song has to run for the following answers, so the gauge is filled first to keep the mode
  // going.
  info->gauge(Info::kCantraGauge) = 100.0f;
  setMode(p, true);
  frames(2);
  ASSERT_EQ(p->mSupportUnit->mSongPlaying, 1);
  EXPECT_FALSE(info->allowBGMPlay(game, 0x1234, 1));
  // The refused request is not lost: its id becomes the music that the information reports while
  // the song plays.
  EXPECT_EQ(info->getBGMOverride(game).id, 0x1234);
  EXPECT_FALSE(info->allowBGMStop(game)) << "the song runs";
}
