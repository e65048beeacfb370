// The movement of the newer side-view players: the move parameters by
// state, jumps and launches, walking and swimming from the keys, the
// facing, the terrain coroutine and the once-a-frame status.
#include <cmath>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cActorMapProbes.h"
#include "game/effects/cEffPlayer.h"
#include "game/players/cPlSideBase.h"

namespace {

// Heights of the jump kinds 0 to 4, and of the launch (kind 5).
constexpr float kJumpHeights[5] = {64.0f, 40.0f, 16.0f, 64.0f, 16.0f};
constexpr float kLaunchHeight = 160.0f;
constexpr float kWalkSpeed = 1.5f;
constexpr float kSwimOffHeight = 24.0f;
constexpr float kSwimSpeedChange = 0.075f;
constexpr float kSplashProbe = 8.0f;
// Player-effect kinds of the splash: on a damaging floor, elsewhere.
constexpr int32_t kSplashHazard = 4, kSplashPlain = 2;

}  // namespace

// coAdjust calls this each frame before the control's update, so a state set at priority 128 takes
// effect in the same frame. States other than the ones below, such as the doors, keep the values
// of the state before them.
void cPlSideBase::setupMoveParam(cPlSideMoveControl* control, cPlSideMoveControl::cMoveParam* param) {
  if (control == nullptr || param == nullptr) return;
  control->setGravityEnabled(isGravityEnabled());
  const uint8_t state = mStateCode[0];
  if (state <= kStateFall) {
    param->mAccel = 0.3f;
    param->mDecel = 0.1f;
    param->mFastThreshold = 8.0f;
    param->mFastAccel = 0.2f;
  } else if (state == kStateDamage) {
    param->mAccel = 0.3f;
    param->mDecel = 0.2f;
    param->mFastThreshold = 8.0f;
    param->mFastAccel = 0.2f;
  } else if (state == kStateSwim) {
    param->mAccel = 0.075f;
    param->mDecel = 0.0f;
    param->mFastThreshold = 1.0f;
    param->mFastAccel = 0.2f;
    // The base value is written anew on each call, so the change does not pile up: holding up
    // gives 0.275, holding down 0.125, and up wins if both are held.
    if (key(Key::kUpHold)) param->mFastAccel += kSwimSpeedChange;
    else if (key(Key::kDownHold)) param->mFastAccel -= kSwimSpeedChange;
  }
}

void cPlSideBase::setJumpVelocity(cPlSideMoveControl* control, int32_t kind) {
  if (control == nullptr) return;
  // A launch has its own speed field, so the jump-key release and the swim entry, which zero
  // mFallVelocity.y, do not cancel it.
  if (kind == kJumpLaunch) {
    control->mLaunchSpeed = control->riseSpeed(kLaunchHeight);
    return;
  }
  // The kind indexes kJumpHeights directly, so the table must keep the order of JumpKind. Other
  // values leave the speed as it is.
  if (kind < 0 || kind > 4) return;
  if (kind == kJumpNormal) playJumpSE();
  control->mFallVelocity.y = control->riseSpeed(kJumpHeights[kind]);
}

void cPlSideBase::enterSpecialState(const QelHitContact&) { setJumpVelocity(moveControl(), kJumpLaunch); }

void cPlSideBase::onHitImpulse(float, float height) {
  if (cPlSideMoveControl* control = moveControl()) control->mLaunchSpeed = control->riseSpeed(height);
}

void cPlSideBase::updateNormalMove(cPlSideMoveControl* control) {
  // The state comes last and is read from mFrameMove, so it describes movement already made, not
  // the keys handled just before it.
  updateMoveX(control);
  updateJumpInput(control);
  updateMoveState(control);
}

void cPlSideBase::updateMoveX(cPlSideMoveControl* control) {
  if (control == nullptr) return;
  // A full axis of 1 gives a target of 1.5 and a half-pressed one 0.75. The control approaches
  // that target during coAdjust.
  control->mTargetSpeed.x = clampSize(axisX() * kWalkSpeed, control->mParam.mFastThreshold);
}

void cPlSideBase::updateJumpInput(cPlSideMoveControl* control) {
  if (control == nullptr) return;
  // A press returns before the release test, so a frame that reports both keeps its jump.
  if (key(Key::kJumpPress)) {
    if (isGrounded()) setJumpVelocity(control, kJumpNormal);
    return;
  }
  // Letting go during the rise drops the remaining upward speed, which makes a short press a low
  // jump. The test for a positive speed keeps a release from interrupting a fall.
  if (key(Key::kJumpRelease) && control->mFallVelocity.y > 0.0f) control->mFallVelocity.y = 0.0f;
}

void cPlSideBase::updateMoveState(cPlSideMoveControl* control) {
  if (control == nullptr) return;
  // Moves of up to 0.01 count as standing. In the air a vertical move of exactly 0, as at the top
  // of a jump, counts as falling.
  if (isGrounded()) setStateCode(std::fabs(control->mFrameMove.x) > 0.01f ? kStateWalk : kStateStand);
  else setStateCode(control->mFrameMove.y > 0.0f ? kStateRise : kStateFall);
}

void cPlSideBase::updateUnderwaterMove(cPlSideMoveControl* control) {
  if (control == nullptr) return;
  // The limit belongs to the state coAdjust last saw. A player who was walking on the bottom
  // pushes off under the limit of 8, and the swim's limit of 1 applies from the next coAdjust.
  const float limit = control->mParam.mFastThreshold;
  if (isGrounded()) {
    setStateCode(std::fabs(control->mFrameMove.x) > 0.01f ? kStateWalk : kStateStand);
    if (key(Key::kJumpPress) && mHitInfo) {
      WorkHit::cTerrainData::cScrollCellData::SPtr above = mHitInfo->mTerrain->getCellAbove();
      // Swimming off needs water in the cell above. Where that cell is not water, the same key
      // press is left to canJumpOutOfWater.
      if (above && isMapCodeKind(kKindWater, above->mCode)) {
        setStateCode(kStateSwim);
        const float off = clampSize(control->riseSpeed(kSwimOffHeight), limit);
        control->mTargetSpeed.y = off;
        control->mSpeed.y = off;
      }
    }
  } else {
    // On the first swimming frame the fall speed is folded into mSpeed, so a dive keeps its
    // momentum. Zeroing it afterwards prevents it from being counted twice.
    if (mStateCode[0] != kStateSwim) {
      setStateCode(kStateSwim);
      control->mSpeed = control->mSpeed + control->mFallVelocity;
      control->mFallVelocity.y = 0.0f;
    }
    // Without the up key the swimmer sinks. A ceiling overrides the key and sets the current speed
    // downward as well, so the swimmer leaves it at once.
    float target = -1.0f;
    if ((terrainFlags() & cPlSideMoveControl::kResultCeiling) != 0) {
      control->mSpeed.y = clampSize(target, limit);
    } else if (key(Key::kUpHold)) {
      QelVec3 centre;
      getCenterPos(centre);
      if (isMapCodeKind(kKindWater, mapCodeAt(centre))) {
        target = 1.0f;
      } else {
        // The swimmer stops at the surface.
        target = 0.0f;
        control->mSpeed.y = 0.0f;
      }
    }
    control->mTargetSpeed.y = clampSize(target, limit);
  }
  // The axis is used without kWalkSpeed, so a full press aims for 1 under water against 1.5 in
  // coActionNormal.
  control->mTargetSpeed.x = clampSize(axisX(), limit);
}

void cPlSideBase::updateFacing() {
  mPrevFacing = mDirection;
  if (canTurn()) {
    // Right wins when both keys are held; with neither, the facing stays.
    const int32_t facing = key(Key::kRightHold) ? kDirRight : key(Key::kLeftHold) ? kDirLeft : mDirection;
    if (facing != mDirection) {
      if (mLinkFlipScale) mObjController.mScale.x = -mObjController.mScale.x;
      mDirection = facing;
    }
  }
  if (mDirection != mPrevFacing) mSideStatus |= kStatusTurned;
  else mSideStatus &= ~kStatusTurned;
}

bool cPlSideBase::coAdjust(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // With a table, -1 makes the first valid index count as a change, so its box is applied on the
  // first frame. Without one, the current index is taken as applied.
  mAppliedBoxIndex = mHitRectTable != nullptr ? -1 : getHitRectIndex();
  for (;;) {
    if (mAdjustControl) {
      QelAdjustHitBox& box = mAdjustControl->mHitBox;
      // The off bits are removed after the on bits are added, so a bit in both ends up cleared: on
      // 0x3 and off 0x1 add just 0x2.
      box.mIgnoreBits = static_cast<int32_t>((static_cast<uint32_t>(box.mIgnoreBits) | getAdjustFlagsOn()) &
                                             ~getAdjustFlagsOff());
      const int32_t index = getHitRectIndex();
      if (index != mAppliedBoxIndex) {
        if (mHitRectTable == nullptr || index >= mHitRectCount) {
          mAppliedBoxIndex = index;
        } else if (index >= 0) {
          const int32_t* entry = mHitRectTable[index];
          const IntRect rect{entry[0], entry[1], entry[2], entry[3]};
          // A box whose corners would lie in solid terrain is not applied. The applied index stays
          // old, so the test repeats each frame until there is room, for example when a low player
          // wants to stand up under a ceiling.
          if (!checkRectCornersSolid(mObjController.mPosition, rect, box.ignoreMask())) {
            box.mOffsetX = entry[0];
            box.mOffsetY = entry[1];
            box.mWidth = entry[2];
            box.mHeight = entry[3];
            mAppliedBoxIndex = index;
          }
        }
      }
    }
    {
      // The order matters: parameters, then speeds, then the position, then the terrain
      // correction. The active flag is taken again at the end, because the correction can change
      // whether the control still moves.
      cPlSideMoveControl::SPtr control(moveControl());
      if (control) {
        setupMoveParam(control.get(), &control->mParam);
        control->mActive = control->update(this);
      }
      mObjController.update();
      if (mAdjustControl) {
        QelAdjustControlResult result;
        mAdjustControl->update(result, isFacingLeft(), false, 1.0f, 1.0f);
      }
      if (cPlSideMoveControl::SPtr after = moveControl()) after->mActive = after->isActive(this);
    }
    // Runs after the terrain correction, so the corners are tested where the player ended up this
    // frame.
    checkFloorDamage();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cPlSideBase::checkFloorDamage() {
  if (isHpEmpty() || mInvincibleTime > 0.0f) return;
  const uint32_t attrs = getRectCornerAttrs();
  // Fall damage comes first, so corners touching both kinds cause one hit, not two.
  if (isMapCodeKind(kKindFallDamage, attrs)) takeFallDamage();
  else if (isMapCodeKind(kKindFloorDamage, attrs)) takeFloorDamage();
}

void cPlSideBase::updateSideStatus() {
  const float step = getDeltaTime();
  const bool grounded = isGrounded();
  // kStatusGrounded still holds the last frame's value here, which makes this the landing edge; it
  // is renewed only after both tests.
  if (grounded && !hasSideStatus(kStatusGrounded)) {
    mSideStatus |= kStatusHasLanded;
    // Landing from another state, such as a knock-back, is silent and starts no landing time.
    if (mStateCode[0] == kStateStand || mStateCode[0] == kStateFall) {
      playLandSE();
      mLandingTimer = kLandingTime;
    } else {
      mLandingTimer = 0.0f;
    }
  } else if (!grounded && hasSideStatus(kStatusGrounded)) {
    mSideStatus |= kStatusHasLeftGround;
  }
  mSideStatus = grounded ? mSideStatus | kStatusGrounded : mSideStatus & ~kStatusGrounded;
  // The bit is set after the subtraction, so with a step of 1 a timer of 6 shows the landing for
  // six frames, the landing frame included.
  if (mLandingTimer > 0.0f) {
    mLandingTimer -= step;
    mSideStatus |= kStatusLanding;
  } else {
    mSideStatus &= ~kStatusLanding;
  }
  // 0x20..0x200 move up by five bits into 0x400..0x4000.
  mSideStatus = (mSideStatus & ~kStatusPrevWater) | ((mSideStatus & (kStatusInWater | kStatusWaterCorners)) << 5);
  // The corner bits are renewed only after the old ones were copied above; the splash test below
  // compares the two sets.
  if (mAdjustControl) {
    const QelAdjustHitBox& box = mAdjustControl->mHitBox;
    const QelVec3& p = mObjController.mPosition;
    // The offset leads to the box centre. For a player at (100, 50) with offset 0, 6 and size 12
    // by 12, the corners are x 94 and 106, y 50 and 62.
    const float cx = p.x + static_cast<float>(box.mOffsetX), cy = p.y + static_cast<float>(box.mOffsetY);
    const float hw = static_cast<float>(box.mWidth) * 0.5f, hh = static_cast<float>(box.mHeight) * 0.5f;
    const struct {
      float dx, dy;
      uint32_t bit;
    } corners[4] = {{-hw, hh, kStatusWaterUpperLeft},
                    {-hw, -hh, kStatusWaterLowerLeft},
                    {hw, hh, kStatusWaterUpperRight},
                    {hw, -hh, kStatusWaterLowerRight}};
    for (const auto& c : corners) {
      const bool wet = isMapCodeKind(kKindWater, mapCodeAt(QelVec3(cx + c.dx, cy + c.dy, p.z)));
      mSideStatus = wet ? mSideStatus | c.bit : mSideStatus & ~c.bit;
    }
  }
  const uint32_t corners = mSideStatus & kStatusWaterCorners;
  // Entering takes all four corners wet and leaving takes all four dry. One to three wet corners
  // keep the current answer, so the state does not flicker at the surface.
  if (!hasSideStatus(kStatusInWater)) {
    if (corners == kStatusWaterCorners) mSideStatus |= kStatusInWater;
  } else if (corners == 0) {
    mSideStatus &= ~kStatusInWater;
  }
  const uint32_t lower = kStatusWaterLowerLeft | kStatusWaterLowerRight;
  const bool feetWet = (mSideStatus & lower) == lower;
  const bool feetWetBefore = ((mSideStatus >> 5) & lower) == lower;
  // A splash needs both upper corners dry and the lower pair changing between fully wet and not,
  // so it comes on stepping into shallow water and on stepping out.
  if (!hasSideStatus(kStatusInWater) && !hasSideStatus(kStatusWaterUpperLeft | kStatusWaterUpperRight) &&
      feetWet != feetWetBefore) {
    const QelVec3& p = mObjController.mPosition;
    const int32_t floorKind = getFloorKindAt(QelVec3(p.x, p.y - kSplashProbe, p.z));
    if (floorKind == 1 || floorKind == 2) {
      // Gives the top edge of the 16-pixel tile holding the probe: at y 100 the probe is 92, its
      // tile starts at 80, and the effect appears at 96.
      const QelVec3 surface(p.x, std::floor((p.y - kSplashProbe) / 16.0f) * 16.0f + 16.0f, p.z);
      cEffPlayer::create(this, floorKind == 2 ? kSplashHazard : kSplashPlain, 0.0f, surface);
      playSplashSE();
      onSplash();
    }
  }
  for (int32_t i = 0; i < 4; ++i) mPrevStateCode[i] = mStateCode[i];
  // The terrain cells are gathered after the movement is done, ready for the water checks at
  // priority 128 in the next frame.
  if (mHitInfo) mHitInfo->mTerrain->update(this);
}
