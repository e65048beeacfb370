// The second form's glow, smoke and after-image: when each goes idle, what
// it shows and sounds, and how it follows its owner.
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "game/final_boss/BsWork07Effects.h"
#include "game/final_boss/BsWork07Shells.h"
#include "tests/game/final_boss/Bs07SecondFixture.h"

namespace {

using BsWork07::SecondForm::cEffect;
using BsWork07::SecondForm::cShellEffect;
using BsWork07::SecondForm::cAfterimage;
using BsWork07::SecondForm::cNormalShell;


// Switches the reusable effect actors on and off and checks which track, sound, visibility and
// opacity each step leaves. An effect is spawned idle, started through its own start method and
// advanced by at least one frame before its state is read. An action hash of 0 means idle: the
// actor stays alive and can be started again, which the glow and after-image tests do on the same
// object.
class Bs07EffectsTest : public Bs07SecondTest {
 protected:
  void SetUp() override {
    Bs07SecondTest::SetUp();
    arena();
    player = playerAt(QelVec3(64, 40, 0));
    frames(1);
  }
  cEffect* glow(cWork* target) {
    // The glow is spawned at its target's position, or at a fixed point when the target is null.
    // The target is assigned after the spawn, before the caller runs a frame.
    cEffect* e = spawn(new cEffect(0, 0, 0, 0), target ? pos(target) : QelVec3(200, 100, 0), kEffects);
    e->mTarget = target;
    return e;
  }
  cTestPlayer* player = nullptr;
};

TEST_F(Bs07EffectsTest, TheChargeGlowGoesIdleAtOnceTheAuraOnlyAfterItsFade) {
  cEffect* e = glow(player);
  e->startActionActive(cEffect::kCharge);
  frames(1);
  EXPECT_EQ(e->currentTrack(), h("charge_eff"));
  EXPECT_EQ(e->mSoundControl->mLabel, 0x48aa31ccu);
  EXPECT_EQ(e->mVisible, 1);
  e->startActionInactive();
  frames(1);
  EXPECT_EQ(e->mActionHash, 0u) << "no fade for the charge glow";
  EXPECT_EQ(e->mVisible, 0);

  e->startActionActive(cEffect::kAura);
  frames(1);
  EXPECT_EQ(e->currentTrack(), h("aura"));
  e->startActionInactive();
  frames(1);
  EXPECT_EQ(e->currentTrack(), h("aura_end"));
  e->startActionInactive();  // a second call while it fades changes nothing
  const int fade = until([&] { return e->mActionHash == 0; }, 60);
  // One frame of the fade has run before this count begins, hence the track length less one. The
  // repeated call above would lengthen the count if it restarted the fade.
  EXPECT_NEAR(fade, int(qeldemo::kBs07AuraEndLength) - 1, 1);
  EXPECT_EQ(e->mVisible, 0);
}

TEST_F(Bs07EffectsTest, TheAuraFadeAsAModeOfItsOwnMakesNoSound) {
  cEffect* e = glow(player);
  e->startActionActive(cEffect::kAuraEnd);
  frames(1);
  EXPECT_EQ(e->currentTrack(), h("aura_end"));
  EXPECT_EQ(e->mSoundControl->mLabel, cWorkSoundControl::kNone);
  EXPECT_EQ(e->mActionHash, h("coActionActive")) << "shown until turned off";
}

TEST_F(Bs07EffectsTest, AGlowFollowsItsOwnerAndStaysWhereItWasWhenTheOwnerEnds) {
  cNormalShell* owner = spawn(new cNormalShell(0, 0, 0, 0), QelVec3(200, 200, 0), kShots, 1);
  owner->mAngle = 90.0f;
  cEffect* e = glow(owner);
  frames(3);
  // The owner flies upward and the glow may trail it by one frame of flight, so the tolerance is 6
  // units plus a rounding margin.
  EXPECT_NEAR(pos(e).y, pos(owner).y, 6.0f + 1e-3f) << "at most a frame behind";
  EXPECT_GT(pos(e).y, 200.0f);
  EXPECT_EQ(e->mDirection, 1);
  owner->setKill(true);
  frames(1);
  // The reference position is read a frame after the kill, when any last catch-up step is done, so
  // the next five frames must add no movement.
  const QelVec3 last = pos(e);
  frames(5);
  EXPECT_NEAR(pos(e).y, last.y, 1e-3f);
  EXPECT_FALSE(e->isKill());
}

TEST_F(Bs07EffectsTest, AnAfterImageFadesInFiveFramesAndARestartIsFullyOpaqueAgain) {
  cAfterimage* a = spawn(new cAfterimage(0, 0, 0, 0), QelVec3(200, 40, 0), kEffects);
  a->startActionMain(3.0f, cAfterimage::kBack);
  frames(3);
  EXPECT_EQ(track(a->mObjSeq.get()), h("move_back_eff"));
  EXPECT_LT(a->mObjController.mColor[3], 0.8f);
  a->startActionMain(1.0f, cAfterimage::kTurn);
  frames(1);
  EXPECT_EQ(track(a->mObjSeq.get()), h("move_turn_eff"));
  // One frame of a five-frame fade from full opacity leaves 1 - 1/5 = 0.8. Continuing from the
  // faded value, already below 0.8, would give less.
  EXPECT_NEAR(a->mObjController.mColor[3], 0.8f, 0.05f) << "restarted from full opacity";
  ASSERT_GT(until([&] { return a->mActionHash == 0; }, 10), 0);
  EXPECT_NEAR(a->mObjController.mColor[3], 0.0f, 1e-3f);
  EXPECT_FALSE(a->isKill()) << "kept for reuse";
}

TEST_F(Bs07EffectsTest, ASmokePuffIsIdleAgainWhenItsTrackEnds) {
  cShellEffect* s = spawn(new cShellEffect(0, 0, 0, 0), QelVec3(200, 40, 0), kEffects);
  s->startActionActive();
  frames(1);
  EXPECT_EQ(track(s->mObjSeq.get()), h("smoke"));
  EXPECT_EQ(s->mVisible, 1);
  const int n = until([&] { return s->mActionHash == 0; }, 40);
  EXPECT_NEAR(n, int(qeldemo::kBs07SmokeLength) - 1, 1);
  EXPECT_EQ(s->mVisible, 0);
}

}  // namespace
