// The guest's information controls as a guest player drives them once a
// frame: the dash recharge, the weapon gauge's regeneration after its delay,
// the top-view gauge and the shortcut keys.
#include <gtest/gtest.h>

#include "engine/platform/input/QelSInputEng.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/guest/cPlSkarleInfoControl.h"
#include "tests/game/support/TestPlayer.h"

namespace {

using Info = cPlSkarleInformation;

// A guest stand-in that runs its information control every frame.
class cControlledGuest : public cTestPlayer {
 public:
  // The pilot number and the view must agree: 8 goes with the top view and 7 with any other.
  cControlledGuest(cPlSkarleInfoControlnBase* control, int32_t view)
      : cTestPlayer(kPilot, view == kViewTop ? 8 : 7, view), control(control) {}
  // A coroutine: each frame resumes it after the yield, so the control is updated once per frame
  // for as long as the player lives.
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      control->update(this);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  // The shared pointer keeps the control alive as long as this player.
  cPlSkarleInfoControlnBase::SPtr control;
};

class SkarleInfoControl : public PlayerSceneTest {
 protected:
  // Set in the constructor so that the list is complete before the base `SetUp` runs; the key
  // tests send their input through this engine.
  SkarleInfoControl() { mExtraSingletons = {"QelSInputEng"}; }
  void SetUp() override {
    PlayerSceneTest::SetUp();
    game = getGameManager();
    ASSERT_NE(game, nullptr);
    game->setGuestInfo(7);
    info = Info::getInstance();
    ASSERT_NE(info, nullptr);
  }
  // Hands the new control to a guest placed in the scene and returns a plain pointer to it. The
  // guest owns it, so the pointer is good only while that guest exists.
  template <class C>
  C* guest(int32_t view = cActWork::kViewSide) {
    C* control = new C;
    place(new cControlledGuest(control, view), 5);
    return control;
  }
  // Looks up the virtual key of the first keyboard code assigned to the logical key and sends that
  // to the engine, so the test passes through the key configuration as real input does.
  void key(int32_t logical, bool down) {
    const int vk = keyboardSlotVirtualKey(mApp->mKeyConfig.mKeyboard.mCodes[logical][0]);
    if (down) mEngine->keyDown(vk);
    else mEngine->keyUp(vk);
  }
  cGameManager* game = nullptr;
  Info* info = nullptr;
};

TEST_F(SkarleInfoControl, OneDashChargeComesBackEvery540FramesOrFiftyTimesFasterWhenReloading) {
  cPlSkarleInfoControlnBase* control = guest<cPlSideSkarleInfoControln>();
  info->setDashCharges(1);
  // The timer gains 1 a frame, so 539 frames end one short of the charge.
  frames(539);
  EXPECT_EQ(info->mDashCharges, 1);
  EXPECT_FLOAT_EQ(info->mDashTimer, 539.0f);
  frames(1);
  EXPECT_EQ(info->mDashCharges, 2) << "at 540";
  EXPECT_FLOAT_EQ(info->mDashTimer, 0.0f);

  // The fast rate adds 50 a frame: ten frames give 500 and the eleventh 550, which passes 540. As
  // this fills the last charge, the 10 left over are dropped and the timer returns to 0.
  control->mFastRecharge = 1;
  frames(10);
  EXPECT_EQ(info->mDashCharges, 2) << "500 units after ten fast frames";
  frames(1);
  EXPECT_EQ(info->mDashCharges, 3) << "the last charge";
  EXPECT_EQ(control->mFastRecharge, 0) << "full charges end the fast phase";
  EXPECT_EQ(info->mDashTimer, 0.0f);

  control->mFastRecharge = 1;
  frames(1);
  EXPECT_EQ(control->mFastRecharge, 0) << "a reload at full charges ends at once";
  EXPECT_EQ(info->mDashCharges, 3);
}

TEST_F(SkarleInfoControl, TheSelectedGaugeRefills91FramesAfterItsLastDropOrWeaponChange) {
  cPlSkarleInfoControlnBase* control = guest<cPlSideSkarleInfoControln>();
  info->mSideWeapon = 3;
  frames(1);
  // The gauge is written directly, as a shot would lower it. The control notices by comparing with
  // the value it saw last, so this frame only starts the 90-unit delay.
  info->gauge(3) = 50.0f;
  frames(1);
  EXPECT_EQ(info->gauge(3), 50.0f) << "not in the frame in which it dropped";
  frames(89);
  EXPECT_EQ(info->gauge(3), 50.0f) << "the 90-unit delay is counted down first";
  frames(1);
  EXPECT_FLOAT_EQ(info->gauge(3), 51.0f) << "the first refill, 91 frames after the drop";
  frames(10);
  EXPECT_FLOAT_EQ(info->gauge(3), 61.0f) << "then one a frame";

  // Changing the weapon and the gauge together starts one new delay: the first frame sees the
  // change, 89 count down and the 91st refills by 1.
  info->gauge(1) = 30.0f;
  info->mSideWeapon = 1;
  frames(91);
  EXPECT_FLOAT_EQ(info->gauge(1), 31.0f) << "a weapon change restarts the delay";
  EXPECT_FLOAT_EQ(info->gauge(3), 61.0f) << "only the selected gauge refills";

  // The control consumes this flag in the frame that sees it, so a weapon that keeps running has
  // to set it again each frame to hold the refill back.
  control->mRestartDelay = 1;
  frames(1);
  EXPECT_FLOAT_EQ(info->gauge(1), 31.0f) << "a running support-unit weapon restarts it";
  EXPECT_EQ(control->mRestartDelay, 0);
  frames(90);
  EXPECT_FLOAT_EQ(info->gauge(1), 32.0f);

  // A rise is not a drop and starts no delay. The next frame adds 1 at once, and 100.5 is cut to
  // 100.
  info->gauge(1) = 99.5f;
  frames(1);
  EXPECT_EQ(info->gauge(1), 100.0f) << "clamped at 100";
}

TEST_F(SkarleInfoControl, TheTopViewGaugeWaits60UnitsAfterADropThenRefillsByAFifth) {
  cPlTopSkarleInfoControln* control = guest<cPlTopSkarleInfoControln>(cActWork::kViewTop);
  info->mTopWeapon = 2;
  frames(1);
  info->mTopGauge = 40.0f;
  frames(1);
  EXPECT_EQ(info->mTopGauge, 40.0f) << "the drop was seen this frame";
  // The drop frame counted 1 unit and these make 59, so the next frame completes 60 and refills in
  // that same frame.
  frames(58);
  EXPECT_EQ(info->mTopGauge, 40.0f);
  EXPECT_EQ(control->mTopRegenerating, 0);
  frames(1);
  EXPECT_FLOAT_EQ(info->mTopGauge, 40.2f) << "the drop frame counts down the first unit";
  EXPECT_EQ(control->mTopRegenerating, 1);
  frames(10);
  // Ten more fifths: 40.2 + 10 * 0.2 = 42.2. The repeated additions round, hence the tolerance.
  EXPECT_NEAR(info->mTopGauge, 42.2f, 1e-4);
  EXPECT_EQ(control->getGaugeIndex(), 6) << "top weapon 2 uses gauge 6";
}

TEST_F(SkarleInfoControl, ShortcutKeysSelectTheirSlotsWeaponAndTheFirstSlotWins) {
  guest<cPlSideSkarleInfoControln>();
  // A slot stores the weapon number plus one so that 0 can mean empty: 4 selects weapon 3 and 6
  // selects weapon 5.
  info->mShortcut[0] = 0;
  info->mShortcut[1] = 4;
  key(kKeyShortCut1, true);
  frames(1);
  EXPECT_EQ(info->mSideWeapon, 0) << "an empty slot changes nothing";
  key(kKeyShortCut1, false);
  key(kKeyShortCut2, true);
  frames(1);
  EXPECT_EQ(info->mSideWeapon, 3) << "slot value 4 selects weapon 3";
  // The key is let go for a frame so that both keys count as newly pressed together in the next
  // step.
  key(kKeyShortCut2, false);
  frames(1);
  info->mShortcut[0] = 6;
  key(kKeyShortCut1, true);
  key(kKeyShortCut2, true);
  frames(1);
  EXPECT_EQ(info->mSideWeapon, 5) << "both pressed: slot 0 wins";
  key(kKeyShortCut1, false);
  key(kKeyShortCut2, false);
  frames(1);
  info->mShortcut[2] = 2;
  EXPECT_EQ(info->mTopWeapon, 0) << "the side control never reads the top slots";
}

TEST_F(SkarleInfoControl, WithoutAGuestInformationTheControlDoesNothing) {
  cPlSkarleInfoControlnBase* control = guest<cPlSideSkarleInfoControln>();
  // This drops the information while the guest goes on running, so `update` has to cope with a
  // null instance each frame. The values still at 0 afterwards show that it left its own state
  // alone.
  game->setGuestInfo(0);
  ASSERT_EQ(Info::getInstance(), nullptr);
  frames(2);
  EXPECT_EQ(control->getGaugeIndex(), 0);
  EXPECT_EQ(control->mLastGaugeValue, 0.0f);
}

}  // namespace
