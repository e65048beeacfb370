// The tank's main guns and its missile volley: the attack input picks the
// attack for this frame (a main attack wins over a sub weapon), and each
// attack runs at key 144, fires its shots at the muzzle of the aim level,
// waits out its cooldown and returns to co_attackNone.
#include <cstdint>

#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cWorkKind.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/effects/cEffWork00.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cTaskCamera.h"
#include "game/player_shots/cPshWorkS01.h"
#include "game/player_shots/cPshWorkS04.h"
#include "game/player_shots/cPshWorkS05.h"
#include "game/players/cPlSMATerrun.h"

namespace {

// A muzzle position as an offset from the tank's own position. The facing is not part of it:
// callers pass mDirection along with the offset.
struct Muzzle {
  float x, y;
};
// Indexed by aim level. As the level goes from 0 to 2 the muzzle moves inward and up, until at
// level 2 it stands straight above the tank's origin.
constexpr Muzzle kMuzzles[3] = {{14.0f, 12.0f}, {13.0f, 26.0f}, {0.0f, 33.0f}};
constexpr float kCartridgeX = -4.0f, kCartridgeY = 12.0f;
constexpr float kShotCooldown = 4.0f;
constexpr float kEmptiedCooldown = 60.0f;
constexpr float kMissileCooldown = 30.0f;
constexpr float kMissileTime = 20.0f;
constexpr float kFirePoseTime = 6.0f;
// Highest roll that still makes a strong Auto shot, on rolls from 1 to 99.
constexpr int32_t kAutoCriticalAt = 20;
constexpr int32_t kAutoLayer = 27;
constexpr int32_t kShotLayerGroup = 5;

constexpr uint32_t kCrushSound = 0x1c7eae1fu, kCrushExhaustedSound = 0xbd0d7d44u;
constexpr uint32_t kAutoSound = 0x72047838u, kRevolverSound = 0xbdb89a6au, kMissileSound = 0xcd633b88u;
constexpr uint32_t kBurnSound = 0xbb8aad80u, kBurnBounceSound = 0x2b84e851u;
// The burn dash, in units per second and frames.
constexpr float kBurnSpeed = 300.0f, kBounceSpeedX = 150.0f, kBounceSpeedY = 180.0f;
constexpr float kBurnPhaseTime = 10.0f, kBounceTime = 12.5f, kBurnDrainTime = 25.0f, kBurnBusyTime = 60.0f;
constexpr float kBurnSlowdown = 15.0f, kBounceSlowdown = 12.0f;
constexpr float kSkimDepth = 12.0f;
// Masks over contactBits(), two bits for each side. Touching by either bit counts as a wall on
// that side.
constexpr uint32_t kWallRight = 0x11, kWallLeft = 0x22;
constexpr int32_t kBurnSparkIndex = 2;
constexpr int32_t kSpiralIndex = 3, kRepulsionIndex = 4, kImpactIndex = 5, kFullAbIndex = 6;
constexpr float kSpecialTime = 30.0f;
constexpr float kFullAbSp = 100.0f;
constexpr int32_t kRepulsionCounter = 6, kImpactCounter = 7, kSpiralCounter = 8, kFullAbCounter = 9;
// The Spiral dive: units per second, frames.
constexpr float kDiveSide = 340.0f, kDiveDown = -430.0f;
constexpr float kSpiralGroundStart = 6.0f, kSpiralAirStart = 12.0f;
constexpr float kSpiralAirTime = 20.0f, kSpiralGroundTime = 30.0f, kDebrisTime = 6.0f;
constexpr int32_t kSpiralWaitTrack = 16, kSpiralStartTrack = 17, kSpiralRotTrack = 18;
constexpr uint32_t kSpiralSound = 0x63997bf4u;
// The carrier gimmick on which the drill throws no debris.
constexpr uint32_t kNoDebrisCarrierDef = 16;
constexpr int32_t kMoveTrack = 3;
constexpr int32_t kClingTrack = 19, kClingRaisedTrack = 20;
constexpr float kClingTime = 30.0f, kSlideSpeed = -60.0f, kKickLock = 19.0f, kTreadTurn = 4.0f;
// 0x43ad5555: 346.6667 units per second upward.
constexpr float kKickSpeedY = 346.666656f;
constexpr uint32_t kClingSound = 0xf0e5a7cau, kAimSound = 0x2e13d959u, kKickSound = 0xc1f924eeu;
constexpr uint32_t kWallProbeMask = 0x1880000u;
constexpr uint32_t kKindNoCling = 14, kKindNoCling2 = 13, kKindNoCling3 = 20;

using Attack = bool (cPlSMABase::*)(QEL_CO_PARAMS);
// Turns a pointer to a tank coroutine into the base-class pointer that changeAction and
// changeAttack take. The cast is valid as long as the pointer is called on an object that really
// is a cPlSMATank.
template <class F>
Attack attack(F f) {
  return static_cast<Attack>(f);
}

}  // namespace

// An aim level above 2 uses the muzzle of level 0, so a larger level does not read past the table.
void cPlSMATank::getMuzzleOffset(float& x, float& y) const {
  const Muzzle& m = kMuzzles[mAimLevel <= 2 ? mAimLevel : 0];
  x = m.x;
  y = m.y;
}

// The shared way out of the attack coroutines. The name given here matters as much as the
// function: updateAttackInput compares its hash with mSubActionHash to decide whether a held gun
// may fire again.
void cPlSMATank::endAttack() { changeAttack(&cPlSMABase::co_attackNone, "co_attackNone"); }

// While a main attack input is present the function returns before it looks at the sub weapons,
// even on frames where the held gun is still waiting and nothing fires.
void cPlSMATank::updateAttackInput() {
  if (!canAct()) return;
  if (checkMainAttackInput()) {
    const int32_t type = getActiveMainType();
    // A held type fires again once its last attack has returned to
    // co_attackNone: the 4-frame cooldown plus that frame, every fifth frame.
    if (!isMainTypeTriggered(type) && mSubActionHash != hashName("co_attackNone")) return;
    // A fresh press gets here without the co_attackNone test, so it can replace an attack that is
    // still waiting out its cooldown.
    switch (type) {
      case 0:
        changeAttack(attack(&cPlSMATank::co_MainAttackCrush), "co_MainAttackCrush");
        break;
      case 1:
        changeAttack(attack(&cPlSMATank::co_MainAttackAuto), "co_MainAttackAuto");
        break;
      case 2:
        changeAttack(attack(&cPlSMATank::co_MainAttackRevolver), "co_MainAttackRevolver");
        break;
      default:
        break;
    }
    // A pose timer that is still running is left alone, so rapid fire does not stretch it. It
    // starts again at 6 frames with the first accepted attack after it has run out.
    if (mFirePoseTimer <= 0.0f) mFirePoseTimer = kFirePoseTime;
    return;
  }
  if (!checkSubAttackInput()) return;
  // Sub weapons 2 and 3 are special moves of the default input.
  switch (getActiveSubType()) {
    case 0:
      changeAttack(attack(&cPlSMATank::co_SubAttackNMissile), "co_SubAttackNMissile");
      break;
    case kRepulsionIndex:
      changeAttack(attack(&cPlSMATank::co_SubAttackRepulsion), "co_SubAttackRepulsion");
      break;
    case kImpactIndex:
      changeAttack(attack(&cPlSMATank::co_SubAttackImpact), "co_SubAttackImpact");
      break;
    case kFullAbIndex:
      changeAttack(attack(&cPlSMATank::co_SubAttackFullAB), "co_SubAttackFullAB");
      break;
    // No coroutine starts for this weapon. The press only leaves a request on the control, which
    // updateSubShotControl hands over and then clears.
    case cPshWorkS04Control::kHomingIndex:
      if (cPshWorkS04Control* control = cPshWorkS04Control::dtiCast(mSubShotControl.get())) control->mLockInput = 1;
      break;
    default:
      break;
  }
}

// Passes the selected sub weapon to the shot control and then uses up the lock request. The
// request counts for one call, so the input must set it again to keep the lock.
void cPlSMATank::updateSubShotControl() {
  cPshWorkS04Control* control = cPshWorkS04Control::dtiCast(mSubShotControl.get());
  if (control == nullptr) return;
  cGameManager* game = getGameManager();
  // A pending lock request selects the homing weapon whatever the game record says. The same index
  // stands in when there is no game manager to read a record from.
  const int32_t selected = control->mLockInput != 0 || game == nullptr
                               ? cPshWorkS04Control::kHomingIndex
                               : game->mGameRecord[cGameManager::kRecVehicleSubWeapon];
  control->update(this, selected);
  // This has to follow update(), which can then still compare the new request with that of the
  // call before. Clearing mLockInput first would lose the request.
  control->mLockInputPrev = control->mLockInput;
  control->mLockInput = 0;
}

namespace {

// A main-gun shot at the tank's muzzle, facing as the tank, in the shots'
// task group.
void fireMainShot(cPlSMATank& tank, int32_t level, int32_t strong, int32_t fourth, float drop, int32_t layer) {
  // The aim level is read when the shot is made, both for the muzzle offset and for the shot
  // itself, so the two agree. A drop of 1 at aim level 0 puts the shot at height 12 - 1 = 11.
  float x = 0.0f, y = 0.0f;
  tank.getMuzzleOffset(x, y);
  cPshWorkS01* shot = new cPshWorkS01(level, tank.mAimLevel, strong, fourth);
  shot->attachToVehicle(&tank, x, y - drop, tank.mDirection, layer);
  shot->attachToLayer(kShotLayerGroup, nullptr);
}

// Adds a bit to the action notice: the main guns pass 1, the missiles, Repulsion and Impact pass
// 2. Bits already set stay, and without a notice the call does nothing.
void noteShot(cPlSMATank& tank, uint32_t value) {
  if (tank.mActionNotice) tank.mActionNotice->mNoticeFlags |= value;
}

// The sound handle is dropped on return, so a sound started here can't be stopped later through
// it. The Spiral dive needs to stop its loop and therefore keeps its own sound control.
void sound(cPlSMATank& tank, uint32_t label) {
  cWork::SoundSPtr out;
  tank.playSound(out, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

}  // namespace

// The gun still fires when exhausted, but as a kNormal shot with the other sound, and that shot is
// not counted in mShotCounters[0]. No SP is spent here in either case.
bool cPlSMATank::co_MainAttackCrush(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // During a wall cling the pose belongs to co_updateRecoilWall, so the body track is left to it.
  if (!hasState(kStateWallCling)) selectBodySeq();
  fireMainShot(*this, isExhausted() ? cPshWorkS01::kNormal : cPshWorkS01::kCrusher, 0, 0, 0.0f, kDrawLayer);
  noteShot(*this, 1);
  if (!isExhausted()) ++mShotCounters[0];
  sound(*this, isExhausted() ? kCrushExhaustedSound : kCrushSound);
  mMainAttackCooldown = kShotCooldown;
  // Yields at least once, so the attack lasts past the frame it fired in. The cooldown is a member
  // and this loop just watches it; it does not count it down.
  do QEL_CO_YIELD();
  while (mMainAttackCooldown > 0.0f);
  endAttack();
  QEL_CO_END();
}

// Fires one cluster shot and throws out a cartridge for 1 SP. The random draws come before the
// first yield, so they are made once per attack.
bool cPlSMATank::co_MainAttackAuto(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (!hasState(kStateWallCling)) selectBodySeq();
  {
    // Both draws from the game's seeded generator, so replays repeat.
    const int32_t roll = static_cast<int32_t>(getRandom() % 99u) + 1;
    // The strength roll is drawn first and the drop second. Swapping the two, or adding a draw
    // between them, would hand different numbers to both and to later users of the generator. The
    // lowest bit gives a drop of 0 or 1.
    const float drop = static_cast<float>(getRandom() & 1u);
    // A roll of 20 passes 1 for a strong shot and a roll of 21 passes 0, so 20 of the 99 possible
    // rolls are strong, about 20 percent.
    fireMainShot(*this, cPshWorkS01::kCluster, roll <= kAutoCriticalAt ? 1 : 0, 27, drop, kAutoLayer);
  }
  noteShot(*this, 1);
  ++mShotCounters[1];
  {
    cPshWorkS01Cardridge* shell = new cPshWorkS01Cardridge;
    shell->attachToShooter(this, kCartridgeX, kCartridgeY, mDirection);
    shell->attachToLayer(kShotLayerGroup, nullptr);
  }
  sound(*this, kAutoSound);
  addSpAmount(-1);
  mMainAttackCooldown = kShotCooldown;
  do QEL_CO_YIELD();
  while (mMainAttackCooldown > 0.0f);
  endAttack();
  QEL_CO_END();
}

// Fires one round, then chooses the wait by the rounds that are left: a short cooldown between
// rounds, a long one with a reload after the last.
bool cPlSMATank::co_MainAttackRevolver(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (!hasState(kStateWallCling)) selectBodySeq();
  fireMainShot(*this, cPshWorkS01::kBuster, 0, 0, 0.0f, kDrawLayer);
  noteShot(*this, 1);
  ++mShotCounters[2];
  sound(*this, kRevolverSound);
  // With 2 rounds left the count drops to 1 and the gun is ready after 4 frames. With 1 left it
  // drops to 0, which costs 15 SP, sets the 60-frame cooldown and starts the reload timer. A count
  // already at 0 stays there and takes the same emptied path.
  if (mRevolverRoundsLeft > 0) --mRevolverRoundsLeft;
  if (mRevolverRoundsLeft < 1) {
    addSpAmount(-15);
    mMainAttackCooldown = kEmptiedCooldown;
    mReloadTimer = kReloadTime;
  } else {
    mMainAttackCooldown = kShotCooldown;
    // A shot that leaves rounds in the gun also cancels a reload timer that was running.
    mReloadTimer = 0.0f;
  }
  do QEL_CO_YIELD();
  while (mMainAttackCooldown > 0.0f);
  endAttack();
  QEL_CO_END();
}

// Fires the whole volley in one step and then holds the attack slot for 20 frames on its own
// timer.
bool cPlSMATank::co_SubAttackNMissile(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  selectBodySeq();
  // There is no yield in this loop, so the three missiles appear in the same frame and at the same
  // muzzle. They differ in the wave number they are given. The plain loop variable would not
  // survive a yield; values that must do so live in L.
  for (int32_t wave = 0; wave < 3; ++wave) {
    float x = 0.0f, y = 0.0f;
    getMuzzleOffset(x, y);
    cPshWorkS03* missile = new cPshWorkS03(mAimLevel, wave);
    missile->attachToVehicle(this, x, y, mDirection == kDirLeft ? 1 : 0);
    missile->attachToLayer(kShotLayerGroup, nullptr);
    noteShot(*this, 2);
    // Counts missiles, not volleys: one press adds 3, while the SP cost below is taken once for
    // all three.
    ++mShotCounters[4];
    mMissileCooldown = kMissileCooldown;
  }
  addSpAmount(-12);
  sound(*this, kMissileSound);
  // Shorter than the 30 frames of mMissileCooldown, so the tank is free for another attack before
  // the missile cooldown is over.
  L.timer = kMissileTime;
  do {
    QEL_CO_YIELD();
    L.timer -= getDeltaTime();
  } while (L.timer > 0.0f);
  endAttack();
  QEL_CO_END();
}

// Runs the base input and then starts the moves that take over the whole action: the Spiral dive,
// the burn dash and the wall cling, tried in that order. Events come before all of them, and a
// move already in progress blocks a new one.
void cPlSMATank::updateDefaultInput() {
  cPlSMABase::updateDefaultInput();
  if (isEventControlled() || isEventBusy()) {
    // An event cancels a charging FullAB.
    mStateFlags &= ~kStateFullAbCharge;
    // Asks the ball to end, lets go of it and clears its count so that a new one may be made
    // later. With the handle gone, co_SubAttackFullAB finds no ball in its second loop and ends
    // too.
    if (cPshWorkS05* shot = fullAbShot()) {
      shot->mEndRequest = 1;
      mFullAbShot.reset();
      mShotCounters[kFullAbCounter] = 0;
    }
    return;
  }
  if (!canAct()) return;
  // Each of these states belongs to a running action coroutine. Without this test a held input
  // would start the move again from its beginning.
  if (hasState(kStateBurnSpark | kStateSpiral | kStateWallCling)) return;
  const int32_t sub = getActiveSubType();
  if (sub == kSpiralIndex && checkSubAttackInput()) {
    // The flag is set before the coroutine has taken its first step, so the state test above
    // already holds. The attack is reset as well, so that no gun attack runs on beside the dive.
    mStateFlags |= kStateSpiral;
    changeAction(attack(&cPlSMATank::co_updateSpiral), "co_updateSpiral");
    changeAttack(&cPlSMABase::co_attackNone, "co_attackNone");
    return;
  }
  // The wall cling is tried when no burn dash is asked for. A dash input that the busy control
  // refuses below returns without trying the cling in that frame.
  if (sub != kBurnSparkIndex || !checkSubAttackInput()) {
    if (checkRecoilWall()) {
      changeAction(attack(&cPlSMATank::co_updateRecoilWall), "co_updateRecoilWall");
      changeAttack(&cPlSMABase::co_attackNone, "co_attackNone");
    }
    return;
  }
  cPshWorkS04Control* control = cPshWorkS04Control::dtiCast(mSubShotControl.get());
  if (control == nullptr || control->isBusy()) return;
  mStateFlags |= kStateBurnSpark;
  changeAction(attack(&cPlSMATank::co_updateBurnSpark), "co_updateBurnSpark");
  changeAttack(&cPlSMABase::co_attackNone, "co_attackNone");
}

// The burn dash runs in phases: 0 pays and attaches the shot, 1 dashes at full speed and watches
// for walls, 2 slows down, 3 is the bounce off a wall. Phase 0 runs on into phase 1 in the same
// pass, so the first frame already counts and can already bounce.
bool cPlSMATank::co_updateBurnSpark(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float phaseTimer = 0.0f; float drainTimer = kBurnDrainTime; uint8_t end = 0; uint8_t phase = 0;);
  QEL_CO_BEGIN();
  resetJumpState();
  sound(*this, kBurnSound);
  mStateFlags &= ~(kStateTopSpeedAlt | kStateWallCling);
  mStateFlags |= kStateBurnSpark | kStateNoGravity;
  mSpeedX = isFacingLeft() ? -kBurnSpeed : kBurnSpeed;
  mSpeedY = 0.0f;
  setSeqRequest(kMoveTrack, 0, 0.0f, 0);
  while (L.end == 0) {
    {
      const float dt = getDeltaTime();
      const float side = isFacingLeft() ? -1.0f : 1.0f;
      cPshWorkS04Control* control = cPshWorkS04Control::dtiCast(mSubShotControl.get());
      if (isEventBusy()) {
        // An event ends the dash and brings a speed above the running maximum down to 135, so the
        // dash speed is not carried into the event.
        L.end = 1;
        if (std::fabs(mSpeedX) > getMaxRunSpeed()) mSpeedX = 135.0f * side;
      }
      // Jumping and dashing again are possible in the dash and the slowdown, but not during the
      // bounce.
      if (L.phase == 1 || L.phase == 2) {
        if (isJumpTriggered()) {
          // The dash ends in a jump that survives the return to the action.
          updateJump();
          mSkipReset = 1;
          L.end = 1;
        } else {
          // A new press brings back full speed and a fresh 10 frames of phase 1. Phase 0 is not
          // entered again, so the 12 SP are not paid twice, and the drain timer runs on unchanged.
          if (getActiveSubType() == kBurnSparkIndex && checkSubAttackInput()) {
            sound(*this, kBurnSound);
            mSpeedX = kBurnSpeed * side;
            L.phase = 1;
            L.phaseTimer = kBurnPhaseTime;
          }
          // The first 25 frames are flown without gravity. Then gravity returns and 3 SP go, and a
          // further 3 SP for every 25 frames that the dash is kept alive.
          L.drainTimer -= dt;
          if (L.drainTimer <= 0.0f) {
            mStateFlags &= ~kStateNoGravity;
            addSpAmount(-3);
            L.drainTimer = kBurnDrainTime;
          }
        }
      } else {
        L.drainTimer = kBurnDrainTime;
      }
      if (L.end == 0 && L.phase == 0) {
        L.phaseTimer = kBurnPhaseTime;
        if (control != nullptr) control->setShot(this);
        addSpAmount(-12);
        L.phase = 1;
      }
      if (L.end == 0 && L.phase == 1) {
        if ((mWaterBits & kWaterFeet) != 0) mStateFlags |= kStateSwim;
        else mStateFlags &= ~kStateSwim;
        // Walls are read in this phase alone, so a tank that meets one while slowing down does not
        // bounce.
        const uint32_t bits = contactBits();
        if ((bits & (kWallRight | kWallLeft)) == 0) {
          L.phaseTimer -= dt;
          if (L.phaseTimer <= 0.0f) L.phase = 2;
        } else {
          // Bounced back off the wall.
          mSpeedX = (bits & kWallRight) != 0 ? -kBounceSpeedX : kBounceSpeedX;
          // In water the tank is pushed back without being thrown up.
          mSpeedY = isSwimming() || (mWaterBits & kWaterFeet) != 0 ? 0.0f : kBounceSpeedY;
          mStateFlags &= ~kStateNoGravity;
          L.phaseTimer = kBounceTime;
          L.phase = 3;
          sound(*this, kBurnBounceSound);
          // Gives back 10 of the 12 SP the dash cost. In exchange the control's busy timer is set
          // to 60 frames.
          addSpAmount(10);
          if (control != nullptr) control->mBusyTimer = kBurnBusyTime;
        }
      } else if (L.end == 0 && L.phase == 2) {
        mSpeedX = decaySpeed(mSpeedX, kBurnSlowdown * dt);
        if (std::fabs(mSpeedX) < 135.0f) L.end = 1;
      } else if (L.end == 0 && L.phase == 3) {
        mSpeedX = decaySpeed(mSpeedX, kBounceSlowdown * dt);
        L.phaseTimer -= dt;
        if ((mSpeedY > 0.0f && isGrounded()) || L.phaseTimer <= 0.0f) L.end = 1;
      }
      // The dash skims over sinking ground: out of a shallow sinking by its
      // depth, and held there.
      if (L.end == 0 && L.phase != 3 && hasState(kStateSinkGround) && mSinkDepth <= kSkimDepth &&
          mSinkDepth <= mWaterProbeHeight) {
        // A sink depth of 8 lifts the tank by 8. At a depth of 13 the dash no longer helps and the
        // tank goes on sinking. Gravity is switched off again here even if the drain step above
        // has just restored it.
        QelVec3 p = mObjController.mPosition;
        p.y += mSinkDepth;
        setControllerPosition(p);
        mStateFlags |= kStateNoGravity;
        mSpeedY = 0.0f;
        mLanded = 1;
      }
    }
    QEL_CO_YIELD();
  }
  // Setting L.end does not leave the loop at once: that pass still yields, and this clean-up runs
  // on the next step. The shot has to be ended here because every way out of the loop passes this
  // point.
  mStateFlags &= ~(kStateBurnSpark | kStateNoGravity);
  if (cPshWorkS04Control* control = cPshWorkS04Control::dtiCast(mSubShotControl.get())) control->endShot(this);
  changeAction(&cPlSMABase::co_updateCommonAction, "co_updateCommonAction");
  QEL_CO_END();
}

// Looks sideways from the tank's centre line over its full height; direction is -1 or 1. The reach
// is the whole width plus 2, so a tank 24 wide looks 26 out, 14 beyond its side.
bool cPlSMATank::findWallAhead(float direction) {
  const QelVec3& p = mObjController.mPosition;
  QelAdjustControlGetDataResult result;
  QelAdjustControl::getDataSpanXFirst(mAdjustControl.get(), p.x, direction * static_cast<float>(mCollisionWidth + 2), 1,
                                      p.y, p.y + static_cast<float>(mCollisionHeight), kWallProbeMask, result);
  return result.mHit;
}

// Decides whether the tank may cling to a wall in the air, and stores the wall's side in
// mRecoilWallSide only when every test passes. co_updateRecoilWall relies on that value.
bool cPlSMATank::checkRecoilWall() {
  if (!gameFlag(kFlagRecoilWall) || (abilityBits() & kAbilityRecoilWall) == 0) return false;
  if (mWaterBits != 0 || isGrounded() || hasState(kStateSinkGround | kStateSpiral | kStateSpecial)) return false;
  const QelVec3& p = mObjController.mPosition;
  // No floor within 2 pixels below.
  if (isSolidAt({p.x, p.y - 2.0f, p.z})) return false;
  // The player must be pushing toward the wall that is touched. Brushing a wall without input, or
  // while steering away, does not start a cling.
  const float axis = getMoveAxisX();
  if (axis == 0.0f) return false;
  const float d = axis < 0.0f ? -1.0f : 1.0f;
  if ((contactBits() & (d < 0.0f ? kWallLeft : kWallRight)) == 0) return false;
  // One pixel beyond the tank's side: for a width of 24 and a wall on the right this is p.x + 13.
  // The wall must be solid there at the height of the tank's top, so a wall that ends lower gives
  // no hold. The map code is then read at foot height.
  const float x = p.x + d * (static_cast<float>(mCollisionWidth) / 2.0f + 1.0f);
  if (!isSolidAt({x, p.y + static_cast<float>(mCollisionHeight), p.z})) return false;
  const uint32_t code = mapCodeAt({x, p.y, p.z});
  if (isClass(kKindNoCling, code) || isClass(kKindNoCling2, code) || isClass(kKindNoCling3, code)) return false;
  if (!findWallAhead(d)) return false;
  mRecoilWallSide = d;
  return true;
}

// Holds the tank on the wall until it jumps off, lets go, lands or runs out of wall. After 30
// frames it starts to slide down. The kick-off at the end happens for a jump; the other exits just
// give gravity back.
bool cPlSMATank::co_updateRecoilWall(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = kClingTime; uint8_t jump = 0;);
  QEL_CO_BEGIN();
  resetJumpState();
  mStateFlags &= ~(kStateHoverByKey | kStateBurnSpark);
  mStateFlags |= kStateNoGravity | kStateWallCling;
  mAimLevel = mTargetAimLevel = 0;
  mSpeedX = mSpeedY = 0.0f;
  // The tank turns its back to the wall, so its shots and the later kick point away from it. This
  // is also why the key toward the wall is the one opposite to the facing.
  turnTo(mRecoilWallSide > 0.0f ? kDirLeft : kDirRight);
  setSeqRequest(kClingTrack, 1, 0.0f, 0);
  mFallStartY = -1.0f;
  sound(*this, kClingSound);
  for (;;) {
    // Tested before the reasons to let go, so a jump pressed in the same frame in which the wall
    // key is released still kicks off.
    if (isKeyInput(kKeyJump)) {
      L.jump = 1;
      break;
    }
    {
      const int32_t towardWall = isFacingLeft() ? kKeyMultiRight : kKeyMultiLeft;
      if (isGrounded() || hasState(kStateSinking) || !isKeyHold(towardWall) || !findWallAhead(mRecoilWallSide)) break;
      if (isKeyHold(kKeyRotFix)) {
        // The raised aim takes effect at once. The raised pose starts again
        // only when it is new: restarting it every frame would hold it on
        // its first frame.
        pickRaisedAim();
        // The comparison needs the old mAimLevel, so the assignment must stay below it. Done
        // first, it would make the two levels equal and a change of raised aim would go unnoticed.
        if (mTargetAimLevel != mAimLevel || getSeqIndex() != kClingRaisedTrack)
          setSeqRequest(kClingRaisedTrack, 1, 0.0f, 0);
        mAimLevel = mTargetAimLevel;
      } else {
        const uint8_t level = isKeyHold(kKeyMultiUp) ? 1 : 0;
        // Acts on a change of level alone, so that holding the key neither restarts the track nor
        // repeats the sound.
        if (level != mAimLevel) {
          mAimLevel = mTargetAimLevel = level;
          setSeqRequest(level == 1 ? kClingRaisedTrack : kClingTrack, 1, 0.0f, 0);
          sound(*this, kAimSound);
        }
      }
      L.timer -= getDeltaTime();
      // The timer is not set again, so once it has run out the slide goes on for the rest of the
      // cling.
      if (L.timer <= 0.0f) mSpeedY = kSlideSpeed;
      mTreadPhase = std::fmod(mTreadPhase + kTreadTurn, 40.0f);
    }
    QEL_CO_YIELD();
  }
  mStateFlags &= ~(kStateNoGravity | kStateWallCling);
  if (L.jump != 0) {
    const float side = isFacingLeft() ? -1.0f : 1.0f;
    mStateFlags |= kStateRecoilJumpEnded;
    // The tank faces away from the wall, so a positive speed along its facing carries it clear.
    mSpeedX = (hasState(kStateTopSpeedAlt) ? getMaxRunSpeedAlt() : getMaxRunSpeed()) * side;
    mHorizontalLockTimer = kKickLock;
    mSpeedY = kKickSpeedY;
    sound(*this, kKickSound);
    cEffWork00::cCreateInfo info;
    info.mFile = effectFile();
    info.mTrack = hashName("R-Junp");
    const QelVec3& p = mObjController.mPosition;
    // Placed 12 behind the tank: with a scale of 1 it stands to the left, with -1 to the right.
    // The effect takes the same horizontal scale, so it is mirrored along with the tank.
    info.mPosition = QelVec3(p.x - 12.0f * mObjController.mScale.x, p.y + 6.0f, p.z);
    info.mMasterCheck = false;
    if (cEffWork00* kick = cEffWork00::create(info)) kick->setScale(QelVec3(mObjController.mScale.x, 1.0f, 1.0f));
  }
  changeAction(&cPlSMABase::co_updateCommonAction, "co_updateCommonAction");
  QEL_CO_END();
}

// ---- The special shots ----

cPshWorkS05* cPlSMATank::fireSpecialShot(int32_t kind, int32_t variant) {
  // Special shots start at the tank's own position and not at the muzzle. The pointer is returned
  // for callers that steer the shot afterwards, as FullAB does.
  cPshWorkS05* shot = new cPshWorkS05(kind, variant);
  shot->attachToVehicle(this, 0.0f, 0.0f, mDirection);
  shot->attachToLayer(kShotLayerGroup, nullptr);
  return shot;
}

// Shot, notice and cost all happen in the first step; the remaining 30 frames just keep the attack
// slot taken.
bool cPlSMATank::co_SubAttackRepulsion(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = kSpecialTime;);
  QEL_CO_BEGIN();
  fireSpecialShot(cPshWorkS05::kRepulsion);
  noteShot(*this, 2);
  ++mShotCounters[kRepulsionCounter];
  addSpAmount(-12);
  do {
    QEL_CO_YIELD();
    L.timer -= getDeltaTime();
  } while (L.timer > 0.0f);
  endAttack();
  QEL_CO_END();
}

// Works like Repulsion with its own shot kind and counter, at 30 SP in place of 12.
bool cPlSMATank::co_SubAttackImpact(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = kSpecialTime;);
  QEL_CO_BEGIN();
  fireSpecialShot(cPshWorkS05::kImpact);
  noteShot(*this, 2);
  ++mShotCounters[kImpactCounter];
  addSpAmount(-30);
  do {
    QEL_CO_YIELD();
    L.timer -= getDeltaTime();
  } while (L.timer > 0.0f);
  endAttack();
  QEL_CO_END();
}

// First waits until a ball can be made, then stays with it until it is released or gone. Both
// loops yield while waiting, so the attack may stay active for any length of time.
bool cPlSMATank::co_SubAttackFullAB(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Waits for the SP a new ball needs; any other attack replaces the wait.
  while (fullAbShot() == nullptr) {
    {
      const uint8_t* sp = getSpRef();
      // Needs a free place under the shot limit and at least 100 SP: 99 keeps waiting. The SP are
      // tested here but not taken. Without an SP value to read, no ball is made.
      if (mShotCounters[kFullAbCounter] < getShotLimit(kFullAbCounter) && sp != nullptr &&
          static_cast<float>(*sp) >= kFullAbSp) {
        mFullAbShot = fireSpecialShot(cPshWorkS05::kFullAb);
        ++mShotCounters[kFullAbCounter];
        break;
      }
    }
    QEL_CO_YIELD();
  }
  for (;;) {
    {
      cPshWorkS05* shot = fullAbShot();
      if (shot == nullptr) break;
      // Input is ignored while the charge level is 0. Once it is higher, the release is passed to
      // the ball and the handle dropped, and the next pass finds no ball and ends the attack.
      if (shot->mChargeLevel != 0 && getActiveSubType() == kFullAbIndex && checkSubAttackInput()) {
        shot->mRelease = 1;
        mFullAbShot.reset();
        mStateFlags &= ~kStateFullAbCharge;
      }
    }
    QEL_CO_YIELD();
  }
  endAttack();
  QEL_CO_END();
}

// The Spiral dive runs in phases: 0 fires the drill shot and pays 10 SP, 1 winds up, 2 sets the
// timers, 3 dives while in the air and drills while on the ground. Phases 0 to 2 can fall through
// in one pass, but movement starts a pass later.
bool cPlSMATank::co_updateSpiral(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float phaseTimer = 0.0f; float airTimer = 0.0f; float groundTimer = 0.0f; float debrisTimer = 0.0f;
                uint8_t phase = 0; uint8_t landingBurst = 0; uint8_t groundDebris = 1;
                uint8_t end = 0; cWorkSoundControl::SPtr loop;);
  QEL_CO_BEGIN();
  resetJumpState();
  mSpeedX = mSpeedY = 0.0f;
  mStateFlags &= ~(kStateSwim | kStateWallCling | kStateBurnSpark);
  mStateFlags |= kStateNoGravity | kStateSpiral;
  setSeqRequest(kSpiralWaitTrack, 0, 0.0f, 0);
  mAimLevel = mTargetAimLevel = 0;
  L.loop = new cWorkSoundControl;
  L.loop->setup(this, kSpiralSound, cWork::kSoundGroup);
  L.loop->play();
  mSpinValue = 0.0f;
  for (;;) {
    // An event leaves through the same clean-up as a normal end, so the flags and the looping
    // sound are not left behind.
    if (L.end == 0 && (isEventControlled() || isEventBusy())) {
      L.end = 1;
      mSpeedX = 0.0f;
    }
    if (L.end != 0) break;
    {
      const float dt = getDeltaTime();
      L.loop->play();
      if (L.phase == 0) {
        fireSpecialShot(cPshWorkS05::kSpiral);
        ++mShotCounters[kSpiralCounter];
        addSpAmount(-10);
        L.phaseTimer = isGrounded() ? kSpiralGroundStart : kSpiralAirStart;
        L.phase = 1;
      }
      if (L.phase == 1) {
        if (!isGrounded()) {
          const float axis = getMoveAxisX();
          if (axis != 0.0f) turnTo(axis < 0.0f ? kDirLeft : kDirRight);
          else setSeqRequest(kSpiralWaitTrack, 0, 0.0f, 0);
          // Remembers the steering of the wind-up as -1, 0 or 1. Phase 3 no longer reads the
          // stick, so this value fixes the course: 0 dives straight down, 1 adds 340 to the right.
          mSpinValue = axis < 0.0f ? -1.0f : axis > 0.0f ? 1.0f : 0.0f;
        }
        L.phaseTimer -= dt;
        if (L.phaseTimer <= 0.0f) L.phase = 2;
      }
      if (L.phase == 2) {
        L.airTimer = kSpiralAirTime;
        L.groundTimer = kSpiralGroundTime;
        L.debrisTimer = kDebrisTime;
        L.phase = 3;
      } else if (L.phase == 3 && !isGrounded()) {
        if (getSeqIndex() != kSpiralWaitTrack) setSeqRequest(kSpiralWaitTrack, 0, 0.0f, 0);
        mSpeedX = mSpinValue * kDiveSide;
        mSpeedY = kDiveDown;
        L.airTimer -= dt;
        if (L.airTimer <= 0.0f) L.end = 1;
        // Time in the air refills the ground timers, and the ground branch refills the air timer.
        // A drill that falls off an edge therefore gets its full 20 frames of dive and, on
        // landing, a full 30 on the ground.
        L.debrisTimer = kDebrisTime;
        L.groundTimer = kSpiralGroundTime;
        // Armed by being in the air, so a Spiral begun on the ground throws no landing burst
        // unless it falls first.
        L.landingBurst = 1;
      } else if (L.phase == 3) {
        if (QelAdjustControl* carrier = mAdjustControl->getCarrier())
          if (cWork* w = carrier->mWork != nullptr ? cWork::castFrom(carrier->mWork) : nullptr)
            if (w->getType() == kWorkKindGimmick && w->mWorkDef == kNoDebrisCarrierDef) L.groundDebris = 0;
        if (L.groundDebris != 0) {
          L.debrisTimer -= dt;
          if (L.debrisTimer <= 0.0f) {
            fireSpecialShot(cPshWorkS05::kSpiralParts, 2);
            // The random part keeps the debris from coming at an even beat.
            L.debrisTimer = kDebrisTime + 4.0f * randFloat();
            shakeCamera(1.0f, 4.0f);
          }
        }
        if (L.landingBurst != 0) {
          L.landingBurst = 0;
          shakeCamera(2.0f, 6.0f);
          for (int32_t side : {0, 1, 0, 1}) fireSpecialShot(cPshWorkS05::kSpiralParts, side);
        }
        mSpeedX = 0.0f;
        mSpinValue = 0.0f;
        // The ground pose goes from the start track to the turning track when the first has ended.
        // The test below leaves both alone and starts the sequence from any other track.
        if (getSeqIndex() == kSpiralStartTrack && isSeqEnded()) setSeqRequest(kSpiralRotTrack, 0, 0.0f, 0);
        else if (getSeqIndex() != kSpiralStartTrack && getSeqIndex() != kSpiralRotTrack)
          setSeqRequest(kSpiralStartTrack, 0, 0.0f, 0);
        L.airTimer = kSpiralAirTime;
        L.groundTimer -= dt;
        if (L.groundTimer <= 0.0f) L.end = 1;
      }
    }
    QEL_CO_YIELD();
  }
  mStateFlags &= ~(kStateSpiral | kStateNoGravity);
  mInvincibleTime = 1.0f;
  // The loop sound plays until it is stopped, and the break above is the one way out of the loop,
  // so stopping it here covers each ending.
  L.loop->stop(0.0f);
  changeAction(&cPlSMABase::co_updateCommonAction, "co_updateCommonAction");
  QEL_CO_END();
}
