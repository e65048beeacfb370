// The pilots' common action and terrain step: walking and crawling, the
// jump and the fall with its damage, crouching under low ceilings, ladders,
// swimming, water splashes, pits and hazard tiles, and landing.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cPlWarpController.h"
#include "game/effects/cEffPlayer.h"
#include "game/flow/cKeyConfig.h"
#include "game/players/cPlSHumanBase.h"

namespace {

constexpr uint32_t kSoundJump = 0x82ff3fc3;
constexpr uint32_t kSoundLanding = 0xaec6404e;
constexpr uint32_t kSoundSplash = 0xf3a61243;

// Map-code kinds the pilots read.
constexpr uint32_t kKindPlatform = 0, kKindLadder = 11, kKindLadderTop = 12, kKindHazard = 13, kKindWater = 15,
                   kKindPit = 20;

// Each mask holds two bits and is tested for any overlap, so either bit alone counts as contact.
constexpr uint32_t kContactRight = 0x11, kContactLeft = 0x22, kContactCeiling = 0x88;

constexpr float kWadeSpeed = 24.0f, kWadeCrawlSpeed = 9.0f;
// Accelerations and the ground brake are multiplied by getMoveSpeed() * 60, so with a step of 1/60
// they are the change per frame. Speeds are multiplied by getMoveSpeed() alone in adjustMove().
constexpr float kGroundAccel = 9.0f, kGroundBrake = 6.0f;
constexpr float kLaunchSpeed = 300.0f;
constexpr float kClimbSpeed = 36.0f;
constexpr float kLadderBlock = 10.0f;
constexpr float kSwimAccel = 4.5f, kSwimTop = 60.0f, kSwimDiveTop = 75.0f, kSwimBrake = 15.0f;
constexpr float kSwimKick = 120.0f;
constexpr float kLandingPose = 6.0f, kGetOffLandingPose = 8.0f;
// Falls higher than this hurt; up to the second the lighter forced damage.
constexpr float kFallSafeHeight = 47.0f, kFallHeavyHeight = 63.0f;
constexpr float kTile = 16.0f;

float sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// A value the adjust control can take: anything that is no number becomes 0.
float finite(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

// ---- The common action ----

bool cPlSHumanBase::co_updateCommonAction(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  onActionStart();
  for (;;) {
    checkFallDamage();
    updateSwitchPrompt();
    // While the gate status is set no input is handled. Once isWarpFlag2Set() holds, the pilot
    // stands and can be hit again.
    if (hasStatus(kStatusGate)) {
      if (isWarpFlag2Set()) {
        requestTrack(trackStand());
        mStatus &= ~kStatusGate;
        mHitFlags |= kHitEnable;
      }
    } else {
      // The action has been replaced, so this coroutine ends rather than steer the pilot alongside
      // the new one.
      if (checkChangeAction()) QEL_CO_RETURN();
      // A grab skips swimming and jumping for this frame. The jump key can also grab a ladder, and
      // jumpInput() would otherwise use the same press to leave it again.
      if (!checkLadderGrab()) {
        updateSwim();
        if (isSwimming()) swimMove();
        else jumpInput();
      }
      // Crouching is settled before moveHorizontal() picks walk or crawl speed. ladderMove()
      // follows jumpInput(), so a pilot who has just left the ladder keeps the jump speed.
      crouchInput();
      moveHorizontal();
      ladderMove();
      selectTrack();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- Falls ----

bool cPlSHumanBase::isFallSafe() {
  return (mWaterBits & (kWaterFeet | kWaterAbove)) != 0 || isGrounded() || isOnLadder() || mSpeedY > 0.0f;
}

// Measures a fall from the first frame that is not safe, which after a jump is about its peak, to
// the landing. -1 in mFallStartY means no fall is being measured. Water, a ladder or upward speed
// ends the measurement without damage. From 200, landing at 150 is a height of 50 and calls
// takeFloorDamage(); landing at 130 is 70 and calls takeFallDamage().
void cPlSHumanBase::checkFallDamage() {
  const float y = mObjController.mPosition.y;
  if (!isFallSafe()) {
    if (mFallStartY == -1.0f) mFallStartY = y;
    return;
  }
  if (mFallStartY != -1.0f && (mWaterBits & (kWaterFeet | kWaterAbove)) == 0 && !isOnLadder() && isGrounded()) {
    const float height = mFallStartY - y;
    if (height > kFallSafeHeight) {
      if (height <= kFallHeavyHeight) takeFloorDamage();
      else takeFallDamage();
    }
  }
  mFallStartY = -1.0f;
}

// ---- Jumping and crouching ----

bool cPlSHumanBase::canJump() {
  if (isEventControlled() || isWarpBusy() || mJumpsLeft == 0) return false;
  if (!isOnLadder() && isInSolid()) return false;
  if (!isGrounded() && !isOnLadder()) return false;
  if (!isKeyInput(kKeyJump)) return false;
  // A true result spends the jump, so this is no plain query: ask once per press. onLand() sets
  // the count back to 1.
  --mJumpsLeft;
  return true;
}

void cPlSHumanBase::jumpInput() {
  // The launch speed is set again every frame while the status lasts, so gravity cannot slow the
  // rise and the jump key is ignored.
  if (hasStatus(kStatusLaunched)) {
    mSpeedY = kLaunchSpeed;
    return;
  }
  if (!canJump()) return;
  if (!isOnLadder()) {
    mSpeedY = getJumpSpeed();
  } else if (isKeyHold(kKeyMultiDown)) {
    // Down with jump lets go of the ladder and drops from rest instead of leaping.
    mSpeedY = 0.0f;
    leaveLadder();
  } else {
    mSpeedY = getLadderJumpSpeed();
    // The pilot is still in front of the ladder after leaping; without this delay
    // checkLadderGrab() could catch it again at once. A landing that is not silent clears it.
    mLadderBlockTimer = kLadderBlock;
    leaveLadder();
  }
  playPilotSound(kSoundJump);
}

// Probes the left edge, middle and right edge of the box 8 above the feet. With x = 40 and a width
// of 8 these are 36, 40 and 44. Solid tiles of the platform kind do not count. A hit blocks both
// jumping from the ground and standing up.
bool cPlSHumanBase::isInSolid() {
  const float x = mObjController.mPosition.x, y = mObjController.mPosition.y + 8.0f;
  const float half = static_cast<float>(mBoxWidth) / 2.0f;
  for (const float px : {x - half, x, x + half}) {
    const uint32_t code = mapCodeAt(px, y);
    if ((code & kMapShapeMask) == kMapShapeSolid && !isClass(kKindPlatform, code)) return true;
  }
  return false;
}

bool cPlSHumanBase::isCrouchKey() { return isGrounded() && isKeyInput(kKeyMultiDown); }

bool cPlSHumanBase::isStandKey() { return isGrounded() && !isInSolid() && isKeyInput(kKeyMultiUp); }

void cPlSHumanBase::crouchInput() {
  if (isOnLadder() || !isGrounded()) return;
  if (isCrouching()) {
    if (isStandKey()) mStatus &= ~kStatusCrouch;
  } else if (isCrouchKey()) {
    mStatus |= kStatusCrouch;
    // Crouching cuts the landing pose short.
    mLandTimer = 0.0f;
  }
}

// ---- The horizontal move and ladders ----

void cPlSHumanBase::moveHorizontal() {
  if (isOnLadder()) {
    mSpeedX = 0.0f;
    return;
  }
  const float a = getMoveAxisX();
  if (a != 0.0f) turnTo(a < 0.0f ? kDirLeft : kDirRight);
  const float perFrame = getMoveSpeed() * 60.0f;
  const bool wading = (mWaterBits & kWaterFeet) != 0;
  // A swimmer without input keeps the horizontal speed. With input the limit follows the tilt, so
  // half tilt caps it at 30, at once even when coming from 60.
  if (isSwimming()) {
    if (a == 0.0f) return;
    const float top = std::fabs(a) * kSwimTop;
    mSpeedX = std::clamp(mSpeedX + a * kSwimAccel * perFrame, -top, top);
    return;
  }
  if (a == 0.0f) {
    // In the air the speed is kept when the stick is released; only the ground brakes.
    if (!isGrounded()) return;
    // Speeds within one brake step snap to zero, which avoids swinging around it: at a factor of
    // 1, 14 goes to 8, 2 and then 0.
    mSpeedX = std::fabs(mSpeedX) <= kGroundBrake ? 0.0f : mSpeedX - sign(mSpeedX) * kGroundBrake * perFrame;
    return;
  }
  if (isCrouching()) {
    mSpeedX = a * (wading ? kWadeCrawlSpeed : getCrawlSpeed());
    return;
  }
  // The tilt scales the top speed but not the acceleration, which follows the facing. Wading at
  // full tilt with a factor of 1 goes 9, 18, 24.
  const float top = std::fabs(a) * (wading ? kWadeSpeed : getWalkSpeed());
  const float facing = isFacingLeft() ? -1.0f : 1.0f;
  mSpeedX = std::clamp(mSpeedX + facing * kGroundAccel * perFrame, -top, top);
}

void cPlSHumanBase::ladderMove() {
  if (!isOnLadder()) return;
  if (isKeyHold(kKeyMultiUp)) mSpeedY = kClimbSpeed;
  else if (isKeyHold(kKeyMultiDown)) mSpeedY = -kClimbSpeed;
  else mSpeedY = 0.0f;
}

// Grabs in two cases. With a ladder 8 above the feet, Up takes it, as does jump in the air or
// while swimming; a ladder top counts there only in the air. Standing on a ladder top, Down starts
// the descent.
bool cPlSHumanBase::checkLadderGrab() {
  if (mLadderBlockTimer > 0.0f || isOnLadder() || isCrouching()) return false;
  const float x = mObjController.mPosition.x, y = mObjController.mPosition.y;
  const uint32_t feet = mapCodeAt(x, y), upper = mapCodeAt(x, y + 8.0f);
  const bool grounded = isGrounded();
  bool grab = false;
  if (isClass(kKindLadder, upper) || (!grounded && isClass(kKindLadderTop, upper))) {
    const bool airOrSwim = !grounded || isSwimming();
    if (isKeyInput(kKeyMultiUp) || (airOrSwim && isKeyInput(kKeyJump))) {
      // A silent landing stops the fall and restores the jump, so the pilot can leap off a ladder
      // caught in mid-air.
      if (!grounded) onLand(true);
      grab = true;
    }
  } else if (isClass(kKindLadderTop, feet) && grounded && isKeyInput(kKeyMultiDown)) {
    grab = true;
  }
  if (!grab) return false;
  mStatus |= kStatusLadder;
  // Centres the pilot on the tile column: x = 37 lies in column 2, which gives 40.
  const float centre = std::floor(x / kTile) * kTile + kTile / 2.0f;
  mObjController.mPosition.x = centre;
  mObjController.mBasePosition.x = centre;
  if (mAdjustControl) mAdjustControl->mHitBox.mIgnoreBits |= static_cast<int32_t>(kLadderPassBit);
  return true;
}

// Undoes the status and the ignore bit that checkLadderGrab() set. End a ladder through here, or
// the two no longer match.
void cPlSHumanBase::leaveLadder() {
  mStatus &= ~kStatusLadder;
  if (mAdjustControl) mAdjustControl->mHitBox.mIgnoreBits &= ~static_cast<int32_t>(kLadderPassBit);
}

// ---- Swimming ----

void cPlSHumanBase::updateSwim() {
  if (hasStatus(kStatusLaunched) || (isEventBusy() && mEventKind == kWalkWarp)) {
    mStatus &= ~kStatusSwim;
    return;
  }
  const bool feet = (mWaterBits & kWaterFeet) != 0, above = (mWaterBits & kWaterAbove) != 0;
  if (!isSwimming()) {
    // Swimming starts only with water at both the feet and the probe above. In mid-water it starts
    // by itself; from the bottom it takes the jump key, which adds the kick.
    if (!feet || !above) return;
    if (isGrounded()) {
      if (!isKeyInput(kKeyJump)) return;
      mSpeedY = kSwimKick;
    }
    mStatus |= kStatusSwim;
    return;
  }
  if (!feet) {
    mStatus &= ~kStatusSwim;
    return;
  }
  resetSpecialTimer();
  // Touching the bottom turns the swimmer back into a walker, who wades and can jump.
  if (isGrounded()) {
    mStatus &= ~kStatusSwim;
    return;
  }
  if (above) return;
  // At the surface, pushing against a wall: climb out where the tile above
  // the wall is free.
  const float axis = getMoveAxisX();
  const uint32_t bits = contactBits();
  if (!((axis < 0.0f && (bits & kContactLeft) != 0) || (axis > 0.0f && (bits & kContactRight) != 0))) return;
  const QelVec3 p = mObjController.mPosition;
  // The probe lies 9 ahead at full tilt and 8 up, and only a completely empty map code lets the
  // pilot out.
  if (mapCodeAt(p.x + 9.0f * axis, p.y + 8.0f) != 0) return;
  mSpeedY = kSwimKick;
  mStatus &= ~kStatusSwim;
}

void cPlSHumanBase::swimMove() {
  const float axis = isKeyHold(kKeyMultiUp) ? 1.0f : isKeyHold(kKeyMultiDown) ? -1.0f : 0.0f;
  float v = mSpeedY;
  float accel = 0.0f, limit = 0.0f;
  if (axis == 0.0f) {
    // Without input a rising swimmer slows and then sinks, settling at -60. A dive at -75 is
    // braked by 15 per frame back to -60.
    if (v >= 0.0f) {
      accel = -kSwimAccel;
      limit = kSwimTop;
    } else {
      limit = -kSwimTop;
      accel = v < -kSwimTop ? kSwimBrake : -kSwimAccel;
    }
  } else {
    accel = axis * kSwimAccel;
    limit = isKeyHold(kKeyMultiDown) ? kSwimDiveTop : kSwimTop;
  }
  v += accel * getMoveSpeed() * 60.0f;
  // The limit applies only when the acceleration points along the motion. So the kick of 120 fades
  // from 120 to 115.5 without input, but drops to 60 at once when Up is held.
  if ((v < 0.0f) == (accel < 0.0f) && std::fabs(v) > std::fabs(limit)) v = std::copysign(std::fabs(limit), v);
  if (v > 0.0f && (contactBits() & kContactCeiling) != 0) v = -kSwimTop;
  if (v > 0.0f) {
    const QelVec3 p = mObjController.mPosition;
    // Looks where this frame's rise would lead and stops it if that is not water, which keeps the
    // swimmer below the surface. At 60 and a step of 1/60 the probe is 7 above the feet.
    if (!isClass(kKindWater, mapCodeAt(p.x, p.y + 6.0f + v * getMoveSpeed()))) v = 0.0f;
  }
  mSpeedY = v;
}

// ---- The terrain step ----

void cPlSHumanBase::adjustMove() {
  mObjController.mMoveDelta = QelVec3();
  QelAdjustControl* adjust = mAdjustControl.get();
  if (adjust != nullptr) {
    if (hasStatus(kStatusAdjustFree)) {
      adjust->mNextState = QelAdjustControl::kFree;
    } else if (adjust->mState == QelAdjustControl::kFree) {
      adjust->mNextState = QelAdjustControl::kGround;
      // Coming back from free movement onto the ground must not count as a landing, so
      // adjustLand() is told the pilot already stood there.
      mWasGrounded = 1;
    }
    const int32_t height = isCrouching() ? mBoxHeightCrouch : mBoxHeight;
    adjust->mHitBox.mWidth = mBoxWidth;
    adjust->mHitBox.mHeight = height;
    adjust->mHitBox.mOffsetX = 0;
    // Half the height as offset keeps the bottom of the box at the feet, standing or crouched: 12
    // gives 6.
    adjust->mHitBox.mOffsetY = height / 2;
  }
  float g = 0.0f;
  if (!isSwimming() && !hasStatus(kStatusNoGravity) && !isGrounded() && !isOnLadder()) {
    g = getGravity();
    mStatus &= ~kStatusCrouch;
  }
  // FLT_MAX stands for no limit. When the two axes have their own limits, the smaller one serves
  // for both.
  float c = FLT_MAX;
  if (const cQelAdjustMoveLimit* limit = adjust != nullptr ? adjust->getMoveLimit() : nullptr) {
    if (limit->mMode == cQelAdjustMoveLimit::kClampAxes) c = std::min(limit->mLimitA, limit->mLimitB);
    else if (limit->mMode == cQelAdjustMoveLimit::kClampLength) c = limit->mLimitA;
  }
  const float floorSpeed = -60.0f * getMaxFallStep();
  // Multiplying FLT_MAX by 60 would overflow to infinity, so an absent limit stays FLT_MAX.
  const float ceilingSpeed = c < FLT_MAX / 60.0f ? 60.0f * c : FLT_MAX;
  // NaN passes through std::clamp unchanged, so it has to be replaced before clamping.
  mSpeedX = finite(mSpeedX);
  mSpeedY = std::clamp(finite(mSpeedY), floorSpeed, ceilingSpeed);
  const float dt = finite(getMoveSpeed());
  float dx = mSpeedX * dt;
  float dy = mSpeedY * dt;
  if (g != 0.0f && mSpeedY > floorSpeed) {
    // The step uses the speed before this frame's gravity plus half of its gain. From rest with g
    // = 720 and dt = 1/60, dy is -0.1 and the speed becomes -12. At the top fall speed both lines
    // are skipped.
    dy -= g * dt * dt / 2.0f;
    mSpeedY = std::clamp(mSpeedY - g * dt, floorSpeed, ceilingSpeed);
  }
  dx = std::clamp(finite(dx), -c, c);
  dy = std::clamp(finite(dy), -getMaxFallStep(), c);
  setTweenVelocity(0, dx, QelObjController::kForever);
  setTweenVelocity(1, dy, QelObjController::kForever);
}

bool cPlSHumanBase::isHazardCode(uint32_t code) {
  // The ground code of the last terrain update counts too, so a hazardous floor hurts even when
  // the probed code shows none.
  const uint32_t floor = mAdjustControl ? mAdjustControl->mResult.groundCode : 0;
  return isClass(kKindHazard, code) || isClass(kKindHazard, floor);
}

void cPlSHumanBase::adjustHazard() {
  // Move first, then resolve the terrain, so that the probes below read the final position.
  mObjController.update();
  if (mAdjustControl) {
    QelAdjustControlResult result;
    mAdjustControl->update(result, isFacingLeft(), false, 1.0f, 1.0f);
  }
  if (getHp() <= 0) return;
  const QelVec3 p = mObjController.mPosition;
  uint32_t code = 0;
  for (const float dx : {-4.0f, 0.0f, 4.0f})
    for (const float dy : {0.0f, 7.0f}) code |= mapCodeAt(p.x + dx, p.y + dy);
  // Pits come before the invincibility test and so take effect even while the pilot is invincible.
  if (isClass(kKindPit, code)) {
    takeFallDamage();
    return;
  }
  if (mInvincibleTime <= 0.0f && isHazardCode(code)) {
    mStatus |= kStatusHazardHit;
    takeFloorDamage();
  }
}

void cPlSHumanBase::adjustLand() {
  const QelVec3 p = mObjController.mPosition;
  const uint8_t before = mWaterBits;
  mWaterBits = 0;
  if (isClass(kKindWater, mapCodeAt(p.x, p.y))) mWaterBits |= kWaterFeet;
  if (isClass(kKindWater, mapCodeAt(p.x, p.y + 16.0f))) mWaterBits |= kWaterAbove;
  if (!isEventControlled() && mSplash.get() == nullptr) {
    // Entering means going from dry to water at the feet only; leaving means going from water at
    // the feet to dry. Event control, or a splash still held in mSplash, suppresses a new one.
    const bool entering = before == 0 && mWaterBits == kWaterFeet;
    const bool leaving = before >= kWaterFeet && mWaterBits == 0;
    if (entering || leaving) {
      // Finds the water line. Entering with the feet at 37 gives 48, the top of their tile;
      // leaving at 50 gives 48, the bottom of it. The probe at 47 then lies in the water tile.
      const float row = std::floor(p.y / kTile) * kTile + (entering ? kTile : 0.0f);
      const QelVec3 probe(p.x, row - 1.0f, p.z);
      const int32_t floor = isClass(kKindWater, mapCodeAt(probe.x, probe.y)) ? getFloorKindAt(probe) : 0;
      if (floor != 0) {
        const int32_t kind = floor == 2 ? cEffPlayer::kPoisonPilot : cEffPlayer::kSubmergencePilot;
        mSplash = cEffPlayer::create(this, kind, 0.0f, QelVec3(p.x, row, p.z));
        playPilotSound(kSoundSplash);
      }
    }
  }
  const bool grounded = isGrounded();
  const uint32_t bits = contactBits();
  if (isOnLadder()) {
    const bool onLadderTile = isClass(kKindLadder, mapCodeAt(p.x, p.y)) || isClass(kKindLadder, mapCodeAt(p.x, p.y + 8.0f));
    // The ladder ends off its tiles in the air, or on the ground unless climbing up; without that
    // exception a climb could not start from the floor.
    if ((!grounded && !onLadderTile) || (grounded && mSpeedY <= 0.0f)) {
      leaveLadder();
      onLand(false);
    }
  } else {
    if ((bits & (kContactLeft | kContactRight)) != 0) mSpeedX = 0.0f;
    if (mWasGrounded == 0) {
      if ((bits & kContactCeiling) != 0) {
        mSpeedY = std::min(mSpeedY, 0.0f);
        mLaunchTimer = 0.0f;
        // A ceiling ends the launch as well, or jumpInput() would set the launch speed again.
        mStatus &= ~kStatusLaunched;
      }
      if (grounded) onLand(false);
    }
  }
  // Stored last, because the landing test above needs the value of the previous step.
  mWasGrounded = grounded ? 1 : 0;
}

// A silent call resets only speed, jump count and get-off status. Otherwise the pose plays if the
// stick is at rest, and the sound if the feet are dry.
void cPlSHumanBase::onLand(bool silent) {
  mSpeedY = 0.0f;
  mJumpsLeft = 1;
  float landing = kLandingPose;
  if (hasStatus(kStatusGetOff)) {
    mStatus &= ~kStatusGetOff;
    mSpeedX = 0.0f;
    landing = kGetOffLandingPose;
  }
  if (silent) return;
  if (getMoveAxisX() == 0.0f) mLandTimer = landing;
  mLadderBlockTimer = 0.0f;
  if ((mWaterBits & kWaterFeet) == 0) playPilotSound(kSoundLanding);
}
