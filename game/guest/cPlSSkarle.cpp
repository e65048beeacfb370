/*
 * Runs the side-view guest pilot's per-frame logic: it picks the tracks for the current state,
 * filters contacts and damage, and drives the helper controls the pilot owns. The state code
 * steers nearly all of it: level 0 is the action, while levels 1 and 2 hold the direction and wall
 * kind of a RiftSprint. updateFacing and updateAttack turn keys into a reload request and an
 * attack timer, and updateSideStatus then updates the helpers in a fixed order and runs that timer
 * down. Contacts reach acceptsHit first, and onHitIgnored may answer a refused one by starting the
 * Fumiro assist. The support unit's Cantra mode changes damage, floor checks and the boss 06
 * timer.
 */
#include "game/guest/cPlSSkarle.h"

#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkKind.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/bosses/boss06/cBsWork06.h"
#include "game/bosses/boss06/cEshBsWork06DamageHit_ModeDive.h"
#include "game/guest/cAtari_ObjSeq.h"
#include "game/guest/cEffSkarle_WarUrn_Side_Control.h"
#include "game/guest/cPlSkarleInfoControl.h"
#include "game/guest/cPlSkarlePlayerHooks.h"
#include "game/guest/cPl_PaletteControlBase.h"
#include "game/guest/cPlWork_FumiroControl.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"
#include "game/guest/cPsh_Skarle_PhotonLaser.h"
#include "game/guest/cPsh_Skarle_S02Control.h"

QEL_DEFINE_DTI(cPlSSkarle, cPlSideHumanBase)
QEL_DEFINE_DTI(cPlSSkarle::cBossCombat_ModeCantraAttack, QelObject)

const char* const cPlSSkarle::kTrackNames[] = {
    "Wait",          "Attack",         "Landing",         "Landing_Attack",       "GetOff_Landing",
    "Move",          "Move_Attack",    "Jump",            "Jump_Attack",          "KickClimb",
    "GetOff",        "Fall",           "Fall_Attack",     "Swimming",             "Swimming_Attack",
    "Damage",        "Death",          "LookingBack",     "Syagami",              "Syagami_Attack",
    "SyagamiMove",   "SyagamiMove_Attack", "Climb",       "Dash",                 "Dash_Attack",
    "Hovering",      "Hovering_Attack", "RiftSprint",     "RiftSprint_Up",        "RiftSprint_Down",
    "RiftSprint_TurnUp", "RiftSprint_TurnDown", "RiftSprint_TurnTop", "RiftSprint_TurnUnder", "RiftSprint_Front",
    "RiftSprint_Back", "RiftSprint_Touch", "ReloadCrash",  "ReloadCrash_Landing",  "Reload",
};
const int32_t cPlSSkarle::kTrackCount = sizeof(kTrackNames) / sizeof(kTrackNames[0]);

namespace {

// The gimmick every dash contact with passes.
constexpr uint32_t kPassingGimmickDef = 9;
constexpr float kCantraDamageFloor = 1.0f;

}  // namespace

// The order matters: the support unit takes raw pointers to the lock-on and the sub-weapon
// control, and the hooks take one to the support unit, so each must exist before it is passed on.
cPlSSkarle::cPlSSkarle(int32_t a, int32_t b, int32_t c, int32_t d) : cPlSideHumanBase(a, b, c, d) {
  mRiftSound.setup(this, kSoundRiftLoop, kSoundGroup);
  mInfoControl = new cPlSideSkarleInfoControln;
  mLockOn = new cPsh_Skarle_LockOnWork_Control;
  mLaser = new cPsh_Skarle_PhotonLaser_Control_Side;
  mFumiro = new cPlWork_FumiroControl_Side;
  mSubWeapon = new cPsh_Skarle_S02Control;
  mSupportUnit = new cEffSkarle_WarUrn_Side_Control(mLockOn.get(), mSubWeapon.get());
  mPalette = new cPlSkarle_PaletteControl;
  mHooks = new cPlSkarlePlayerHooks(this, mSupportUnit.get());
}

cPlSSkarle::~cPlSSkarle() {
  // Set before the coroutines are stopped, so that actions unwinding below can see that the pilot
  // is going away.
  mEnding = 1;
  for (const uint32_t key : {kPriMain, kPriInput, kPriAction, kPriAttackInput, kPriAttack, kPriAdjust, kPriSubAction,
                             kPriSeq, kPriPost, kPriHitRect})
    stopCoroutines(key);
  // Released only after the coroutines have stopped, since those may still use the controls. The
  // support unit goes before the sub-weapon control and the lock-on whose pointers it was given.
  mPalette.reset();
  mSupportUnit.reset();
  mSubWeapon.reset();
  mFumiro.reset();
  mLaser.reset();
  mLockOn.reset();
  mInfoControl.reset();
  mRiftSound.stop(0.0f);
  mBossCombat.reset();
  mHooks.reset();
}

// Reads as false without a support unit, so callers need no null check of their own.
bool cPlSSkarle::isModeCantra() const { return mSupportUnit && mSupportUnit->isModeOn(); }

// ---- Set-up ----

void cPlSSkarle::setupResources() {
  cSetupParam param;
  getSetupParam(param);
  param.mSeqFile = kBodyFile;
  param.mPaletteHash = hashName(kPaletteName);
  setupWork(param);
  if (mSupportUnit) mSupportUnit->setup(this);
  if (mPalette) mPalette->mPlayer = this;
  // The hooks are registered only when the information object already exists; otherwise this step
  // is skipped.
  if (cPlSkarleInformation* info = cPlSkarleInformation::getInstance()) info->setPlayerHooks(this, mHooks.get());
}

QelTSharedPointer<cAtari_ObjSeq> cPlSSkarle::createHitShapeSeq() {
  QelTSharedPointer<cAtari_ObjSeq> atari(static_cast<cAtari_ObjSeq*>(cAtari_ObjSeq::staticDTI()->create()));
  atari->mSeq.loadWithHitParams(kBodyFile, this, 31, true);
  atari->mSeq.play(hashName("Atari"));
  return atari;
}

uint32_t cPlSSkarle::getDefenceTrack() { return hashName("Atari_None"); }

// Only the ground dash and the RiftSprint carry a search rectangle. acceptsHit records what the
// body meets in these same two states.
uint32_t cPlSSkarle::getAttackTrack() {
  const uint8_t s = mStateCode[0];
  return hashName(s == kStateGroundDash || s == kStateRiftSprint ? "Atari_AtkSearch_Dash" : "Atari_None");
}

uint32_t cPlSSkarle::getSeqTrack() {
  // The attack timer outlasts the key, so the attacking variant of a track stays up briefly after
  // release.
  const bool attack = mAttackTimer > 0.0f;
  const bool gotOff = hasSideStatus(kStatusGotOff);
  auto pick = [&](const char* normal, const char* attacking) { return hashName(attack ? attacking : normal); };
  const uint8_t l1 = mStateCode[1], l2 = mStateCode[2];
  switch (mStateCode[0]) {
    case kStateWalk:
    case kStateSideDoor:
      return pick("Move", "Move_Attack");
    case kStateRise:
    case kStateBoard:
      // The order sets the priority: attacking hides the wall kick, and the wall kick hides the
      // getting-off pose.
      if (attack) return hashName("Jump_Attack");
      if (mKickClimb) return hashName("KickClimb");
      return hashName(gotOff ? "GetOff" : "Jump");
    case kStateFall:
      if (attack) return hashName("Fall_Attack");
      return hashName(gotOff ? "GetOff" : "Fall");
    case kStateSwim:
      return pick("Swimming", "Swimming_Attack");
    case kStateDamage:
      return hashName("Damage");
    case kStateDead:
    case kStateFallDead:
      return hashName("Death");
    case kStateBackDoor:
      return hashName("LookingBack");
    case kStateCrouch:
      return pick("Syagami", "Syagami_Attack");
    case kStateCrawl:
      return pick("SyagamiMove", "SyagamiMove_Attack");
    case kStateLadder:
    case kStateClimb:
      return hashName("Climb");
    case kStateGroundDash:
      return pick("Dash", "Dash_Attack");
    case kStateHover:
      return pick("Hovering", "Hovering_Attack");
    case kStateRiftSprint:
      // Level 1 is the direction (1 up, 2 down) and level 2 the wall kind. For example, 1 with 4
      // gives RiftSprint_TurnUp, 2 with 7 gives RiftSprint_TurnUnder, and 2 with 0 falls through
      // to RiftSprint_Down.
      if (l1 == 1 || l1 == 2) {
        if (l2 == 4 || l2 == 5) return hashName(l1 == 1 ? "RiftSprint_TurnUp" : "RiftSprint_TurnDown");
        if (l2 == 6) return hashName("RiftSprint_TurnTop");
        if (l2 == 7) return hashName("RiftSprint_TurnUnder");
        return hashName(l1 == 1 ? "RiftSprint_Up" : "RiftSprint_Down");
      }
      return hashName(l1 == 3 ? "RiftSprint_Front" : "RiftSprint");
    case kStateReloadCrash:
      return hashName(l1 != 0 ? "ReloadCrash_Landing" : "ReloadCrash");
    case kStateReload:
      return hashName("Reload");
    case kStateEnemyTouch:
      return hashName(l1 == 1 ? "RiftSprint_Front" : l1 == 2 ? "RiftSprint_Back" : "RiftSprint_Touch");
    default:
      // States without a case of their own stand here. The landing pose replaces the waiting one
      // while its status is set, and attacking again outranks getting off.
      if (hasSideStatus(kStatusLanding)) {
        if (attack) return hashName("Landing_Attack");
        return hashName(gotOff ? "GetOff_Landing" : "Landing");
      }
      return pick("Wait", "Attack");
  }
}

bool cPlSSkarle::canAttack() {
  const uint8_t s = mStateCode[0];
  // Both tests are ranges over the state codes, so a new code inserted between the ends would lose
  // its attack too. The second covers 17 to 19; the ground dash (15), hover (16) and enemy touch
  // (20) may attack.
  return !(s >= kStateLadder && s <= kStateBoard) && !(s >= kStateRiftSprint && s <= kStateReload);
}

bool cPlSSkarle::canTurn() {
  switch (mStateCode[0]) {
    case kStateHover:
      // While firing at a locked target in a hover, the pilot keeps its facing.
      return !(mLockOn && mLockOn->hasTarget() && mAttackTimer > 0.0f);
    case kStateRiftSprint:
      // Turning needs a straight dash (0) or the end glide (3), with no wall kind set.
      return mStateCode[2] == 0 && (mStateCode[1] == 0 || mStateCode[1] == 3);
    case kStateReloadCrash:
    case kStateReload:
    case kStateEnemyTouch:
      return false;
    default:
      return true;
  }
}

QelVec3 cPlSSkarle::getSeqOffset() {
  // The same condition under which getSeqTrack shows RiftSprint_TurnTop, so the shift goes with
  // that track alone. Change both together.
  if (mStateCode[0] == kStateRiftSprint && (mStateCode[1] == 1 || mStateCode[1] == 2) && mStateCode[2] == 6)
    return QelVec3(0.0f, 14.0f, 0.0f);
  return cPlSideHumanBase::getSeqOffset();
}

bool cPlSSkarle::isGravityEnabled() {
  const uint8_t s = mStateCode[0];
  // Hover and RiftSprint control their own height. The ground dash is not listed, so it keeps the
  // base's answer.
  return s != kStateHover && s != kStateRiftSprint && cPlSideHumanBase::isGravityEnabled();
}

void cPlSSkarle::setupMoveParam(cPlSideMoveControl* control, cPlSideMoveControl::cMoveParam* param) {
  // The base fills the parameters first, so the values below override its own.
  cPlSideHumanBase::setupMoveParam(control, param);
  if (param == nullptr) return;
  const uint8_t s = mStateCode[0];
  // No inertia outside water and damage.
  if (s <= kStateFall || s >= kStateDead) {
    param->mAccel = 8.0f;
    param->mDecel = 8.0f;
    param->mFastThreshold = 8.0f;
  }
}

float cPlSSkarle::horizontalLimit() const {
  const cPlSideMoveControl* control = moveControl();
  // Without a move control this falls back to 8, the same threshold that setupMoveParam writes.
  return control != nullptr ? control->mParam.mFastThreshold : 8.0f;
}

// ---- The frame ----

void cPlSSkarle::updateFacing() {
  cPlSideHumanBase::updateFacing();
  if (mSubWeapon)
    if (const cPlSkarleInformation* info = cPlSkarleInformation::getInstance()) mSubWeapon->mWeaponType = info->mSideWeapon;
  // Cleared on every call, so a request lasts until the next one and must be read in between.
  mReloadRequest = 0;
  if (key(Key::kDownPress)) {
    // The first tap opens a window of 30 and the second closes it with a request. At a step of 1,
    // a press 29 updates after the first still counts; one 30 updates after finds the timer at 0
    // and opens a new window.
    if (mDoubleTapTimer <= 0.0f) {
      mDoubleTapTimer = kDoubleTapWindow;
    } else {
      mDoubleTapTimer = 0.0f;
      mReloadRequest = 1;
    }
  }
  if (mDoubleTapTimer > 0.0f) mDoubleTapTimer -= getDeltaTime();
}

void cPlSSkarle::updateAttack() {
  // Refreshed to 10 while the key is held, and counted down in updateSideStatus after release.
  if (canAttack() && key(Key::kMainHold)) mAttackTimer = kAttackHold;
}

void cPlSSkarle::updateSideStatus() {
  cPlSideHumanBase::updateSideStatus();
  cEffSkarle_WarUrn_Side_Control* unit = mSupportUnit.get();
  // Written again each frame while the unit has a weapon, ahead of the information control's own
  // update at the end of this step.
  if (unit != nullptr && unit->mWeapon && mInfoControl) mInfoControl->mRestartDelay = 1;
  // The HookVertex formation searches the nearest target, and holds its
  // shot out while the pilot dashes.
  const bool hooking = unit != nullptr && unit->isHookVertexActive();
  // The mode must be set before mLockOn updates below, so that the search starts or stops in the
  // same frame as the formation.
  if (mLockOn)
    mLockOn->mMode = hooking ? cPsh_Skarle_LockOnWork_Control::kModeSearch : cPsh_Skarle_LockOnWork_Control::kModeNone;
  if (hooking) {
    const uint8_t s = mStateCode[0];
    // Directions 0 to 2 are the dash itself. The end glide (3) counts as over, so the shot is
    // released there.
    if (s == kStateGroundDash || (s == kStateRiftSprint && mStateCode[1] < 3)) unit->hookVertexHold(this);
    else unit->hookVertexRelease(this);
  }
  if (unit != nullptr) unit->update(this);
  if (mLockOn) mLockOn->update(this);
  if (mFumiro) mFumiro->update(this);
  if (mLaser) {
    const bool can = canAttack();
    // The laser is updated even when attacking is barred, with both keys passed as false. It runs
    // after the lock-on so that it is handed this frame's state.
    if (mLaser->update(this, mLockOn.get(), can && key(Key::kMainPress), can && key(Key::kMainHold)) && mPalette)
      mPalette->mMuzzleFlashTimer = 2.0f;
  }
  if (mSubWeapon) mSubWeapon->update(this, unit);
  if (mPalette) {
    // Read after the support unit's update, so a mode change made there reaches the palette in the
    // same frame.
    mPalette->mModeCantra = isModeCantra() ? 1 : 0;
    mPalette->update();
  }
  if (mAttackTimer > 0.0f) mAttackTimer -= getDeltaTime();
  if (mStateCode[0] == kStateRiftSprint) mRiftSound.play();
  else mRiftSound.stop(0.0f);
  // Dropping the timer with the mode means that the next Cantra run against the boss counts from 0
  // again.
  if (mBossCombat && !isModeCantra()) mBossCombat.reset();
  if (mInfoControl) mInfoControl->update(this);
}

void cPlSSkarle::updateHitShapeSeq() {
  cPlSideHumanBase::updateHitShapeSeq();
  QelObjSeq* sub = getSubObjSeq();
  if (sub == nullptr) return;
  QelObjSeq::QelNode* node = sub->findNode(hashName("eff"));
  if (node == nullptr) return;
  // The hover effect is hidden only when both lower corners are in water; with one corner dry it
  // still shows. States other than hover and RiftSprint leave the node as it was.
  if (mStateCode[0] == kStateHover)
    node->mParams.mVisible = (mSideStatus & (kStatusWaterLowerLeft | kStatusWaterLowerRight)) !=
                                     (kStatusWaterLowerLeft | kStatusWaterLowerRight)
                                 ? 1
                                 : 0;
  else if (mStateCode[0] == kStateRiftSprint)
    node->mParams.mVisible = hasSideStatus(kStatusInWater) ? 0 : 1;
}

void cPlSSkarle::onBackDoorStand() {
  if (!mSupportUnit) return;
  // Message 0 goes to the urn's controller and to the default formation, each only if it exists.
  if (mSupportUnit->mPibBo) mSupportUnit->mPibBo->onMessage(this, mSupportUnit->mInfo.get(), 0);
  if (mSupportUnit->mDefault) mSupportUnit->mDefault->onMessage(this, mSupportUnit->mInfo.get(), 0);
}

// ---- Hits ----

bool cPlSSkarle::passesDashFilter(const cHitContactGroup& group) {
  // True means that the group goes on to hit handling, false that the dash ignores it. The gimmick
  // test comes first because it holds in every state.
  cHitWork* opponent = cHitWork::dtiCast(group.mOpponent.get());
  if (opponent != nullptr && opponent->getType() == kWorkKindGimmick && opponent->mWorkDef == kPassingGimmickDef)
    return true;
  const uint8_t s = mStateCode[0];
  if (s != kStateGroundDash && s != kStateRiftSprint && s != kStateEnemyTouch) return true;
  for (const auto* list : {&group.mOrdinary, &group.mGuard, &group.mUnguardable})
    for (const QelHitContact& c : *list) {
      const HitAttackData* rect = getContactOpponentRect(c);
      // A single contact without a rectangle, or with an effect of 0, drops the whole group.
      if (rect == nullptr || rect->mEffect == 0) return false;
    }
  return true;
}

bool cPlSSkarle::acceptsHit(cHitWork* attacker, const cHitContactGroup& group) {
  // The dash's search rectangle: whatever the body meets during a dash is
  // this frame's contact of the enemy-touch check.
  const uint8_t s = mStateCode[0];
  // Recorded before the tests below, so the enemy-touch check also sees contacts that are not
  // fresh or that the dash ignores.
  if ((s == kStateGroundDash || s == kStateRiftSprint) && mHitInfo && !group.mOrdinary.empty())
    mHitInfo->addHitData(group.mOrdinary.front(), attacker);
  if (group.mFresh == 0 || !passesDashFilter(group)) return false;
  // Fumiro is asked last, so it is offered only hits that the pilot would otherwise take. If it
  // takes one, the pilot does not.
  return !(mFumiro && mFumiro->takesHit(this, group));
}

void cPlSSkarle::onHitIgnored(cHitWork*, const cHitContactGroup& group) {
  // acceptsHit also refuses stale and filtered groups, so both tests are repeated here to keep
  // those from starting the assist.
  if (group.mFresh == 0 || !passesDashFilter(group) || !mFumiro) return;
  if (!mFumiro->isAbsorbing() && mFumiro->canActivate(this)) mFumiro->activate(this, 8.0f, isModeCantra() ? 1 : 0);
}

void cPlSSkarle::filterTakenDamage(const QelHitContact& contact, cHitResultData& result) {
  cPlSideHumanBase::filterTakenDamage(contact, result);
  // Forced hits of kind 2 keep their full damage, and a result of 0 or less is left alone, so the
  // floor below cannot turn it into damage.
  if (!isModeCantra() || (result.mFlags & cHitResultData::kForcedKind2) != 0 || result.mDamage <= 0) return;
  // Halved and truncated, never below 1.
  result.mDamage = static_cast<int16_t>(std::max<int32_t>(result.mDamage / 2, static_cast<int32_t>(kCantraDamageFloor)));
}

void cPlSSkarle::checkFloorDamage() {
  if (isHpEmpty() || mInvincibleTime > 0.0f || (mFumiro && mFumiro->isAbsorbing())) return;
  const uint32_t attrs = getRectCornerAttrs();
  // Fall damage is tested first. In the Cantra mode its branch is still taken but does nothing, so
  // floor damage is not applied for those corners either; on floor-damage corners alone the mode
  // gives no protection.
  if (isMapCodeKind(kKindFallDamage, attrs)) {
    if (!isModeCantra()) takeFallDamage();
  } else if (isMapCodeKind(kKindFloorDamage, attrs)) {
    takeFloorDamage();
  }
}

void cPlSSkarle::applyRecovery(uint32_t kind) {
  cPlSkarleInformation* info = cPlSkarleInformation::getInstance();
  // Kinds 2 and 3 fill the weapon gauges by 10 or 40 instead of reaching the base. Without the
  // information object they go to the base like any other kind.
  if ((kind == 2 || kind == 3) && info != nullptr) {
    info->addAllWeaponGauges(kind == 2 ? 10.0f : 40.0f);
    return;
  }
  cPlSideHumanBase::applyRecovery(kind);
}

// ---- Boss 06 ----

void cPlSSkarle::updateBossCombatModeCantra(cPlWork* player, cBsWork06* boss) {
  // A player of another class fails the cast, and the call does nothing.
  if (cPlSSkarle* guest = dtiCast(player)) guest->updateBossCombatModeCantra(boss);
}

void cPlSSkarle::updateBossCombatModeCantra(cBsWork06* boss) {
  if (!isModeCantra()) return;
  // Made on the first call in the mode, so the first hit comes after a full interval and not at
  // once.
  if (!mBossCombat) mBossCombat = new cBossCombat_ModeCantraAttack;
  mBossCombat->mTotal += getDeltaTime();
  if (mBossCombat->mTotal < kBossDiveInterval) return;
  // Set to 0 rather than reduced by 45, so the excess is dropped: at a step of 2 the total passes
  // 44, fires at 46 and starts over. A null boss also uses up the interval.
  mBossCombat->mTotal = 0.0f;
  if (boss != nullptr) cEshBsWork06DamageHit_ModeDive::spawn(boss);
}
