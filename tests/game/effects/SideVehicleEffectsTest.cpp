// The side-view vehicle effects: the muzzle flash's track, mirroring and
// master check, the escape's climb and thruster, and the tank particles'
// burst and homing.
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/effects/cEffSPL.h"
#include "game/effects/cEffVehicleMakers.h"
#include "game/player_shots/cPshEffects.h"
#include "tests/game/effects/EffectsTestEnv.h"
#include "tools/demo/QelDemoShots.h"
#include "tools/demo/QelDemoTank.h"

namespace {

class SideVehicleEffectsTest : public EffectTest {
 protected:
  // The base comes first: it sets up the game and the scene to which these two packages are added.
  void SetUp() override {
    EffectTest::SetUp();
    addPackage(qeldemo::kTankEffectPackage, qeldemo::tankEffectPackage());
    addPackage(qeldemo::kShellPackage, qeldemo::shellPackage());
  }
  // The particles now in task group 8.
  std::vector<cEffSPLTerrunParticle*> particles() {
    // The pointers are not counted references. They hold only until a frame removes a particle, so
    // a test that needs one for longer must take a handle.
    std::vector<cEffSPLTerrunParticle*> out;
    // The group holds other effects as well, so the cast picks out the particles and skips the
    // rest.
    for (const QelTaskNode::SPtr& c : group(8)->getChildren())
      if (auto* p = cEffSPLTerrunParticle::dtiCast(c.get())) out.push_back(p);
    return out;
  }
};

TEST_F(SideVehicleEffectsTest, AFlashPlaysItsTableTrackMirroredByFacingAndTurnedByItsAngle) {
  struct Case {
    int32_t index, facing;
    float angle;
    const char* track;
    float scaleX;
  };
  // Facing 1 gives an x scale of -1, facing 0 leaves it at 1. The angle is kept apart in the
  // material control, so it doesn't disturb the scale.
  const Case cases[] = {
      {2, 1, 0.0f, "G-Crusher_MuzzleFlash_RightUp", -1.0f},
      {1, 0, 90.0f, "G-Crusher_MuzzleFlash_Right", 1.0f},
      {0, 0, 0.0f, "KeyRifle_MuzzleFlash", 1.0f},
  };
  cActWork* shot = actorAt({50, 60, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.track);
    // Through the shots' seam, as a gun makes it.
    cWork* made = shotEffects().createMuzzleFlash({50, 60, 0}, c.facing, c.angle, c.index, shot);
    cEffSPLMF::SPtr flash(cEffSPLMF::dtiCast(made));
    ASSERT_TRUE(flash);
    EXPECT_EQ(flash->mWorkDef, cEffSPLMF::kWorkDef);
    frames(1);
    ASSERT_NE(flash->seq(), nullptr);
    EXPECT_EQ(flash->seq()->trackHash(), hashName(c.track));
    EXPECT_EQ(flash->mObjController.mScale.x, c.scaleX);
    EXPECT_EQ(flash->mMatControl->mAngle, c.angle);
    // With the frame already run this makes the track's length plus 3: one each for the request,
    // the kill flag and the removal.
    frames(static_cast<uint32_t>(qeldemo::kShotSparkLength) + 2);
    EXPECT_TRUE(ended(flash.get())) << "it plays once";
  }
}

TEST_F(SideVehicleEffectsTest, AFlashEndsAtOnceWithItsOwnerAndAnIndexOutsideTheTablePlaysNothing) {
  cActWork* shot = actorAt({50, 60, 0});
  cEffSPLMF::SPtr flash(cEffSPLMF::create({50, 60, 0}, 0, 0.0f, shot, 3));
  // Two frames into a 12-frame track, the flash is playing and far from its own end.
  frames(2);
  ASSERT_FALSE(ended(flash.get()));
  shot->setKill(true);
  int n = 0;
  while (!ended(flash.get()) && n < 20) frames(1), ++n;
  // The owner's kill, the flash's end request, its own kill: long before
  // its 12-frame track.
  EXPECT_EQ(n, 3);
  // This owner is left alive, so the end can't come from it. With no track to wait for, the flash
  // goes through the three steps of an ending from its first frame.
  cEffSPLMF::SPtr stray(cEffSPLMF::create({50, 60, 0}, 0, 0.0f, actorAt({0, 0, 0}), 9));
  n = 0;
  while (!ended(stray.get()) && n < 20) frames(1), ++n;
  EXPECT_EQ(n, 3);
}

TEST_F(SideVehicleEffectsTest, TheEscapeClimbsFasterAfterSixtyFramesWithOneThrusterAndFliesOnWithoutItsVehicle) {
  cActWork* vehicle = actorAt({100, 40, 0});
  cEffSPLEscape::SPtr escape(cEffSPLEscape::create(vehicle));
  EXPECT_EQ(escape->getParent(), group(8));
  frames(1);
  // The escape starts 12 to the left of its vehicle: 100 - 12 = 88.
  EXPECT_FLOAT_EQ(escape->mObjController.mPosition.x, 88.0f);
  EXPECT_TRUE(escape->isFacingLeft());
  float speed = 0.0f;
  int thrusters = 0;
  // Frame 1 has already run above, so the loop counts from 2 and `f` is the escape's age in
  // frames. Frames 2 to 59 add 0.1 each, 5.8 in all; frames 60 to 80 add 0.2 each, 4.2 in all.
  for (int f = 2; f <= 80; ++f) {
    const float before = escape->mSpeed;
    // Killed halfway to the change at frame 60, so both the faster climb and the thruster must
    // come without the vehicle.
    if (f == 30) vehicle->setKill(true);
    frames(1);
    speed = escape->mSpeed;
    EXPECT_NEAR(speed - before, f < 60 ? 0.1f : 0.2f, 1e-4f) << "frame " << f;
    thrusters = 0;
    for (const QelTaskNode::SPtr& c : group(8)->getChildren())
      if (auto* e = cEffWork00::dtiCast(c.get()); e != nullptr && e->master() == escape.get()) ++thrusters;
    EXPECT_EQ(thrusters, f < 60 ? 0 : 1) << "frame " << f;
  }
  EXPECT_FALSE(ended(escape.get())) << "it never ends by itself";
}

TEST_F(SideVehicleEffectsTest, ParticlesBurstWithinTheirRangesByFacing) {
  cActWork* tank = actorAt({100, 40, 0});
  // The low bit of `i` alternates the facing, giving 20 particles each way. The two speed ranges
  // below are mirror images: -14.5 to 5.5 for left, -5.5 to 14.5 for right.
  for (int i = 0; i < 40; ++i) cEffSPLTerrunParticle::create({100, 40, 0}, tank, 0, 0, i & 1);
  frames(1);
  const std::vector<cEffSPLTerrunParticle*> all = particles();
  ASSERT_EQ(all.size(), 40u);
  for (cEffSPLTerrunParticle* p : all) {
    if (p->isFacingLeft()) {
      EXPECT_GE(p->mBurstVx, -14.5f);
      EXPECT_LE(p->mBurstVx, 5.5f);
    } else {
      EXPECT_GE(p->mBurstVx, -5.5f);
      EXPECT_LE(p->mBurstVx, 14.5f);
    }
    EXPECT_GE(p->mBurstTime, 10.0f);
    EXPECT_LE(p->mBurstTime, 18.0f);
  }
  // They home in on the tank and end there.
  frames(120);
  EXPECT_TRUE(particles().empty());
}

TEST_F(SideVehicleEffectsTest, AParticleEndsOnItsFirstHomingFrameWithoutItsOwnerOrFarOffTheScreen) {
  cActWork* tank = actorAt({100, 40, 0});
  cEffSPLTerrunParticle::create({100, 40, 0}, tank, 0, 0, 0);
  frames(1);
  QelTaskNode::SPtr orphan(particles().at(0));
  const float burst = particles().at(0)->mBurstTime;
  tank->setKill(true);
  // The cast drops the fraction, so a burst of 12.7 steps 12 frames. The owner is already gone,
  // yet the particle only reacts once it starts homing.
  frames(static_cast<uint32_t>(burst));
  EXPECT_FALSE(ended(orphan.get())) << "still bursting";
  frames(2);
  EXPECT_TRUE(ended(orphan.get()));

  cActWork* owner = actorAt({100, 40, 0});
  cEffSPLTerrunParticle::create({100, 40, 0}, owner, 0, 0, 0);
  frames(1);
  // The first particle has left the group by now, so index 0 is the new one.
  cEffSPLTerrunParticle* far = particles().at(0);
  QelTaskNode::SPtr hold(far);
  // Longer than the longest burst of 18 frames, so the particle is homing when it is moved.
  frames(20);
  ASSERT_FALSE(ended(far));
  far->setPosition(5000.0f, 40.0f, 0.0f);
  // Makes sure that the new place really is beyond 200 from the screen, or the end below would
  // prove nothing about distance.
  ASSERT_GT(QelSSceneContext::getInstance()->getOffScreenDistance(far->mObjController.mPosition), 200.0f);
  frames(2);
  EXPECT_TRUE(ended(far));
  // The living owner rules out the other cause of an early end, tested above.
  EXPECT_FALSE(ended(owner));
}

}  // namespace
