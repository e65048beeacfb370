// The side-view guest on a fixture stage: its owned controls, its moves and
// reloads, the Cantra damage rule, the laser's rhythm, the beam's blocks
// and Fumiro's swing and payment.
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cKeyConfig.h"
#include "game/guest/cAtari_ObjSeq.h"
#include "game/guest/cEffSkarle_WarUrn_Side_Control.h"
#include "game/guest/cPlSSkarle.h"
#include "game/guest/cPlSkarleInfoControl.h"
#include "game/guest/cPlWork_FumiroControl.h"
#include "game/guest/cPl_PaletteControlBase.h"
#include "game/guest/cPsh_Skarle_S02Control.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"
#include "game/guest/cPsh_Skarle_PhotonLaser.h"
#include "tests/game/players/SidePlayerFixture.h"
#include "tools/demo/QelDemoSkarle.h"

namespace {

using Info = cPlSkarleInformation;
float y(cWork* w) { return w->mObjController.mPosition.y; }
bool doing(cPlSideBase* p, const char* action) { return p->mActionHash == hashName(action); }

// The fixture shares one guest information object, reached through `info`, with the guest each
// test spawns. Tests change charges through `info` and read the result on the player's own
// controls.
class SideSkarle : public SidePlayerTest {
 protected:
  // The effect, body and War Urn packages are registered before a test can spawn a guest. `info`
  // is read after `setGuestInfo(7)`, which creates the object, and the assertion stops a test
  // before it could use a null pointer.
  void SetUp() override {
    SidePlayerTest::SetUp();
    addPackage(qeldemo::kSkarleBodyPackage, qeldemo::skarleBodyPackage());
    addPackage(qeldemo::kSkarleEffectPackage, qeldemo::skarleEffectPackage());
    addPackage(qeldemo::kSkarleWarUrnPackage, qeldemo::skarleWarUrnPackage());
    game->setGuestInfo(7);
    info = Info::getInstance();
    ASSERT_NE(info, nullptr);
  }
  // Builds the flat stage, spawns the guest at y 16, which the jump test takes as floor level, and
  // runs three frames so that a test starts from a settled standing guest.
  cPlSSkarle* guest(const QelVec3& at = QelVec3(100.0f, 16.0f, 0.0f)) {
    flatStage();
    cPlSSkarle* p = side<cPlSSkarle>(at);
    frames(3);
    return p;
  }
  Info* info = nullptr;
};

}  // namespace

TEST_F(SideSkarle, EndingThePlayerFreesEveryOwnedControl) {
  cPlSSkarle* p = guest();
  // Weak pointers do not keep the controls alive, so after the player ends they read null exactly
  // when nothing else still owns a control.
  std::vector<QelTWeakPointer<QelObject>> controls;
  for (QelObject* c : std::initializer_list<QelObject*>{p->mInfoControl.get(), p->mLockOn.get(), p->mLaser.get(),
                                                        p->mFumiro.get(), p->mSubWeapon.get(), p->mSupportUnit.get(),
                                                        p->mPalette.get()})
    controls.emplace_back(c);
  EXPECT_EQ(p->getSeqTrack(), hashName("Wait"));
  // The kill mark takes effect while frames run, so the pointers are read two frames later.
  p->setKill(true);
  frames(2);
  for (size_t i = 0; i < controls.size(); ++i) EXPECT_EQ(controls[i].get(), nullptr) << "control " << i;
}

TEST_F(SideSkarle, ItsHitShapesAreTheRegisteredHitShapeObjectPlayingAtari) {
  cPlSSkarle* p = guest();
  const QelDTI* record = QelDTI::findByName("cAtari_ObjSeq");
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(p->mHitShapeSeq);
  // Comparing the type records demands the exact registered class; an object of a derived class
  // would fail here.
  EXPECT_EQ(p->mHitShapeSeq->getDTI(), record);
  QelObjSeq* seq = p->mHitShapeSeq->mSeq.get();
  ASSERT_NE(seq, nullptr);
  EXPECT_EQ(seq->trackHash(), hashName("Atari"));
}

TEST_F(SideSkarle, JumpsEightyPixelsAndWalksWithoutInertia) {
  cPlSSkarle* p = guest();
  float peak = 0.0f;
  // Jump stays held for all 50 frames because letting it go cuts the rise, and the peak would then
  // fall short of 80.
  hold(kKeyJump, true);
  for (int i = 0; i < 50; ++i) {
    frames(1);
    // The height is sampled after each frame and measured from the floor at y 16, so the peak is
    // the highest frame position, not a computed apex. That is one reason for the tolerance of 6
    // pixels.
    peak = std::max(peak, y(p) - 16.0f);
  }
  hold(kKeyJump, false);
  EXPECT_NEAR(peak, 80.0f, 6.0f);
  // The guest has to be back on the ground before walking is measured, hence the wait and the hard
  // assertion.
  frames(60);
  ASSERT_TRUE(p->isGrounded());
  hold(kKeyMultiRight, true);
  frames(2);
  EXPECT_FLOAT_EQ(move(p)->mSpeed.x, 1.9f) << "full walking speed on the first frames";
  hold(kKeyMultiRight, false);
  // One frame after the release the speed must be exactly 0, so there is no slowing-down phase,
  // just as there was no acceleration phase.
  frames(1);
  EXPECT_FLOAT_EQ(move(p)->mSpeed.x, 0.0f);
}

TEST_F(SideSkarle, DownHeldCrouchesAfterSevenFramesAndADoubleTapReloads) {
  cPlSSkarle* p = guest();
  hold(kKeyMultiDown, true);
  // The key has been held for 5 frames here and for 9 at the next check, so the pair brackets the
  // limit of 7 without depending on the exact frame.
  frames(5);
  EXPECT_FALSE(doing(p, "coActionCrouch")) << "held less than 7 frame units";
  frames(4);
  EXPECT_TRUE(doing(p, "coActionCrouch"));
  hold(kKeyMultiDown, false);
  // The jump leaves the crouch, and the 60 frames after it also let the long first press of down
  // grow too old to count as the first half of a double tap.
  hold(kKeyJump, true);
  frames(2);
  hold(kKeyJump, false);
  frames(60);
  ASSERT_TRUE(p->isGrounded());
  // One charge of three leaves two missing. At the fast rate these need about 21.6 units, so the
  // reload is still short of charges at the check after the ten pushing frames.
  info->setDashCharges(1);
  // A tap takes two frames, so with the three after it the second press comes 5 frames after the
  // first, well inside the reload window.
  tap(kKeyMultiDown);
  frames(3);
  tap(kKeyMultiDown);
  frames(1);
  EXPECT_TRUE(doing(p, "coActionReload"));
  EXPECT_EQ(p->stateCode(), cPlSSkarle::kStateReload);
  // The reload does not add charges itself: it sets this flag, and the information control then
  // runs the recharge timer fast.
  EXPECT_EQ(p->mInfoControl->mFastRecharge, 1);
  // Missing charges: pushing does not end the reload before its 30 units.
  hold(kKeyMultiRight, true);
  frames(10);
  EXPECT_TRUE(doing(p, "coActionReload"));
  // With the frames already spent this passes 30 units, and the charges are full by then too, so
  // nothing holds the reload any longer.
  frames(25);
  EXPECT_FALSE(doing(p, "coActionReload"));
  hold(kKeyMultiRight, false);
}

TEST_F(SideSkarle, JumpInTheAirHoversAndAGroundDashEndsAfterSixteenUnits) {
  cPlSSkarle* p = guest();
  hold(kKeyJump, true);
  frames(10);
  // Hovering needs a new press in the air. The key is therefore released for a frame first, since
  // holding it on would merely continue the jump.
  hold(kKeyJump, false);
  frames(1);
  tap(kKeyJump);
  frames(1);
  EXPECT_TRUE(doing(p, "coActionHovering"));
  EXPECT_EQ(p->stateCode(), cPlSSkarle::kStateHover);
  // The start height is taken once the hover runs. Four frames may then sink the guest by more
  // than 0 but less than 3 pixels, which tells a hover from both a standstill and a fall.
  const float before = y(p);
  frames(4);
  EXPECT_LT(y(p), before) << "a slow descent";
  EXPECT_GT(y(p), before - 3.0f);
  // The same key that starts the hover ends it, and the guest drops back to the normal action.
  tap(kKeyJump);
  frames(1);
  EXPECT_TRUE(doing(p, "coActionNormal"));
  frames(90);
  ASSERT_TRUE(p->isGrounded());
  hold(kKeyWepChange, true);
  frames(2);
  EXPECT_TRUE(doing(p, "coActionGroundDash"));
  EXPECT_FLOAT_EQ(p->mSpeedFactor, cPlSSkarle::kDashFactor);
  // With the 2 frames before, this is frame 16 of the dash; the next check is at frame 18. The key
  // stays held throughout, so the dash ends by its own time and not by a release.
  frames(14);
  EXPECT_TRUE(doing(p, "coActionGroundDash"));
  frames(2);
  EXPECT_TRUE(doing(p, "coActionNormal"));
  hold(kKeyWepChange, false);
}

TEST_F(SideSkarle, TheCantraModeHalvesDamageToAtLeastOne) {
  cPlSSkarle* p = guest();
  ASSERT_TRUE(p->mSupportUnit->mPibBo);
  p->mSupportUnit->mPibBo->mMode = 1;
  // Halving is an integer division with a floor of 1: 3 gives 1, 1 would give 0 and is raised to
  // 1, 8 gives 4. A hit with the forced flag skips the rule and keeps its 3.
  const struct {
    int16_t damage;
    uint32_t flags;
    int16_t taken;
  } cases[] = {{3, 0, 1}, {1, 0, 1}, {8, 0, 4}, {3, cHitResultData::kForcedKind2, 3}};
  for (const auto& c : cases) {
    cHitResultData r;
    r.mDamage = c.damage;
    r.mFlags = c.flags;
    // Cleared for each case so that no leftover invincibility can bear on the damage being
    // compared; the filter changes `r` in place.
    p->mInvincibleTime = 0.0f;
    p->filterTakenDamage(QelHitContact(), r);
    EXPECT_EQ(r.mDamage, c.taken) << "damage " << c.damage << " flags " << c.flags;
  }
}

namespace {

class cCountingLaser : public cPsh_Skarle_PhotonLaser_ControlBase {
 public:
  // Counting in place of firing lets the base class's `update` run its timing with a null lock-on
  // control, since nothing here touches the arguments.
  void fire(cWork*, cPsh_Skarle_LockOnWork_Control*) override { ++shots; }
  int shots = 0;
};

}  // namespace

TEST_F(SideSkarle, AHeldLaserFiresAtZeroSeventeenTwentyFourThirtyOne) {
  cPlSSkarle* p = guest();
  cCountingLaser laser;
  std::vector<int> fired;
  // The press flag is true on frame 0 only, while the held flag stays true. The first repeat comes
  // 17 frames after the press and later ones every 7: 17 + 7 = 24, 24 + 7 = 31.
  for (int frame = 0; frame < 32; ++frame)
    if (laser.update(p, nullptr, frame == 0, true)) fired.push_back(frame);
  EXPECT_EQ(fired, (std::vector<int>{0, 17, 24, 31}));
  // A fresh press fires once the last shot is 7 frames old.
  for (int frame = 32; frame < 38; ++frame) laser.update(p, nullptr, false, false);
  // The last shot was at 31 and the loop above covers 32 to 37, so this call is frame 38 and the
  // shot is 38 - 31 = 7 frames old.
  EXPECT_TRUE(laser.update(p, nullptr, true, true));
}

TEST_F(SideSkarle, TheBeamPassesKindEighteenAndTheTopViewPassesMore) {
  // Low byte 16: a full solid cell. The map-code kinds come from the table.
  EXPECT_TRUE(cPsh_Skarle_PhotonLaser_Hit::isBlockCode(0x10u, 0));
  EXPECT_FALSE(cPsh_Skarle_PhotonLaser_Hit::isBlockCode(0x0u, 0));
  EXPECT_EQ(cPsh_Skarle_PhotonLaser_Control_Top::muzzleOffset(4, 0).x, 19.0f);
  EXPECT_EQ(cPsh_Skarle_PhotonLaser_Control_Top::muzzleOffset(4, 4).x, 30.0f);
  // Index 9 is treated as 0, so this reads the same entry as (0, 1) and never reaches past the
  // table.
  EXPECT_EQ(cPsh_Skarle_PhotonLaser_Control_Top::muzzleOffset(9, 1).x, -20.0f) << "an index out of range reads 0";
  EXPECT_EQ(cPsh_Skarle_PhotonLaser_Control_Top::directionAngle(1), 270.0f);
}

TEST_F(SideSkarle, FumiroSwingsFourHalfWavesOfShrinkingHeight) {
  // A half wave lasts 13 frames: it starts at 0, 13, 26 and 39 and peaks 6 frames later, at 6, 19,
  // 32 and 45. Each peak loses a quarter of the first, so 8 becomes 6, 4 and 2. Frame 12 ends the
  // first wave and 13 starts the second, hence two zeros; 53 lies past the last wave.
  const struct {
    int frame;
    float side8;
  } cases[] = {{6, 8.0f}, {12, 0.0f}, {13, 0.0f}, {19, 6.0f}, {32, 4.0f}, {45, 2.0f}, {53, 0.0f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(cEffSkarle_Fumiro_Damage::swingAt(c.frame, 8.0f), c.side8, 1e-4f) << "frame " << c.frame;
    // The width argument scales the curve linearly: at frame 19 a width of 8 gives 6, and a width
    // of 16 gives 12.
    EXPECT_NEAR(cEffSkarle_Fumiro_Damage::swingAt(c.frame, 16.0f), c.side8 * 2.0f, 1e-4f) << "frame " << c.frame;
  }
}

TEST_F(SideSkarle, FumiroTakesAHitForChargesAndGrantsInvincibilityAfterTheSwing) {
  cPlSSkarle* p = guest();
  info->setDashCharges(1);
  cPlWork_FumiroControl_Side& f = *p->mFumiro;
  // One fresh ordinary contact is enough to count as a hit. `takesHit` answers whether Fumiro
  // takes it; the swing and the payment begin with the separate call to `activate`.
  cHitContactGroup group;
  group.mFresh = 1;
  group.mOrdinary.push_back(QelHitContact());
  EXPECT_TRUE(f.takesHit(p, group));
  // Mode 0 asks two charges, but one suffices to start: 1 - 2 would be -1 and is clamped to 0.
  f.activate(p, 8.0f, 0);
  EXPECT_EQ(info->mDashCharges, 0) << "two charges asked, the count clamps at 0";
  EXPECT_TRUE(f.isAbsorbing());
  // No charge is left at this point, so the running swing alone makes this true. Once the swing is
  // over, the same question at the end of the test gives false.
  EXPECT_TRUE(f.takesHit(p, group)) << "every hit during the swing";
  frames(1);
  // Zeroed during the swing, so a positive time afterwards can only have been granted later, when
  // the swing ends.
  p->mInvincibleTime = 0.0f;
  // The limit of 60 frames keeps a swing that never ends from hanging the test; the check below
  // then fails instead.
  for (int i = 0; i < 60 && f.isAbsorbing(); ++i) frames(1);
  EXPECT_FALSE(f.isAbsorbing());
  frames(1);
  EXPECT_GT(p->mInvincibleTime, 0.0f);
  EXPECT_EQ(f.mTrail.get(), nullptr) << "no charge left: no trail";
  EXPECT_FALSE(f.takesHit(p, group));
}

TEST_F(SideSkarle, EachActionCodePicksItsTrackAndItsAttackVariant) {
  cPlSSkarle* p = guest();
  // In code 17 a second level of 4 to 7 picks a turn track whatever the first level is: 1 and 2
  // both appear with turns. With a second level of 0 the first level decides. Codes 5, 13 and 19
  // keep their plain track even while attacking.
  const struct {
    uint8_t code, level1, level2;
    bool attack;
    uint32_t status;
    const char* track;
  } cases[] = {
      {0, 0, 0, false, 0, "Wait"},
      {0, 0, 0, true, 0, "Attack"},
      {0, 0, 0, false, cPlSideBase::kStatusLanding, "Landing"},
      {0, 0, 0, false, cPlSideBase::kStatusLanding | cPlSideBase::kStatusGotOff, "GetOff_Landing"},
      {0, 0, 0, true, cPlSideBase::kStatusLanding, "Landing_Attack"},
      {1, 0, 0, true, 0, "Move_Attack"},
      {2, 0, 0, false, 0, "Jump"},
      {2, 0, 0, false, cPlSideBase::kStatusGotOff, "GetOff"},
      {3, 0, 0, true, 0, "Fall_Attack"},
      {4, 0, 0, false, 0, "Swimming"},
      {5, 0, 0, true, 0, "Damage"},
      {7, 0, 0, false, 0, "Death"},
      {8, 0, 0, false, 0, "LookingBack"},
      {10, 0, 0, true, 0, "Syagami_Attack"},
      {11, 0, 0, false, 0, "SyagamiMove"},
      {13, 0, 0, true, 0, "Climb"},
      {15, 0, 0, true, 0, "Dash_Attack"},
      {16, 0, 0, false, 0, "Hovering"},
      {17, 0, 0, false, 0, "RiftSprint"},
      {17, 1, 4, false, 0, "RiftSprint_TurnUp"},
      {17, 2, 5, false, 0, "RiftSprint_TurnDown"},
      {17, 2, 6, false, 0, "RiftSprint_TurnTop"},
      {17, 1, 7, false, 0, "RiftSprint_TurnUnder"},
      {17, 2, 0, false, 0, "RiftSprint_Down"},
      {17, 3, 0, false, 0, "RiftSprint_Front"},
      {18, 0, 0, false, 0, "ReloadCrash"},
      {18, 1, 0, false, 0, "ReloadCrash_Landing"},
      {19, 0, 0, true, 0, "Reload"},
      {20, 1, 0, false, 0, "RiftSprint_Front"},
      {20, 2, 0, false, 0, "RiftSprint_Back"},
      {20, 0, 0, false, 0, "RiftSprint_Touch"},
  };
  for (const auto& c : cases) {
    p->mStateCode[0] = c.code;
    p->mStateCode[1] = c.level1;
    p->mStateCode[2] = c.level2;
    // A running attack is known by its timer being above 0, so 5 selects the attack variant and 0
    // the plain track.
    p->mAttackTimer = c.attack ? 5.0f : 0.0f;
    // The whole status word is replaced, not just a bit set, so landing or got-off bits from one
    // case cannot reach the next.
    p->mSideStatus = c.status;
    EXPECT_EQ(p->getSeqTrack(), hashName(c.track)) << "code " << +c.code << "/" << +c.level1 << "/" << +c.level2
                                                   << " expects " << c.track;
  }
  p->mStateCode[0] = 2;
  p->mStateCode[1] = p->mStateCode[2] = 0;
  p->mAttackTimer = 0.0f;
  // Code 2 gives "Jump" in the table above; the kick flag overrides it while the state code stays
  // the same.
  p->mKickClimb = 1;
  EXPECT_EQ(p->getSeqTrack(), hashName("KickClimb"));
  p->mStateCode[0] = 17;
  p->mStateCode[1] = 1;
  p->mStateCode[2] = 6;
  EXPECT_EQ(p->getSeqOffset().y, 14.0f) << "the ceiling turn's offset";
}

TEST_F(SideSkarle, TwoDownPressesWithinTheWindowRequestAReloadForOneFrame) {
  // The gap is the number of frames from one press to the next: 29 is the last that still counts
  // as a double tap, 30 the first that does not.
  const struct {
    int gap;
    bool reloads;
  } cases[] = {{29, true}, {30, false}};
  for (const auto& c : cases) {
    // Each case gets its own guest, so presses from the case before cannot count as the first tap.
    cPlSSkarle* p = guest();
    info->setDashCharges(0);
    tap(kKeyMultiDown);  // the press and a frame without it
    // The tap has already used two frames. For a gap of 29 that leaves 27, and the next press
    // falls exactly 29 frames after the first.
    frames(c.gap - 2);
    hold(kKeyMultiDown, true);
    // Jump goes down in the same frame as the second press, so the reload and the jump compete and
    // the order of precedence shows.
    hold(kKeyJump, true);
    frames(1);
    EXPECT_EQ(p->mReloadRequest, c.reloads ? 1 : 0) << "gap " << c.gap;
    hold(kKeyMultiDown, false);
    hold(kKeyJump, false);
    frames(1);
    EXPECT_EQ(p->mReloadRequest, 0) << "one frame only, gap " << c.gap;
    if (c.reloads) {
      EXPECT_TRUE(doing(p, "coActionReload")) << "the reload wins over the jump";
      EXPECT_LE(move(p)->mFallVelocity.y, 0.0f);
    }
    p->setKill(true);
    frames(2);
  }
}

TEST_F(SideSkarle, FumiroInTheTopViewCostsOneChargeInTheLightMode) {
  cPlSSkarle* p = guest();
  info->setDashCharges(2);
  // This control is not one the guest owns, so no frame runs it: the test calls `update` and
  // `activate` by hand and the guest serves as the player.
  cPlWork_FumiroControl_Top top;
  top.update(p);
  EXPECT_NE(top.mTrail.get(), nullptr) << "the trail while a charge remains";
  // The last argument picks the mode. Here 1 costs a single charge, 2 - 1 = 1, where mode 0 in the
  // side-view test asks two.
  top.activate(p, 16.0f, 1);
  EXPECT_EQ(info->mDashCharges, 1);
  // A charge remains, so it is the running swing and not the count that refuses.
  EXPECT_FALSE(top.canActivate(p)) << "never ready during a swing";
  // Cancelling ends the swing and drops the trail at once, although the charge that is left would
  // otherwise keep a trail.
  top.cancel();
  EXPECT_FALSE(top.isAbsorbing());
  EXPECT_EQ(top.mTrail.get(), nullptr);
}

TEST_F(SideSkarle, JumpInTheAirBesideAWallKicksOffItAndAReleaseCutsTheRise) {
  // A wall three tiles high right of the guest, who faces it.
  std::vector<std::string> rows(11, std::string(26, '.'));
  // Rows run from top to bottom: 11 empty, 3 with the wall and 1 of floor. With 16-pixel tiles the
  // wall in column 8 begins at x 128, 6 pixels from the guest at 122 and so within the 7-pixel
  // reach.
  for (int i = 0; i < 3; ++i) rows.push_back("........#.................");
  rows.push_back(std::string(26, '#'));
  stage(rows);
  cPlSSkarle* p = side<cPlSSkarle>(QelVec3(122.0f, 16.0f, 0.0f));
  frames(3);
  hold(kKeyJump, true);
  // Eight frames leave the guest still rising, so the check after the release shows a cut and not
  // the natural top of the jump.
  frames(8);
  hold(kKeyJump, false);
  frames(1);
  EXPECT_LE(move(p)->mFallVelocity.y, 0.0f) << "the release cut the rise";
  hold(kKeyJump, true);
  frames(1);
  EXPECT_EQ(p->mKickClimb, 1);
  EXPECT_GT(move(p)->mFallVelocity.y, 0.0f);
  // The kick is flagged on the frame of the press; its direction and the push away from the wall
  // are read one frame later.
  frames(1);
  EXPECT_FALSE(doing(p, "coActionHovering")) << "a wall within 7 pixels: a kick, not a hover";
  EXPECT_EQ(p->mKickDirection, -1.0f) << "away from the wall";
  EXPECT_LT(p->mObjController.mPosition.x, 122.0f) << "pushed off";
  hold(kKeyJump, false);
  frames(1);
  EXPECT_EQ(p->mKickClimb, 0) << "releasing jump cuts the kick's rise too";
}

TEST_F(SideSkarle, AReloadCrashHoldsTheLandingUntilTheChargesAreFull) {
  cPlSSkarle* p = guest();
  hold(kKeyJump, true);
  frames(12);
  hold(kKeyJump, false);
  // Emptied in the air, just before the double tap, so the reload crash has the most to recharge.
  info->setDashCharges(0);
  tap(kKeyMultiDown);
  tap(kKeyMultiDown);
  EXPECT_EQ(p->stateCode(), cPlSSkarle::kStateReloadCrash);
  // The loop waits for the ground but gives up after 60 frames, so a crash that never lands fails
  // below and does not hang.
  for (int i = 0; i < 60 && !p->isGrounded(); ++i) frames(1);
  frames(2);
  EXPECT_EQ(p->stateCode(1), 1) << "the landing track";
  // Three missing charges take 32.4 frame units at the fast rate: past the
  // landing's 30.
  frames(30);
  EXPECT_TRUE(doing(p, "coActionReloadCrash"));
  // The exact frame of the end is left open within 20 frames; what matters is that the action ends
  // by itself and that the charges are then at their maximum.
  for (int i = 0; i < 20 && doing(p, "coActionReloadCrash"); ++i) frames(1);
  EXPECT_TRUE(doing(p, "coActionNormal"));
  EXPECT_EQ(info->mDashCharges, getSkarleDashChargeMax());
}

TEST_F(SideSkarle, AGroundReloadWithFullChargesEndsWhenThePlayerPushes) {
  cPlSSkarle* p = guest();
  // No charges are set because a new guest information starts full. The reload still begins, but
  // pushing ends it within two frames, unlike the case with missing charges.
  tap(kKeyMultiDown);
  tap(kKeyMultiDown);
  ASSERT_TRUE(doing(p, "coActionReload"));
  frames(2);
  hold(kKeyMultiLeft, true);
  frames(2);
  EXPECT_TRUE(doing(p, "coActionNormal"));
  hold(kKeyMultiLeft, false);
}
