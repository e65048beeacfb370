// The vehicles' movement and terrain: horizontal acceleration and top speeds,
// the jump, gravity and the frame's move request, hover fuel, swimming,
// water and splashes, sinking ground, hazard tiles, landing, the tread
// phase, the gun's aim level and the body track.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffPlayer.h"
#include "game/effects/cEffWork00.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cScene.h"
#include "game/players/cPlSMABase.h"

namespace {

constexpr uint32_t kSoundJump = 0x4aa23991;
constexpr uint32_t kSoundLanding = 0x76693a1c;
constexpr uint32_t kSoundSplash = 0xbb490c11;
constexpr uint32_t kSoundAim = 0x2e13d959;

// Map-code kinds the vehicles read.
constexpr uint32_t kClassQuiet = 1, kKindQuiet = 2, kKindHazard = 13, kClassWater = 15, kClassSink = 16,
                   kClassDeepSink = 19, kClassForcedDamage = 20;

// Each mask pairs two contact bits, and the tests compare with nonzero, so either bit alone counts
// as contact.
constexpr uint32_t kContactRight = 0x11, kContactLeft = 0x22, kContactCeiling = 0x88;

// Speed changes per sixtieth of a second: at that step a run reaches the default top of 135 in 15
// steps.
constexpr float kRunAccel = 9.0f, kFriction = 6.0f, kWadingTop = 60.0f;
constexpr float kSwimAccelKick = 12.0f, kSwimTopKick = 150.0f, kSwimAccel = 9.0f, kSwimTop = 114.0f;
// Frames of the jump timer. It counts down from 20, so a released rise ends at 17, three frames
// in.
constexpr float kSquatTime = 4.0f, kRiseTime = 20.0f, kReleasedRiseEnd = 17.0f;
constexpr float kHoverTick = 4.25f, kHoverStartSpeed = -144.0f, kHoverThrust = -384.0f, kHoverTop = 118.0f;
constexpr float kBuoyancy = -768.0f, kWaterSinkLimit = -30.0f;
constexpr float kSinkSpeed = -15.0f, kDeepSinkSpeed = -25.0f;
constexpr float kSinkGroundSlowX = 0.3f, kSinkGroundSlowUp = 0.7f;
constexpr float kFallStepLimit = -7.0f;
constexpr float kSinkDepthMax = 16.0f, kSinkDepthStep = 0.1f;
constexpr float kTreadLength = 40.0f;
constexpr float kLandingPose = 6.0f;
constexpr float kSwimKickSpeed = 180.0f, kSwimLedgeReach = 19.0f;
constexpr float kAimChangeTime = 6.0f;
constexpr float kBobTime = 7.0f;

void playMoveSound(cWork& work, uint32_t label) {
  cWork::SoundSPtr out;
  work.playSound(out, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

float sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

}  // namespace

// ---- The horizontal move and the jump ----

void cPlSMABase::updateHorizontalMove() {
  // While the lock runs, neither facing nor speed changes, and friction is skipped too.
  if (mHorizontalLockTimer > 0.0f) return;
  const float axis = getMoveAxisX();
  const int32_t before = mDirection;
  if (axis != 0.0f) turnTo(axis < 0.0f ? kDirLeft : kDirRight);
  // The step in seconds times 60: exactly 1 when a step lasts a sixtieth of a second.
  const float perFrame = getMoveSpeed() * 60.0f;
  if (isSwimming()) {
    const bool kick = isKeyHold(kKeyJump);
    const float accel = kick ? kSwimAccelKick : kSwimAccel, top = kick ? kSwimTopKick : kSwimTop;
    // Without input a swimmer keeps the horizontal speed; no friction applies in this branch.
    if (axis == 0.0f) return;
    // The axis scales the push here, so half tilt adds 4.5 instead of 9. Letting go of the kick
    // cuts a speed of 150 to 114 at the next push.
    mSpeedX = std::clamp(mSpeedX + accel * axis * perFrame, -top, top);
    return;
  }
  const bool wading = (mWaterBits & kWaterFeet) != 0;
  if (axis != 0.0f) {
    float top = hasState(kStateTopSpeedAlt) ? getMaxRunSpeedAlt() : getMaxRunSpeed();
    if (wading) top = kWadingTop;
    // On land only the facing counts, not the tilt. The clamp also cuts excess at once: driving
    // into water at 135 drops to 60 in one step.
    mSpeedX = std::clamp(mSpeedX + kRunAccel * (isFacingLeft() ? -1.0f : 1.0f) * perFrame, -top, top);
    if (mDirection != before) mTurned = 1;
  } else if (isGrounded() || wading) {
    // Speeds below one friction step snap to 0 so they don't swing around it: 135 falls by 6 a
    // step to 3, then stops. In the air this branch is not reached and the speed is kept.
    mSpeedX = std::fabs(mSpeedX) < kFriction ? 0.0f : mSpeedX - sign(mSpeedX) * kFriction * perFrame;
  }
}

// Steps idle, squat, rise and fall. Nothing here leaves the fall state: the landing in
// updatePostAdjust or updateSwimMove sets it back to idle.
void cPlSMABase::updateJump() {
  if (isEventControlled()) {
    mJumpState = kJumpIdle;
    return;
  }
  if (hasState(kStateSpecial)) mSpeedY = 300.0f;
  if (hasState(kStateSideWarpWalk)) {
    mJumpState = kJumpIdle;
    return;
  }
  const float d = getDeltaTime();
  switch (mJumpState) {
    case kJumpIdle:
      if (isGrounded() && isJumpTriggered()) {
        mJumpState = kJumpSquat;
        // A fresh tick, so a hover begun from this jump runs 4.25 frames before its first SP
        // charge.
        mHoverTick = kHoverTick;
        mJumpTimer = kSquatTime;
      }
      return;
    case kJumpSquat:
      mJumpTimer -= d;
      // Losing the ground during the squat ends the wind-up, and the launch happens in this same
      // step.
      if (!isGrounded()) mJumpTimer = 0.0f;
      if (mJumpTimer > 0.0f) return;
      mJumpTimer = kRiseTime;
      mJumpHeld = 1;
      playMoveSound(*this, kSoundJump);
      mJumpState = kJumpRise;
      [[fallthrough]];
    case kJumpRise:
      // Rewritten on every rise step, so gravity can't slow the rise and the height depends on how
      // long the key is held: about 3 units a frame at 192.
      mSpeedY = getJumpSpeed();
      mJumpTimer -= d;
      // Once dropped, the hold comes back only with the next squat, so pressing the key again
      // doesn't lengthen the rise. Touching a ceiling counts as letting go.
      if (mJumpHeld != 0 && (!isKeyHold(kKeyJump) || (contactBits() & kContactCeiling) != 0)) mJumpHeld = 0;
      // With one frame per step, a tap rises for 3 steps and a full hold for 20.
      if ((mJumpHeld != 0 && mJumpTimer <= 0.0f) || (mJumpHeld == 0 && mJumpTimer <= kReleasedRiseEnd))
        mJumpState = kJumpFall;
      return;
    default:
      return;
  }
}

float cPlSMABase::getJumpSpeed() { return (mWaterBits & kWaterFeet) != 0 ? 120.0f : 192.0f; }

bool cPlSMABase::isJumpTriggered() { return isGrounded() && !hasState(kStateSpecial) && isKeyInput(kKeyJump); }
bool cPlSMABase::isDownTriggered() { return isGrounded() && isKeyInput(kKeyMultiDown); }
bool cPlSMABase::isUpTriggered() { return isGrounded() && isKeyInput(kKeyMultiUp); }

void cPlSMABase::updateHoverFuel() {
  mStateFlags &= ~kStateTopSpeedAlt;
  if (mHoverStartMark == 0) {
    // Catches a fast fall when the hover starts: -400 becomes -144, while a slower fall or a rise
    // is left alone. The mark keeps this from repeating on later steps.
    mSpeedY = std::max(mSpeedY, kHoverStartSpeed);
    mHoverStartMark = 1;
  }
  mHoverTick -= getDeltaTime();
  if (mHoverTick > 0.0f) return;
  cGameManager* game = getGameManager();
  if (game != nullptr && game->recordByte(kRecordSp) != 0) {
    addSpAmount(-2);
    // The tick is set, not added to, so the remainder is lost: with one frame per step it goes
    // 4.25 to -0.75 and charges 2 SP every fifth step.
    mHoverTick = kHoverTick;
  } else {
    // With no SP left, or no game manager, the hover ends and updateVerticalMove goes back to its
    // other accelerations.
    mStateFlags &= ~kStateHover;
  }
}

// ---- The movement step ----

void cPlSMABase::updateAdjust() {
  if (hasState(kStateFrozen)) return;
  // The order matters: this call only requests velocities, checkHazardFloor carries out the move
  // and the terrain adjustment, and updatePostAdjust reads the contacts and ground that result.
  updateVerticalMove();
  checkHazardFloor();
  updatePostAdjust();
}

void cPlSMABase::updateVerticalMove() {
  const float dt = getMoveSpeed();
  QelAdjustControl* adjust = mAdjustControl.get();
  if (adjust != nullptr) {
    if (hasState(kStateScriptedGround)) {
      adjust->mNextState = QelAdjustControl::kFree;
    } else if (adjust->mState == QelAdjustControl::kFree) {
      adjust->mNextState = QelAdjustControl::kGround;
      // Counts as already landed, so taking the ground again after a scripted stretch gives no
      // landing sound, smoke or pose.
      mLanded = 1;
    }
  }
  // Positive values pull down, since the step below subtracts them; hover thrust and buoyancy are
  // negative and push up. On the ground it stays 0.
  float a = 0.0f;
  if (!isGrounded()) {
    if (isSwimming() || hasState(kStateSpecial)) a = 0.0f;
    else if (isHovering()) a = kHoverThrust;
    else if (hasState(kStateNoGravity)) a = 0.0f;
    else a = isUnderWater() && mSpeedY < kWaterSinkLimit ? kBuoyancy : getGravity();
  }
  // FLT_MAX stands for no limit. The limiter's values are distances per step, while mSpeedY is per
  // second.
  float limitX = FLT_MAX, limitY = FLT_MAX;
  if (const cQelAdjustMoveLimit* limit = adjust != nullptr ? adjust->getMoveLimit() : nullptr) {
    if (limit->mMode == cQelAdjustMoveLimit::kClampAxes) {
      limitX = limit->mLimitA;
      limitY = limit->mLimitB;
    } else if (limit->mMode == cQelAdjustMoveLimit::kClampLength) {
      limitX = limitY = limit->mLimitA;
    }
  }
  // The comparison keeps 60 times the limit from overflowing. A hover uses its own top of 118
  // instead of the limiter's.
  const float upper = isHovering() ? kHoverTop : (limitY < FLT_MAX / 60.0f ? 60.0f * limitY : FLT_MAX);
  // The default of 7 per frame gives -420 units per second.
  const float lower = -60.0f * getMaxFallSpeed();
  mSpeedY = std::clamp(mSpeedY, lower, upper);
  float x = mSpeedX * dt;
  float y = mSpeedY * dt;
  const bool burnSpark = hasState(kStateBurnSpark);
  if (hasState(kStateSinkGround)) {
    // Burn spark keeps its full horizontal speed while the vehicle is no deeper than the bottom
    // probe height.
    if (!(burnSpark && mSinkDepth <= mBottomProbeHeight)) x *= kSinkGroundSlowX;
    if (mSpeedY > 0.0f) y *= kSinkGroundSlowUp;
  }
  // Sinking replaces the distance for this step with a slow constant one; mSpeedY itself isn't
  // changed here.
  if (hasState(kStateSinking) && mSpeedY <= 0.0f && !burnSpark)
    y = (hasState(kStateDeepSinkGround) ? kDeepSinkSpeed : kSinkSpeed) * dt;
  // An upward push (buoyancy, hover thrust) also acts at the top fall speed:
  // otherwise a vehicle entering water at that speed sinks through it.
  if (a != 0.0f && (mSpeedY > lower || a < 0.0f)) {
    mSpeedY = std::clamp(mSpeedY - a * dt, lower, upper);
    // The move uses the speed from before the change plus half the acceleration term. With gravity
    // 768 and a sixtieth of a second, the speed loses 12.8 and the move about 0.11.
    y -= a * dt * dt / 2.0f;
    // Gravity under water stops at -30: from -25 one step would give -37.8, which is held at -30.
    // Faster sinking gets buoyancy instead, so both sides settle there.
    if (isUnderWater() && a > 0.0f && mSpeedY < kWaterSinkLimit) mSpeedY = kWaterSinkLimit;
  }
  x = std::clamp(x, -limitX, limitX);
  // The fall is held to 7 units per step however long the step is, and whatever getMaxFallSpeed
  // returns.
  y = std::clamp(y, kFallStepLimit, limitY);
  setTweenVelocity(0, x, QelObjController::kForever);
  setTweenVelocity(1, y, QelObjController::kForever);
}

void cPlSMABase::checkHazardFloor() {
  // The requested move is carried out here, ahead of the probes, so they read the new position.
  mObjController.update();
  if (mAdjustControl) {
    QelAdjustControlResult result;
    mAdjustControl->update(result, isFacingLeft(), false, 1.0f, 1.0f);
  }
  // A vehicle without HP still moves and settles on the terrain above, but takes no more floor
  // damage.
  if (getHp() <= 0) return;
  const QelVec3 p = mObjController.mPosition;
  // The extra 0.1 reaches just outside the box, so walls it only touches are probed too: a width
  // of 18 gives 9.1 to each side.
  const float w = static_cast<float>(mCollisionWidth) / 2.0f + 0.1f;
  const float h = static_cast<float>(mCollisionHeight) / 2.0f + 0.1f;
  uint32_t code = mapCodeAt(p) | mapCodeAt({p.x, p.y + h, p.z});
  for (const float dx : {-w, w})
    for (const float dy : {0.0f, h, 2.0f * h}) code |= mapCodeAt({p.x + dx, p.y + dy, p.z});
  // Tested first and without regard to the invincible time, unlike the hazard tiles below.
  if (isClass(kClassForcedDamage, code)) {
    takeFallDamage();
    return;
  }
  const uint32_t last = mAdjustControl ? mAdjustControl->mResult.groundCode : 0;
  // The ground code of the last adjustment adds the tile stood on, which the probes at the box may
  // not reach.
  if (mInvincibleTime <= 0.0f && (isClass(kKindHazard, code) || isClass(kKindHazard, last))) {
    takeFloorDamage();
    mStateFlags |= kStateHazardHit;
  }
}

void cPlSMABase::updatePostAdjust() {
  const uint32_t bits = contactBits();
  // Only speed into the wall is dropped, so driving away from it works at once.
  if ((mSpeedX > 0.0f && (bits & kContactRight) != 0) || (mSpeedX < 0.0f && (bits & kContactLeft) != 0)) mSpeedX = 0.0f;
  // The tyres and the parked vehicle read the phase: it stays in [0, 40)
  // whatever the travel, and a speed that is no number leaves it at 0.
  mTreadPhase = std::fmod(mTreadPhase + mSpeedX * getMoveSpeed(), kTreadLength);
  if (!std::isfinite(mTreadPhase)) mTreadPhase = 0.0f;
  // fmod keeps the sign, so rolling back to -3 becomes 37.
  if (mTreadPhase < 0.0f) mTreadPhase += kTreadLength;
  // Adding 40 to a tiny negative value can round to exactly 40, which lies outside the range.
  if (mTreadPhase >= kTreadLength) mTreadPhase = 0.0f;
  // Must come before the landing test, which reads the fresh water bits. updateSinkState may also
  // set mLanded, and that skips the landing below.
  checkWaterSurface();
  updateSinkState();
  const bool grounded = isGrounded();
  // Runs only when the last step ended off the ground, so the landing happens once per touchdown.
  if (mLanded == 0) {
    if ((bits & kContactCeiling) != 0) mSpeedY = 0.0f;
    if (grounded) {
      // Quiet leaves out only the smoke; the landing sound plays either way. The tiles under both
      // edges are looked at only in areas whose code has a top byte of 1.
      bool quiet = (mWaterBits & kWaterFeet) != 0;
      cGameManager* game = getGameManager();
      if (!quiet && game != nullptr && (game->getAreaCode() >> 24) == 1) {
        const QelVec3 p = mObjController.mPosition;
        const float half = static_cast<float>(mCollisionWidth) / 2.0f;
        for (const float dx : {-half, half}) {
          const uint32_t below = mapCodeAt({p.x + dx, p.y - 1.0f, p.z});
          quiet |= isClass(kClassQuiet, below) || isClass(kKindQuiet, below);
        }
      }
      mStateFlags &= ~(kStateHover | kStateTopSpeedAlt);
      mSpeedY = 0.0f;
      mJumpState = kJumpIdle;
      mLandingPoseTimer = kLandingPose;
      if (!quiet) playLandingEffect();
      playMoveSound(*this, kSoundLanding);
    }
  }
  if (grounded && hasState(kStateAppearing)) {
    mStateFlags &= ~kStateAppearing;
    if (cScene* scene = ::getCurrentScene()) scene->mPlayerAppearing = 0;
    if (cGameManager* game = getGameManager()) game->mMultilayerFlag.clearFlag("Pl App");
  }
  // Written last, because the landing test above needs the value from the step before.
  mLanded = grounded ? 1 : 0;
}

void cPlSMABase::playLandingEffect() {
  cEffWork00::cCreateInfo info;
  info.mFile = getPlayerEffectOsbName(this);
  info.mTrack = hashName("Smoke");
  info.mPosition = mObjController.mPosition;
  info.mMasterCheck = false;
  cEffWork00::create(info);
}

// ---- Water and sinking ground ----

void cPlSMABase::updateWaterState() {
  const QelVec3 p = mObjController.mPosition;
  mWaterBits = 0;
  if (isClass(kClassWater, mapCodeAt(p))) mWaterBits |= kWaterFeet;
  if (isClass(kClassWater, mapCodeAt({p.x, p.y + mWaterProbeHeight, p.z}))) mWaterBits |= kWaterAbove;
}

void cPlSMABase::checkWaterSurface() {
  const uint8_t before = mWaterBits;
  updateWaterState();
  // While the last splash effect is alive no new one starts, so bobbing at the surface doesn't
  // stack them.
  if (isEventControlled() || mSplashLink.get() != nullptr) return;
  // Entering needs dry to feet only. A vehicle that gets both bits in one step makes no splash.
  const bool entering = before == 0 && mWaterBits == kWaterFeet;
  // Values from 4 up mean the feet bit was set, alone or with the upper one.
  const bool leaving = mWaterBits == 0 && before >= kWaterFeet;
  if (!entering && !leaving) return;
  const QelVec3 p = mObjController.mPosition;
  // The bottom of the 16-unit row holding the feet. At height 37 it is 32: entering probes 47 and
  // splashes at 40, leaving probes 31 and splashes at 24, in the row below.
  const float row = 16.0f * std::floor(p.y / 16.0f);
  const float probeY = entering ? row + 15.0f : row - 1.0f;
  const float splashY = entering ? row + 8.0f : row - 8.0f;
  if (!isClass(kClassWater, mapCodeAt({p.x, probeY, p.z}))) return;
  const QelVec3 at(p.x, splashY, p.z);
  const int32_t floor = getFloorKindAt(at);
  if (floor == 0) return;
  const int32_t kind = floor == 2 ? cEffPlayer::kPoisonVehicle : cEffPlayer::kSubmergenceVehicle;
  mSplashLink = cEffPlayer::create(this, kind, 0.0f, at);
  playMoveSound(*this, kSoundSplash);
}

void cPlSMABase::updateSinkState() {
  const QelVec3 p = mObjController.mPosition;
  const uint32_t here = mapCodeAt(p);
  const uint32_t above = mapCodeAt({p.x, p.y + mWaterProbeHeight, p.z});
  mStateFlags &= ~(kStateDeepSinkGround | kStateSinkGround | kStateSinking);
  if (isClass(kClassSink, above) || isClass(kClassSink, here)) {
    mStateFlags |= kStateSinkGround;
    if (isClass(kClassDeepSink, above) || isClass(kClassDeepSink, here)) mStateFlags |= kStateDeepSinkGround;
  }
  // Burn spark also looks one unit below the feet and sinks whatever the vertical speed. Setting
  // mLanded here keeps updatePostAdjust from playing a landing.
  if (hasState(kStateBurnSpark) &&
      (isClass(kClassSink, here) || isClass(kClassSink, mapCodeAt({p.x, p.y - 1.0f, p.z})))) {
    mLanded = 1;
    mStateFlags |= kStateSinking;
  }
  if (!isClass(kClassSink, here)) return;
  if (mSpeedY <= 0.0f) mStateFlags |= kStateSinking;
  if (isClass(kClassDeepSink, here)) {
    mSinkDepth = 0.0f;
  } else if (isClass(kClassSink, above)) {
    mSinkDepth = kSinkDepthMax;
  } else {
    mSinkDepth = kSinkDepthMax;
    // Climbs in tenths to the first point outside the sinking ground: a surface found at step 32
    // gives a depth of 3.2. If none is found, the full 16 stands.
    for (int32_t i = 1; i <= 160; ++i) {
      const float h = static_cast<float>(i) * kSinkDepthStep;
      if (!isClass(kClassSink, mapCodeAt({p.x, p.y + h, p.z}))) {
        mSinkDepth = h;
        break;
      }
    }
  }
}

// ---- Swimming ----

void cPlSMABase::checkSwim() {
  if ((abilityBits() & kAbilitySwim) == 0 || hasState(kStateSpecial)) {
    mStateFlags &= ~kStateSwim;
    return;
  }
  // Swimming starts only with both probes in water, but one already swimming goes on as long as
  // the feet are in it.
  if (!isUnderWater()) {
    if (!isSwimming()) return;
    if ((mWaterBits & kWaterFeet) == 0) {
      mStateFlags &= ~kStateSwim;
      return;
    }
  }
  // During this event the swim flag stays as it is.
  if (isEventBusy() && mEventKind == 3) return;
  const bool grounded = isGrounded();
  bool on = isSwimming();
  if (on && grounded) {
    // Touching the bottom ends the swim unless jump or up is held.
    if (!isKeyHold(kKeyJump) && !isKeyHold(kKeyMultiUp)) on = false;
  } else if (on && (mWaterBits & (kWaterFeet | kWaterAbove)) == kWaterFeet) {
    const float axis = getMoveAxisX();
    const uint32_t bits = contactBits();
    // At the surface, pushing against a wall, the swimmer may climb out.
    if ((axis < 0.0f && (bits & kContactLeft) != 0) || (axis > 0.0f && (bits & kContactRight) != 0)) {
      const QelVec3 p = mObjController.mPosition;
      // The probe scales with the axis: at full tilt it lies 19 units ahead, 10 beyond the side of
      // an 18-wide box. An empty spot there gives the upward kick and ends the swim.
      if (mapCodeAt({p.x + kSwimLedgeReach * axis, p.y + 16.0f, p.z}) == 0) {
        mSpeedY = kSwimKickSpeed;
        mStateFlags &= ~kStateSwim;
        return;
      }
    }
  }
  if (grounded) {
    // A fresh press from the bottom kicks off and turns the swim on, even if the check above has
    // just turned it off.
    if (isKeyInput(kKeyJump)) {
      mSpeedY = kSwimKickSpeed;
      on = true;
    }
  } else {
    on = true;
  }
  if (on) mStateFlags |= kStateSwim;
  else mStateFlags &= ~kStateSwim;
}

void cPlSMABase::updateSwimMove() {
  // Held at idle so that a squat or rise begun before the water can't go on setting mSpeedY.
  mJumpState = kJumpIdle;
  const float k = isKeyHold(kKeyMultiUp) ? 1.0f : isKeyHold(kKeyMultiDown) ? -1.0f : 0.0f;
  float accel, cap;
  if (k == 0.0f) {
    if (mSpeedY < 0.0f) {
      // Without a key the swimmer settles at -30: from -60 the brake gives -45, then -30, where
      // the pull of 6 meets the cap.
      accel = mSpeedY < kWaterSinkLimit ? 15.0f : -6.0f;
      cap = 30.0f;
    } else {
      accel = -6.0f;
      cap = 72.0f;
    }
  } else {
    accel = 6.0f * k;
    cap = 105.0f;
  }
  // Bumping the ceiling bounces the swimmer down instead of leaving it pressed there.
  if ((contactBits() & kContactCeiling) != 0 && mSpeedY >= 0.0f) mSpeedY = -75.0f;
  mSpeedY += accel * getMoveSpeed() * 60.0f;
  // The cap applies only when speed and push point the same way, so a fast sink is braked
  // gradually: at -200 with up held, one step gives -194, not 105.
  if ((mSpeedY < 0.0f) == (accel < 0.0f) && std::fabs(mSpeedY) > cap) mSpeedY = std::copysign(cap, accel);
  if (mSpeedY > 0.0f) {
    const QelVec3 p = mObjController.mPosition;
    // Looks 6 units above the feet plus this step's rise; if that point is out of the water the
    // rise stops, which keeps the swimmer below the surface.
    const QelVec3 head(p.x, p.y + 6.0f + mSpeedY * getMoveSpeed(), p.z);
    if (!isClass(kClassWater, mapCodeAt(head))) mSpeedY = 0.0f;
  }
}

// ---- The aim and the body track ----

void cPlSMABase::pickRaisedAim() {
  const bool up = isKeyHold(kKeyMultiUp);
  if (mAimLevel > 0 && !up) return;
  // From level 0 the target is 1 even with up held, so level 2 is reached only from an already
  // raised gun.
  mTargetAimLevel = mAimLevel > 0 && up && getMoveAxisX() == 0.0f ? 2 : 1;
}

// Only the target is chosen here; mAimLevel is read but not changed.
void cPlSMABase::updateAim() {
  const bool aim = isKeyHold(kKeyRotFix), up = isKeyHold(kKeyMultiUp);
  const bool moving = getMoveAxisX() != 0.0f;
  const uint8_t before = mTargetAimLevel;
  if (isSwimming()) {
    if (aim) pickRaisedAim();
    else mTargetAimLevel = 0;
  } else if (aim) {
    pickRaisedAim();
  } else if (up) {
    if (mAimLevel != 0 && moving) {
      // Driving lowers a fully raised gun to 1, and level 1 stays while up is held.
      if (mAimLevel == 2) mTargetAimLevel = 1;
    } else if (mTargetAimLevel == mAimLevel && mAimLevel < 2) {
      mTargetAimLevel = static_cast<uint8_t>(mAimLevel + 1);
    }
  } else if (mTargetAimLevel == mAimLevel && mAimLevel > 0) {
    mTargetAimLevel = static_cast<uint8_t>(mAimLevel - 1);
  }
  // The timer and sound start only when the target changes, not on each step the key is held.
  if (mTargetAimLevel == before) return;
  mAimChangeTimer = kAimChangeTime;
  playMoveSound(*this, kSoundAim);
}

void cPlSMABase::selectBodySeq() {
  // A turn goes before every other track, and the check after this block lets it play to its end.
  if (mTurned != 0) {
    setSeqRequest(getTurnSeqIndex(), 0, 0.0f, 0);
    mTurned = 0;
    return;
  }
  if (getSeqIndex() == getTurnSeqIndex() && !isSeqEnded()) return;
  const bool grounded = isGrounded();
  int32_t track;
  // The landing track shows while its pose timer, set to 6 at touchdown, is running.
  if (grounded) track = mLandingPoseTimer > 0.0f ? getLandingSeqIndex() : getWaitSeqIndex();
  else track = mSpeedY > 0.0f ? getJumpSeqIndex() : getFallSeqIndex();
  // Each time the timer runs out on the ground, the body sits one unit lower for a single step,
  // then returns to -1.
  if (grounded && mBobTimer <= 0.0f) {
    mBobTimer = kBobTime;
    mBodyOffset = -2.0f;
  } else {
    mBodyOffset = -1.0f;
  }
  setSeqRequest(track, 0, 0.0f, 0);
}
