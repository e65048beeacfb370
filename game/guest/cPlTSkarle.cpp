/*
 * Runs the top-view guest by overriding steps of its pilot base and handing the work to helper
 * objects it owns. updateDirLock() samples the keys, updateSpecialAction() turns them into dash,
 * reload or TwinRuin actions, and storeHpToGameInfo() drives the support unit, lock-on, laser,
 * weapons, palette and information control in a fixed order. mActionState and mActionStep are the
 * shared state: tracks, hit shapes, visibility, movement and floor rules all read them. The Cantra
 * mode, asked of the support unit, changes the damage, pit and floor rules.
 */
#include "game/guest/cPlTSkarle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cDirVector.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/actor/cWorkFunctions.h"
#include "game/guest/cEffSkarleFollowers.h"
#include "game/guest/cEffSkarle_WarUrn_Top_Control.h"
#include "game/guest/cPlSkarleInfoControl.h"
#include "game/guest/cPlSkarlePlayerHooks.h"
#include "game/guest/cPl_PaletteControlBase.h"
#include "game/guest/cPlWork_FumiroControl.h"
#include "game/actor/cEmWork.h"
#include "game/flow/cScene.h"
#include "game/guest/cPshSkarleT03Control.h"
#include "game/guest/cPshWorkSkarleT02Control.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"
#include "game/guest/cPsh_Skarle_PhotonLaser.h"

QEL_DEFINE_DTI(cPlTSkarle, cPlTHumanBase)
QEL_DEFINE_DTI(cPlTSkarle::cBossCombat_ModeCantraAttack, QelObject)

cPlTSkarle::SpawnBossHit cPlTSkarle::sSpawnBossHit = nullptr;

namespace {

// Indexed by direction, 0 to 7, and used as the first half of a track name, so the order must
// match the direction indices.
const char* const kDirNames[8] = {"LeftDown", "Down", "RightDown", "Left", "Right", "LeftUp", "Up", "RightUp"};

const uint32_t kDefNormal = hashName("Atari_DefNormal");
const uint32_t kDefSearch = hashName("Atari_DefSearch");
const uint32_t kAtkSearch = hashName("Atari_AtkSearch");
const uint32_t kAtkNone = hashName("Atari_None");
const uint32_t kCounterPose = hashName("Counter_Pose");

constexpr float kCantraDamageFloor = 1.0f;

}  // namespace

int32_t cPlTSkarle::safeDir(int32_t dir) {
  if (dir >= 0 && dir < 8) return dir;
  // The flag is shared by all callers, so a bad index arriving every frame prints one line instead
  // of flooding the log.
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "Top-view guest: direction index %d read as 0\n", static_cast<int>(dir));
  }
  return 0;
}

uint32_t cPlTSkarle::bodyTrack(int32_t dir, const char* suffix) {
  // Direction 3 with "Dash_Gun" gives the hash of "Left_Dash_Gun".
  return hashName((std::string(kDirNames[safeDir(dir)]) + "_" + suffix).c_str());
}

cPlTSkarle::cPlTSkarle(int32_t a, int32_t b, int32_t c, int32_t d) : cPlTHumanBase(a, b, c, d) {
  cBootRecord record;
  initBootRecord(record);
  record.mWorkDef = kWorkDef;
  record.mFileName = kBodyFile;
  record.mPaletteKey = hashName(kPaletteName);
  setupResources(record);
  mInfoControl = new cPlTopSkarleInfoControln;
  mWeapon = new cPshWorkSkarleT02Control;
  mTwinRuin = new cPshSkarleT03Control;
  mLaser = new cPsh_Skarle_PhotonLaser_Control_Top;
  mLockOn = new cPsh_Skarle_LockOnWork_Control;
  mFumiro = new cPlWork_FumiroControl_Top;
  // Takes the lock-on and weapon pointers, so both must exist by now; the hooks below need this
  // unit in the same way.
  mSupportUnit = new cEffSkarle_WarUrn_Top_Control(mLockOn.get(), mWeapon.get());
  mPalette = new cPlSkarle_PaletteControl;
  mHooks = new cPlSkarlePlayerHooks(this, mSupportUnit.get());
}

cPlTSkarle::~cPlTSkarle() {
  // Coroutines stop before any member is released, because a running action or step uses the
  // helpers below.
  for (const uint32_t key : {kMainPriority, static_cast<uint32_t>(kKeyInput), static_cast<uint32_t>(kKeyAction),
                             static_cast<uint32_t>(kKeyAttackInput), static_cast<uint32_t>(kKeyAttackMain),
                             kAdjustPriority, static_cast<uint32_t>(kKeyActionCompanion),
                             static_cast<uint32_t>(kKeySeq), static_cast<uint32_t>(kKeyPost), kPostProcPriority})
    stopCoroutines(key);
  // The water effect is only weakly linked, so it is told to finish rather than destroyed here.
  if (cEffSkarleWaterFloor* water = mWaterFloor.get()) water->mFinish = 1;
  mWaterFloor.reset();
  mPalette.reset();
  // Goes before the lock-on and weapon control it was built with.
  mSupportUnit.reset();
  mFumiro.reset();
  mLaser.reset();
  mLockOn.reset();
  mInfoControl.reset();
  mWeapon.reset();
  mTwinRuin.reset();
  mBossCombat.reset();
  mHooks.reset();
}

bool cPlTSkarle::isModeCantra() const { return mSupportUnit && mSupportUnit->isModeOn(); }

void cPlTSkarle::setupCharacter() {
  if (mWeapon) mWeapon->mLastWeaponIndex = cPshWorkSkarleT02Control::kShotLimit - 1;
  if (mTwinRuin) mTwinRuin->mLastWeaponIndex = 0;
  if (mSupportUnit) mSupportUnit->setup(this);
  if (mPalette) mPalette->mPlayer = this;
  // The information gets the player and its hooks together, so music and special-action questions
  // reach this pilot.
  if (cPlSkarleInformation* info = cPlSkarleInformation::getInstance()) info->setPlayerHooks(this, mHooks.get());
}

// ---- Tracks and shapes ----

uint32_t cPlTSkarle::getBodySeqHash() {
  // The gun variants follow the pose timer rather than the fire key, so the gun stays up briefly
  // after the key is released.
  const bool gun = mGunPose > 0.0f;
  switch (mActionState) {
    case kStand:
    case kWalk:
      // Waiting or moving is decided by the move direction, not by which of the two states is
      // active.
      if (mMoveDir == kNoDir) return bodyTrack(mFacingDir, gun ? "Wait_Gun" : "Wait");
      return bodyTrack(mFacingDir, gun ? "Move_Gun" : "Move");
    case kFalling:
      return bodyTrack(mFacingDir, "Fall");
    case kDead:
      return bodyTrack(mFacingDir, "Death");
    case kDash:
      // Dash and reload tracks use the direction stored for the action, so turning meanwhile does
      // not change them. Only the first dash step has a gun variant.
      if (mActionStep == kStepDash) return bodyTrack(mActionDir, gun ? "Dash_Gun" : "Dash");
      if (mActionStep == kStepKnockPause || mActionStep == kStepKnockSlide) return bodyTrack(mActionDir, "Rolling");
      return bodyTrack(mActionDir, "Dash");
    case kReload:
      return bodyTrack(mActionDir, "Reload");
    case kTwinRuin:
      return mActionStep == 4 ? bodyTrack(mFacingDir, "Wait") : kCounterPose;
    default:
      return bodyTrack(mFacingDir, "Wait");
  }
}

bool cPlTSkarle::keepsSeqTime(uint32_t, uint32_t) {
  if (mActionState != kStand && mActionState != kWalk) return false;
  // Time carries over while the pilot keeps moving or keeps standing, so a turn or a raised gun
  // continues the cycle. Starting or stopping to move restarts it.
  return (mMoveDir == kNoDir) == (mPrevMoveDir == kNoDir);
}

bool cPlTSkarle::isBodyVisible() {
  if (mActionState == kTwinRuin && mActionStep == 3) return false;
  // A fall shows the body in its first step only.
  return !(mActionState == kFalling && mActionStep != 0);
}

uint32_t cPlTSkarle::getDefShapeSeqHash() {
  // TwinRuin and an absorbing Fumiro swap the normal defence shape for the search one.
  return mActionState == kTwinRuin || (mFumiro && mFumiro->isAbsorbing()) ? kDefSearch : kDefNormal;
}

uint32_t cPlTSkarle::getAtkShapeSeqHash() { return mActionState == kDash ? kAtkSearch : kAtkNone; }

QelVec3 cPlTSkarle::getAtkShapeOffset() {
  if (mActionState != kDash) return QelVec3();
  QelVec3 v = get8DirVector(safeDir(mActionDir));
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  // Normalising keeps the reach equal in all directions: with offset 6, a (1, 1) diagonal gives
  // about (4.24, 4.24). A zero vector yields no offset instead of a division by zero.
  return len > 0.0f ? v * (mDashSearchOffset / len) : QelVec3();
}

uint32_t cPlTSkarle::getTerrainEffSeqHash() { return hashName(mTerrainKind == 2 ? "Mask2" : "Mask"); }

bool cPlTSkarle::isShadowVisible() {
  if (mActionState == kFalling || mActionState == kDead) return false;
  if (mActionState == kTwinRuin && mActionStep == 3) return false;
  return mTerrainKind != 1 && mTerrainKind != 2;
}

bool cPlTSkarle::isMoveInputEnabled() {
  // The pilot can still steer during the dash proper, but not in the knock-back steps.
  if (mActionState == kDash && mActionStep != kStepDash) return false;
  if (mActionState == kReload || mActionState == kTwinRuin) return false;
  return cPlTHumanBase::isMoveInputEnabled();
}

// ---- Terrain ----

bool cPlTSkarle::checkPitUnder(QelVec3& out) {
  // The song mode walks over pits: the last safe spot stays as it was.
  if (isModeCantra()) {
    out = mSafePos;
    return false;
  }
  return cPlTHumanBase::checkPitUnder(out);
}

void cPlTSkarle::checkFloorDamage() {
  if (isHpEmpty() || mInvincibleTime > 0.0f) return;
  // Tested before the ordinary damage floor, and Fumiro gives no cover from it. Invincibility,
  // checked above, blocks both kinds.
  if (isOnForceDamageFloor()) {
    takeFallDamage();
    return;
  }
  if (isOnDamageFloor() && !(mFumiro && mFumiro->isAbsorbing())) takeFloorDamage();
}

void cPlTSkarle::takeFloorDamage() {
  // If Fumiro can start, it replaces this damage; the last argument of activate() tells it whether
  // the Cantra mode is on.
  if (mFumiro && mFumiro->canActivate(this)) {
    mFumiro->activate(this, kFumiroRadius, isModeCantra() ? 1 : 0);
    return;
  }
  cPlTHumanBase::takeFloorDamage();
}

void cPlTSkarle::applyRecovery(uint32_t kind) {
  cPlSkarleInformation* info = cPlSkarleInformation::getInstance();
  if (info == nullptr) return;
  // Kinds 4 and 5 give one or three dash charges, 6 and 7 give 10 or 40 to the weapon gauges;
  // other kinds belong to the base.
  switch (kind) {
    case 4:
      info->addDashCharges(1);
      return;
    case 5:
      info->addDashCharges(3);
      return;
    case 6:
      info->addAllWeaponGauges(10.0f);
      return;
    case 7:
      info->addAllWeaponGauges(40.0f);
      return;
    default:
      cPlTHumanBase::applyRecovery(kind);
  }
}

void cPlTSkarle::updateSubUnit() {
  if (!mSupportUnit) return;
  cEffSkarle_WarUrn_Base_Control& unit = *mSupportUnit;
  if (unit.mPibBo) unit.mPibBo->onMessage(this, unit.mInfo.get(), cEffSkarle_WarUrn_Base_Control::kMsgStart);
  if (unit.mDefault) unit.mDefault->onMessage(this, unit.mInfo.get(), cEffSkarle_WarUrn_Base_Control::kMsgStart);
}

// ---- Hits ----

bool cPlTSkarle::passesDashRule(const cHitContactGroup& group) {
  if (mActionState != kDash) return true;
  // One contact speaks for the whole group, taken from the ordinary list first, then guard, then
  // unguardable.
  const QelHitContact* first = !group.mOrdinary.empty()   ? &group.mOrdinary.front()
                               : !group.mGuard.empty()     ? &group.mGuard.front()
                               : !group.mUnguardable.empty() ? &group.mUnguardable.front()
                                                            : nullptr;
  if (first == nullptr) return true;
  const HitAttackData* rect = getContactOpponentRect(*first);
  return rect != nullptr && rect->mEffect != 0;
}

bool cPlTSkarle::acceptsHit(cHitWork*, const cHitContactGroup& group) {
  if (group.mFresh == 0 || !passesDashRule(group)) return false;
  // Fumiro is asked last, so it sees only fresh groups that pass the dash rule.
  return !(mFumiro && mFumiro->takesHit(this, group));
}

void cPlTSkarle::onHitIgnored(cHitWork*, const cHitContactGroup& group) {
  // Repeats the first two tests of acceptsHit(), so stale groups and those the dash rule turns
  // away cannot start Fumiro.
  if (group.mFresh == 0 || !passesDashRule(group) || !mFumiro) return;
  if (!mFumiro->isAbsorbing() && mFumiro->canActivate(this))
    mFumiro->activate(this, kFumiroRadius, isModeCantra() ? 1 : 0);
}

void cPlTSkarle::filterTakenDamage(const QelHitContact& contact, cHitResultData& result) {
  cPlTHumanBase::filterTakenDamage(contact, result);
  // The base filter runs first, so the halving applies to its result. Zero damage leaves here and
  // is not raised to the floor of 1; otherwise 9 becomes 4 and 1 stays 1.
  if (!isModeCantra() || result.mDamage <= 0) return;
  // Halved and truncated, never below 1.
  result.mDamage = static_cast<int16_t>(std::max<int32_t>(result.mDamage / 2, static_cast<int32_t>(kCantraDamageFloor)));
}

void cPlTSkarle::onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) {
  cPlTHumanBase::onDamage(contact, fresh, result, killed);
  // A hit marked as filtered makes no damage sound.
  if ((result.mFlags & cHitResultData::kFiltered) != 0) return;
  SoundSPtr sound;
  playSound(sound, kSoundDamage, kSoundGroup, 0.0f, kSoundPriority);
}

// ---- Input ----

void cPlTSkarle::updateDirLock() {
  cPlTHumanBase::updateDirLock();
  mDashPressed = isKeyInput(kKeyDash) ? 1 : 0;
  mDashHeld = isKeyHold(kKeyDash) ? 1 : 0;
  mReloadHeld = isKeyHold(kKeyReload) ? 1 : 0;
  // Unlike the flags around it, this count survives the frame, which is what makes a double tap
  // detectable; updateTopStatus() clears it.
  if (isKeyInput(kKeyReload)) ++mReloadTaps;
  mTwinRuinPressed = isKeyInput(kKeyTwinRuin) ? 1 : 0;
}

void cPlTSkarle::updateSpecialAction() {
  cPlTHumanBase::updateSpecialAction();
  if (mWeapon)
    if (const cPlSkarleInformation* info = cPlSkarleInformation::getInstance()) mWeapon->mWeaponIndex = info->mTopWeapon;
  if (mActionState == kFalling || mActionState == kDead || mActionState == kDash || mActionState == kReload) return;
  if (mActionState != kTwinRuin) {
    // Both may start in one frame: the reload, started last, wins.
    if (mDashPressed) changeAction(static_cast<Coroutine>(&cPlTSkarle::coActionDash), "coActionDash");
    if (mReloadTaps > 1) changeAction(static_cast<Coroutine>(&cPlTSkarle::coActionReload), "coActionReload");
  }
  if (!mTwinRuinPressed) return;
  if (mActionState == kTwinRuin) {
    // A press during TwinRuin asks for a chained strike, and counts only while a shot exists.
    if (mTwinRuin && mTwinRuin->getShot() != nullptr) mTwinRuin->requestChain();
    return;
  }
  const cPlSkarleInformation* info = cPlSkarleInformation::getInstance();
  // Written as a negated comparison, so a gauge that is not a number is refused too. The cost is
  // only checked here, not deducted.
  if (info == nullptr || !mTwinRuin || !(info->mTopGauge >= kTwinRuinCost)) return;
  cEmWork* target = cPshSkarleT03Control::findTarget(mObjController.mPosition);
  mTwinRuinTarget = target;
  // With no enemy to strike, the press is dropped and the current action continues.
  if (target == nullptr) return;
  changeAction(static_cast<Coroutine>(&cPlTSkarle::coActionTwinRuin), "coActionTwinRuin");
}

void cPlTSkarle::startAttackB() {
  if (mWeapon) mWeapon->fire(this, mSupportUnit.get());
}

void cPlTSkarle::updateWeapons() {
  // Holding fire refreshes the pose to its full time; in the other states, such as reload and
  // TwinRuin, it just runs out.
  if (mActionState == kStand || mActionState == kWalk || mActionState == kDash || mActionState > kTwinRuin)
    if (hasInput(kKeyAHold)) mGunPose = kGunPoseTime;
  if (mGunPose > 0.0f) mGunPose -= getDeltaTime();
}

// ---- Per-frame steps ----

bool cPlTSkarle::coAdjust(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // The order matters: the object moves, terrain adjustment corrects the position, and only then
    // is the floor tested for damage.
    mObjController.update();
    if (mActionState != kTwinRuin) {
      QelAdjustControlResult result;
      mAdjustControl->update(result, false, false, 1.0f, 1.0f);
    }
    checkFloorDamage();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cPlTSkarle::updateTopStatus() {
  cPlTHumanBase::updateTopStatus();
  if (mReloadTaps != 0) {
    // The window runs from the first tap and later taps do not extend it. At a delta of 1, a
    // second tap must come within about 20 frames or the count starts over.
    mReloadTapTimer += getDeltaTime();
    if (mReloadTapTimer >= kReloadTapWindow) {
      mReloadTaps = 0;
      mReloadTapTimer = 0.0f;
    }
  }
  // Fumiro advances only in these states; storeHpToGameInfo() cancels it on a fall, death or
  // TwinRuin.
  if (mFumiro && (mActionState == kStand || mActionState == kWalk || mActionState == kDash || mActionState == kReload))
    mFumiro->update(this);
  if (mLockOn && mWeapon) mWeapon->mLockOnHasTarget = mLockOn->hasTarget() ? 1 : 0;
  // The stage darkens to 40 % and stays dark while TwinRuin runs.
  if (mActionState == kTwinRuin)
    if (cScene* scene = ::getCurrentScene())
      if (cScene::cScrollControlMember* dark = scene->getScrollControl()) {
        // Written again every frame of the action, so the hold time keeps being renewed until
        // TwinRuin ends.
        dark->mState = cScene::cScrollControlMember::kActive;
        dark->mFloorLevel = 0.4f;
        dark->mHoldTime = 6.0f;
      }
  if (mTerrainKind == 1 && mActionStep != 3) {
    // The link is weak, so an effect that has gone away is made again while the pilot stays on
    // this terrain.
    if (mWaterFloor.get() == nullptr) mWaterFloor = cEffSkarleWaterFloor::create(this);
    if (cEffSkarleWaterFloor* water = mWaterFloor.get())
      water->update(this, mActionState == kWalk || mActionState == kDash);
  } else if (cEffSkarleWaterFloor* water = mWaterFloor.get()) {
    // Finish first, then drop the link: the old effect can end by itself, and the next entry
    // creates a new one.
    water->mFinish = 1;
    mWaterFloor.reset();
  }
}

void cPlTSkarle::storeHpToGameInfo() {
  cPlTHumanBase::storeHpToGameInfo();
  cEffSkarle_WarUrn_Top_Control* unit = mSupportUnit.get();
  // Set before the information control runs at the end of this method, so the gauge delay restarts
  // in the same frame.
  if (unit != nullptr && unit->mWeapon && mInfoControl) mInfoControl->mRestartDelay = 1;
  if (unit != nullptr) unit->update(this);
  // Comes before the laser, which takes this lock-on as an input.
  if (mLockOn) mLockOn->update(this);
  if (mLaser) {
    const bool can = !(mActionState == kFalling || mActionState == kDead || mActionState == kReload ||
                       mActionState == kTwinRuin);
    // When firing is barred the laser is still updated, only with both keys read as released.
    if (mLaser->update(this, mLockOn.get(), can && hasInput(kKeyAPress), can && hasInput(kKeyAHold)) && mPalette)
      mPalette->mMuzzleFlashTimer = 2.0f;
  }
  if (mWeapon) mWeapon->update(this, unit);
  if (mTwinRuin) {
    mTwinRuin->update(this);
    // Passed after the update, so TwinRuin works with this position from its next update on.
    if (unit != nullptr) mTwinRuin->mUnitPos = unit->getPibBoPos();
  }
  if (mFumiro && (mActionState == kFalling || mActionState == kDead || mActionState == kTwinRuin)) mFumiro->cancel();
  if (mPalette) {
    mPalette->mModeCantra = isModeCantra() ? 1 : 0;
    mPalette->update();
  }
  // Leaving the Cantra mode discards the boss timer, so the next song counts its first interval
  // from zero.
  if (!isModeCantra()) mBossCombat.reset();
  // Last, so gauge drops caused by the weapons above are noticed this frame and restart the refill
  // delay.
  if (mInfoControl) mInfoControl->update(this);
}

// ---- Mid-boss fights ----

void cPlTSkarle::updateBossCombatModeCantra(cPlWork* player, cWork* boss) {
  // A player that is not this guest, or a null one, is ignored.
  if (cPlTSkarle* guest = dtiCast(player)) guest->updateBossCombatModeCantra(boss);
}

void cPlTSkarle::updateBossCombatModeCantra(cWork* boss) {
  if (!isModeCantra()) return;
  if (!mBossCombat) mBossCombat = new cBossCombat_ModeCantraAttack;
  mBossCombat->mElapsed += getDeltaTime();
  if (!(mBossCombat->mElapsed >= kBossHitInterval)) return;
  // The surplus is dropped rather than carried over: 31 also restarts at 0, so two hits are never
  // closer than a full interval. The timer restarts even when there is no boss or no spawn
  // function.
  mBossCombat->mElapsed = 0.0f;
  if (boss != nullptr && sSpawnBossHit != nullptr) sSpawnBossHit(boss);
}
