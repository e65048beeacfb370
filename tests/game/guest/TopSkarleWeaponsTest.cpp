// The top-view guest's EX weapons fired as a player fires them: costs and
// their halving, the RingBlade's cool-down, sweep and cloth-stop damage,
// FlintNova's sparks on the bits, the Cantra mode's switch, the gauge a hit
// gives, and the shots an event or TwinRuin ends.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/graphics/scene/QelSceneGraph.h"
#include "engine/graphics/scene/QelSceneObject.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/guest/cEffSkarleSimple.h"
#include "game/guest/cEffSkarle_WarUrn_Top_Control.h"
#include "game/guest/cPlTSkarle.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"
#include "game/guest/cPshWorkSkarleT02Control.h"
#include "game/guest/cPshWorkSkarleT02Shots.h"
#include "tests/game/players/TopPilotFixture.h"
#include "tools/demo/QelDemoSkarle.h"
#include "tools/demo/QelDemoSkarleTop.h"

namespace {

using WeaponInfo = cPlSkarleInformation;
using WeaponUnit = cEffSkarle_WarUrn_Top_Control;
using WeaponControl = cPshWorkSkarleT02Control;
using Blade = cPshWorkSkarleT02RingBlade;
using Spark = cPshWorkSkarleT02FlintsNovar;
using Lance = cPshWorkSkarleT02SilkPike;
// Key index that hold() presses and releases. Tests that call fire() directly skip the key and
// check the weapon code alone.
constexpr int32_t kWeaponKey = 28;

// An enemy of the enemy class, so that a cloth stop can hold it.
class cWeaponTarget : public cEmWork {
 public:
  // The hit points are an int16_t, so 32767 is the ceiling. The 30000 used further down is near it
  // and still fits.
  explicit cWeaponTarget(int16_t hp) : cEmWork(0, 0, 0, 0, 0), mStartHp(hp) {
    setType(kWorkKindEnemy);
    setHitGroup(1);
    useCharaHitControl(hp);
    mHitFlags |= kHitEnable;
    mHitRects.mDefenceRects.push_back(QelHitRect{0, 8, 16, 16, 0});
    startCoroutine(&cWeaponTarget::coRegist, nullptr, kPostProcPriority);
  }
  int32_t getViewType() override { return kViewTop; }
  // Puts the hit points back to the value given at construction, which is why the constructor
  // keeps mStartHp.
  void applyHitParam() override { useCharaHitControl(mStartHp); }
  // Registers the hit rectangles anew at each resumption. Once the hit points are empty the loop
  // keeps running but registers nothing, so a defeated target stays in the scene without taking
  // further hits.
  bool coRegist(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    for (;;) {
      if (!isHpEmpty()) mHitRects.registHitRect(*mHitParams, this);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  cHitRectList mHitRects;
  int16_t mStartHp;
};

// Fixture for the weapon tests. guest() puts a pilot with a chosen weapon into the room, target()
// adds something to hit, live() lists the shots still in flight, and info gives access to the
// gauges that pay for them.
class TopWeapons : public TopPilotTest {
 protected:
  void SetUp() override {
    TopPilotTest::SetUp();
    addPackage(qeldemo::kSkarleTopPackage, qeldemo::skarleTopPackage());
    addPackage(qeldemo::kSkarleEffectPackage, qeldemo::skarleEffectPackage());
    addPackage(qeldemo::kSkarleWarUrnPackage, qeldemo::skarleWarUrnPackage());
    game->setGuestInfo(8);
    info = WeaponInfo::getInstance();
    // A fatal failure here leaves SetUp early, and GoogleTest then skips the test body, so the
    // tests can use info without a null check.
    ASSERT_NE(info, nullptr);
    room();
  }
  // Places a new pilot, makes it the game's player and lands it at the given spot. Some tests call
  // this once per case, so they kill the earlier pilot and run two frames before the next call.
  cPlTSkarle* guest(const QelVec3& at, int32_t weapon, float direction = 0.0f) {
    cPlTSkarle* p = place(new cPlTSkarle, 4);
    game->setPlayer(p);
    game->setPlayerKind(8);
    game->setGuestInfoPlayer(p);
    game->getWorkGroup(cWorkGroup::kPlayers)->add(p);
    cPlWork::cLandingInfo landing;
    landing.position = at;
    landing.direction = direction;
    p->findLandingPos(landing);
    // Chosen before the frames below run, so the pilot's first updates already see this weapon.
    // Callers go straight to p->mWeapon and p->mSupportUnit afterwards.
    info->mTopWeapon = weapon;
    frames(3);
    return p;
  }
  cWeaponTarget* target(const QelVec3& at, int16_t hp) {
    cWeaponTarget* e = place(new cWeaponTarget(hp), 6);
    e->setPosition(at.x, at.y, at.z);
    return e;
  }
  // Collects the shots of one class among the direct children of layer task 5. A shot marked for
  // killing may still hang in the tree for a while, so it is left out. The pointers are raw: a
  // list kept across frames can go stale once a shot ends.
  template <class Shot>
  std::vector<Shot*> live() {
    std::vector<Shot*> out;
    for (const auto& n : mScene->context().layerTask(5)->getChildren())
      if (Shot* s = Shot::dtiCast(n.get()))
        if (!s->isKill()) out.push_back(s);
    return out;
  }
  // A press of the weapon key for one frame, then frames without it.
  void tap(int after) {
    hold(kWeaponKey, true);
    frames(1);
    // The release comes after the press frame has run, so the weapon first sees the key up in the
    // next frame. With tap(0) that frame is left to the caller.
    hold(kWeaponKey, false);
    frames(after);
  }
  // The shared instance fetched in SetUp; the fixture does not own it.
  WeaponInfo* info = nullptr;
};

}  // namespace

TEST_F(TopWeapons, TheRingBladeFiresWhenItsGaugeHoldsTheCostHalvedByTheFlag) {
  struct Case {
    bool halved;
    float gauge;
    bool fires;
  };
  // The cost is 15, or 7.5 with the flag set. Each pair tests the exact cost, which must fire, and
  // a gauge 0.1 below it, which must not.
  const Case cases[] = {{false, 15.0f, true}, {false, 14.9f, false}, {true, 7.5f, true}, {true, 7.4f, false}};
  cPlTSkarle* p = guest(tile(12, 7), WeaponControl::kRingBlade);
  for (const Case& c : cases) {
    game->setGameFlag(362, c.halved);
    // Cleared so that the cool-down of an earlier volley cannot be what stops this case.
    p->mWeapon->mRingBladeCoolDown = 0.0f;
    info->gauge(6) = c.gauge;
    p->mWeapon->fire(p, p->mSupportUnit.get());
    EXPECT_EQ(p->mWeapon->mRingBlade[0].get() != nullptr && p->mWeapon->mRingBladeCoolDown > 0.0f, c.fires)
        << c.gauge << (c.halved ? " halved" : "");
    // A volley that fires takes the whole gauge here (15 - 15 or 7.5 - 7.5); a refused one must
    // leave it untouched.
    EXPECT_NEAR(info->gauge(6), c.fires ? 0.0f : c.gauge, 1e-4f) << c.gauge;
    // Ends the blades and empties slot 0, so the next case cannot mistake this volley's blade for
    // its own.
    p->mWeapon->mCount[WeaponControl::kRingBlade]->endAllShots();
    p->mWeapon->mRingBlade[0].reset();
    frames(1);
  }
}

TEST_F(TopWeapons, HoldingTheKeyFiresAVolleyEveryTwentyFramesAndEachEndsTheLast) {
  cPlTSkarle* p = guest(tile(12, 7), WeaponControl::kRingBlade);
  info->gauge(6) = 100.0f;
  std::vector<int> fired;
  Blade* last = nullptr;
  hold(kWeaponKey, true);
  // Sixty-one frames hold four volleys 20 frames apart only if the first comes at f = 0: 0, 20,
  // 40, 60. The count below therefore also proves that the first press fires without delay.
  for (int f = 0; f < 61; ++f) {
    frames(1);
    Blade* now = p->mWeapon->mRingBlade[0].get();
    // A volley is recognised by slot 0 changing to a different blade. An empty slot is stored in
    // last as well, so a blade that follows a gap counts too.
    if (now != nullptr && now != last) fired.push_back(f);
    last = now;
    // A volley is two blades, so four allows for the old pair and the new one in the same frame
    // but not for a third volley.
    EXPECT_LE(live<Blade>().size(), 4u) << f;
  }
  hold(kWeaponKey, false);
  ASSERT_EQ(fired.size(), 4u);
  for (size_t i = 1; i < fired.size(); ++i) EXPECT_EQ(fired[i] - fired[i - 1], 20) << i;
  EXPECT_NEAR(info->gauge(6), 100.0f - 4 * 15.0f, 0.5f) << "15 a volley, at most a little regained";
}

TEST_F(TopWeapons, ABladeSweepsHalfATurnClockwiseFacingRightAndCounterClockwiseFacingLeft) {
  EXPECT_EQ(Blade::turnSignOf(0.0f), -1);
  EXPECT_EQ(Blade::turnSignOf(90.0f), -1);
  EXPECT_EQ(Blade::turnSignOf(135.0f), 1);
  EXPECT_EQ(Blade::turnSignOf(270.0f), 1);
  EXPECT_EQ(Blade::turnSignOf(315.0f), -1);
  // Along the facing the ellipse reaches 1.5 times the radius, across it
  // the radius.
  const QelVec3 c(100.0f, 100.0f, 0.0f);
  // Facing 0 and angle 0 point along the facing: 100 + 1.5 * 40 = 160. The next line looks across
  // it, 100 + 40 = 140, and the third turns the facing to 90, so the long axis lies on y and gives
  // 160 again.
  EXPECT_NEAR(Blade::sweepPoint(c, 40.0f, 0.0f, 0.0f).x, 160.0f, 1e-3f);
  EXPECT_NEAR(Blade::sweepPoint(c, 40.0f, 0.0f, 90.0f).y, 140.0f, 1e-3f);
  EXPECT_NEAR(Blade::sweepPoint(c, 40.0f, 90.0f, 90.0f).y, 160.0f, 1e-3f);

  struct Case {
    int32_t dir;
    float start, end;
  };
  // Facing 4 runs down from 90 to -90 and facing 3 runs up from 270 to 450, both half a turn. The
  // end angle is not wrapped into 0 to 360, so the angles can be compared as plain numbers.
  for (const Case& k : {Case{4, 90.0f, -90.0f}, Case{3, 270.0f, 450.0f}}) {
    cPlTSkarle* p = guest(tile(12, 7), WeaponControl::kRingBlade);
    p->mFacingDir = k.dir;
    info->gauge(6) = 100.0f;
    p->mWeapon->fire(p, p->mSupportUnit.get());
    Blade* b = p->mWeapon->mRingBlade[0].get();
    Blade* other = p->mWeapon->mRingBlade[1].get();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(other, nullptr);
    // Neither case ends at angle 0, so a nonzero end angle can serve as the sign that the sweep
    // has begun.
    ASSERT_GT(until([&] { return b->mEndAngle != 0.0f; }, 5), 0) << "the sweep starts";
    EXPECT_FLOAT_EQ(b->mCurrentAngle, k.start) << k.dir;
    EXPECT_FLOAT_EQ(b->mEndAngle, k.end) << k.dir;
    EXPECT_FLOAT_EQ(other->mPhase, 180.0f) << "blade 1 starts opposite";
    std::vector<float> angles;
    // The slot is tested before b is read, because the blade may be gone once the slot is empty.
    // The last angle stored is thus the one from before the blade left, and the cap of 80 ends the
    // loop if it never leaves.
    while (p->mWeapon->mRingBlade[0].get() != nullptr && angles.size() < 80) {
      angles.push_back(b->mCurrentAngle);
      frames(1);
    }
    ASSERT_GT(angles.size(), 12u);
    EXPECT_FLOAT_EQ(angles.back(), k.end) << "the sweep stops on its end angle";
    for (size_t i = 1; i < angles.size(); ++i) {
      // The sign makes a step in the right direction positive for both cases: from 90 to 72 is
      // -18, times -1 gives 18. A negative result would mean that the blade turned back.
      const float step = (angles[i] - angles[i - 1]) * (k.end - k.start > 0.0f ? 1.0f : -1.0f);
      EXPECT_GE(step, 0.0f) << k.dir << " " << i;
      EXPECT_LE(step, 18.0f + 1e-3f) << k.dir << " " << i;
    }
    p->setKill(true);
    frames(2);
  }
}

TEST_F(TopWeapons, BladesHurtAHundredTimesAsHardInAClothStopAndAHitFillsTheCantraGauge) {
  cPlTSkarle* p = guest(tile(12, 7), WeaponControl::kRingBlade);
  p->mFacingDir = 4;
  const QelVec3 c = pos(p);
  // Blade 0 starts 40 pixels above the centre, facing right.
  cWeaponTarget* plain = target(c + QelVec3(0.0f, 40.0f, 0.0f), 3000);
  // Blade 1 starts opposite blade 0, so this target below the centre is hit in the same few frames
  // as the one above it.
  cWeaponTarget* held = target(c + QelVec3(0.0f, -40.0f, 0.0f), 3000);
  held->mStopClothActive = 1;
  info->gauge(6) = 100.0f;
  // Emptied first so that the gain can be read off directly: two hits of 1.5 give 3.0. Both
  // targets have enough hit points to survive, which keeps the larger gain for a defeat out of the
  // sum.
  info->gauge(WeaponInfo::kCantraGauge) = 0.0f;
  p->mWeapon->fire(p, p->mSupportUnit.get());
  frames(4);
  const int32_t plainLoss = 3000 - plain->getHp(), heldLoss = 3000 - held->getHp();
  // Exactly one hit of 15: a blade that passes over the target for several frames does not hurt it
  // again in each of them.
  EXPECT_EQ(plainLoss, 15);
  EXPECT_EQ(heldLoss, 1500);
  EXPECT_NEAR(info->gauge(WeaponInfo::kCantraGauge), 3.0f, 1e-4f) << "1.5 for each hit that does not defeat";

  // A defeat by a top-view pilot, who stands on the ground: 2.5; the gauge
  // stops at 100.
  p->mWeapon->mRingBladeCoolDown = 0.0f;
  // Four frames after the first volley its blades may still be sweeping. They are ended so that
  // they cannot strike the new target and add to the gauge.
  p->mWeapon->mCount[WeaponControl::kRingBlade]->endAllShots();
  frames(2);
  // One hit point against 15 damage makes the first contact a defeat.
  target(c + QelVec3(0.0f, 40.0f, 0.0f), 1);
  info->gauge(WeaponInfo::kCantraGauge) = 10.0f;
  // The two survivors stand where the new blades start, and a hit on them would add 1.5 each. With
  // them gone the gauge goes from 10 to 12.5 by the defeat alone.
  plain->setKill(true);
  held->setKill(true);
  p->mWeapon->fire(p, p->mSupportUnit.get());
  frames(4);
  EXPECT_NEAR(info->gauge(WeaponInfo::kCantraGauge), 12.5f, 1e-4f);
}

TEST_F(TopWeapons, TheHitEffectFacesAwayFromThePilotAndAContactOnItUsesTheFacing) {
  const QelVec3 o(0.0f, 0.0f, 0.0f);
  // The angle is the direction from the pilot to the contact plus 90: right is 0 + 90, below is
  // -90 + 90, left is 180 + 90.
  EXPECT_NEAR(Blade::hitEffectAngle(o, QelVec3(10.0f, 0.0f, 0.0f), 0.0f), 90.0f, 1e-3f);
  EXPECT_NEAR(Blade::hitEffectAngle(o, QelVec3(0.0f, -10.0f, 0.0f), 0.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(Blade::hitEffectAngle(o, QelVec3(-10.0f, 0.0f, 0.0f), 0.0f), 270.0f, 1e-3f);
  const float onIt = Blade::hitEffectAngle(o, o, 180.0f);
  // Pilot and contact at the same point give no direction to work with, so the result must still
  // be a finite number. The facing of 180 stands in and gives 180 + 90 = 270.
  EXPECT_TRUE(std::isfinite(onIt));
  EXPECT_NEAR(onIt, 270.0f, 1e-3f);
}

TEST_F(TopWeapons, FlintNovaSparksRideTheBitsTurnWithThePilotAndEndOnReleaseOrTwinRuin) {
  cPlTSkarle* p = guest(tile(12, 7), WeaponControl::kFlintNova);
  info->gauge(0) = 100.0f;
  hold(kWeaponKey, true);
  // The key stays held while the formation turns, so the sparks are waited for rather than
  // expected in a fixed frame.
  const int opened = until([&] { return live<Spark>().size() == 4; }, 120);
  ASSERT_GT(opened, 0) << "the sparks come once the formation is turned to the facing";
  EXPECT_NEAR(info->gauge(0), 80.0f, 0.5f) << "the formation pays 20 as it starts";
  for (int f = 0; f < 5; ++f) {
    frames(1);
    for (int32_t i = 0; i < WeaponControl::kFlintNovaSlots; ++i) {
      Spark* s = p->mWeapon->mFlintNova[i].get();
      ASSERT_NE(s, nullptr);
      // Slot i belongs to bit i. The positions are compared after each of several frames, so a
      // spark that was merely created at its bit and then left behind would fail.
      const QelVec3 bit = p->mSupportUnit->getBitPos(i);
      EXPECT_NEAR(pos(s).x, bit.x, 1e-3f) << i;
      EXPECT_NEAR(pos(s).y, bit.y, 1e-3f) << i;
    }
  }
  struct Look {
    int32_t dir;
    const char* loop;
    float sx, sy;
  };
  // One track serves several directions through mirroring: 0, 7 and 12 share the same loop and
  // differ in the signs of the scale alone.
  for (const Look& l : {Look{0, "FlintNovar_Top_RightUp_Loop", -1.0f, -1.0f}, Look{3, "FlintNovar_Top_Right_Loop", -1.0f, 1.0f},
                        Look{7, "FlintNovar_Top_RightUp_Loop", 1.0f, 1.0f}, Look{12, "FlintNovar_Top_RightUp_Loop", -1.0f, -1.0f}}) {
    const Spark::Look k = Spark::lookOf(l.dir);
    EXPECT_EQ(k.loop, hashName(l.loop)) << l.dir;
    EXPECT_EQ(k.scaleX, l.sx) << l.dir;
    EXPECT_EQ(k.scaleY, l.sy) << l.dir;
  }
  p->mFacingDir = 3;
  frames(1);
  if (Spark* s = p->mWeapon->mFlintNova[0].get()) EXPECT_EQ(s->mLoopTrack, hashName("FlintNovar_Top_Right_Loop"));

  // TwinRuin ends every spark in the frame it begins.
  p->mActionState = cPlTSkarle::kTwinRuin;
  frames(1);
  EXPECT_EQ(p->mWeapon->mFlintNova[0].get(), nullptr);
  // The slot is already empty after the first frame; the works themselves get two more frames to
  // leave the layer.
  frames(2);
  EXPECT_TRUE(live<Spark>().empty());
  // Released, the sparks stay while the payment's 100 frame units hold
  // the window open, and go 10 units after.
  p->mActionState = cPlTHumanBase::kStand;
  // TwinRuin left no spark alive, so the four counted below are new ones. They appear although the
  // key is up, because the window already paid for is still open.
  hold(kWeaponKey, false);
  frames(60);
  EXPECT_EQ(live<Spark>().size(), 4u);
  EXPECT_GT(until([&] { return live<Spark>().empty(); }, 80), 0);
  // The support unit may have dropped the formation object by then, so a null pointer counts as
  // ended just like a finished one.
  EXPECT_GT(until([&] { return !p->mSupportUnit->mWeapon || p->mSupportUnit->mWeapon->isFinished(); }, 200), 0)
      << "the formation ends once its ring has run down";
}

TEST_F(TopWeapons, FlintNovaWithoutItsCostAsksNothingOfTheUnit) {
  cPlTSkarle* p = guest(tile(12, 7), WeaponControl::kFlintNova);
  // One short of the cost of 20. The key is held for 30 frames to show that waiting does not start
  // the formation either.
  info->gauge(0) = 19.0f;
  hold(kWeaponKey, true);
  frames(30);
  EXPECT_FALSE(p->mSupportUnit->isFlintNovaFiring(p));
  EXPECT_TRUE(live<Spark>().empty());
  EXPECT_EQ(p->mWeapon->mFired, 0);
}

TEST_F(TopWeapons, APressSwitchesTheCantraModeOnOnlyWithItsCost) {
  cPlTSkarle* p = guest(tile(12, 7), WeaponControl::kCantra);
  // The cost lies above 0.05 and at or below 0.08: the first press must be refused and the second
  // accepted.
  info->gauge(WeaponInfo::kCantraGauge) = 0.05f;
  hold(kWeaponKey, true);
  frames(1);
  // The frame with the key up separates the two presses; without it the second would be a
  // continued hold.
  hold(kWeaponKey, false);
  frames(1);
  EXPECT_EQ(p->mSupportUnit->mPibBo->mMode, 0);
  info->gauge(WeaponInfo::kCantraGauge) = 0.08f;
  hold(kWeaponKey, true);
  frames(1);
  hold(kWeaponKey, false);
  EXPECT_EQ(p->mSupportUnit->mPibBo->mMode, 1);
}

TEST_F(TopWeapons, AnEventEndsEveryShotAndTheWeaponsNeedTheTopViewGuest) {
  cPlTSkarle* p = guest(tile(12, 7), WeaponControl::kRingBlade);
  info->gauge(6) = 100.0f;
  p->mWeapon->fire(p, p->mSupportUnit.get());
  frames(1);
  ASSERT_EQ(live<Blade>().size(), 2u);
  // Locking the player's keys is how the test puts the stage into an event.
  stageScene->setPlayerKeyLock(true);
  frames(3);
  EXPECT_TRUE(live<Blade>().empty());
  stageScene->setPlayerKeyLock(false);

  // Not the top-view guest: nothing, and nothing paid.
  WeaponControl other;
  // The weapon is set on this separate control so that the wrong kind of pilot is what stops it,
  // not a missing choice of weapon.
  other.mWeaponIndex = WeaponControl::kRingBlade;
  toptest::cTestEnemy* e = enemy(tile(3, 3), 5);
  other.fire(e, p->mSupportUnit.get());
  other.update(e, p->mSupportUnit.get());
  EXPECT_EQ(other.mRingBlade[0].get(), nullptr);
  // 100 - 15 from the pilot's own volley at the start; the refused calls took nothing more.
  EXPECT_NEAR(info->gauge(6), 85.0f, 0.5f);
}

TEST_F(TopWeapons, TwoPressesLaunchLanceZeroThenLanceOneForTwentyFiveEach) {
  cPlTSkarle* p = guest(tile(12, 7), WeaponControl::kSilkPike);
  p->mFacingDir = 4;
  info->gauge(7) = 100.0f;
  // The press launches lance 0 and pays 25, leaving 75. Lance 1 stays behind its bit until the
  // second press takes the gauge to 50.
  tap(2);
  ASSERT_EQ(live<Lance>().size(), 2u) << "both lances wait behind bits 0 and 1";
  Lance* first = p->mWeapon->mSilkPike[0].get();
  Lance* second = p->mWeapon->mSilkPike[1].get();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->mLaunch, 1);
  EXPECT_EQ(second->mLaunch, 0);
  EXPECT_NEAR(info->gauge(7), 75.0f, 0.5f);
  // mLaunch is set by the press, but the lance leaves its place a little later, when mWaiting
  // drops to 0. The speed is measured from that point, otherwise the delay would spoil the 3 * 8 =
  // 24 pixels.
  ASSERT_GT(until([&] { return first->mWaiting == 0; }, 30), 0);
  const float x0 = pos(first).x;
  frames(3);
  EXPECT_NEAR(pos(first).x - x0, 24.0f, 0.5f) << "8 a frame unit along the facing";
  EXPECT_EQ(second->mWaiting, 1);
  frames(20);
  tap(1);
  EXPECT_EQ(second->mLaunch, 1) << "the alternation flipped back to lance 1";
  EXPECT_NEAR(info->gauge(7), 50.0f, 1.0f);
}

TEST_F(TopWeapons, ALanceStopsAtAWallWithItsHitButVanishesAtOnceOnAnEnemy) {
  std::vector<std::pair<std::pair<int, int>, char>> wall;
  // The wall fills column 20 over 15 rows, so the lance meets it whichever of those rows it flies
  // in.
  for (int r = 0; r < 15; ++r) wall.push_back({{20, r}, '#'});
  room(wall);
  cPlTSkarle* p = guest(tile(12, 7), WeaponControl::kSilkPike);
  p->mFacingDir = 4;
  info->gauge(7) = 100.0f;
  tap(1);
  Lance* lance = p->mWeapon->mSilkPike[0].get();
  ASSERT_NE(lance, nullptr);
  ASSERT_GT(until([&] { return lance->mStopped != 0; }, 60), 0) << "the wall stops the lance";
  EXPECT_LT(pos(lance).x, tile(20, 7).x);
  EXPECT_EQ(lance->mCurrentTrack, lance->mTracks.beforeLoop);
  // The lance ends by itself during the frames below. The weak pointer turns null then, where a
  // raw one would dangle.
  QelTWeakPointer<Lance> stopped = lance;
  frames(15);
  ASSERT_NE(stopped.get(), nullptr);
  EXPECT_FALSE(stopped->isKill()) << "its hit plays 20 frame units";
  // 15 frames lie inside the 20 units of the hit animation and 30 lie beyond it, so the two checks
  // bracket its end.
  frames(15);
  EXPECT_TRUE(stopped.get() == nullptr || stopped->isKill());

  // The next lance into an enemy between the pilot and the wall: gone at once.
  cWeaponTarget* e = target(tile(16, 7), 100);
  frames(25);
  tap(0);
  QelTWeakPointer<Lance> other;
  // The layer also holds lances still waiting behind their bits; mLaunch tells the one just fired
  // from them.
  for (Lance* l : live<Lance>())
    if (l->mLaunch != 0) other = l;
  ASSERT_NE(other.get(), nullptr);
  ASSERT_GT(until([&] { return e->getHp() < 100; }, 60), 0);
  // The lance may already be gone in the frame the damage shows, which counts as not stopped.
  EXPECT_EQ(other.get() != nullptr ? other->mStopped : 0, 0);
  frames(2);
  EXPECT_TRUE(other.get() == nullptr || other->isKill()) << "no hit animation on an enemy";
}

TEST_F(TopWeapons, ALanceInsideAWallAtThirtyPixelsPassesItAndWaitingLancesVanishOnAWeaponChange) {
  // The lance waits about 80 pixels behind the pilot; a wall two tiles
  // thick holds it when its first 30 pixels are done, so it meets no wall
  // on that flight.
  std::vector<std::pair<std::pair<int, int>, char>> wall;
  for (int r = 0; r < 15; ++r) {
    wall.push_back({{8, r}, '#'});
    wall.push_back({{9, r}, '#'});
  }
  room(wall);
  cPlTSkarle* p = guest(tile(12, 7), WeaponControl::kSilkPike);
  p->mFacingDir = 4;
  info->gauge(7) = 100.0f;
  tap(1);
  Lance* lance = p->mWeapon->mSilkPike[0].get();
  QelTWeakPointer<Lance> waiting = p->mWeapon->mSilkPike[1].get();
  ASSERT_NE(lance, nullptr);
  ASSERT_NE(waiting.get(), nullptr);
  ASSERT_GT(until([&] { return lance->mWaiting == 0; }, 30), 0);
  // The launch point lies left of the wall, so the lance has to cross both columns to reach the
  // pilot's side.
  EXPECT_LT(lance->mLaunchPos.x, tile(8, 7).x);
  // Ten frames at 8 pixels make about 80, well beyond the 30 at which the lance decides whether
  // walls count for this flight.
  frames(10);
  EXPECT_EQ(lance->mStopped, 0);
  EXPECT_EQ(lance->mCornerBlocked, 1);
  EXPECT_GT(pos(lance).x, tile(10, 7).x) << "through the wall";

  info->mTopWeapon = WeaponControl::kRingBlade;
  frames(2);
  EXPECT_TRUE(waiting.get() == nullptr || waiting->isKill()) << "a waiting lance vanishes when the formation changes weapon";
  // One launch has moved the alternation on to lance 1, and the weapon change does not reset it.
  EXPECT_EQ(p->mWeapon->mSilkPikeAlternation, 1);
}

TEST_F(TopWeapons, ALockOnVolleyLaunchesBothLancesAtTheTargetForOnePayment) {
  cPlTSkarle* p = guest(tile(12, 7), WeaponControl::kSilkPike);
  // The facing is up while the target stands to the right, so the flight direction shows which of
  // the two the lances follow.
  p->mFacingDir = 6;
  cWeaponTarget* e = target(tile(20, 7), 100);
  frames(1);
  p->mLockOn->lockTarget(e, 300.0f);
  frames(1);
  ASSERT_EQ(p->mWeapon->mLockOnHasTarget, 1) << "the enemy is locked";
  p->mWeapon->setTarget(e);
  info->gauge(7) = 100.0f;
  tap(1);
  std::vector<Lance*> launched;
  for (Lance* l : live<Lance>())
    if (l->mLaunch != 0) launched.push_back(l);
  // Without a lock one press launches a single lance; with it both leave, and the gauge falls by
  // 25 instead of 50.
  ASSERT_EQ(launched.size(), 2u);
  EXPECT_NEAR(info->gauge(7), 75.0f, 0.5f) << "one payment for the volley";
  for (Lance* l : launched) EXPECT_EQ(l->mLock, 1);
  ASSERT_GT(until([&] { return launched[0]->mWaiting == 0; }, 30), 0);
  frames(1);
  // Lances fly at 8 a frame unit, so more than 7 along x means nearly straight to the right.
  // Following the facing would give about 0.
  EXPECT_GT(launched[0]->mVelocity.x, 7.0f) << "at the target to the right, not along the facing up";
}

TEST_F(TopWeapons, AFullGaugeHeldFiftyUnitsFiresTheChargedShellAndAShortOneThePlainShell) {
  struct Case {
    float gauge;
    bool charged;
    float left;
  };
  // A full gauge of 100 charges the shell and is spent entirely. At 99.9 the same hold gives the
  // plain shell for 20, which leaves 79.9.
  for (const Case& c : {Case{100.0f, true, 0.0f}, Case{99.9f, false, 79.9f}}) {
    cPlTSkarle* p = guest(tile(12, 7), WeaponControl::kKissOfCantra);
    p->mFacingDir = 4;
    info->gauge(8) = c.gauge;
    hold(kWeaponKey, true);
    frames(2);
    cPshWorkSkarleT02KissOfCantra* shell = p->mWeapon->mKissOfCantra.get();
    ASSERT_NE(shell, nullptr) << c.gauge;
    bool raised = false;
    // With the two frames before it the loop holds the key for 58 frames, past the 50 units a
    // charge takes.
    for (int f = 0; f < 56; ++f) {
      // Read before the frame runs, so the single frame in which the shell becomes charged can be
      // told from the later ones. The 10 pixel offset belongs to that frame alone.
      const bool before = shell->mCharged != 0;
      frames(1);
      const QelVec3 bit = p->mSupportUnit->getBitPos(0);
      const float dy = pos(shell).y - bit.y;
      if (!before && shell->mCharged != 0) {
        raised = true;
        EXPECT_NEAR(dy, -10.0f, 0.5f) << "drawn 10 below bit 0 the frame it is charged";
      } else if (p->mWeapon->mKissOfCantra.get() != nullptr) {
        EXPECT_NEAR(dy, 0.0f, 0.5f) << f;
      }
    }
    EXPECT_EQ(raised, c.charged) << c.gauge;
    hold(kWeaponKey, false);
    frames(1);
    // Release empties the weapon's slot but does not end the shell, which flies on; the pointer
    // taken earlier is therefore still used below.
    EXPECT_EQ(p->mWeapon->mKissOfCantra.get(), nullptr) << "released";
    EXPECT_EQ(shell->mReleased, 1);
    EXPECT_EQ(shell->mCharged != 0, c.charged);
    EXPECT_NEAR(info->gauge(8), c.left, 0.5f) << c.gauge;
    const float x0 = pos(shell).x;
    frames(4);
    EXPECT_GT(pos(shell).x, x0) << "it flies along the facing";
    p->setKill(true);
    frames(2);
  }
}

// A charged shell fired through enemies leaves nothing behind: once it is
// gone, none of its works (the shell, its damage object, their shock waves
// and hit effects) remains, and the scene holds no more works or draw
// entries than before the key was pressed (the pilot's own after-image may
// show a ghost fewer).
TEST_F(TopWeapons, AChargedShellFiredThroughEnemiesLeavesNoWorkOrDrawEntryBehind) {
  struct Census {
    size_t works = 0, shotWorks = 0, drawEntries = 0;
  };
  // Walks the whole task tree and the draw lists. std::function is used because the lambda calls
  // itself for the children.
  const auto census = [this] {
    Census c;
    std::function<void(const QelTaskNode*)> walk = [&](const QelTaskNode* n) {
      ++c.works;
      // dtiCast is given a non-const node here; the node is only tested for its class and not
      // changed.
      QelTaskNode* node = const_cast<QelTaskNode*>(n);
      if (cPshWorkSkarleT02KissOfCantra::dtiCast(node) || cPshSkarleT02KissOfCantraAtari::dtiCast(node) ||
          cEffSkarleSimple::dtiCast(node))
        ++c.shotWorks;
      for (const auto& k : n->getChildren()) walk(k.get());
    };
    walk(mScene.get());
    QelSceneGraph* graph = mScene->context().mSceneGraph;
    // Each layer's list is a ring with its head as the marker, so counting starts after the head
    // and stops on coming back to it. Without a scene graph the count stays 0.
    for (int l = 0; graph != nullptr && l < QelSceneGraph::kLayerCount; ++l)
      if (QelSceneGraph::QelSO* head = graph->layerHead(l))
        for (QelSceneGraph::QelSO* o = head->mNext; o != head; o = o->mNext) ++c.drawEntries;
    return c;
  };
  cPlTSkarle* p = guest(tile(12, 7), WeaponControl::kKissOfCantra);
  p->mFacingDir = 4;
  info->gauge(8) = 100.0f;
  std::vector<cWeaponTarget*> row;
  // With 30000 hit points the targets are meant to outlive the shell, so they weigh the same in
  // both counts and can still be read at the end.
  for (int i = 0; i < 3; ++i) row.push_back(target(tile(15 + 2 * i, 7), 30000));
  frames(30);
  const Census before = census();
  hold(kWeaponKey, true);
  frames(2);
  QelTWeakPointer<cPshWorkSkarleT02KissOfCantra> shell = p->mWeapon->mKissOfCantra.get();
  ASSERT_NE(shell.get(), nullptr);
  frames(58);
  hold(kWeaponKey, false);
  frames(1);
  ASSERT_NE(shell.get(), nullptr);
  EXPECT_NE(shell->mCharged, 0);
  // Shows that the walk does find the shell's works. Without this the 0 expected at the end could
  // also come from a walk that recognises nothing.
  EXPECT_GT(census().shotWorks, 0u);
  until([&] { return shell.get() == nullptr; }, 600);
  ASSERT_EQ(shell.get(), nullptr) << "the shell ends off the screen";
  // The shell is gone, but its shock waves and hit effects may still be playing; they get 60
  // frames to finish before the second count.
  frames(60);
  EXPECT_TRUE(std::any_of(row.begin(), row.end(), [](cWeaponTarget* e) { return e->getHp() < 30000; }))
      << "the shell went through the row";
  const Census after = census();
  EXPECT_EQ(after.shotWorks, 0u);
  EXPECT_LE(after.works, before.works);
  EXPECT_LE(after.drawEntries, before.drawEntries);
}

// A shield (a guard rectangle over the enemy's body) stops a lance with its
// hit played for 20 frame units and no damage; a charged shell flies on
// through it.
TEST_F(TopWeapons, AShieldStopsALanceWithItsHitButNotAChargedShell) {
  const auto shielded = [this](const QelVec3& at) {
    cWeaponTarget* e = target(at, 100);
    // The guard rectangle is added to the body's own, so the target could still be hurt. Full hit
    // points afterwards are then the work of the guard and not of a missing body.
    e->mHitRects.mDefenceRects.push_back(QelHitRect{0, 8, 32, 32, HitRectAttr::kGuard});
    return e;
  };
  {
    cPlTSkarle* p = guest(tile(12, 7), WeaponControl::kSilkPike);
    p->mFacingDir = 4;
    info->gauge(7) = 100.0f;
    cWeaponTarget* e = shielded(tile(17, 7));
    frames(2);
    tap(1);
    QelTWeakPointer<Lance> lance = p->mWeapon->mSilkPike[0].get();
    ASSERT_NE(lance.get(), nullptr);
    // A lance that vanishes ends the wait as well, and the assertion after it tells that case from
    // a guarded lance.
    ASSERT_GT(until([&] { return lance.get() == nullptr || lance->mGuarded != 0; }, 90), 0) << "guarded";
    ASSERT_NE(lance.get(), nullptr);
    frames(15);
    ASSERT_NE(lance.get(), nullptr);
    EXPECT_FALSE(lance->isKill()) << "its hit plays 20 frame units";
    frames(15);
    EXPECT_TRUE(lance.get() == nullptr || lance->isKill());
    EXPECT_EQ(e->getHp(), 100) << "the shield took the lance";
    p->setKill(true);
    // The first target stands in the path of the shell fired next and has to go, so that the
    // second shield is the one being tested.
    e->setKill(true);
    frames(2);
  }
  cPlTSkarle* p = guest(tile(12, 7), WeaponControl::kKissOfCantra);
  p->mFacingDir = 4;
  info->gauge(8) = 100.0f;
  const QelVec3 at = tile(20, 7);
  shielded(at);
  hold(kWeaponKey, true);
  frames(2);
  QelTWeakPointer<cPshWorkSkarleT02KissOfCantra> shell = p->mWeapon->mKissOfCantra.get();
  ASSERT_NE(shell.get(), nullptr);
  frames(58);
  hold(kWeaponKey, false);
  // Its damage object rides with it once the shell has slowed and speeds up.
  QelTWeakPointer<cPshSkarleT02KissOfCantraAtari> atari;
  // The damage object does not exist from the start, so it is picked up in the first frame the
  // shell has one. The wait ends when the shell is 48 pixels past the shield or gone, and the
  // assertion below separates the two.
  ASSERT_GT(until([&] {
              if (shell.get() != nullptr && atari.get() == nullptr) atari = shell->mAtari.get();
              return shell.get() == nullptr || pos(shell.get()).x > at.x + 48.0f;
            }, 200), 0);
  ASSERT_NE(shell.get(), nullptr) << "the charged shell flew on past the shield";
  EXPECT_EQ(shell->mCharged, 1);
  EXPECT_EQ(shell->mGuarded, 0);
  ASSERT_NE(atari.get(), nullptr) << "and its damage object with it";
  EXPECT_EQ(atari->mGuarded, 0);
  EXPECT_FALSE(atari->isKill());
}

TEST_F(TopWeapons, AShellHeldWhileTheFormationEndsIsCancelledWithoutPayment) {
  cPlTSkarle* p = guest(tile(12, 7), WeaponControl::kKissOfCantra);
  // 60 would pay for a plain shell at 20, so the cancellation cannot come from a lack of gauge.
  info->gauge(8) = 60.0f;
  hold(kWeaponKey, true);
  frames(3);
  QelTWeakPointer<cPshWorkSkarleT02KissOfCantra> shell = p->mWeapon->mKissOfCantra.get();
  ASSERT_NE(shell.get(), nullptr);
  // Changing the weapon with the key still down ends the formation before any release could fire
  // the shell.
  info->mTopWeapon = WeaponControl::kRingBlade;
  frames(2);
  EXPECT_TRUE(shell.get() == nullptr || shell->isKill());
  EXPECT_NEAR(info->gauge(8), 60.0f, 0.5f);
  hold(kWeaponKey, false);
}

TEST_F(TopWeapons, TheChargedShotsDamageObjectHurtsMidBossD02TwiceAsHardOnly) {
  cPlTSkarle* p = guest(tile(12, 7), WeaponControl::kKissOfCantra);
  struct Case {
    uint32_t kind, def;
    int32_t loss;
  };
  // Both the boss kind and definition 306 are needed for the double damage of 700. The other two
  // cases change one of them each and must get 350.
  for (const Case& c : {Case{kWorkKindBoss, 306, 700}, Case{kWorkKindBoss, 305, 350}, Case{kWorkKindEnemy, 306, 350}}) {
    cWeaponTarget* e = target(tile(5, 3), 2000);
    e->setType(c.kind);
    e->mWorkDef = c.def;
    frames(1);
    QelVec3 at;
    e->getCenterPos(at);
    // Spawned straight onto the target without a shell, so the loss comes from the damage object
    // alone.
    cPshSkarleT02KissOfCantraAtari* atari = spawnKissOfCantraAtari(at, p);
    ASSERT_NE(atari, nullptr);
    frames(3);
    EXPECT_EQ(2000 - e->getHp(), c.loss) << c.kind << " " << c.def;
    // The next target appears on the same tile, so this object has to end first or it could hurt
    // that one too.
    atari->mEnd = 1;
    e->setKill(true);
    frames(2);
  }
  // Without a pilot to belong to, nothing is spawned and the result is null.
  EXPECT_EQ(spawnKissOfCantraAtari(QelVec3(), nullptr), nullptr);
}

TEST_F(TopWeapons, TheRingBladeFormationJoinsBitsZeroToFiveWithSixAndSevenInGreen) {
  cPlTSkarle* p = guest(tile(12, 7), WeaponControl::kRingBlade);
  p->mSupportUnit->requestRingBlade(p);
  frames(2);
  auto* ring = WeaponUnit::cMoveController_RingBlade_Top::castFrom(p->mSupportUnit->mWeapon.get());
  ASSERT_NE(ring, nullptr);
  ASSERT_EQ(ring->mTrails.mLines.size(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(ring->mTrails.mPairs[i].a, static_cast<int32_t>(i / 2)) << i;
    EXPECT_EQ(ring->mTrails.mPairs[i].b, i % 2 == 0 ? 6 : 7) << i;
    EXPECT_NEAR(ring->mTrails.mLines[i]->mColor[1], 146.0f / 255.0f, 1e-4f) << i;
  }
}
