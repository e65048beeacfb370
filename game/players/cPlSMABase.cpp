/*
 * Runs a vehicle as a set of coroutines, each started under a key that lets it be stopped and
 * replaced. The common action handles door, escape, getting off, swimming, jumping and moving in a
 * fixed order; escape, damage and death take over by replacing the action and setting the attack
 * to co_attackNone. State flags link the parts: one step sets a flag such as kStateDoorEntry or
 * kStateSpecial, and another coroutine tests or clears it. Hit points live in the work during play
 * and are copied to the game record every frame, from where findLandingPos loads them, so
 * findLandingPos has to run before the first timer update.
 */
#include "game/players/cPlSMABase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cPlShortcut.h"
#include "game/actor/cPlWarpController.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/effects/cEffWork00.h"
#include "game/effects/cEffWorkMA.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/gimmicks/cGmkWork17_01ShareParams.h"
#include "game/players/cPlSMAEffects.h"

QEL_DEFINE_DTI_ABSTRACT(cPlSMABase, cPlWork)

namespace {

constexpr uint32_t kSoundDoor = 0x6812892a;
constexpr uint32_t kSoundGetOff = 0x4b878b73;
constexpr uint32_t kSoundDamage = 0xf8b41ec4;
constexpr uint32_t kSoundDeath = 0x78c19c5f;

// Logical keys of the escape and of getting off.
constexpr int32_t kKeyEscape = kKeyBtnY;
constexpr int32_t kKeyGetOff = kKeyRide;

// The pilot is put down this far above the vehicle's position when getting off.
constexpr float kPilotRaise = 12.0f;
constexpr int32_t kPilotLayer = 4;
// The parked vehicle is set on ground found within this of the vehicle.
constexpr float kParkReach = 8.0f;
constexpr uint32_t kParkQueryPass = 0x8000000;
constexpr float kParkWaitDelay = 20.0f;

constexpr float kKnockbackSpeed = 106.0f;
constexpr float kDamageRiseSpeed = 128.0f;
constexpr float kDamageTime = 16.0f;
// This is 106 / 16, knockback speed over damage time. With a step of exactly 6.625 a frame, 106
// falls to 6.625 after 15 steps and to 0 on the 16th, just as the damage action ends.
constexpr float kDamageFriction = 6.625f;
// Longer than kDamageTime, so kStateSpecial outlasts the damage action by about 4 frames, and
// isKey24Input goes on refusing warps for that time.
constexpr float kSpecialTime = 20.0f;
constexpr float kSpecialRiseSpeed = 300.0f;

constexpr float kEscapeDrive = 0.75f;
constexpr float kEscapeSink = 0.5f;
constexpr float kEscapeOffScreen = 60.0f;

// With a time step of 1 a frame, an exhausted vehicle regains 1 percent of SP every 6 frames.
constexpr float kRechargeTick = 6.0f;
// Action-notice flag of the exhausted state.
constexpr uint32_t kNoticeExhausted = 0x8;

// The escape coroutine's scene music stop: no delay, 16 frames of fade.
constexpr float kEscapeMusicFade = 16.0f;

// The sound handle is dropped on return, so a caller cannot stop or change the sound afterwards.
void playVehicleSound(cWork& work, uint32_t label) {
  cWork::SoundSPtr out;
  work.playSound(out, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

// Counts a timer down by the step while it is above 0; true when it ran out
// this frame.
bool countDown(float& timer, float step) {
  // The timer may end slightly below 0 and is left there: 0.5 less a step of 1 gives -0.5 and
  // true, and the next call gives false. Callers can therefore act exactly once on true.
  if (timer <= 0.0f) return false;
  timer -= step;
  return timer <= 0.0f;
}

bool hasSwitch(const cGameManager& game, const char* name) {
  const std::vector<uint32_t>& flags = game.mMultilayerFlag.flags();
  return std::find(flags.begin(), flags.end(), hashName(name)) != flags.end();
}

// A default effects object stands behind the pointer, so vehicleEffects() always has something to
// return and callers need no null check.
cPlSMAEffects gNoEffects;
cPlSMAEffects* gEffects = &gNoEffects;

}  // namespace

void cPlSMAEffects::endEscape(cEffWork* effect) {
  // Only an effect that casts to cEffWork00 is asked to end; null from the cast is ignored.
  if (cEffWork00* e = cEffWork00::dtiCast(effect)) e->requestEnd();
}

cPlSMAEffects& vehicleEffects() { return *gEffects; }
// Null puts the default object back. The pointer is not owned, so the object passed in must stay
// alive until it is replaced.
void setVehicleEffects(cPlSMAEffects* effects) { gEffects = effects != nullptr ? effects : &gNoEffects; }

// ---- Construction and placement ----

cPlSMABase::cPlSMABase(int32_t a, int32_t b, int32_t c, int32_t d) : cPlWork(a, b, c, d) { clearBlock(); }

cPlSMABase::~cPlSMABase() = default;

void cPlSMABase::findLandingPos(const cLandingInfo& info) {
  cPlWork::findLandingPos(info);
  // Clearing comes after the base placement and before the values below are set; moved further
  // down, it could wipe them out.
  clearBlock();
  vehicleEffects().setupTires(this, pilotSet(), 20);
  const uint8_t* hp = getHpRef();
  // Hit points carry over from the game record rather than starting full. Without a game manager
  // they start at 0.
  setHp(hp != nullptr ? *hp : 0, getMaxHp(kOwnKind));
  mRechargeTick = kRechargeTick;
  // -1 means that no fall height is stored; see updateFallStart.
  mFallStartY = -1.0f;
  mSplashLink.reset();
  // The placement mode is the first spawn value the work was made with.
  switch (mCreateArgs[0]) {
    case kPlaceOnGround:
      mLanded = 1;
      if (mAdjustControl && mAdjustControl->putOnGround(mObjController.mPosition)) {
        const QelVec3 p = mObjController.mPosition;
        setPosition(p.x, p.y, p.z);
      }
      break;
    case kPlaceAppear:
      // updateDefaultInput reads this flag every frame and tells the scene that the player is
      // appearing.
      mStateFlags |= kStateAppearing;
      break;
    default:
      break;
  }
}

// ---- Coroutines ----

bool cPlSMABase::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutines();
  for (;;) {
    onMainFrame();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Stopping first keeps a single coroutine under the key; without it the old and the new one would
// both run.
void cPlSMABase::restartAt(uint32_t key, bool (cPlSMABase::*coroutine)(QEL_CO_PARAMS)) {
  stopCoroutines(key);
  startCoroutine(coroutine, nullptr, key);
}

// Stops the companion too, so nothing of the old action runs beside the new one. The name is not
// just a label: its hash is kept in mActionHash, and isKey24Input compares it to detect the damage
// action. An action that calls this from inside itself must end straight after, as
// co_updateCommonAction does when its step returns true.
void cPlSMABase::changeAction(bool (cPlSMABase::*action)(QEL_CO_PARAMS), const char* name) {
  stopCoroutines(kKeyAction);
  stopCoroutines(kKeyActionCompanion);
  mActionHash = hashName(name);
  startCoroutine(action, nullptr, kKeyAction);
}

void cPlSMABase::changeAttack(bool (cPlSMABase::*attack)(QEL_CO_PARAMS), const char* name) {
  mSubActionHash = hashName(name);
  restartAt(kKeyAttack, attack);
}

void cPlSMABase::startCoroutines() {
  restartAt(kKeyInputCo, &cPlSMABase::co_updateDefaultInput);
  changeAction(&cPlSMABase::co_updateCommonAction, "co_updateCommonAction");
  restartAt(kKeyAttackInput, &cPlSMABase::co_updateAttackInput);
  changeAttack(&cPlSMABase::co_attackNone, "co_attackNone");
  restartAt(kKeyAdjust, &cPlSMABase::co_adjustNormal);
  restartAt(kKeySeq, &cPlSMABase::co_postAttackNone);
  restartAt(kKeySeq, &cPlSMABase::co_updateSeq);
  restartAt(kKeyTire, &cPlSMABase::co_SeqTire);
  restartAt(kKeyPostProc, &cPlSMABase::co_plBasePostProc);
}

void cPlSMABase::stopActionCoroutines() {
  for (uint32_t key : {96u, 136u, 352u, 392u, 408u}) stopCoroutines(key);
}

bool cPlSMABase::onMainFrame() {
  // Bits in kFrameStateMask last one frame, so whoever needs one must set it again each frame.
  mStateFlags &= ~kFrameStateMask;
  return true;
}

bool cPlSMABase::co_updateDefaultInput(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updateDefaultInput();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Ends when the step returns true, which means that the escape has taken over the action or the
// vehicle has asked to be removed.
bool cPlSMABase::co_updateCommonAction(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  resetJumpState();
  while (!updateCommonAction()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPlSMABase::co_updateAttackInput(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updateAttackInput();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Idles for good and fires nothing, so the attack key stays filled until changeAttack replaces it.
bool cPlSMABase::co_attackNone(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPlSMABase::co_adjustNormal(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updateAdjust();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSMABase::co_postAttackNone(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cPlSMABase::co_updateSeq(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPlSMABase::co_SeqTire(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    vehicleEffects().updateTires(this);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSMABase::co_plBasePostProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updateTimers();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

namespace {
// The live-shot limits of the ten counters.
constexpr uint8_t kShotLimits[cPlSMABase::kShotCounterCount] = {3, 18, 1, 1, 3, 1, 2, 1, 1, 1};
}  // namespace

uint8_t cPlSMABase::getShotLimit(int32_t counter) {
  // An unknown counter has limit 0, and a test of the form count < limit then refuses the shot.
  return counter >= 0 && counter < kShotCounterCount ? kShotLimits[counter] : 0;
}

void cPlSMABase::onShotEnd(int32_t counter) {
  // The count stops at 0, so an extra end notice cannot push it below and allow more shots than
  // the limit.
  if (counter >= 0 && counter < kShotCounterCount && mShotCounters[counter] > 0) --mShotCounters[counter];
}

void cPlSMABase::setUpBody(cObjSeq& body, const char* fileName, uint32_t paletteGroup, uint32_t firstTrack) {
  body.load(fileName, this, kBodyLayer);
  body.play(firstTrack);
  if (QelObjSeq* seq = body.get()) seq->clonePalette();
  mSubObjSeq = body.get();
  mBlinkPaletteGroup = paletteGroup;
  playDamageBlink(fileName);
  setLinkFlipScale(true);
  // The sign of the x scale is rebuilt from the facing: made positive first, then negated for
  // left. turnTo only flips the sign it finds, so a wrong start here would leave the body mirrored
  // from then on.
  mObjController.mScale.x = std::fabs(mObjController.mScale.x);
  if (isFacingLeft()) mObjController.mScale.x = -mObjController.mScale.x;
  if (QelObjSeq* seq = body.get()) {
    const int32_t rect[4] = {0, 12, 32, 32};
    setDispSortRect(this, seq, rect);
  }
  mHitRects.mDefenceRects.push_back(QelHitRect{0, 7, 24, 14, 0});
  startCoroutine(&cPlSMABase::coRegistHitRect, nullptr, kPostProcPriority);
  mHitFlags |= kHitEnable;
  setTerrainHitBox(0, static_cast<int32_t>(mCollisionHeight / 2), static_cast<int32_t>(mCollisionWidth),
                   static_cast<int32_t>(mCollisionHeight), static_cast<int32_t>(kBodyPassMask));
  mCenterOffset = QelVec3(0.0f, 7.0f, 0.0f);
}

// Registers the hit rectangles every frame, even while hits are off; canBeHitBy tests kHitEnable
// and decides whether a hit counts.
bool cPlSMABase::coRegistHitRect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    mHitRects.registHitRect(*mHitParams, this);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Moves the speed toward 0 without crossing it. With a step of 2, a speed of 5 goes 3, 1, 0 and -5
// goes -3, -1, 0.
float cPlSMABase::decaySpeed(float speed, float step) {
  if (std::fabs(speed) <= step) return 0.0f;
  return speed > 0.0f ? speed - step : speed + step;
}

// ---- The action step ----

bool cPlSMABase::updateCommonAction() {
  updateFallStart();
  if (updateDoorWait()) return false;
  if (checkEscape()) return true;
  checkHover();
  if (isHovering()) updateHoverFuel();
  if (checkGetOff()) return true;
  checkSwim();
  if (isSwimming()) updateSwimMove();
  else updateJump();
  updateAim();
  updateHorizontalMove();
  selectBodySeq();
  return false;
}

void cPlSMABase::resetJumpState() {
  mStateFlags &= ~kStateHover;
  mJumpState = kJumpIdle;
}

void cPlSMABase::updateFallStart() {
  if (isGroundedOrRising()) resetSpecialTimer();
  else if (mFallStartY == -1.0f) mFallStartY = mObjController.mPosition.y;
}

bool cPlSMABase::isGroundedOrRising() { return isGrounded() || mSpeedY > 0.0f; }

bool cPlSMABase::updateDoorWait() {
  if (!hasState(kStateDoorEntry)) return false;
  // Undoes what isKey24Input did on entering the door: the state goes and hits are allowed again.
  // It still returns true on this frame, so normal action resumes on the next one.
  if (isWarpFlag2Set()) {
    mStateFlags &= ~kStateDoorEntry;
    mHitFlags |= kHitEnable;
  }
  return true;
}

// Besides the appearing state, this drives the walk that setEventData starts. It sets mEventAxis,
// which getMoveAxisX hands out in place of the keys, and repeats each frame until the target is
// reached. Then it snaps to the target, clears the event and turns hits back on.
void cPlSMABase::updateDefaultInput() {
  cGameManager* game = getGameManager();
  cScene* scene = ::getCurrentScene();
  if (hasState(kStateAppearing)) {
    mStateFlags |= kStateAppearingFrame;
    if (scene != nullptr) scene->mPlayerAppearing = 1;
    // Once: the switch list keeps every setting, and this runs every frame.
    if (game != nullptr && !hasSwitch(*game, "Pl App")) game->mMultilayerFlag.setFlag("Pl App");
  }
  if (!isEventControlled()) return;
  if (mEventMode == kEventStop) {
    mEventMode = kEventNone;
    mSpeedX = 0.0f;
    return;
  }
  if (mEventMode != kEventWalk) return;
  mStateFlags &= ~kStateFrozen;
  if (isGrounded()) {
    mStateFlags |= kStateScriptedGround | kStateNoGravity;
    mSpeedY = 0.0f;
  }
  const float x = mObjController.mPosition.x;
  const float target = mEventTarget[0];
  // Kind 3 always walks, even to x 0, and kind 4 never does. For other kinds a target of 0 means
  // no walk, so the event ends on this same frame.
  const bool walks = mEventKind == 3 || (mEventKind != 4 && target != 0.0f);
  bool arrived = !walks;
  if (walks) {
    if (!isWarpSlot2Open()) {
      mEventAxis = target >= x ? 1.0f : -1.0f;
      // Without a side warp the direction is chosen anew each frame, and arrival allows 2 units
      // either way: with target 103, x 101 counts and is then set to 103.
      arrived = std::fabs(target - x) <= 2.0f;
    } else if (getWarpScaleState()) {
      // For a side warp the direction is fixed by the warp, and reaching or passing the target is
      // enough, so a fast frame cannot overshoot and turn back.
      mEventAxis = -1.0f;
      arrived = x <= target;
    } else {
      mEventAxis = 1.0f;
      arrived = x >= target;
    }
    if (arrived) {
      mObjController.mPosition.x = target;
      // Both positions are set, so the base position does not keep the point from before the snap.
      mObjController.mBasePosition.x = target;
      mSpeedX = 0.0f;
    }
  }
  if (!arrived) return;
  if (mEventKind == 3) {
    // Ends the state that isKey24Input set for a sideways warp.
    mStateFlags &= ~kStateSideWarpWalk;
    mSpeedX = 0.0f;
  }
  mStateFlags &= ~(kStateScriptedGround | kStateNoGravity);
  mEventMode = kEventNone;
  mEventTarget[0] = mEventTarget[1] = 0.0f;
  mEventKind = 0;
  mEventCount = 0;
  mEventAxis = 0.0f;
  mHitFlags |= kHitEnable;
}

void cPlSMABase::setEventData(const cPlEventData& data) {
  // An empty event leaves a walk already under way untouched.
  if (data.mType == kEventNone) return;
  mEventMode = kEventWalk;
  mEventTarget[0] = data.mPosition.x;
  mEventTarget[1] = data.mPosition.y;
  mEventKind = static_cast<uint32_t>(data.mType);
  mEventCount = 0;
}

// During an event the keys are ignored. When both directions are held, left wins.
float cPlSMABase::getMoveAxisX() {
  if (isEventControlled()) return mEventAxis;
  if (isKeyHold(kKeyMultiLeft)) return -1.0f;
  if (isKeyHold(kKeyMultiRight)) return 1.0f;
  return 0.0f;
}

// Not a plain query: on success it stops the vehicle, turns hits off, plays the door sound and
// sets the state of the warp. Sideways is tried first and accepts a held key, while up needs a
// press.
bool cPlSMABase::isKey24Input() {
  if (!canStartWarp(this) || !isGrounded() || isEventControlled()) return false;
  if (hasState(kStateSwim | kStateBurnSpark | kStateSpecial | kStateSpiral)) return false;
  // Matches by name hash, so the string has to equal the one onDamage passes to changeAction.
  if (mActionHash == hashName("co_updateDamageAction")) return false;
  bool sideways = false, up = false;
  if (isWarpSlot2Open()) sideways = getWarpScaleState() ? isKeyHold(kKeyMultiLeft) : isKeyHold(kKeyMultiRight);
  if (!sideways && isWarpSlot1Open() && isKeyInput(kKeyMultiUp)) {
    up = true;
    if (cGameManager* game = getGameManager()) game->mMultilayerFlag.setFlag("cEventWarpState");
  }
  if (!sideways && !up) return false;
  mSpeedX = 0.0f;
  mHitFlags &= ~kHitEnable;
  playVehicleSound(*this, kSoundDoor);
  // The two states end in different places: updateDefaultInput clears the sideways one on arrival,
  // updateDoorWait clears the door one. Each also turns hits back on.
  mStateFlags |= sideways ? kStateSideWarpWalk : kStateDoorEntry;
  return true;
}

// ---- The escape ----

namespace {
// Where the escape drives to: the landing pad, or nowhere (the vehicle's own
// x) once the pad is gone.
float escapePointX(const cGmkWork17_01ShareParams* share, float own) {
  // Falling back to the vehicle's own x makes the distance 0, so the drive in co_updateEscape ends
  // instead of chasing a lost point.
  return share != nullptr && share->hasLandingPad() ? share->getEscapePointPos().x : own;
}
}  // namespace

bool cPlSMABase::isEscapeAllowed() { return gameFlag(kFlagEscape); }

bool cPlSMABase::checkEscape() {
  cGmkWork17_01ShareParams* share = cGmkWork17_01ShareParams::find();
  if (share == nullptr || !share->hasLandingPad()) return false;
  if (!isEscapeAllowed() || !isKeyInput(kKeyEscape)) return false;
  // kStateEscape shuts off both attack gates; kStateEscapeStarted keeps checkGetOff from ending
  // the vehicle halfway.
  mStateFlags |= kStateEscapeStarted | kStateEscape;
  mSpeedX = 0.0f;
  changeAction(&cPlSMABase::co_updateEscape, "co_updateEscape");
  changeAttack(&cPlSMABase::co_attackNone, "co_attackNone");
  return true;
}

bool cPlSMABase::co_updateEscape(QEL_CO_PARAMS) {
  // The share and the counter must survive yields, so they live in L; the other locals stay in
  // blocks that contain no yield.
  QEL_CO_LOCALS(cGmkWork17_01ShareParams::SPtr share; int32_t i = 0;);
  QEL_CO_BEGIN();
  L.share = cGmkWork17_01ShareParams::find();
  resetJumpState();
  mHitFlags &= ~kHitEnable;
  // From here on the coroutine sets the position itself. The ground adjustment has to stop, or it
  // would keep running against the sinking and rising below.
  stopCoroutines(kKeyAdjust);
  mObjController.stopMoveTweens();
  if (L.share) L.share->requestEscape();
  if (cScene* scene = ::getCurrentScene()) scene->stopBGMDelayed(0.0f, kEscapeMusicFade);
  {
    const float gimmickX = escapePointX(L.share.get(), mObjController.mPosition.x);
    mEscapeDistance = gimmickX - mObjController.mPosition.x;
    if (mEscapeDistance != 0.0f) turnTo(mEscapeDistance < 0.0f ? kDirLeft : kDirRight);
  }
  // The drive: 0.75 a frame toward the gimmick, then exactly onto it.
  while (std::fabs(mEscapeDistance) > kEscapeDrive / 2.0f) {
    {
      QelVec3 p = mObjController.mPosition;
      p.x += mEscapeDistance < 0.0f ? -kEscapeDrive : kEscapeDrive;
      setControllerPosition(p);
      // The distance is measured again each frame, so a pad that moves is followed. Stopping
      // within half a step prevents swinging about the point: a distance of 2 goes 1.25, 0.5,
      // -0.25 and ends there.
      mEscapeDistance = escapePointX(L.share.get(), p.x) - p.x;
    }
    QEL_CO_YIELD();
  }
  {
    QelVec3 p = mObjController.mPosition;
    p.x = escapePointX(L.share.get(), p.x);
    setControllerPosition(p);
    mEscapeDistance = 0.0f;
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(20.0f));
  for (L.i = 0; L.i < 30; ++L.i) {
    {
      QelVec3 p = mObjController.mPosition;
      // 30 frames of 0.5 sink the vehicle by 15 units; the landing is requested only after that.
      p.y -= kEscapeSink;
      setControllerPosition(p);
    }
    QEL_CO_YIELD();
  }
  if (L.share) L.share->requestLanding();
  hideSprite();
  mVisible = 0;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  {
    QelVec3 p = mObjController.mPosition;
    mEscapeEffect = vehicleEffects().createEscape(this, p);
  }
  // The vehicle rises with the effect until it is well off the screen. An
  // effect that never came, or that ended early, counts as ended.
  for (;;) {
    {
      cEffWork* effect = mEscapeEffect.get();
      if (effect == nullptr) break;
      QelVec3 p = mObjController.mPosition;
      // Only the height follows the effect; x stays on the escape point.
      p.y = effect->mObjController.mPosition.y;
      setControllerPosition(p);
      QelSSceneContext* scenes = QelSSceneContext::getInstance();
      if (scenes != nullptr && scenes->getOffScreenDistance(p) > kEscapeOffScreen) {
        vehicleEffects().endEscape(effect);
        break;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(120.0f));
  if (cGameManager* game = getGameManager()) game->mWarp->mFlags |= cWarpInfo::kRequestPlanetMap;
  // The action never returns to normal: it idles after asking for the planet map, so the hidden
  // vehicle takes no more input.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- Getting off ----

bool cPlSMABase::checkGetOff() {
  // isGrounded() also counts kStateSinking as ground, so sinking has to be ruled out separately.
  if (hasState(kStateEscapeStarted) || !isGrounded() || hasState(kStateSinking)) return false;
  if (!isKeyInput(kKeyGetOff)) return false;
  cGameManager* game = getGameManager();
  const int32_t pilotKind = playerKind() + 1;
  // Both the pilot and the parked vehicle must exist before this vehicle
  // ends: otherwise the vehicle stays the player.
  cPlWork::SPtr pilot = createPartnerPlayer(playerKind(), mDirection);
  if (!pilot) return false;
  // A copy of the position, used for both the pilot and the parked vehicle.
  QelVec3 at = mObjController.mPosition;
  cEffWorkMA::SPtr parked;
  if (game != nullptr) {
    parked = cEffWorkMA::create(this, pilotSet(), kParkWaitDelay);
    if (!parked) return false;
  }
  // The pilot starts with full hit points; they are written before findLandingPos places it.
  if (game != nullptr) game->mGameRecord[kRecordPilotHp] = pilot->getMaxHp(static_cast<uint8_t>(pilotKind));
  if (uint8_t* hp = pilot->getHpRef()) *hp = pilot->getMaxHp(kOwnKind);
  pilot->attachToLayer(kPilotLayer, nullptr);
  {
    cLandingInfo info;
    info.kind = playerKind();
    info.position = QelVec3(at.x, at.y + kPilotRaise, at.z);
    info.direction = isFacingLeft() ? -1.0f : 1.0f;
    pilot->findLandingPos(info);
  }
  if (game != nullptr) {
    // The parked vehicle stays at this height unless ground lies within 8 units. From 100, ground
    // at 95 gives 95, or 96 on a body, while ground at 90 is too far and leaves 100.
    QelVec3 park = at;
    QelAdjustControlGetDataResult ground;
    const uint32_t pass = mAdjustControl ? mAdjustControl->mHitBox.ignoreMask() : 0;
    const float y = QelAdjustControl::getDataRayY(mAdjustControl.get(), at, 2, 1, true, pass | kParkQueryPass, ground);
    if (ground.mHit && std::fabs(y - at.y) <= kParkReach) park.y = ground.mBody.get() != nullptr ? y + 1.0f : y;
    game->setParkedVehicleWork(parked.get());
    parked->setPosition(park.x, park.y, park.z);
    parked->setDirection(mDirection);
    // Keeps the exhausted state on the parked vehicle, since this work is about to go.
    parked->mSystemCrash = isExhausted();
    game->setParkedVehicle(park.x, park.y, park.z, static_cast<uint8_t>(isFacingLeft() ? 1 : 0),
                           game->getAreaCode());
    if (cWorkGroup* players = game->getWorkGroup(cWorkGroup::kPlayers)) players->add(pilot.get());
    // The pilot becomes the player, and the camera's target, before this vehicle asks to be
    // removed, so neither is left pointing at a work that is going away.
    game->setPlayer(pilot.get());
    game->setPlayerKind(pilotKind);
    if (cScene* scene = ::getCurrentScene())
      if (cTaskCamera* camera = scene->getCamera()) camera->mFollow[0] = pilot.get();
  }
  hideSprite();
  playVehicleSound(*this, kSoundGetOff);
  // Comes last, after everything that still reads this vehicle.
  requestRemove();
  return true;
}

// ---- Damage and death ----

bool cPlSMABase::canBeHitBy(cHitWork* attacker, const QelHitContact& contact) {
  if ((mHitFlags & kHitEnable) == 0 || mVisible == 0 || attacker == nullptr) return false;
  if (!attacker->canHitTarget(this, contact) || isWarpBusy()) return false;
  switch (attacker->getType()) {
    case kWorkKindPlayer:
    case kWorkKindPlayerShot:
    case 7:
      return true;
    case kWorkKindGimmick:
      return isPlayerSideGimmick(attacker);
    default:
      return canBeHitDuringAction();
  }
}

void cPlSMABase::onDamage(const QelHitContact& contact, uint8_t, cHitResultData& result, uint8_t killed) {
  if ((result.mFlags & cHitResultData::kFiltered) != 0) return;
  // Played before the early returns, so a hit shows its effect even when it causes no reaction.
  playHitEffect(contact, result);
  if (hasState(kStateDoorEntry | kStateSideWarpWalk)) return;
  // Death is handled before the invincible time, so a killing hit is not held back by it.
  if (killed != 0) {
    changeAction(&cPlSMABase::co_updateDieAction, "co_updateDieAction");
    changeAttack(&cPlSMABase::co_attackNone, "co_attackNone");
    return;
  }
  if (mInvincibleTime > 0.0f) return;
  // Pushes away from the contact: with the vehicle at x 50 and the contact at 60, the speed
  // becomes -106.
  const float direction = contact.mOther.mX >= mObjController.mPosition.x ? -1.0f : 1.0f;
  if (hasState(kStateHazardHit) || (result.mFlags & cHitResultData::kForcedKind2) != 0)
    mStateFlags &= ~kStateHazardHit;
  else
    mSpeedX = direction * kKnockbackSpeed;
  onDamageReceived();
  // Has to come before changeAction, because co_updateDamageAction reads kStateSpecial when it
  // begins.
  if (result.mReaction == 1) enterSpecialState(contact);
  changeAction(&cPlSMABase::co_updateDamageAction, "co_updateDamageAction");
  changeAttack(&cPlSMABase::co_attackNone, "co_attackNone");
}

void cPlSMABase::onDamageReceived() {
  mFirePoseTimer = 0.0f;
  // Each hit that causes a reaction also gives 15 SP.
  addSpAmount(15);
}

void cPlSMABase::enterSpecialState(const QelHitContact&) {
  mSpecialTimer = kSpecialTime;
  mStateFlags &= ~kStateHover;
  mStateFlags |= kStateSpecial;
}

// Runs for 16 frames' worth of time, then hands back to the common action. In kStateSpecial the
// vehicle rises straight up at a fixed speed; otherwise the knockback is slowed by friction.
bool cPlSMABase::co_updateDamageAction(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  resetJumpState();
  // A rise is set to one fixed speed, whatever it was; a fall keeps its speed.
  if (mSpeedY > 0.0f) mSpeedY = kDamageRiseSpeed;
  L.timer = kDamageTime;
  playVehicleSound(*this, kSoundDamage);
  mStateFlags &= ~(kStateNoGravity | kStateWallCling | kStateBurnSpark | kStateSpiral);
  if (hasState(kStateSpecial)) mSpeedX = 0.0f;
  for (;;) {
    if (hasState(kStateSpecial)) {
      // Written every frame, so nothing else that changes the vertical speed can build up during
      // the special state.
      mSpeedY = kSpecialRiseSpeed;
    } else {
      const float step = kDamageFriction * getMoveSpeed() * 60.0f;
      mSpeedX = std::fabs(mSpeedX) > kDamageFriction ? mSpeedX - std::copysign(step, mSpeedX) : 0.0f;
    }
    L.timer -= getDeltaTime();
    if (L.timer <= 0.0f) {
      // Back to the normal action; the attack stays co_attackNone.
      changeAction(&cPlSMABase::co_updateCommonAction, "co_updateCommonAction");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSMABase::co_updateDieAction(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  resetJumpState();
  if (cScene* scene = ::getCurrentScene()) {
    shakeCamera(4.0f, 10.0f);
    scene->stopBGMDelayed(0.0f, kEscapeMusicFade);
  }
  notifyPlayerDead();
  mObjController.stopMoveTweens();
  // With hits off and the vehicle invisible, canBeHitBy refuses further contacts, so the death
  // cannot be started over.
  mHitFlags &= ~kHitEnable;
  stopCoroutines(kKeyAdjust);
  hideSprite();
  mVisible = 0;
  {
    cEffWork00::cCreateInfo info;
    info.mFile = pilotSet() == 2 ? "Pl_GiantPibbo_Effect.osb" : "Pl01_Effect.osb";
    info.mTrack = hashName("Death_MA");
    info.mDrawLayer = 28;
    info.mPosition = mObjController.mPosition;
    info.mPosition.y += getEffectOffsetY();
    info.mMasterCheck = false;
    cEffWork00::create(info);
  }
  playVehicleSound(*this, kSoundDeath);
  // The end of the death is reported 120 frames after its start, and the action then idles for
  // good.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(120.0f));
  notifyPlayerDeadEnd();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- Timers ----

void cPlSMABase::updateTimers() {
  const float d = getDeltaTime();
  countDown(mLandingPoseTimer, d);
  countDown(mMainAttackCooldown, d);
  countDown(mBobTimer, d);
  // The new aim level takes effect only when the change timer runs out, not when it is requested.
  if (countDown(mAimChangeTimer, d)) mAimLevel = mTargetAimLevel;
  countDown(mHorizontalLockTimer, d);
  countDown(mFirePoseTimer, d);
  if (countDown(mSpecialTimer, d)) mStateFlags &= ~kStateSpecial;
  // The record holds one byte, so the value is clamped before the cast: 300 is stored as 255
  // rather than wrapping to 44, and a negative value becomes 0.
  if (uint8_t* hp = getHpRef()) *hp = static_cast<uint8_t>(std::clamp(getHp(), 0, 255));
  if (!isExhausted()) return;
  mActionNotice->mNoticeFlags |= kNoticeExhausted;
  // Hovering or having no hit points pauses the recharge; the tick keeps what is left of it.
  if (isHovering() || getHp() <= 0) return;
  if (countDown(mRechargeTick, d)) {
    mRechargeTick = kRechargeTick;
    addSpPercent(1);
  }
}

bool cPlSMABase::canAct() { return getHp() > 0 && !hasState(kStateAppearingFrame); }

// Points into the game record, so writing through it changes the stored value directly. It is null
// without a game manager, and callers must check.
uint8_t* cPlSMABase::getHpRef() {
  cGameManager* game = getGameManager();
  return game != nullptr ? &game->mGameRecord[kRecordVehicleHp] : nullptr;
}

// ---- Small queries ----

uint8_t cPlSMABase::abilityBits() {
  cGameManager* game = getGameManager();
  return game != nullptr ? game->mGameRecord[cGameManager::kRecAbility] : 0;
}

bool cPlSMABase::gameFlag(int32_t flag) {
  cGameManager* game = getGameManager();
  return game != nullptr && game->isGameFlag(flag);
}

uint32_t cPlSMABase::mapCodeAt(const QelVec3& point) { return getMapAttrAt(point, mAdjustControl.get()); }

bool cPlSMABase::isClass(uint32_t kind, uint32_t code) { return matchMapCodeKind(kind, code); }

// Without an adjust control there is no contact, so isGrounded() then depends on kStateSinking
// alone.
uint32_t cPlSMABase::contactBits() const { return mAdjustControl ? mAdjustControl->mResult.flags : 0; }

bool cPlSMABase::isGrounded() {
  return (contactBits() & (QelAdjustControlResult::kOnTiles | QelAdjustControlResult::kOnBody)) != 0 ||
         hasState(kStateSinking);
}

void cPlSMABase::turnTo(int32_t direction) {
  // Returning early matters because the scale is flipped, not set: a second call for the same side
  // would mirror the body back.
  if (direction == mDirection) return;
  if (mLinkFlipScale) mObjController.mScale.x = -mObjController.mScale.x;
  mDirection = direction;
}

uint8_t cPlSMABase::shortcutCode(int32_t which) { return cPlShortcut::getVehicleShortcutEntry(which); }
