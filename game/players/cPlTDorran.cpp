/*
 * Turns one pilot's state into body tracks, weapon shots and counter actions, on top of the
 * per-frame coroutines of the base class. The attack reads set request bits, the startAttack calls
 * pass them to three weapon controls, and the value a control returns may start an action
 * coroutine. The actions write mActionState, mActionStep, mFacingDir and mAttackDir; the track
 * queries, the attack gates and the effects' snapshot read them back. The constructor makes the
 * main gun alone, while the sub-weapon, the counter and the effect control come with
 * setupCharacter, so code outside it tests them for null.
 */
#include "game/players/cPlTDorran.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/math/QelObjController.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cDirVector.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cPlShortcut.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffTDorranControl.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cPauseStates.h"
#include "game/flow/cScene.h"
#include "game/player_shots/cPshWorkT01.h"
#include "game/player_shots/cPshWorkT02.h"
#include "game/player_shots/cPshWorkT03.h"
#include "game/scenes/cSlowManager.h"

QEL_DEFINE_DTI(cPlTDorran, cPlTHumanBase)

namespace {

// The position in this list is the direction index used for facing and movement: 1 is down, 6 is
// up, 3 is left, 4 is right. Another order would show the pilot turned the wrong way.
const char* const kDirNames[8] = {"LeftDown", "Down", "RightDown", "Left", "Right", "LeftUp", "Up", "RightUp"};
// kFamilyCount has to follow this list, as the loops below index it by that count.
const char* const kFamilies[] = {"Wait", "Wait_Gun", "Move", "Move_Gun", "Fall", "Whip", "R-STRIKER", "S-ATTACKER"};
constexpr int32_t kFamilyCount = 8;

// Joins and hashes the 64 track names once, so that picking a track in a frame is a table read.
// Family 2 with direction 3 holds the hash of "Left_Move".
struct TrackTable {
  TrackTable() {
    for (int32_t f = 0; f < kFamilyCount; ++f)
      for (int32_t i = 0; i < 8; ++i) tracks[f][i] = hashName((std::string(kDirNames[i]) + "_" + kFamilies[f]).c_str());
  }
  uint32_t tracks[kFamilyCount][8];
};
const TrackTable& table() {
  // Built on the first call, so it does not depend on the order in which file-level objects are
  // initialized.
  static const TrackTable t;
  return t;
}

int32_t familyIndex(const char* name) {
  const std::string n(name);
  for (int32_t f = 0; f < kFamilyCount; ++f)
    if (n == kFamilies[f]) return f;
  // An unknown family falls back to "Wait": a misspelled name shows the standing pose and raises
  // no error.
  return 0;
}

const uint32_t kDeath = hashName("Death");
const uint32_t kDefNormal = hashName("Atari_DefNormal");
const uint32_t kDefStriker = hashName("Atari_DefR_Striker");
const uint32_t kDefSearch = hashName("Atari_DefSearch");
const uint32_t kAtkSearch = hashName("Atari_AtkSearch");
const uint32_t kReflectorTrack = hashName("B-REFLECTOR");
const uint32_t kNone = hashName("Atari_None");
const uint32_t kMask = hashName("Mask"), kMask2 = hashName("Mask2");

constexpr int32_t kSubWeaponCount = 8;

// A selection byte of the game record within 0 to `max`; above it, `max`.
int32_t clampSelection(uint8_t value, int32_t max) { return std::min<int32_t>(value, max); }

}  // namespace

uint32_t cPlTDorran::bodyTrack(const char* family, int32_t dir) {
  // "Move" with direction 3 reads tracks[2][3]. The range test also covers the value that stands
  // for no direction, which would otherwise read past the row.
  return table().tracks[familyIndex(family)][dir >= 0 && dir < 8 ? dir : kDown];
}

int32_t cPlTDorran::clampGunByte(uint8_t value) {
  if (value <= kMaxLevel) return value;
  // One flag serves the level byte, the type byte and every pilot; after the first report, later
  // bytes above the range are lowered silently.
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "Main-gun byte %u in the game record (valid 0 to 7): it reads as 7\n", value);
  }
  return kMaxLevel;
}

// setupResources asks virtual queries for the first body and terrain tracks. It is called from
// this constructor because, during the base class's own construction, those calls would not reach
// the overrides of this class.
cPlTDorran::cPlTDorran(int32_t a, int32_t b, int32_t c, int32_t d)
    : cPlTHumanBase(a, b, c, d), mMainGun(new cPshWorkT01Control) {
  cBootRecord record;
  // Resets the whole record, so it has to come before the fields are filled in.
  initBootRecord(record);
  record.mWorkDef = kWorkDef;
  record.mFileName = kBodyFile;
  record.mPaletteKey = hashName(kPaletteFile);
  // Makes setupResources create the guard object; whether the pilot owns the guard is a separate
  // matter, read from game flag 317.
  record.mEnergyGuard = 1;
  setupResources(record);
  if (cGameManager* game = getGameManager()) {
    mMainGun->mWeaponType = clampGunByte(game->pilotMainWeapon());
    mMainGun->mMaxType = clampGunByte(game->pilotGunLevel());
  }
}

cPlTDorran::~cPlTDorran() = default;

// Runs from coInitialize, before the per-frame coroutines start. The null tests let a repeated
// call keep the existing controls with their ammunition and gauge.
void cPlTDorran::setupCharacter() {
  cGameManager* game = getGameManager();
  if (!mSubWeapon) {
    mSubWeapon = new cPshWorkT02Control;
    mSubWeapon->mLinkSound.setup(this, cPshWorkT02Control::kLinkSound, kSoundGroup);
    // The highest index, not the count: eight types give 7. It must be set before the stored
    // selection is clamped against it below.
    mSubWeapon->mMaxType = mSubWeapon->getTypeCount() - 1;
    for (int32_t i = 0; i < kSubWeaponCount; ++i) {
      cPshBulletNumControl& ammo = mSubWeapon->mAmmo[i];
      // The capacity comes first because the stored count is limited by it. With a capacity of 20,
      // a stored 35 becomes 20; without a game object the count is 0.
      ammo.mMax = getSubWeaponAmmoMax(i);
      // A stored count above the capacity (a damaged save) is the capacity.
      ammo.mCount = game != nullptr ? std::min<int32_t>(game->pilotSubWeaponAmmo(i), ammo.mMax) : 0;
    }
    if (game != nullptr) mSubWeapon->mWeaponType = clampSelection(game->pilotSubWeapon(), mSubWeapon->mMaxType);
  }
  if (!mCounter) {
    mCounter = new cPshWorkT03Control;
    mCounter->mMaxType = mCounter->getTypeCount() - 1;
    // The gauge starts at its maximum; the value kept in the game record is not read here.
    mCounter->mGauge = cPshWorkT03Control::kGaugeMax;
    if (game != nullptr) mCounter->mWeaponType = clampSelection(game->pilotCounter(), mCounter->mMaxType);
  }
  if (!mEffControl) mEffControl = cEffTDorranControl::createFor(this);
}

// coUpdateSeq compares this hash with the playing track every frame and changes the track when
// they differ. The result must therefore stay the same while the pose should go on. Counter poses
// mostly follow mAttackDir, the way of the shot, while ordinary poses follow mFacingDir.
uint32_t cPlTDorran::getBodySeqHash() {
  switch (mActionState) {
    case kFalling:
      return bodyTrack("Fall", mFacingDir);
    case kDead:
      return kDeath;
    case kWhipState:
      // Step 0 is the single frame before the whip exists, so the body still stands.
      return bodyTrack(mActionStep == 0 ? "Wait" : "Whip", mAttackDir);
    case kRStrikerState:
    case kRStrikerMissState:
      // The shot sets mMuzzleTimer to 40 but the action rests for 10 frames only. The firing pose
      // thus lasts to the end of the action, and the remaining time shows the gun poses of the
      // ordinary states.
      return bodyTrack(mMuzzleTimer > 0.0f ? "R-STRIKER" : "Wait", mAttackDir);
    case kSAttackerState:
      // Step 2 is the dash itself and step 3 the rest and turn after it; steps 0 and 1, the spin
      // and the aiming, use the standing pose.
      return bodyTrack(mActionStep == 2 ? "S-ATTACKER" : mActionStep == 3 ? "Wait_Gun" : "Wait", mAttackDir);
    case kSAttackerMissState:
      return bodyTrack("S-ATTACKER", mFacingDir);
    case kBReflectorState:
      // Step 1 is the closing spin, which needs a track with directions; the reflector track has
      // none.
      return mActionStep == 1 ? bodyTrack("Wait", mAttackDir) : kReflectorTrack;
    default: {
      const bool gun = mMuzzleTimer > 0.0f;
      if (mMoveDir != kNoDir) return bodyTrack(gun ? "Move_Gun" : "Move", mFacingDir);
      // While the timer runs after a shot, a standing pilot facing 4 shows "Right_Wait_Gun"; when
      // it reaches 0 he shows "Right_Wait".
      return bodyTrack(gun ? "Wait_Gun" : "Wait", mFacingDir);
    }
  }
}

// Carries the animation time into the new track if the pilot was moving before and still is, or
// stood before and still stands. Turning from "Left_Move" to "Down_Move" keeps the stride, while
// "Left_Wait" to "Left_Move" starts at the beginning. States 4 and 9 always restart.
bool cPlTDorran::keepsSeqTime(uint32_t, uint32_t) {
  const int32_t s = mActionState;
  if (!(s == kStand || s == kWalk || (s >= 5 && s <= 8))) return false;
  return (mPrevMoveDir == kNoDir) == (mMoveDir == kNoDir);
}

uint32_t cPlTDorran::getDefShapeSeqHash() {
  // The shape depends on the life left: with 2 or more the spin uses its own defence shape, with 1
  // or less the search shape.
  if (mActionState == kRStrikerState) return getHp() > 1 ? kDefStriker : kDefSearch;
  return mActionState == kSAttackerState ? kDefSearch : kDefNormal;
}
uint32_t cPlTDorran::getAtkShapeSeqHash() { return mActionState == kSAttackerState ? kAtkSearch : kNone; }

float cPlTDorran::getSpecialGauge() { return mCounter ? mCounter->mGauge : 0.0f; }
void cPlTDorran::addSpecialGauge(float amount) {
  if (mCounter) mCounter->addGauge(amount);
}
bool cPlTDorran::isSubActionActive() { return mCounter && mCounter->mChainWindow > 0.0f; }
uint32_t cPlTDorran::getTerrainEffSeqHash() { return mTerrainKind == 2 ? kMask2 : kMask; }

void cPlTDorran::filterTakenDamage(const QelHitContact& contact, cHitResultData& result) {
  cPlTHumanBase::filterTakenDamage(contact, result);
  // The cap comes after the base class's filter, so it applies to the final amount: 5 becomes 1
  // and 0 stays 0. State 2 means that the sub-weapon's field is active.
  if (mWeaponState == 2 && result.mDamage > 1) result.mDamage = 1;
}

// Called for a guarded hit and also for each frame on a damage floor under guard, so both give the
// sub-weapon its trigger.
void cPlTDorran::armGuardLinger() {
  cPlTHumanBase::armGuardLinger();
  if (mSubWeapon) mSubWeapon->triggerShot(this);
}

void cPlTDorran::startAttackB() {
  if (mSubWeapon) mSubWeapon->fire(this);
}

void cPlTDorran::startCounterAction(Coroutine action, const char* name) { changeAction(action, name); }

void cPlTDorran::startAttackC() {
  if (!mCounter) return;
  // startCounter decides which counter runs and whether it found a target; the result only selects
  // the coroutine. A value not listed leaves the current action running.
  switch (mCounter->startCounter(this)) {
    case cPshWorkT03Control::kRStrikerHit:
      // The cast turns a member pointer of this class into one of the base class, valid because
      // the object it is called on is a cPlTDorran. The string has to match the coroutine, as its
      // hash is what isActionNamed compares.
      startCounterAction(static_cast<Coroutine>(&cPlTDorran::coActionR_Striker), "coActionR_Striker");
      break;
    case cPshWorkT03Control::kRStrikerMiss:
      startCounterAction(static_cast<Coroutine>(&cPlTDorran::coActionR_Striker_Miss), "coActionR_Striker_Miss");
      break;
    case cPshWorkT03Control::kSAttackerHit:
      startCounterAction(static_cast<Coroutine>(&cPlTDorran::coActionS_Attacker), "coActionS_Attacker");
      break;
    case cPshWorkT03Control::kSAttackerMiss:
      startCounterAction(static_cast<Coroutine>(&cPlTDorran::coActionS_Attacker_Miss), "coActionS_Attacker_Miss");
      break;
    case cPshWorkT03Control::kBReflectorRun:
      startCounterAction(static_cast<Coroutine>(&cPlTDorran::coActionB_Reflector), "coActionB_Reflector");
      break;
    default:
      break;
  }
}

bool cPlTDorran::isGuardActive() {
  if (!mSubWeapon) return false;
  // Any one of the three is enough. updateTopStatus turns the answer into the kGuardActive bit,
  // which hits and floors look at.
  return mSubWeapon->listCount(cPshWorkT02Control::kReactiveList) > 0 ||
         mSubWeapon->listCount(cPshWorkT02Control::kAbsoluteList) > 0 || mSubWeapon->mBarrierTime > 0.0f;
}

bool cPlTDorran::isFloorDamageImmune() { return mSubWeapon && mSubWeapon->hasBarrier(); }

// The dash at a target passes over damage floors; the dash without one, state 8, does not.
bool cPlTDorran::isOnDamageFloor() { return mActionState != kSAttackerState && cPlTHumanBase::isOnDamageFloor(); }

bool cPlTDorran::isOnSlideFloor() {
  // Off the slide floor applyMove sets the full speed at once. With sliding, a dash would have to
  // build its speed up and would fall short of its length.
  if (mActionState == kSAttackerState || mActionState == kSAttackerMissState) return false;
  return cPlTHumanBase::isOnSlideFloor();
}

void cPlTDorran::startAttackA() {
  // Other results leave the action alone, so ordinary shots go out while he walks or stands.
  if (mMainGun->fire(this) == cPshWorkT01Control::kSwingWhip)
    changeAction(static_cast<Coroutine>(&cPlTDorran::coActionWhip), "coActionWhip");
}

void cPlTDorran::writeGunToGame() {
  if (cGameManager* game = getGameManager()) {
    game->pilotGunLevel() = static_cast<uint8_t>(mMainGun->mMaxType);
    game->pilotMainWeapon() = static_cast<uint8_t>(mMainGun->mWeaponType);
  }
}

void cPlTDorran::onDamageTaken() {
  cGameManager* game = getGameManager();
  // The charged energy guard takes the loss; the hit then starts its recharge.
  if (game != nullptr && game->isGameFlag(kGuardFlag) && mEnergyGuard && mEnergyGuard->mTimer <= 0.0f) return;
  // At level 3 with type 3 both become 2; at level 3 with type 1 the type stays. Level 0 stays 0.
  mMainGun->mMaxType = std::clamp(mMainGun->mMaxType - 1, 0, kMaxLevel);
  mMainGun->mWeaponType = std::min(mMainGun->mWeaponType, mMainGun->mMaxType);
  writeGunToGame();
}

// A false answer makes updateAttackInput skip the whole read for attack A, the shortcut keys
// included. The bare numbers are DorranState values: 8 is the dash without a target, and 5, 6, 7
// and 9 are the other counters.
bool cPlTDorran::canAttackA() {
  switch (mActionState) {
    case kWhipState:
      return mWeaponState == 2;
    case 8:
      return true;
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
      // During these states the gun takes input only with the kExCharge type selected and no new
      // press of key A, so a key already held still counts.
      return mMainGun->mWeaponType == cPshWorkT01Control::kExCharge && !isKeyInput(getAttackKeyA());
    default:
      return true;
  }
}

// Closed from state 4 to 10 with one gap at 8: state 7 gives false, 8 and 11 give true.
bool cPlTDorran::canAttackB() { return mActionState < 4 || mActionState > 10 || mActionState == kSAttackerMissState; }

bool cPlTDorran::canAttackC() {
  switch (mActionState) {
    case kWhipState:
    case kRStrikerState:
    case kRStrikerMissState:
    case kBReflectorState:
      return false;
    case kSAttackerState:
      // From step 3 the dash is over, and the next counter may start before this one has finished.
      return mActionStep >= 3;
    default:
      return true;
  }
}

bool cPlTDorran::isMoveInputEnabled() {
  // Blocks steering until the dash has ended. updateMoveDir then records no direction, so the
  // facing set by the action is not overwritten.
  if (mActionState == kBReflectorState || (mActionState == kSAttackerState && mActionStep < 3)) return false;
  return cPlTHumanBase::isMoveInputEnabled();
}

// The two slots belong to keys 32 and 33. The callers pass the separate ranges 1 to 8, 9 to 16 and
// 17 to 19, so one slot feeds one attack at most. With code 12 in slot 1, key 33 sets the bits of
// attack B; code 0 sets none.
void cPlTDorran::readShortcutInput(int32_t lo, int32_t hi, uint32_t pressed, uint32_t held) {
  const uint32_t keys[2][2] = {{kKey32Press, kKey32Hold}, {kKey33Press, kKey33Hold}};
  for (int32_t slot = 0; slot < 2; ++slot) {
    const uint8_t code = cPlShortcut::getShortcutEntry(slot);
    if (code < lo || code > hi) continue;
    if (hasInput(keys[slot][0])) mInputFlags |= pressed;
    if (hasInput(keys[slot][1])) mInputFlags |= held;
  }
}

void cPlTDorran::readAttackInputA() {
  cPlTHumanBase::readAttackInputA();
  readShortcutInput(1, 8, kPressedA, kRequestA);
}

void cPlTDorran::readAttackInputB() {
  cPlTHumanBase::readAttackInputB();
  readShortcutInput(9, 16, kPressedB, kRequestB);
}

void cPlTDorran::readAttackInputC() {
  cPlTHumanBase::readAttackInputC();
  readShortcutInput(17, 19, kPressedC, kRequestC);
}

void cPlTDorran::updateTopStatus() {
  cPlTHumanBase::updateTopStatus();
  // Keeps the form as it is at this call, so that the effects can tell a change by comparing form
  // with prevForm.
  mPrevWeaponState = mWeaponState;
}

// Follows the startAttack calls in coUpdateAttackMain. A shot fired there is still marked in
// mFiredThisFrame here; clearing the mark earlier would lose the gun pose.
void cPlTDorran::updateWeapons() {
  mMainGun->update(this);
  if (mMainGun->mFiredThisFrame != 0) mMuzzleTimer = kMuzzleTime;
  else if (mMuzzleTimer > 0.0f) mMuzzleTimer = std::max(0.0f, mMuzzleTimer - getDeltaTime());
  mMainGun->mFiredThisFrame = 0;
  if (mSubWeapon) mSubWeapon->update(this);
  if (mCounter) mCounter->update(this);
  // The field goes before the counters: a counter run inside an active field keeps state 2 and
  // with it the damage cap. States 5 to 9 give 1.
  if (mSubWeapon && mSubWeapon->mFieldActive != 0) mWeaponState = 2;
  else if (mActionState >= kRStrikerState && mActionState <= kBReflectorState) mWeaponState = 1;
  else mWeaponState = 0;
}

void cPlTDorran::updateShadow() {
  cPlTHumanBase::updateShadow();
  // coUpdateSeq calls this after it has chosen the body track, so the effects see the track of the
  // same frame.
  if (mEffControl) mEffControl->update(this);
}

void cPlTDorran::storeHpToGameInfo() {
  cPlTHumanBase::storeHpToGameInfo();
  cGameManager* game = getGameManager();
  if (game == nullptr) return;
  // Selections go from the record to the weapons, and the level goes the other way. The type must
  // be read before writeGunToGame, which would otherwise put the old type over a newly chosen one.
  mMainGun->mWeaponType = clampGunByte(game->pilotMainWeapon());
  if (mSubWeapon) mSubWeapon->mWeaponType = clampSelection(game->pilotSubWeapon(), mSubWeapon->mMaxType);
  if (mCounter) mCounter->mWeaponType = clampSelection(game->pilotCounter(), mCounter->mMaxType);
  writeGunToGame();
  // Each count goes into one byte, so it is held within 0 to 255; a bare cast would turn 256 into
  // 0.
  if (mSubWeapon)
    for (int32_t i = 0; i < kSubWeaponCount; ++i)
      game->pilotSubWeaponAmmo(i) = static_cast<uint8_t>(std::clamp(mSubWeapon->mAmmo[i].mCount, 0, 255));
  // The fraction is dropped: a gauge of 42.9 is stored as 42.
  if (mCounter) game->counterGauge() = static_cast<uint8_t>(std::clamp(mCounter->mGauge, 0.0f, 100.0f));
}

void cPlTDorran::applyRecovery(uint32_t kind) {
  switch (kind) {
    case 4:
    case 5:
      // Level 5 with kind 5 gives 9 and is held at 7. The selected type does not rise with the
      // level.
      mMainGun->mMaxType = std::clamp(mMainGun->mMaxType + (kind == 4 ? 1 : 4), 0, kMaxLevel);
      writeGunToGame();
      return;
    case 6:
    case 7:
      if (mSubWeapon)
        for (cPshBulletNumControl& ammo : mSubWeapon->mAmmo) ammo.addCount(kind == 6 ? 2 : 5);
      storeHpToGameInfo();
      return;
    default:
      cPlTHumanBase::applyRecovery(kind);
  }
}

// Fills a snapshot for the effects. The pointers in it own nothing, so they serve for the moment
// of the call and are not meant to be stored.
void cPlTDorran::readTDorranState(cTDorranState& out) {
  out.kind = mActionState;
  out.step = mActionStep;
  out.prevKind = mPrevActionState;
  out.prevStep = mPrevActionStep;
  out.form = mWeaponState;
  out.prevForm = mPrevWeaponState;
  // Terrain kind 2 is reported as 0, like ordinary ground.
  out.mode = mTerrainKind == 1 ? 1 : 0;
  out.facing = mFacingDir;
  out.counterDirection = mAttackDir;
  out.charge = mMainGun->mCharge;
  out.seq = mBody.get();
  out.layer = kBodyLayer;
  out.trackName = mBody.get() != nullptr ? mBody.get()->trackHash() : 0;
  out.paletteGroup = mPaletteKey;
  out.bodyOffset = getBodyOffset();
  out.velocity = QelVec3(getTweenVelocity(QelObjController::kPosX), getTweenVelocity(QelObjController::kPosY), 0.0f);
  // The target is given out while he aims or dashes, and withheld in the rest after the dash
  // although the counter still holds it until clearTargets.
  const bool aiming = mActionState == kRStrikerState || (mActionState == kSAttackerState && (mActionStep == 1 || mActionStep == 2));
  out.counterTarget = aiming && mCounter ? mCounter->getTargetWork() : nullptr;
}

bool cPlTDorran::coActionWhip(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Started under the action's own key, so changeAction stops this check together with the action.
  // Without it neither death nor a pit could interrupt the whip.
  startCoroutine(&cPlTHumanBase::coSubActionCheck, nullptr, kKeyAction);
  mActionState = kWhipState;
  mActionStep = 0;
  // The first frame's pose faces the swing, not the last attack's way.
  mAttackDir = mFacingDir;
  // One frame passes in step 0; he may turn in it, which is why the attack direction is taken
  // again below, when the whip is made.
  QEL_CO_YIELD();
  mActionStep = 1;
  mMainGun->createWhip(this);
  mAttackDir = mFacingDir;
  mObjController.stopMoveTweens();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kWhipTime));
  // The facing may have turned during the 18 frames of the swing; he leaves the action looking the
  // way he struck.
  mFacingDir = mAttackDir;
  changeAction(&cPlTHumanBase::coActionNormal, "coActionNormal");
  QEL_CO_END();
}

// targetCentre is written only when there is a target, so a caller must check for one before using
// it. Two centres on the same spot give no direction, and the facing is kept.
int32_t cPlTDorran::targetDir(QelVec3* targetCentre) {
  cWork* target = mCounter ? mCounter->getTargetWork() : nullptr;
  if (target == nullptr) return mFacingDir;
  QelVec3 own, at;
  getCenterPos(own);
  target->getCenterPos(at);
  if (targetCentre != nullptr) *targetCentre = at;
  const QelVec3 d = at - own;
  if (d.x == 0.0f && d.y == 0.0f) return mFacingDir;
  return getNearest8DirIndex(d);
}

bool cPlTDorran::coActionRotate(QEL_CO_PARAMS) {
  // Values that must last beyond a yield are held in L.
  QEL_CO_LOCALS(float start = 0.0f; float elapsed = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionRotate);
  L.start = get8DirAngle(mFacingDir);
  for (;;) {
    L.elapsed += getDeltaTime();
    {
      // The period is the time of one full turn. A duration of 20 with 1 turn gives 20, so 5
      // frames make 90 degrees; 10 with half a turn also gives 20 and ends facing the opposite
      // way. A duration of 0 keeps the start angle and ends in the first pass.
      const float period = A.turns > 0.0f ? A.duration / A.turns : A.duration;
      const float angle = std::fmod(period > 0.0f ? L.elapsed / period * 360.0f + L.start : L.start, 360.0f);
      // Both directions turn together, since some poses read one and some the other.
      mAttackDir = mFacingDir = getNearest8DirFromAngle(angle);
    }
    // Tested after the direction is set, so the final angle is applied before the coroutine ends.
    if (L.elapsed >= A.duration) break;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Spins for 20 frames while he can still be moved, aims again, fires, rests and returns to the
// normal action. Death or a fall may stop it at a yield, and then it does not reach the keep call
// on the slow motion.
bool cPlTDorran::coActionR_Striker(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cSlowTicket slow; QelTask::QelCoArgs::SPtr spin;);
  QEL_CO_BEGIN();
  startCoroutine(&cPlTHumanBase::coSubActionCheck, nullptr, kKeyAction);
  mActionState = kRStrikerState;
  mActionStep = 0;
  if (cScene* scene = ::getCurrentScene())
    if (cSlowManager* slow = scene->getSlowManager())
      L.slow.hold(slow, slow->addTaskSlow(kSlowHold, kSlowRate, kSlowChannels, kSlowRecovery));
  mFacingDir = targetDir(nullptr);
  {
    SoundSPtr s;
    playSound(s, kRStrikerSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  // The arguments are kept in L so that the loop can ask them whether the spin has ended. The spin
  // runs beside this coroutine under the companion key, which changeAction stops too.
  L.spin = new QelCoArgscoActionRotate(20.0f, 1.0f);
  startCoroutine(&cPlTDorran::coActionRotate, L.spin.get(), kKeyActionCompanion);
  while (!L.spin->isEnd()) {
    applyMove(3.0f, getMoveDirVector(), 1.0f);
    QEL_CO_YIELD();
  }
  mObjController.stopMoveTweens();
  {
    QelVec3 at;
    cWork* target = mCounter ? mCounter->getTargetWork() : nullptr;
    // The aim is taken anew because he and the target may both have moved during the spin.
    mAttackDir = mFacingDir = targetDir(&at);
    if (mEffControl) mEffControl->spawnWeaponEffect(this);
    mMainGun->mCharge = 0.0f;
    if (target != nullptr && mSubWeapon) mSubWeapon->shootComets(0, target, at);
    if (mCounter) mCounter->createRStriker(this);
  }
  mMuzzleTimer = kCounterMuzzleTime;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kCounterRest));
  // The target stays known through the rest, since the effects are shown it for the whole of this
  // state.
  if (mCounter) mCounter->clearTargets();
  // The slow motion outlives a finished action.
  L.slow.keep();
  changeAction(&cPlTHumanBase::coActionNormal, "coActionNormal");
  QEL_CO_END();
}

// The version without a target: he keeps his walking speed during the spin and fires the way he
// faces when it ends.
bool cPlTDorran::coActionR_Striker_Miss(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTask::QelCoArgs::SPtr spin;);
  QEL_CO_BEGIN();
  startCoroutine(&cPlTHumanBase::coSubActionCheck, nullptr, kKeyAction);
  mActionState = kRStrikerMissState;
  mActionStep = 0;
  {
    SoundSPtr s;
    playSound(s, kRStrikerMissSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  L.spin = new QelCoArgscoActionRotate(20.0f, 1.0f);
  startCoroutine(&cPlTDorran::coActionRotate, L.spin.get(), kKeyActionCompanion);
  while (!L.spin->isEnd()) {
    updateMove();
    QEL_CO_YIELD();
  }
  mObjController.stopMoveTweens();
  mAttackDir = mFacingDir;
  if (mCounter) mCounter->createRStrikerKasu(this);
  mMuzzleTimer = kCounterMuzzleTime;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kCounterRest));
  changeAction(&cPlTHumanBase::coActionNormal, "coActionNormal");
  QEL_CO_END();
}

// Step 0 spins, step 1 aims for a frame, step 2 dashes until the target is touched or the length
// is used up, and step 3 strikes, rests and turns away. The pause is held in L through all of it.
bool cPlTDorran::coActionS_Attacker(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cPauseControl<cPausePlSpecialAttackState> pause; QelVec3 dash; float length = 0.0f;
                float travelled = 0.0f; QelVec3 contact; bool touched = false; QelTask::QelCoArgs::SPtr spin;);
  QEL_CO_BEGIN();
  startCoroutine(&cPlTHumanBase::coSubActionCheck, nullptr, kKeyAction);
  mActionState = kSAttackerState;
  mActionStep = 0;
  mObjController.stopMoveTweens();
  L.pause.start();
  QEL_CO_CALL_ARGS(coActionRotate, new QelCoArgscoActionRotate(8.0f, 1.0f));
  mActionStep = 1;
  L.dash = getMoveDirVector();
  if (L.dash.x == 0.0f && L.dash.y == 0.0f) L.dash = get8DirVector(mFacingDir);
  L.length = kDashLength;
  if (cWork* target = mCounter ? mCounter->getTargetWork() : nullptr) {
    QelVec3 own, at;
    getCenterPos(own);
    target->getCenterPos(at);
    // The dash takes the whole vector to the target; applyMove normalizes it, so just the length
    // is needed apart. A target 60 across and 80 down gives 100 instead of the fixed 96.
    L.dash = at - own;
    L.length = std::sqrt(L.dash.x * L.dash.x + L.dash.y * L.dash.y);
    if (mEffControl) mEffControl->spawnWeaponEffect(this);
    if (L.length > 0.0f) mAttackDir = mFacingDir = getNearest8DirIndex(L.dash);
  }
  // Gives the aiming step a frame of its own before the movement begins.
  QEL_CO_YIELD();
  mActionStep = 2;
  {
    SoundSPtr s;
    playSound(s, kSAttackerSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  for (;;) {
    {
      cWork* target = mCounter ? mCounter->getTargetWork() : nullptr;
      // The pause this action holds stops the enemies' layer: the target is
      // shown to this frame's hit pass with the shapes it stood still in.
      if (cHitWork* held = target ? cHitWork::dtiCast(target) : nullptr) held->registerHeldShapes();
      cPlTopOnSearchInfo::List touching;
      if (target != nullptr && mSearchInfo && mSearchInfo->collectIf(touching, &cPlTopOnSearchInfo::isSearchKind12))
        for (const cPlTopHitData::SPtr& hit : touching)
          if (static_cast<cWork*>(hit->work()) == target) {
            L.contact = hit->mContactPos;
            L.touched = true;
          }
      if (L.touched) break;
      // Past its length the dash stands and waits for the touch a few frames
      // more; a target gone or never touched ends it there.
      L.travelled += kDashSpeed * getDeltaTime();
      // For a length of 100 at one frame per pass he moves in 8 passes, up to 96, stands in the
      // passes at 108, 120 and 132, and gives up at 144, past the limit of 136.
      if (L.travelled >= L.length + kDashSpeed * kDashGrace || (target == nullptr && L.travelled >= L.length)) break;
      if (L.travelled < L.length) applyMove(kDashSpeed, L.dash, 1.0f);
      else mObjController.stopMoveTweens();
    }
    QEL_CO_YIELD();
  }
  // Step 3 opens movement and further counters again, so it must not be set before the dash is
  // over.
  mActionStep = 3;
  mAttackDir = mFacingDir;
  // A dash that ended without a touch keeps the gun's charge and makes no strike.
  if (L.touched) {
    mMainGun->mCharge = 0.0f;
    if (mCounter) mCounter->createSAttacker(this, L.contact);
  }
  mObjController.stopMoveTweens();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kCounterRest));
  L.spin = new QelCoArgscoActionRotate(10.0f, 0.5f);
  startCoroutine(&cPlTDorran::coActionRotate, L.spin.get(), kKeyActionCompanion);
  while (!L.spin->isEnd()) {
    // The direction is read from the turning facing in each pass, so he drifts along a curve
    // during the half turn.
    applyMove(3.0f, get8DirVector(mFacingDir), 1.0f);
    QEL_CO_YIELD();
  }
  mObjController.stopMoveTweens();
  if (mCounter) mCounter->clearTargets();
  changeAction(&cPlTHumanBase::coActionNormal, "coActionNormal");
  QEL_CO_END();
}

bool cPlTDorran::coActionS_Attacker_Miss(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float travelled = 0.0f;);
  QEL_CO_BEGIN();
  startCoroutine(&cPlTHumanBase::coSubActionCheck, nullptr, kKeyAction);
  mActionState = kSAttackerMissState;
  mActionStep = 0;
  if (mSubWeapon) mSubWeapon->triggerShot(this);
  {
    SoundSPtr s;
    playSound(s, kSAttackerMissSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  if (mEffControl) mEffControl->spawnWeaponEffect(this);
  for (;;) {
    // At 4 units a frame the sum reaches 96 in pass 24, which ends the dash before moving. The
    // facing is read in each pass, so a turn bends the path.
    L.travelled += kMissDashSpeed * getDeltaTime();
    if (L.travelled >= kDashLength) break;
    applyMove(kMissDashSpeed, get8DirVector(mFacingDir), 1.0f);
    QEL_CO_YIELD();
  }
  mObjController.stopMoveTweens();
  changeAction(&cPlTHumanBase::coActionNormal, "coActionNormal");
  QEL_CO_END();
}

bool cPlTDorran::coActionB_Reflector(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cPauseControl<cPausePlSpecialAttackState> pause;);
  QEL_CO_BEGIN();
  startCoroutine(&cPlTHumanBase::coSubActionCheck, nullptr, kKeyAction);
  // Runs under the action's key and so ends at the changeAction below.
  startCoroutine(&cPlWork::coSubActionInvincible, nullptr, kKeyAction);
  mActionState = kBReflectorState;
  mActionStep = 0;
  mObjController.stopMoveTweens();
  mFacingDir = kDown;
  if (mCounter) mCounter->createBReflector(this);
  L.pause.start();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kReflectorTime));
  mActionStep = 1;
  if (mCounter) mCounter->endReflector();
  QEL_CO_CALL_ARGS(coActionRotate, new QelCoArgscoActionRotate(16.0f, 1.0f));
  mFacingDir = kDown;
  // Ends the pause by hand, before the comets spread, rather than waiting for the locals to go.
  L.pause.state()->mActive = false;
  if (mSubWeapon) mSubWeapon->spreadComets(this);
  changeAction(&cPlTHumanBase::coActionNormal, "coActionNormal");
  // Set after changeAction has stopped the invincibility coroutine, so protection goes on for 30
  // frames into the normal action.
  mInvincibleTime = kReflectorInvincible;
  QEL_CO_END();
}
