/*
 * Drives the second set's vehicle through three control objects it owns: main shots, sub shots and
 * effects. co_updateSeq is the frame loop: it regenerates the gauge, copies the selected
 * sub-weapon into the sub-shot control, updates the three controls and then shows the body. Attack
 * input fires shots directly, except that a selected spark is taken by updateDefaultInput, which
 * swaps the running action for the tackle coroutine. The tackle and the mid-air jump pay through
 * addSpAmount, which also holds back the regeneration.
 */
#include "game/players/cPlSMAOmelle.h"

#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/effects/cEffSMAOmelleControl.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/player_shots/cPshWorkS07.h"
#include "game/player_shots/cPshWorkS08.h"

QEL_DEFINE_DTI(cPlSMAOmelle, cPlSMABase)

const char* const cPlSMAOmelle::kTrackNames[kTrackCount] = {
    "Wait_00",       "Wait_45",    "Wait_90",      "Move",         "Turnaround",   "Turnaround_45",
    "Turnaround_90", "GunBarrel_45", "GunBarrel_90", "Jump_00",    "Jump_45",      "Jump_90",
    "Landing_00",    "Landing_45", "Landing_90",   "GetOff",
};

namespace {

// Index of "Move" in kTrackNames, so reordering that table means changing this number as well.
constexpr int32_t kMoveTrack = 3;
// The spark tackle.
constexpr float kTackleSpeed = 300.0f;
constexpr float kTackleTime = 10.0f;
constexpr float kTackleSlowdown = 15.0f;
constexpr float kBounceSpeedX = 150.0f;
constexpr float kBounceSpeedY = 180.0f, kBounceSpeedYSwim = 30.0f;
constexpr float kBounceTime = 12.5f;
constexpr float kBounceSlowdown = 12.0f;
constexpr uint32_t kSoundTackle = 0xf8b41ec4, kSoundBounce = 0x7de04b15;
// Vehicle status bits the tackle sets and clears.
constexpr uint32_t kTackleBit5 = 0x20;
// Regeneration per frame, with and without the charge aura.
constexpr float kRegenCharging = 0.1f, kRegenPlain = 0.01f;
// The marker the event walk of command 7 heads for.
constexpr int32_t kCmdWalkToMarker = 7;

// The contact's opponent when it is a gimmick of the definition word.
bool isGimmickOfDef(const QelHitContact& contact, uint32_t def) {
  const cHitWork* other = getContactOpponentWork(contact);
  return other != nullptr && other->getType() == kWorkKindGimmick && other->mWorkDef == def;
}

// The sound pointer is a local that is dropped on return, so callers get no handle to stop or
// alter the sound.
void playVehicleSound(cWork& work, uint32_t label) {
  cWork::SoundSPtr out;
  work.playSound(out, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

}  // namespace

cPlSMAOmelle::cPlSMAOmelle(int32_t a, int32_t b, int32_t c, int32_t d)
    : cPlSMABase(a, b, c, d),
      mTracks(kTrackNames, kTrackCount),
      mMainShotControl(new cPshWorkS07Control),
      mSubShotControl(new cPshWorkS08Control),
      mEffectControl(new cEffSMAOmelleControl) {
  setWorkDef(3);
  setUpBody(mBody, kBodyFile, hashName(kPaletteName), mTracks.mTrackNames[0]);
  mTracks.request(0, false, 0.0f, false);
  if (mEffectControl->mSound) mEffectControl->mSound->setup(this, cEffSMAOmelleControl::kChargeSound, kSoundGroup);
}

cPlSMAOmelle::~cPlSMAOmelle() {
  // The coroutines run member functions of this object, so they are stopped under every listed key
  // before the members they use are destroyed.
  for (uint32_t key : {0u, 96u, 127u, 128u, 136u, 144u, 256u, 384u, 392u, 399u, 407u, 408u, 512u}) stopCoroutines(key);
  if (mSubShotControl) mSubShotControl->endSpark();
}

QelObject* cPlSMAOmelle::getSubShotControl() { return mSubShotControl.get(); }
// The constructor creates all three controls, which is why the code here calls through these
// pointers without a null test.
cPshWorkS07Control* cPlSMAOmelle::mainShots() const { return mMainShotControl.get(); }
cPshWorkS08Control* cPlSMAOmelle::subShots() const { return mSubShotControl.get(); }
cEffSMAOmelleControl* cPlSMAOmelle::effects() const { return mEffectControl.get(); }

// ---- Hits ----

bool cPlSMAOmelle::isSensorContact(const QelHitContact& contact) {
  // During invincibility the charge gimmick is treated as a sensor contact, so it can still reach
  // mSuppress through onSensorHit; outside it, onDamage makes the same gimmick test itself.
  if (mInvincibleTime > 0.0f && isGimmickOfDef(contact, kChargeGimmickDef)) return true;
  return cPlSMABase::isSensorContact(contact);
}

void cPlSMAOmelle::onSensorHit(const QelHitContact&, uint8_t) { mEffectControl->mSuppress = true; }

void cPlSMAOmelle::onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) {
  cPlSMABase::onDamage(contact, fresh, result, killed);
  if (isGimmickOfDef(contact, kChargeGimmickDef)) mEffectControl->mSuppress = true;
}

void cPlSMAOmelle::onEventCommand(int32_t command, uint32_t a, uint32_t b) {
  if (command != kCmdWalkToMarker) {
    cPlSMABase::onEventCommand(command, a, b);
    return;
  }
  // Only a zero first argument starts the walk. When the marker is not found no event is set, and
  // the facing found with it is not used: the walk is given -1.
  if (a != 0) return;
  QelVec3 at;
  bool facesLeft = false;
  if (!findSetMarker(at, facesLeft, "NPC_HOBB")) return;
  cPlEventData walk;
  walk.mType = cPlEventData::kWalkTo;
  walk.mPosition = at;
  walk.mFacing = -1.0f;
  setEventData(walk);
}

// ---- The gauge ----

void cPlSMAOmelle::addSpAmount(int32_t amount) {
  cPlWork::addSp(amount);
  // Only spending sets the pause. Each spent point sets it back to the full 180, so repeated use
  // keeps the regeneration waiting.
  if (amount < 0) mRegenDelay = kRegenDelay;
}

void cPlSMAOmelle::updateRegen() {
  const bool charging = mEffectControl->mAura.get() != nullptr;
  if (mRegenDelay > 0.0f) {
    mRegenDelay -= getDeltaTime();
    // An active aura cancels the rest of the pause, but this call still returns, so accumulation
    // begins with the next one.
    if (charging) mRegenDelay = 0.0f;
    return;
  }
  // At a delta time of 1 a point takes about 100 frames, or about 10 with the aura.
  mRegenAccum += (charging ? kRegenCharging : kRegenPlain) * getDeltaTime();
  if (!(mRegenAccum >= 1.0f)) return;
  // Whole points are paid out and the fraction is kept: 2.3 adds 2 and leaves 0.3. The cap at
  // kGaugeMax bounds the value before it is cast to an integer.
  const float whole = std::floor(mRegenAccum);
  mRegenAccum -= whole;
  cPlWork::addSp(static_cast<int32_t>(std::min(whole, static_cast<float>(kGaugeMax))));
}

// ---- Attacks ----

bool cPlSMAOmelle::checkMainAttackKey() { return canMainAttack() && isKeyInput(kKeyAttack1); }

bool cPlSMAOmelle::checkSubAttackKey() {
  if (!canSubAttack()) return false;
  // The second set's own selection, which its cockpit and its pause page
  // write; the tank's byte is the first set's.
  cGameManager* game = getGameManager();
  const int32_t selected = game != nullptr ? game->vehicle2SubWeapon() : 0;
  return canFireSubType(selected) && isKeyInput(kKeyAttack2);
}

void cPlSMAOmelle::updateAttackInput() {
  if (!canAct()) return;
  // The main attack wins when both inputs arrive in one frame, because the return skips the
  // sub-weapon test. The spark is left out below since it is an action of the vehicle, not a shot
  // to fire.
  if (checkMainAttackInput()) {
    mainShots()->fire(this);
    return;
  }
  if (subShots()->mType != cPshWorkS08Control::kSpark && checkSubAttackInput()) subShots()->fire(this);
}

void cPlSMAOmelle::updateDefaultInput() {
  cPlSMABase::updateDefaultInput();
  if (!canAct() || subShots()->mType != cPshWorkS08Control::kSpark) return;
  if (!checkSubAttackInput() || !subShots()->canStartSpark(this)) return;
  // The cast is needed because changeAction takes members of cPlSMABase; it is valid because this
  // object really is a cPlSMAOmelle.
  mStateFlags |= kStateBurnSpark;
  changeAction(static_cast<bool (cPlSMABase::*)(QEL_CO_PARAMS)>(&cPlSMAOmelle::co_updateSparkTackle),
               "co_updateSparkTackle");
}

// Step 0 starts the spark, step 1 dashes, step 2 slows down and step 3 bounces back. The step,
// timer and done flag sit in L because they must survive the yields, while dt is read afresh each
// frame.
bool cPlSMAOmelle::co_updateSparkTackle(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool done = false; uint8_t step = 0; float timer = 0.0f;);
  QEL_CO_BEGIN();
  resetJumpState();
  mTackleStruck = 0;
  mSpeedX = isFacingLeft() ? -kTackleSpeed : kTackleSpeed;
  mSpeedY = 0.0f;
  playVehicleSound(*this, kSoundTackle);
  mStateFlags |= kTackleBit5 | kStateNoGravity | kStateBurnSpark;
  mStateFlags &= ~(kStateWallCling | kStateTopSpeedAlt);
  setSeqRequest(kMoveTrack, 0, 0.0f, 0);
  // Hits are switched off for the whole tackle, and the L.done branch switches them on again
  // together with gravity, so every normal end has to pass through that branch.
  mHitFlags &= ~kHitEnable;
  for (;;) {
    // Tested at the top of the loop, so the cleanup runs one frame after a step sets it and the
    // last speed still applies for that frame.
    if (L.done) {
      subShots()->endSpark();
      mStateFlags &= ~(kTackleBit5 | kStateNoGravity | kStateBurnSpark);
      mHitFlags |= kHitEnable;
      changeAction(&cPlSMABase::co_updateCommonAction, "co_updateCommonAction");
      QEL_CO_RETURN();
    }
    {
      const float dt = getDeltaTime();
      if (L.step == 0) {
        L.timer = kTackleTime;
        subShots()->startSpark(this);
        addSpAmount(-1);
        L.step = 1;
      }
      // A separate if rather than an else, so the first frame already dashes and counts: at a
      // delta time of 1 the timer of 10 runs out on the tenth frame.
      if (L.step == 1) {
        const uint32_t walls = contactBits() & (QelAdjustControlResult::kWallPlusX | QelAdjustControlResult::kWallMinusX |
                                                QelAdjustControlResult::kBodyPushMinusX |
                                                QelAdjustControlResult::kBodyPushPlusX);
        // A struck work or a wall or body push on either side ends the dash early. The bounce goes
        // against the facing, and gravity returns so that the upward speed turns into an arc.
        if (mTackleStruck != 0 || walls != 0) {
          mSpeedX = isFacingLeft() ? kBounceSpeedX : -kBounceSpeedX;
          mSpeedY = hasState(kStateSwim) ? kBounceSpeedYSwim : kBounceSpeedY;
          mStateFlags &= ~kStateNoGravity;
          L.timer = kBounceTime;
          playVehicleSound(*this, kSoundBounce);
          L.step = 3;
        } else {
          L.timer -= dt;
          if (L.timer <= 0.0f) L.step = 2;
        }
      } else if (L.step == 2) {
        mSpeedX = decaySpeed(mSpeedX, kTackleSlowdown * dt);
        // Control goes back to the common action once the speed has dropped below the normal
        // running maximum.
        L.done = getMaxRunSpeed() > std::fabs(mSpeedX);
      } else if (L.step == 3) {
        mSpeedX = decaySpeed(mSpeedX, kBounceSlowdown * dt);
        L.timer -= dt;
        L.done = (isGrounded() && mSpeedY > 0.0f) || L.timer <= 0.0f;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- The mid-air jump ----

void cPlSMAOmelle::updateJump() {
  if (isEventControlled() || hasState(kStateSideWarpWalk)) {
    mJumpState = kJumpIdle;
    return;
  }
  if (hasState(kStateSpecial)) {
    mSpeedY = 300.0f;
    return;
  }
  switch (mJumpState) {
    case kJumpIdle:
      // Leaving the ground without a jump, as when driving off a ledge, goes straight to the fall
      // state, from which the mid-air jump is open.
      if (!isGrounded()) mJumpState = kJumpFall;
      else cPlSMABase::updateJump();
      return;
    case kJumpSquat:
    case kJumpRise:
      cPlSMABase::updateJump();
      return;
    case kJumpFall: {
      if (isGrounded()) {
        mJumpState = kJumpIdle;
        return;
      }
      const uint8_t* gauge = getSpRef();
      // The point is taken here, but the upward speed is set on the next call, in kJumpAir.
      if (gauge != nullptr && *gauge > 0 && isKeyInput(kKeyJump)) {
        addSpAmount(-1);
        mJumpState = kJumpAir;
        mJumpTimer = 0.0f;
      }
      return;
    }
    case kJumpAir:
      // Launch speed for a rise of kAirJumpHeight, from v² = 2gh: a gravity of 6 would give
      // sqrt(576) = 24. The timer starts at 0, so this state lasts one call; no case leaves
      // kJumpAirDone, which keeps it to one jump.
      mSpeedY = std::sqrt(2.0f * getGravity() * kAirJumpHeight);
      mJumpTimer -= getDeltaTime();
      if (mJumpTimer <= 0.0f) mJumpState = kJumpAirDone;
      return;
    default:
      return;
  }
}

// ---- Body tracks and the per-frame update ----

void cPlSMAOmelle::setSeqRequest(int32_t index, uint8_t restart, float startTime, uint8_t flag) {
  mTracks.request(index, restart != 0, startTime, flag != 0);
}

void cPlSMAOmelle::updateSeqDisplay() {
  updatePalette();
  mTracks.apply(mBody);
  mBody.setPos(QelVec3(0.0f, mBodyOffset, 0.0f));
}

bool cPlSMAOmelle::co_updateSeq(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updateRegen();
    // Copied before the sub-shot update so that it works with the current selection; the input
    // methods read this same copy. Without a game manager the previous type stays.
    if (cGameManager* game = getGameManager()) subShots()->mType = game->vehicle2SubWeapon();
    mainShots()->update();
    subShots()->update(isGrounded());
    mEffectControl->update(this);
    updateSeqDisplay();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSMAOmelle::co_plBasePostProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updateTimers();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
