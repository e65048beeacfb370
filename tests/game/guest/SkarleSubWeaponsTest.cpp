// The side-view guest's sub-weapons as the player meets them on a fixture
// stage: the costs and their halving, the support unit's formations with
// their fire timing and finish, the shots the unit asks for, the urn's
// facing delay and the Cantra transformation with its gauge.
#include <cmath>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitRectList.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cKeyConfig.h"
#include "game/guest/cEffSkarle_WarUrn_Side_Control.h"
#include "game/guest/cPlSSkarle.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"
#include "game/guest/cPsh_Skarle_S02Control.h"
#include "game/hud/cHudCantraGauge.h"
#include "tests/game/players/SidePlayerFixture.h"
#include "tools/demo/QelDemoSkarle.h"

namespace {

using Info = cPlSkarleInformation;
using Side = cEffSkarle_WarUrn_Side_Control;
using S02 = cPsh_Skarle_S02Control;

// Every test that works a weapon presses or holds this key, while the costs and controllers belong
// to whatever weapon is selected at that moment.
constexpr int32_t kSubKey = kKeyAttack2;
// The cost test switches this game flag both ways and expects each price to be halved while it is
// on.
constexpr int32_t kHalfCostFlag = 362;

// A side-view enemy of 16 by 16 that can be locked on.
class cEnemy : public cActWork {
 public:
  // Registration is started here as a coroutine, because the rectangle in mRects does nothing by
  // itself: it has to be handed to the hit control again on each frame.
  explicit cEnemy(int16_t hp = 400, uint32_t kind = kWorkKindEnemy) : cActWork(0, 0, 0, 0) {
    setType(kind);
    setHitGroup(1);
    useCharaHitControl(hp);
    mHitFlags |= kHitEnable;
    mRects.mDefenceRects.push_back(QelHitRect{0, 8, 16, 16, 0});
    startCoroutine(&cEnemy::coRegist, nullptr, kPostProcPriority);
  }
  // Runs for the whole life of the work. Once the HP are empty it goes on yielding but registers
  // nothing, so a beaten enemy can no longer be hit while it waits to be removed.
  bool coRegist(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    for (;;) {
      if (!isHpEmpty()) mRects.registHitRect(*mHitParams, this);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  cHitRectList mRects;
};

class SkarleSubWeapons : public SidePlayerTest {
 protected:
  // The order matters: the packages are added and guest 7 is chosen before the guest is built, and
  // the information must exist before the player is linked to it. A failed assert here only leaves
  // SetUp, so guest stays null.
  void SetUp() override {
    SidePlayerTest::SetUp();
    addPackage(qeldemo::kSkarleBodyPackage, qeldemo::skarleBodyPackage());
    addPackage(qeldemo::kSkarleEffectPackage, qeldemo::skarleEffectPackage());
    addPackage(qeldemo::kSkarleWarUrnPackage, qeldemo::skarleWarUrnPackage());
    game->setGuestInfo(7);
    info = Info::getInstance();
    ASSERT_NE(info, nullptr);
    flatStage();
    guest = side<cPlSSkarle>(QelVec3(100.0f, 16.0f, 0.0f));
    // As the game manager links a new guest player: the costs are its view's.
    info->setPlayer(guest);
    // Three frames let the guest start up before the landing is awaited, so that the tests begin
    // with a pilot on the ground at x 100.
    frames(3);
    land(guest);
  }
  // Frames until the pilot stands on the ground (at most 120).
  void land(cPlSideBase* p) {
    for (int i = 0; i < 120 && !p->isGrounded(); ++i) frames(1);
  }
  // Valid only after SetUp has placed the guest, since the pointer is followed without a check.
  // The same holds for weapons() below.
  Side& unit() { return *guest->mSupportUnit; }
  S02& weapons() { return *guest->mSubWeapon; }
  // The weapon is written straight into the information, and the frame that follows gives the unit
  // the chance to notice the change before a test presses the key.
  void select(int32_t weapon) {
    info->mSideWeapon = weapon;
    frames(1);
  }
  // Gives null in three cases: no controller, one that has already finished, or one of another
  // type. Tests therefore assert the result before they read the controller's fields.
  template <class C>
  C* running() {
    return unit().mWeapon && !unit().mWeapon->isFinished() ? C::castFrom(unit().mWeapon.get()) : nullptr;
  }
  // Beside being placed, the enemy is entered in the enemies' work group. The gimmick of the gauge
  // test is placed by hand and skips that step.
  cEnemy* enemy(float x, float y = 16.0f, int16_t hp = 400) {
    cEnemy* e = place(new cEnemy(hp), 4);
    e->setControllerPosition(QelVec3(x, y, 0.0f));
    game->getWorkGroup(cWorkGroup::kEnemies)->add(e);
    return e;
  }
  void lock(cWork* target) { guest->mLockOn->lockTarget(target, 600.0f); }
  // The live shots of a class in the shots' layer task.
  template <class W>
  std::vector<W*> all() {
    // These are plain pointers and do not keep a shot alive. A test that looks at a shot after
    // later frames has to take a shared pointer first, as the GustCoil test does.
    std::vector<W*> out;
    for (const auto& node : mScene->context().layerTask(S02::kShotLayer)->getChildren())
      if (W* x = W::castFrom(node.get()); x != nullptr && !x->isKill()) out.push_back(x);
    return out;
  }
  template <class W>
  int count() {
    return static_cast<int>(all<W>().size());
  }
  // The FlintNova shots not playing out their end.
  int firing() {
    // A shot that is ending is still alive in the layer, so count() would include it. Only the
    // others show that the weapon is firing now.
    int n = 0;
    for (auto* shot : all<cPsh_Skarle_S02_FlintNova>()) n += shot->isEnd() ? 0 : 1;
    return n;
  }
  Info* info = nullptr;
  cPlSSkarle* guest = nullptr;
};

}  // namespace

// Tries both sides of the price for five weapons, with and without the flag. GlowTrap with the
// flag on costs 15: at 14.99 the press must do nothing, at exactly 15 it must start the weapon and
// leave the gauge at 0.
TEST_F(SkarleSubWeapons, AWeaponStartsWithItsCostInTheGaugeNotBelowItAndFlag362HalvesTheCost) {
  // The held column marks the weapons whose key is kept down through the two frames before the
  // check; the other two are only tapped.
  const struct {
    int32_t weapon;
    float cost;
    bool held;
    const QelDTI* controller;
  } cases[] = {
      {S02::kFlintNova, 20.0f, true, Side::cMoveController_FlintNova_Side::staticDTI()},
      {S02::kHookVertex, 20.0f, false, Side::cMoveController_HookVertex_Side::staticDTI()},
      {S02::kGlowTrap, 30.0f, true, Side::cMoveController_GlowTrap_Side::staticDTI()},
      {S02::kGustCoil, 25.0f, true, Side::cMoveController_GustCoil_Side::staticDTI()},
      {S02::kTideSnare, 20.0f, false, Side::cMoveController_TideSnare_Side::staticDTI()},
  };
  for (bool half : {false, true}) {
    game->setGameFlag(kHalfCostFlag, half);
    for (const auto& c : cases) {
      const float cost = half ? c.cost * 0.5f : c.cost;
      select(c.weapon);
      // Any controller left in place would make the refused press below look like a successful
      // one.
      unit().mWeapon.reset();
      info->gauge(c.weapon) = cost - 0.01f;
      tap(kSubKey);
      EXPECT_FALSE(unit().mWeapon) << "weapon " << c.weapon << " half " << half << ": below its cost";
      info->gauge(c.weapon) = cost;
      if (c.held) hold(kSubKey, true);
      else tap(kSubKey);
      frames(2);
      hold(kSubKey, false);
      ASSERT_TRUE(unit().mWeapon) << "weapon " << c.weapon << " half " << half;
      // Asks whether the running type is the listed controller or derives from it, so a subclass
      // would pass as well.
      EXPECT_TRUE(c.controller->isBaseOf(unit().mWeapon->getDTI())) << "weapon " << c.weapon;
      EXPECT_NEAR(info->gauge(c.weapon), 0.0f, 1e-4f) << "weapon " << c.weapon << " half " << half << " paid";
      // Changing the selection also leaves the unit free for the next case of the table.
      select(S02::kCantra);
      frames(2);
      EXPECT_FALSE(unit().mWeapon) << "weapon " << c.weapon << ": another weapon ends its controller";
    }
  }
}

// The key acts as a switch here. The gauge goes 100, 80, 80, 60: the first and third presses pay
// 20, the second only ends the run.
TEST_F(SkarleSubWeapons, HookVertexPressedWhileItRunsFinishesWithoutPayingAndPaysAgainAfterwards) {
  select(S02::kHookVertex);
  info->gauge(S02::kHookVertex) = 100.0f;
  tap(kSubKey);
  ASSERT_TRUE(unit().isHookVertexActive());
  EXPECT_FLOAT_EQ(info->gauge(S02::kHookVertex), 80.0f);
  EXPECT_EQ(guest->mLockOn->mMode, cPsh_Skarle_LockOnWork_Control::kModeSearch) << "it searches a target";
  // The search belongs to the running weapon, so the lock-on has to fall back to no mode along
  // with it.
  tap(kSubKey);
  frames(1);
  EXPECT_FALSE(unit().isHookVertexActive());
  EXPECT_FLOAT_EQ(info->gauge(S02::kHookVertex), 80.0f) << "finishing is free";
  EXPECT_EQ(guest->mLockOn->mMode, cPsh_Skarle_LockOnWork_Control::kModeNone);
  tap(kSubKey);
  EXPECT_TRUE(unit().isHookVertexActive());
  EXPECT_FLOAT_EQ(info->gauge(S02::kHookVertex), 60.0f);
}

TEST_F(SkarleSubWeapons, FlintNovaFiresOnlyOnceTheRingHasTurnedAndItsShotsRideBitsZeroToThree) {
  // The pilot faces left when the key goes down, so the ring starts far from the angle it needs
  // after he turns right. Without this turn there would be no waiting time to observe.
  guest->setDirection(cActWork::kDirLeft);
  select(S02::kFlintNova);
  info->gauge(S02::kFlintNova) = 100.0f;
  hold(kSubKey, true);
  frames(1);
  auto* ring = running<Side::cMoveController_FlintNova_Side>();
  ASSERT_NE(ring, nullptr);
  EXPECT_FLOAT_EQ(info->gauge(S02::kFlintNova), 80.0f);
  // It starts at 170 degrees for a pilot facing left... then faces right.
  guest->setDirection(cActWork::kDirRight);
  frames(1);
  int turning = 0;
  // From 170 to 10 degrees is 160, about 16 frames at 10 each. The limit of 40 keeps a ring that
  // never arrives from hanging the test, and the tolerance of 2 absorbs rounding.
  while (std::fabs(ring->mAngle - 10.0f) > 2.0f && turning < 40) {
    EXPECT_FALSE(unit().isFlintNovaFiring(guest)) << "still turning at " << ring->mAngle;
    EXPECT_EQ(firing(), 0);
    frames(1);
    ++turning;
  }
  EXPECT_GT(turning, 10) << "160 degrees at 10 a frame";
  // The loop ends as soon as the angle is reached; the shots are looked for one frame later.
  frames(1);
  EXPECT_TRUE(unit().isFlintNovaFiring(guest));
  EXPECT_FLOAT_EQ(info->gauge(S02::kFlintNova), 80.0f) << "held within the cost interval: no second payment";
  for (int f = 0; f < 3; ++f) {
    // An assert, because the slots are dereferenced below and a missing shot must stop the test
    // first.
    ASSERT_EQ(firing(), 4);
    for (int i = 0; i < 4; ++i) {
      // The slot is read anew on each pass, and its shot must sit exactly on the bit with the same
      // index, which shows that the shots move with the ring and do not fly off.
      cPshWorkSideBase* shot = weapons().mFlintNova[i].get();
      ASSERT_NE(shot, nullptr);
      const QelVec3 bit = unit().getBitPos(i);
      EXPECT_FLOAT_EQ(shot->mObjController.mPosition.x, bit.x) << "slot " << i << " frame " << f;
      EXPECT_FLOAT_EQ(shot->mObjController.mPosition.y, bit.y) << "slot " << i << " frame " << f;
    }
    frames(1);
  }
  // An ending shot is replaced at once on the next firing frame.
  cPshWorkSideBase::SPtr old(weapons().mFlintNova[2].get());
  old->mEndRequest = 1;
  frames(1);
  EXPECT_TRUE(old->isKill()) << "removed without its out track";
  EXPECT_NE(weapons().mFlintNova[2].get(), old.get());
  EXPECT_NE(weapons().mFlintNova[2].get(), nullptr);
  hold(kSubKey, false);
  for (int i = 0; i < 200 && unit().mWeapon; ++i) frames(1);
  EXPECT_FALSE(unit().mWeapon) << "the ring finishes once let go";
  // Gives the last shots time to play their end before none may be left in the layer.
  frames(30);
  EXPECT_EQ(count<cPsh_Skarle_S02_FlintNova>(), 0) << "the shots end with the firing";
}

// The number of mines is read from the payments at 30 each: one mine takes 30 from the gauge,
// three take 90.
TEST_F(SkarleSubWeapons, GlowTrapFiresAtMostThreeMinesNeedingPressesUnlessATargetIsLocked) {
  const struct {
    bool locked;
    bool presses;
    int mines;
  } cases[] = {{false, false, 1}, {false, true, 3}, {true, false, 3}};
  for (const auto& c : cases) {
    select(S02::kGlowTrap);
    unit().mWeapon.reset();
    // Mines outlive the controller that fired them, so those of the previous case are cleared
    // before the next one begins.
    for (cPsh_Skarle_S02_GlowTrap* m : all<cPsh_Skarle_S02_GlowTrap>()) m->setKill(true);
    frames(1);
    cEnemy* e = c.locked ? enemy(300.0f, 60.0f) : nullptr;
    if (e != nullptr) lock(e);
    info->gauge(S02::kGlowTrap) = 100.0f;
    tap(kSubKey);
    int fired = count<cPsh_Skarle_S02_GlowTrap>();
    for (int f = 0; f < 300 && unit().mWeapon; ++f) {
      // Every eighth pass presses again in the case that asks for presses; otherwise time simply
      // runs until the controller is gone, for at most 300 passes.
      if (c.presses && f % 8 == 0) tap(kSubKey);
      else frames(1);
      fired = std::max(fired, static_cast<int>(count<cPsh_Skarle_S02_GlowTrap>()));
    }
    EXPECT_FALSE(unit().mWeapon) << "locked " << c.locked << " presses " << c.presses << ": it finishes";
    EXPECT_EQ(100.0f - info->gauge(S02::kGlowTrap), 30.0f * c.mines) << "locked " << c.locked;
    if (e != nullptr) {
      // The lock is dropped before its enemy is killed, so nothing goes on aiming at a target that
      // is leaving.
      guest->mLockOn->mLocked.reset();
      e->setKill(true);
    }
  }
}

// A full turn of 360 split into five gives 72 degrees a shot, so mTurned reads 72 after the first
// press and 144 after the second.
TEST_F(SkarleSubWeapons, TideSnareFiresOneShotAPressAndTurnsAFifthForEach) {
  select(S02::kTideSnare);
  info->gauge(S02::kTideSnare) = 100.0f;
  tap(kSubKey);
  auto* snare = running<Side::cMoveController_TideSnare_Side>();
  ASSERT_NE(snare, nullptr);
  EXPECT_EQ(count<cPsh_Skarle_S02_T_Snare>(), 1);
  // Twenty frames are enough for one step of the turn to complete, and the total must then stand
  // still until another press.
  frames(20);
  EXPECT_FLOAT_EQ(snare->mTurned, 72.0f);
  tap(kSubKey);
  frames(1);
  EXPECT_EQ(100.0f - info->gauge(S02::kTideSnare), 40.0f) << "two shots, two payments";
  frames(20);
  EXPECT_FLOAT_EQ(snare->mTurned, 144.0f);
  // Together these checks bracket the waiting time: the controller is still there after 36 more
  // frames and gone after 42.
  frames(36);
  EXPECT_TRUE(unit().mWeapon) << "it waits 40 units for the next press";
  frames(6);
  EXPECT_FALSE(unit().mWeapon);
}

TEST_F(SkarleSubWeapons, AGustCoilLaunchesThePilotOnceAndLivesFortyFiveFrames) {
  select(S02::kGustCoil);
  info->gauge(S02::kGustCoil) = 100.0f;
  tap(kSubKey);
  auto coils = all<cPsh_Skarle_S02_GustCoil>();
  ASSERT_EQ(coils.size(), 1u);
  // Held by a shared pointer because the coil is asked for isKill() long after the layer may have
  // let it go.
  cPsh_Skarle_S02_GustCoil::SPtr coil = coils[0];
  frames(3);
  EXPECT_GT(guest->mObjController.mPosition.y, 20.0f) << "launched";
  // The pilot comes down and five more frames pass. A height still below 17, with the ground at
  // 16, shows that he was not thrown up again.
  land(guest);
  frames(5);
  EXPECT_LT(guest->mObjController.mPosition.y, 17.0f) << "once only";
  for (int i = 0; i < 120 && !coil->isKill(); ++i) frames(1);
  EXPECT_TRUE(coil->isKill());
  EXPECT_FLOAT_EQ(100.0f - info->gauge(S02::kGustCoil), 25.0f);
}

// Three gains are compared: 1.5 for a hit the enemy survives, 2.5 for a kill from the ground and
// 5.0 for a kill from the air. An HP of 1 makes the hit a kill.
TEST_F(SkarleSubWeapons, SubWeaponHitsFillTheCantraGaugeByKillGroundAndTarget) {
  info->gauge(Info::kCantraGauge) = 0.0f;
  const struct {
    int16_t hp;
    bool grounded;
    float gain;
  } cases[] = {{400, true, 1.5f}, {1, true, 2.5f}, {1, false, 5.0f}};
  for (const auto& c : cases) {
    cEnemy* e = enemy(140.0f, 16.0f, c.hp);
    // Lifted to a height of 200, the pilot is still falling when the shot lands, which is what the
    // airborne case needs.
    if (!c.grounded) guest->setControllerPosition(QelVec3(40.0f, 200.0f, 0.0f));
    frames(1);
    const float before = info->gauge(Info::kCantraGauge);
    S02& w = weapons();
    // The shot is asked for directly, past the unit, so no weapon has to be selected and no cost
    // is paid.
    w.fireT_Snare(guest, QelVec3(120.0f, 24.0f, 0.0f), 0.0f, 4.0f);
    // Stops at the first change of the gauge, so the difference below is the gain of a single hit.
    for (int i = 0; i < 20 && info->gauge(Info::kCantraGauge) == before; ++i) frames(1);
    EXPECT_FLOAT_EQ(info->gauge(Info::kCantraGauge) - before, c.gain) << "hp " << c.hp << " grounded " << c.grounded;
    e->setKill(true);
    land(guest);
  }
  cEnemy* gimmick = place(new cEnemy(400, kWorkKindGimmick), 4);
  gimmick->setControllerPosition(QelVec3(140.0f, 16.0f, 0.0f));
  frames(1);
  const float before = info->gauge(Info::kCantraGauge);
  weapons().fireT_Snare(guest, QelVec3(120.0f, 24.0f, 0.0f), 0.0f, 4.0f);
  // The same 20 frames that bound the wait for the enemies, so an unchanged gauge is not just a
  // matter of looking too early.
  frames(20);
  EXPECT_FLOAT_EQ(info->gauge(Info::kCantraGauge), before) << "a gimmick gives nothing";
}

TEST_F(SkarleSubWeapons, AHookVertexShotFromTheGroundStaysHiddenCatchesWhatItHurtsAndShowsForItsEnd) {
  cEnemy* e = enemy(150.0f);
  frames(1);
  ASSERT_TRUE(guest->isGrounded());
  cPsh_Skarle_S02_HookVertex::SPtr shot = weapons().fireHookVertex(guest, 0.0f);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->mSeq.get()->mParams.mVisible, 0) << "fired from the ground";
  EXPECT_EQ(weapons().getHookedWork(), nullptr);
  // The enemy is moved onto the pilot's own position, where the hidden shot can reach it. Until
  // then nothing is hooked.
  e->setControllerPosition(QelVec3(100.0f, 16.0f, 0.0f));
  for (int i = 0; i < 10 && shot->mHooked == 0; ++i) frames(1);
  EXPECT_EQ(shot->mHooked, 1);
  EXPECT_EQ(weapons().getHookedWork(), e) << "the caught work";
  EXPECT_EQ(shot->mHitFlags & cHitWork::kHitEnable, 0u) << "one hit only";
  // The end is requested by hand after the catch, since the shot becomes visible again only for
  // that last part.
  shot->mEndRequest = 1;
  frames(2);
  EXPECT_EQ(shot->mSeq.get()->mParams.mVisible, 1) << "shown for its end when it caught something";
}

TEST_F(SkarleSubWeapons, TheDashContactShotsExistExactlyWhileThePilotDashes) {
  EXPECT_EQ(weapons().mBurnSpark.get(), nullptr);
  hold(kKeyWepChange, true);
  frames(2);
  // Everything below relies on the dash having begun, so the test stops here if the key did not
  // start it.
  ASSERT_EQ(guest->stateCode(0), cPlSSkarle::kStateGroundDash);
  EXPECT_NE(weapons().mBurnSpark.get(), nullptr);
  EXPECT_NE(weapons().mBlockMove.get(), nullptr);
  // A new block-move shot follows on the frame after the last one's six.
  for (int i = 0, gap = 0; i < 40 && guest->stateCode(0) == cPlSSkarle::kStateGroundDash; ++i) {
    // Counts frames in a row without a block-move shot. One empty frame between two shots is
    // allowed, a second one is an error. The loop checks the state first, so the frame that ends
    // the dash is not judged.
    gap = weapons().mBlockMove.get() == nullptr ? gap + 1 : 0;
    EXPECT_LE(gap, 1) << "renewed while it dashes, frame " << i;
    EXPECT_NE(weapons().mBurnSpark.get(), nullptr) << "frame " << i;
    frames(1);
  }
  hold(kKeyWepChange, false);
  frames(1);
  EXPECT_EQ(weapons().mBurnSpark.get(), nullptr);
  EXPECT_EQ(weapons().mBlockMove.get(), nullptr);
  EXPECT_EQ(count<cPsh_Skarle_Hit_BurnSpark>(), 0);
}

// The sign of the urn's horizontal scale tells which way it faces: positive at the start, no
// longer so once it has followed the pilot to the left.
TEST_F(SkarleSubWeapons, TheUrnTurnsSixteenUnitsAfterThePilot) {
  auto* pibbo = Side::cMoveController_Side_PibBo::castFrom(unit().mPibBo.get());
  ASSERT_NE(pibbo, nullptr);
  ASSERT_GT(unit().mInfo->mPibBo->mScale.x, 0.0f);
  guest->setDirection(cActWork::kDirLeft);
  int frame = 0;
  while (unit().mInfo->mPibBo->mScale.x > 0.0f && frame < 40) {
    frames(1);
    ++frame;
  }
  // The delay is 16 units, and up to two frames more are accepted for the order in which pilot and
  // unit are updated.
  EXPECT_GE(frame, 16);
  EXPECT_LE(frame, 18);
}

TEST_F(SkarleSubWeapons, TheCantraModeTransformsTheUrnWithItsGaugeWhichClosesWhenItReturns) {
  select(S02::kCantra);
  info->gauge(Info::kCantraGauge) = 1.0f;
  tap(kSubKey);
  auto* pibbo = Side::cMoveController_Side_PibBo::castFrom(unit().mPibBo.get());
  ASSERT_NE(pibbo, nullptr);
  ASSERT_EQ(pibbo->mMode, 1);
  EXPECT_EQ(pibbo->mTransformed, 1);
  // Keeps the gauge object alive past the moment the controller lets go of it, so its end request
  // can still be read.
  cHudCantraGauge::SPtr gauge(pibbo->mGauge.get());
  ASSERT_TRUE(gauge);
  frames(2);
  EXPECT_FLOAT_EQ(gauge->mAnchor.x, unit().mInfo->mPibBo->mPosition.x) << "it follows the urn";
  // 1.0 drains at 0.08 a frame.
  for (int i = 0; i < 30 && pibbo->mMode != 0; ++i) frames(1);
  EXPECT_EQ(pibbo->mMode, 0);
  frames(1);
  EXPECT_EQ(gauge->mEndRequest, 1) << "closed as the return starts";
  // The mode ends before the shape does: mMode is already 0 while mTransformed stays set until the
  // urn has finished its way back.
  for (int i = 0; i < 60 && pibbo->mTransformed != 0; ++i) frames(1);
  EXPECT_EQ(pibbo->mTransformed, 0);
  EXPECT_EQ(unit().mInfo->mPibBo->mSeq.get()->trackHash(), hashName("Pot_FlintNova_Side"));
}
