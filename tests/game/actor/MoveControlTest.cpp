/*
 * Checks the move controls, objects that steer an acting work by setting velocities on its
 * position channels. A test configures a control, hands it over with setMoveControl, runs frames
 * and then compares the work's position, its tween channels and the control's mActive flag. The
 * casting, factory and angle tests need no scene; the others use the fixture's running scene. The
 * side-view tests also draw a tile floor, because jumps and walks depend on ground and wall
 * contact.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "game/actor/cAngleMoveControls.h"
#include "game/actor/cSideMoveControl.h"
#include "tests/game/actor/MoveControlFixture.h"

namespace {

// Tolerance for results that pass through trigonometry or many additions; values that must come
// out untouched are compared exactly instead.
constexpr float kNear = 1e-4f;
constexpr int32_t kChX = QelObjController::kPosX;
constexpr int32_t kChY = QelObjController::kPosY;

// False as soon as one component is infinite or not a number.
bool finite(const QelVec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(MoveControlCast, DowncastsFollowTheClassChain) {
  cZOR680MoveControl::SPtr homing(new cZOR680MoveControl);
  cSideMoveControl::SPtr side(new cSideMoveControl);
  EXPECT_EQ(cBaseWorkMoveControl::dtiCast(homing.get()), homing.get());
  EXPECT_EQ(cBaseAngleMoveControl::dtiCast(homing.get()), homing.get());
  EXPECT_EQ(cAngleAccDecMoveControl::dtiCast(homing.get()), homing.get());
  EXPECT_EQ(cZOR680MoveControl::dtiCast(homing.get()), homing.get());
  // Homing and position controls are both angle controls but lie on different branches, so the
  // cast must give null rather than accept the shared base.
  EXPECT_EQ(cPositionMoveControl::dtiCast(homing.get()), nullptr);
  EXPECT_EQ(cTargetTrackingMoveControl::dtiCast(homing.get()), nullptr);
  EXPECT_EQ(cBaseAngleMoveControl::dtiCast(side.get()), nullptr);
  // Casting null is allowed and gives null.
  EXPECT_EQ(cSideMoveControl::dtiCast(nullptr), nullptr);
  cTargetTrackingMoveControl::SPtr tracking(new cTargetTrackingMoveControl);
  EXPECT_EQ(cPositionMoveControl::dtiCast(tracking.get()), nullptr);
  EXPECT_EQ(cBaseWorkMoveControl::dtiCast(tracking.get()), tracking.get());
  EXPECT_EQ(cTargetTrackingMoveControl::dtiCast(nullptr), nullptr);
  EXPECT_EQ(cPositionMoveControl::dtiCast(nullptr), nullptr);
  EXPECT_EQ(cBaseWorkMoveControl::dtiCast(nullptr), nullptr);
  // Created by class name with the default values.
  const QelDTI* dti = QelDTI::findByName("cSideMoveControl");
  ASSERT_NE(dti, nullptr);
  cSideMoveControl::SPtr made(cSideMoveControl::dtiCast(dti->create()));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->mGravity, 0.375f);
  EXPECT_FALSE(made->mActive);
}

TEST(MoveControlCreate, EachFactoryReplacesTheActorsControl) {
  cActWork::SPtr actor(new cActWork);
  // Watches the previous control without keeping it alive, so lock() tells whether the actor let
  // go of it.
  QelTWeakPointer<cBaseWorkMoveControl> previous;
  const std::function<cBaseWorkMoveControl*()> factories[] = {
      [&] { return actor->createAngleMoveControl(); },        [&] { return actor->createPositionMoveControl(); },
      [&] { return actor->createAngleAccDecMoveControl(); },  [&] { return actor->createTargetTrackingMoveControl(); },
      [&] { return actor->createZOR680MoveControl(); },
  };
  for (const auto& make : factories) {
    cBaseWorkMoveControl* made = make();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(actor->getMoveControl(), made) << made->getDTI()->getName();
    EXPECT_FALSE(made->mActive) << made->getDTI()->getName();
    // Has to be tested before previous is reassigned below. In the first round previous is still
    // empty, so the check starts to matter with the second factory.
    EXPECT_EQ(previous.lock(), nullptr) << "the control before " << made->getDTI()->getName() << " was kept";
    previous = made;
  }
  // The homing factory ran last, so its control is the one still set.
  cZOR680MoveControl* homing = cZOR680MoveControl::dtiCast(actor->getMoveControl());
  ASSERT_NE(homing, nullptr);
  EXPECT_EQ(homing->mHomingTimer + homing->mNearRadius + homing->mTargetPos.length(), 0.0f);
}

TEST(MoveControlAngle, AngleTowardAPoint) {
  cBaseAngleMoveControl c;
  struct Case {
    QelVec3 to;
    float angle;
  };
  // Straight down gives -90, not 270: this function does not wrap its result into [0, 360). Two
  // equal points give 0.
  for (const Case& k : {Case{{3, 0, 0}, 0.0f}, Case{{0, 2, 0}, 90.0f}, Case{{-1, 0, 0}, 180.0f},
                        Case{{0, -5, 0}, -90.0f}, Case{{1, 1, 0}, 45.0f}, Case{{0, 0, 0}, 0.0f}}) {
    // A leftover angle that no case expects, so the cases expecting 0 prove that the angle was
    // really written.
    c.mAngle = 77.0f;
    c.setAngleToward({0, 0, 0}, k.to);
    EXPECT_NEAR(c.mAngle, k.angle, kNear) << k.to.x << "," << k.to.y;
  }
}

class MoveControlFrames : public MoveControlTest {};

TEST_F(MoveControlFrames, AngleControlFliesAlongItsAngleAndStopsWithoutSpeed) {
  struct Case {
    float angle;
    QelVec3 step;
  };
  // Three frames at speed 2 cover 6 units, so angle 270 takes the work from y 100 to 94.
  for (const Case& k : {Case{0, {2, 0, 0}}, Case{90, {0, 2, 0}}, Case{180, {-2, 0, 0}}, Case{270, {0, -2, 0}}}) {
    cActWork* w = spawn({100, 100, 0});
    cBaseAngleMoveControl::SPtr c(new cBaseAngleMoveControl);
    c->start(2.0f, k.angle);
    w->setMoveControl(c.get());
    frames(3);
    EXPECT_NEAR(pos(w).x, 100 + 3 * k.step.x, kNear) << "angle " << k.angle;
    EXPECT_NEAR(pos(w).y, 100 + 3 * k.step.y, kNear) << "angle " << k.angle;
    EXPECT_TRUE(c->mActive) << "angle " << k.angle;
  }

  // Speed 0 clears whatever moved the work and reports inactive at once.
  cActWork* w = spawn({50, 50, 0});
  // Endless motions on x and z that the stopped control must remove, although it flies in the xy
  // plane only.
  w->setTweenVelocity(kChX, 4.0f, QelObjController::kForever);
  w->setTweenVelocity(QelObjController::kPosZ, 1.0f, QelObjController::kForever);
  cBaseAngleMoveControl::SPtr still(new cBaseAngleMoveControl);
  still->start(0.0f, 45.0f);
  w->setMoveControl(still.get());
  frames(1);
  EXPECT_EQ(pos(w), QelVec3(50, 50, 0));
  EXPECT_FALSE(still->mActive);
  EXPECT_FALSE(w->hasTweenChannel(kChX) || w->hasTweenChannel(kChY) || w->hasTweenChannel(QelObjController::kPosZ));
}

TEST_F(MoveControlFrames, FreshControlsAreInactiveWithoutSpeedAndStopTheWork) {
  struct Case {
    const char* name;
    // The raw pointers in this table are taken over one by one by the smart pointer in the loop.
    cBaseAngleMoveControl* control;
  } cases[] = {{"position", new cPositionMoveControl},
               {"acc-dec", new cAngleAccDecMoveControl},
               {"tracking", new cTargetTrackingMoveControl},
               {"homing", new cZOR680MoveControl}};
  for (const Case& k : cases) {
    cBaseAngleMoveControl::SPtr c(k.control);
    EXPECT_FALSE(c->mActive) << k.name;
    EXPECT_EQ(c->mSpeed, 0.0f) << k.name;
    cActWork* w = spawn({50, 50, 0});
    w->setTweenVelocity(kChX, 4.0f, QelObjController::kForever);
    w->setMoveControl(c.get());
    frames(2);
    EXPECT_EQ(pos(w), QelVec3(50, 50, 0)) << k.name;
    EXPECT_FALSE(w->hasTweenChannel(kChX)) << k.name;
    // update() called directly must report inactivity too, not just leave mActive false.
    EXPECT_FALSE(c->update(w)) << k.name;
  }
}

TEST_F(MoveControlFrames, PositionControlHeadsStraightForTheTargetWithoutOvershoot) {
  // 10 units away at most 3 a frame: 3, 6, 9, then the last unit.
  for (const QelVec3& dir : {QelVec3(1, 0, 0), QelVec3(0, -1, 0)}) {
    cActWork* w = spawn({0, 0, 0});
    cPositionMoveControl::SPtr c(new cPositionMoveControl);
    c->setTarget(dir * 10.0f, 3.0f);
    w->setMoveControl(c.get());
    // The last 10 is listed twice to show that the work stays put after arriving.
    for (float travelled : {3.0f, 6.0f, 9.0f, 10.0f, 10.0f}) {
      frames(1);
      EXPECT_NEAR(pos(w).x, dir.x * travelled, kNear) << travelled;
      EXPECT_NEAR(pos(w).y, dir.y * travelled, kNear) << travelled;
    }
    // On arrival the control goes inactive and removes its x and y channels, so nothing keeps
    // pushing the work.
    EXPECT_FALSE(c->mActive);
    EXPECT_FALSE(w->hasTweenChannel(kChX) || w->hasTweenChannel(kChY));
  }

  // Half a unit away: already there.
  cActWork* near = spawn({20, 20, 0});
  cPositionMoveControl::SPtr stop(new cPositionMoveControl);
  // The work is not moved onto the target for the last half unit: its position stays exact while
  // the speed drops to 0.
  stop->setTarget({20.5f, 20, 0}, 3.0f);
  near->setMoveControl(stop.get());
  frames(1);
  EXPECT_EQ(pos(near), QelVec3(20, 20, 0));
  EXPECT_EQ(stop->mSpeed, 0.0f);
  EXPECT_FALSE(stop->mActive);
}

TEST_F(MoveControlFrames, AccDecControlMovesInWholeUnitsAndCarriesTheFraction) {
  cActWork* w = spawn({0, 0, 0});
  cAngleAccDecMoveControl::SPtr c(new cAngleAccDecMoveControl);
  // Travel is 0.4 a frame along angle 0, but the work only moves by whole units.
  c->setup(0.4f, 0.0f, 1.0f, 0.0f, true);
  w->setMoveControl(c.get());
  std::vector<float> steps;
  float last = 0;
  for (int i = 0; i < 5; ++i) {
    frames(1);
    steps.push_back(pos(w).x - last);
    last = pos(w).x;
  }
  // The sum runs 0.4, 0.8, 1.2: the third frame moves 1 and keeps 0.2. Then come 0.6 and 1.0,
  // which moves 1 again.
  EXPECT_EQ(steps, (std::vector<float>{0, 0, 1, 0, 1}));
  EXPECT_EQ(pos(w).y, 0.0f);

  // Decelerating from 0.5 by 0.125 a frame: no whole unit is ever reached,
  // yet the control stays active until the velocity is exactly zero.
  cActWork* slow = spawn({0, 0, 0});
  cAngleAccDecMoveControl::SPtr d(new cAngleAccDecMoveControl);
  d->setup(0.0f, 0.0f, 0.0f, 0.125f, false);
  // The speed is written directly, since setup() is told not to accelerate and there would be
  // nothing to slow down.
  d->mVelocity = {0.5f, 0, 0};
  slow->setMoveControl(d.get());
  std::vector<bool> active;
  for (int i = 0; i < 5; ++i) {
    frames(1);
    active.push_back(d->mActive);
  }
  // The velocity goes 0.375, 0.25, 0.125, 0. All of these are exact in binary, so the fourth frame
  // hits zero exactly and the control turns inactive there.
  EXPECT_EQ(active, (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(pos(slow).x, 0.0f);
}

TEST_F(MoveControlFrames, TrackingTurnsByTheRateAndKeepsItsAngleOnceTheTargetIsLost) {
  struct Case {
    const char* name;
    std::function<void(cActWork*)> lose;
  };
  // Two ways to lose a target: it still exists but may not be targeted, or it is gone altogether.
  const Case cases[] = {
      {"untargetable", [](cActWork* t) { t->mStatusFlags |= cActWork::kStatusUntargetable; }},
      {"ended", [](cActWork* t) { t->setKill(true); }},
  };
  for (const Case& k : cases) {
    cActWork* mover = spawn({0, 0, 0});
    cActWork* target = spawn({0, 100, 0});
    cTargetTrackingMoveControl::SPtr c(new cTargetTrackingMoveControl);
    c->start(target, 5.0f, 1.0f, 0.0f);
    mover->setMoveControl(c.get());
    frames(3);
    // The target is straight up, at 90 degrees, so the turn is limited by the rate: 3 frames of 5
    // degrees.
    EXPECT_NEAR(c->mAngle, 15.0f, kNear) << k.name;
    k.lose(target);
    frames(1);  // the ended target is gone after this frame
    // Read after the frame in which the target is lost, so a last turn made during that frame does
    // not matter.
    const float held = c->mAngle;
    const QelVec3 before = pos(mover);
    frames(4);
    EXPECT_EQ(c->mAngle, held) << k.name;
    // Losing the target ends the turning, not the flight: four more frames at speed 1 along the
    // held angle.
    EXPECT_NEAR(pos(mover).x - before.x, 4 * std::cos(held * 3.14159265f / 180), kNear) << k.name;
    EXPECT_NEAR(pos(mover).y - before.y, 4 * std::sin(held * 3.14159265f / 180), kNear) << k.name;
  }

  // A small turn is made whole; a target below turns the other way and the
  // angle stays within [0, 360).
  cActWork* mover = spawn({0, 0, 0});
  // The direction is about -0.57 degrees, smaller than the rate of 5, so one frame completes the
  // turn and wraps it to about 359.43.
  cActWork* below = spawn({100, -1, 0});
  cTargetTrackingMoveControl::SPtr c(new cTargetTrackingMoveControl);
  c->start(below, 5.0f, 1.0f, 0.0f);
  mover->setMoveControl(c.get());
  frames(1);
  // Floats near 360 lie about 3e-5 apart, so kNear would leave room for only some three steps of
  // rounding.
  EXPECT_NEAR(c->mAngle, 360.0f - std::atan2(1.0f, 100.0f) * 180.0f / 3.14159265f, 1e-3f);
}

TEST_F(MoveControlFrames, NoDirectionGivesNoTurn) {
  // A tracked work exactly at the mover's centre, and a mover without speed
  // (no move vector), leave the angle as it is.
  struct Case {
    const char* name;
    QelVec3 target;
    float speed;
  };
  // In the second case the target lies at angle 0, so a turn would bring 30 down to 25; the exact
  // comparison shows that none happens.
  for (const Case& k : {Case{"target at the centre", {10, 10, 0}, 1.0f}, Case{"no speed", {50, 10, 0}, 0.0f}}) {
    cActWork* mover = spawn({10, 10, 0});
    cActWork* target = spawn(k.target);
    cTargetTrackingMoveControl::SPtr c(new cTargetTrackingMoveControl);
    c->start(target, 5.0f, k.speed, 30.0f);
    mover->setMoveControl(c.get());
    frames(1);
    EXPECT_EQ(c->mAngle, 30.0f) << k.name;
  }
}

TEST_F(MoveControlFrames, NoControlWritesANonFiniteVelocity) {
  const float inf = INFINITY;
  const float nan = NAN;
  struct Case {
    const char* name;
    std::function<cBaseWorkMoveControl*(cActWork* self, cActWork* other)> make;
  };
  // Each entry sets up a control with input that could turn into infinity or NaN in its
  // arithmetic. The factories return raw pointers, which the loop takes over.
  const Case cases[] = {
      {"angle: infinite speed", [&](cActWork*, cActWork*) {
         auto* c = new cBaseAngleMoveControl;
         c->start(inf, 10.0f);
         return c;
       }},
      {"angle: no angle", [&](cActWork*, cActWork*) {
         auto* c = new cBaseAngleMoveControl;
         c->start(2.0f, nan);
         return c;
       }},
      {"position: target at infinity", [&](cActWork*, cActWork*) {
         auto* c = new cPositionMoveControl;
         // Both the distance and the offset are infinite; dividing one by the other to get a
         // direction would give NaN.
         c->setTarget({inf, inf, 0}, 3.0f);
         return c;
       }},
      {"accdec: rate not a number", [&](cActWork*, cActWork*) {
         auto* c = new cAngleAccDecMoveControl;
         c->setup(2.0f, 45.0f, nan, 0.0f, true);
         return c;
       }},
      {"tracking: target at the centre", [&](cActWork* self, cActWork* other) {
         // Moves the other work onto the mover, so the direction between them has length zero.
         other->setPosition(pos(self).x, pos(self).y, 0);
         auto* c = new cTargetTrackingMoveControl;
         c->start(other, 5.0f, 1.0f, 0.0f);
         return c;
       }},
      {"side: gravity against the height", [&](cActWork* self, cActWork*) {
         auto* c = new cSideMoveControl;
         // The jump speed is the root of 2 * gravity * height, here 2 * -0.375 * 48 = -36, which
         // has no real root and would give NaN.
         c->mGravity = -0.375f;
         c->mJumpHeight = 48.0f;
         c->mWalkDistance = 64.0f;
         // The jump sets velocities on the work at once, before the control is attached in the
         // loop.
         c->startJump(self, false);
         return c;
       }},
      {"side: walk at infinite speed", [&](cActWork* self, cActWork*) {
         auto* c = new cSideMoveControl;
         c->mWalkSpeed = nan;
         c->startWalk(self);
         return c;
       }},
  };
  for (const Case& k : cases) {
    cActWork* w = spawn({30, 30, 0});
    cActWork* other = spawn({60, 60, 0});
    cBaseWorkMoveControl::SPtr c(k.make(w, other));
    w->setMoveControl(c.get());
    // Several frames, so that a bad velocity has time to reach the position.
    frames(3);
    EXPECT_TRUE(finite(pos(w))) << k.name;
    // Relies on the x, y and z channels having consecutive numbers.
    for (int ch = kChX; ch <= QelObjController::kPosZ; ++ch)
      EXPECT_TRUE(std::isfinite(w->getTweenVelocity(ch))) << k.name << " channel " << ch;
  }
}

// Side-view walking and jumping on a floor whose top is at y 16.
class SideMoveControl : public MoveControlTest {
 protected:
  // A 16 by 16 box standing on the floor at x.
  cActWork* stander(float x) { return spawn({x, 24, 0}, 16, 16, 0, QelAdjustControl::kGround); }
  // A jump 48 high that covers 64 across.
  static cSideMoveControl::SPtr jumper(float gravity) {
    cSideMoveControl::SPtr c(new cSideMoveControl);
    c->mGravity = gravity;
    c->mJumpHeight = 48.0f;
    c->mWalkDistance = 64.0f;
    return c;
  }
};

// The rise speed is sqrt(2 * 0.375 * 48) = 6. Going up and down takes 2 * 6 / 0.375 = 32 frames,
// so covering 64 units needs 64 / 32 = 2 a frame.
TEST_F(SideMoveControl, JumpSpeedsComeFromHeightGravityAndDistance) {
  setTerrain({"################################"});
  cActWork* w = stander(40);
  cSideMoveControl::SPtr c = jumper(0.375f);
  w->setMoveControl(c.get());
  // One frame runs with the control attached before the jump starts.
  frames(1);
  c->startJump(w, false);
  EXPECT_EQ(w->getTweenVelocity(kChY), 6.0f);
  EXPECT_EQ(w->mObjController.mMotions[kChY].acceleration, -0.375f);
  EXPECT_EQ(w->getTweenVelocity(kChX), 2.0f);
  // 32 frames in the air, 64 across, back on the floor.
  float top = 0;
  // Stops one frame short of the landing, so the jump flag must hold through frame 31 and drop in
  // frame 32.
  for (int i = 0; i < 31; ++i) {
    frames(1);
    top = std::max(top, pos(w).y);
    EXPECT_TRUE(c->mJumping) << "frame " << i + 1;
  }
  frames(1);
  EXPECT_NEAR(top, 24 + 48, 0.2f);
  EXPECT_NEAR(pos(w).x, 40 + 64, kNear);
  EXPECT_NEAR(pos(w).y, 24, kNear);
  EXPECT_FALSE(c->mJumping);

  // Facing left, a jump that follows the facing goes left.
  w->mObjController.mScale.x = -1.0f;
  c->startJump(w, true);
  EXPECT_EQ(w->getTweenVelocity(kChX), -2.0f);
  // With false the jump goes right, whichever way the work faces.
  c->startJump(w, false);
  EXPECT_EQ(w->getTweenVelocity(kChX), 2.0f);
}

TEST_F(SideMoveControl, TinyGravityJumpsStraightAndZeroGravityStaysPut) {
  setTerrain({"################################"});
  struct Case {
    float gravity;
    float vy;
  };
  // The tiny gravity still gives a rise speed of about 0.31 but no sideways speed; at about 620
  // frames in the air, 64 units would need only some 0.1 a frame. Negative and zero gravity give
  // no rise at all.
  for (const Case& k : {Case{0.001f, std::sqrt(2 * 0.001f * 48)}, Case{-0.001f, 0.0f}, Case{0.0f, 0.0f}}) {
    cActWork* w = stander(40);
    cSideMoveControl::SPtr c = jumper(k.gravity);
    // A leftover sideways motion that startJump must clear even when it sets no x speed of its
    // own.
    w->setTweenVelocity(kChX, 5.0f, QelObjController::kForever);
    // The control is not attached to this work; startJump acts on whichever work it is given.
    c->startJump(w, false);
    EXPECT_FALSE(w->hasTweenChannel(kChX)) << k.gravity;
    EXPECT_FLOAT_EQ(w->getTweenVelocity(kChY), k.vy) << k.gravity;
  }
  // Gravity 0: nothing moves, and the next grounded test ends the jump.
  cActWork* w = stander(100);
  cSideMoveControl::SPtr c = jumper(0.0f);
  w->setMoveControl(c.get());
  frames(2);
  c->startJump(w, false);
  frames(1);
  EXPECT_EQ(pos(w), QelVec3(100, 24, 0));
  EXPECT_FALSE(c->mJumping);
}

TEST_F(SideMoveControl, IdleControlStartsAFallWhenTheGroundGoes) {
  setTerrain({"................................", "................................",
              "................................", "################################"});
  // Starts in the air, its centre 36 above the resting height of 24 (floor top 16 plus half the
  // box).
  cActWork* w = spawn({40, 60, 0}, 16, 16, 0, QelAdjustControl::kFall);
  cSideMoveControl::SPtr c(new cSideMoveControl);
  w->setMoveControl(c.get());
  EXPECT_FALSE(c->mActive);
  // Nobody calls a start method: the attached control sees that the work is off the ground and
  // begins the fall itself, with its default gravity.
  frames(1);
  EXPECT_TRUE(c->mActive);
  EXPECT_TRUE(c->mJumping);
  EXPECT_EQ(w->mObjController.mMotions[kChY].acceleration, -0.375f);
  // Falling 36 units at 0.375 takes roughly 14 frames, so 40 leave ample time to land and settle.
  frames(40);
  EXPECT_NEAR(pos(w).y, 24, kNear);
  EXPECT_FALSE(c->mJumping);
  EXPECT_FALSE(c->mActive);
  // Landing removes the vertical channel; if it stayed, its acceleration would keep pulling the
  // work into the floor.
  EXPECT_FALSE(w->hasTweenChannel(kChY));
}

TEST_F(SideMoveControl, WalksStopAtTheDistanceAtLedgesAndAtWalls) {
  // Floor from x 32 to 144 with a one-tile wall on its right end (x 128).
  setTerrain({"........#.......", "..#######......."});
  // Expected ends: 64 + 20 = 84 for the distance, 128 - 8 = 120 at the wall. At the ledge x 38
  // puts the left corner at 30, just beyond the floor's edge at 32.
  struct Case {
    const char* name;
    float x;
    bool left;
    float distance;
    bool ledge, wall;
    float endX;
  };
  // Box half-width 8: the walk into the wall ends with the box against it;
  // the walk left ends with its leading bottom corner just past x 32.
  for (const Case& k : {Case{"distance", 64, false, 20, false, false, 84}, Case{"wall", 64, false, 500, false, true, 120},
                        Case{"ledge", 80, true, 500, true, false, 38}}) {
    cActWork* w = spawn({k.x, 24, 0}, 16, 16, 0, QelAdjustControl::kGround);
    // The walk direction follows the facing, so the ledge case is turned left before startWalk.
    if (k.left) w->mObjController.mScale.x = -1.0f;
    cSideMoveControl::SPtr c(new cSideMoveControl);
    c->mWalkSpeed = 2.0f;
    c->mWalkDistance = k.distance;
    w->setMoveControl(c.get());
    frames(1);
    c->startWalk(w);
    // At speed 2 the longest walk, 56 units to the wall, takes about 28 frames, so each case has
    // stopped well before the 60 are over.
    frames(60);
    EXPECT_FALSE(c->mWalking) << k.name;
    EXPECT_FALSE(c->mActive) << k.name;
    EXPECT_FALSE(w->hasTweenChannel(kChX)) << k.name;
    EXPECT_EQ(c->mStoppedAtLedge, k.ledge) << k.name;
    EXPECT_EQ(c->mStoppedAtWall, k.wall) << k.name;
    // The allowance equals one step at the walking speed, as a stop may come a step early or late.
    EXPECT_NEAR(pos(w).x, k.endX, 2.0f) << k.name;
    c->startWalk(w);
    // Starting a new walk clears both stop reasons at once, before any frame runs, so a caller
    // never reads those of the previous walk.
    EXPECT_FALSE(c->mStoppedAtLedge || c->mStoppedAtWall) << k.name;
  }
}

}  // namespace
