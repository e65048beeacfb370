/*
 * Implements the tank rules in cPlSMATank, while cPlSMATerrun merely supplies its file set. SP is
 * held twice, as a byte in the game record and as a float that keeps fractions, and addSpAmount
 * and addSpPercent change both before checking whether the exhausted state begins or ends. Hits
 * and hard landings feed either a charging FullAB shot or the SP gauge, as isFullAbCharging
 * decides. Track requests are merely stored by setSeqRequest; co_updateSeq applies them once per
 * frame through updateSeqDisplay. Revolver rounds are read from the record on construction and
 * written back by updateTimers.
 */
#include "game/players/cPlSMATerrun.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cPlShortcut.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffWork00.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/player_shots/cPshWorkS04.h"
#include "game/player_shots/cPshWorkS05.h"
#include "game/players/cPlSMAEffects.h"

QEL_DEFINE_DTI(cPlSMATerrun, cPlSMABase)

const char* const cPlSMATank::kPaletteNames[kPaletteCount] = {
    "Wait",   "Damage",        "MuzzleFlash",        "SystemCrash_Start",      "SystemCrash", "SystemCrash_End",
    "SystemCrash_Damage", "SystemCrash_MuzzleFlash", "Burn_Start", "Burn", "Burn_End",
};

// Positions are the track indices used by setSeqRequest, and mTrackHashes runs parallel to them.
// Names are hashed exactly as spelled, so changing a letter would ask for a different track.
const char* const cPlSMATank::kTrackNames[kSeqCount] = {
    "Wait_00",        "Wait_45",         "Wait_90",        "Move",
    "Turnaround_00",  "Turnaround_45",   "Turnaround_90",  "GunBarrel_45",
    "GunBarrel_90",   "Jump_00",         "Jump_45",        "Jump_90",
    "Landing_00",     "Landing_45",      "Landing_90",     "GetOff",
    "Spiral_Wait_00", "Spiral_Rot_Start_00", "Spiral_Rotation_00", "R-Junp_00",
    "R-Junp_45",
};

namespace {

constexpr uint32_t kSoundExhausted = 0x4334f4a2;
// This table and the other landing tables are indexed by impact level. Entry 0 is a placeholder,
// since the level is tested before they are read.
constexpr uint32_t kLandingSounds[4] = {0, 0xc7d9bc1b, 0xc7d9b8cd, 0xc7d9b840};
constexpr const char* kLandingTracks[4] = {nullptr, "SPCharge_Landing_S", "SPCharge_Landing_M", "SPCharge_Landing_L"};
constexpr int32_t kLandingSp[4] = {0, 10, 25, 100};
constexpr float kLandingCharge[4] = {0.0f, 3.0f, 6.0f, 10.0f};
constexpr float kHitCharge = 5.0f;
constexpr uint32_t kLandingFlags[4] = {0, cPlSMABase::kStateLandingSmall, cPlSMABase::kStateLandingMedium,
                                       cPlSMABase::kStateLandingLarge};
// Fall heights of the impact levels 1 to 3: normal areas, the tank planet.
constexpr float kImpactHeights[2][3] = {{112.0f, 176.0f, 240.0f}, {80.0f, 112.0f, 144.0f}};
constexpr int32_t kParticleCounts[4] = {0, 16, 24, 30};
// The Revolver's shortcut code.
constexpr uint8_t kRevolverCode = 3;
// The record byte and the shortcut codes number the weapons differently: the Revolver is 2 here
// and 3 there.
constexpr int32_t kRevolverType = 2;
// Areas where the Spiral dive passes tiles of map-code kind 0.
constexpr uint32_t kSpiralPassAreas[] = {0x400002c, 0x7000026, 0x7000029, 0x8000010};
// Set in the hit box's ignore mask during the dive, and cleared again when the dive is over.
constexpr uint32_t kSpiralPassBit = 0x80000000u;
constexpr int32_t kTankPlanet = 8;

// The planet is the top byte of the area code: 0x8000010 shifted right by 24 gives 8. Without a
// game manager the answer is false, which selects the normal files and heights.
bool onTankPlanet() {
  cGameManager* game = getGameManager();
  return game != nullptr && static_cast<int32_t>(game->getAreaCode() >> 24) == kTankPlanet;
}

// Points into the live record, so writing through it changes the stored value. Callers must handle
// null, which stands for no game manager or an offset past the record.
uint8_t* recordByte(uint32_t offset) {
  cGameManager* game = getGameManager();
  return game != nullptr && offset < cGameManager::kRecordSize ? &game->mGameRecord[offset] : nullptr;
}

void playTankSound(cWork& work, uint32_t label) {
  cWork::SoundSPtr out;
  work.playSound(out, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

}  // namespace

const cPlSMATank::cTankFiles cPlSMATank::kTerrunFiles = {
    0, "Pl_G-Vantor_01.osb", "Pl_G-Vantor_03.osb", "Pl_G-Vantor_01.osp", "Pl_G-Vantor_03.osp", "Pl01_Effect.osb"};

cPlSMATank::cPlSMATank(int32_t a, int32_t b, int32_t c, int32_t d, const cTankFiles& files)
    : cPlSMABase(a, b, c, d), mFiles(&files) {
  setWorkDef(static_cast<uint32_t>(files.playerKind));
  mSubShotControl = new cPshWorkS04Control;
  // The hashes must be filled before setUpBody, which starts the body on the first of them.
  for (int32_t i = 0; i < kSeqCount; ++i) mTrackHashes[i] = hashName(kTrackNames[i]);
  setUpBody(mBody, tankBodyName(), hashName(onTankPlanet() ? files.planetPalette : files.palette), mTrackHashes[0]);
  // Without a record the rounds keep their default of a full load, and a stored count above 6 is
  // cut to 6.
  if (const uint8_t* rounds = recordByte(cGameManager::kRecVehicleMainWeapon2Ammo))
    mRevolverRoundsLeft = std::min<int32_t>(*rounds, kRevolverRounds);
  // Starts the float equal to the stored byte, so that both SP values agree from the beginning.
  if (const uint8_t* sp = recordByte(kRecordSp)) mFractionalSp = *sp;
}

cPlSMATank::~cPlSMATank() {
  for (uint32_t key : {0u, 96u, 127u, 128u, 136u, 144u, 256u, 384u, 392u, 399u, 407u, 408u, 512u}) stopCoroutines(key);
  mSubShotControl.reset();
  mFullAbShot.reset();
}

// Static, so it can answer without a tank, but it knows the first set's files alone. For an
// existing tank use tankBodyName, which goes by its own mFiles.
const char* cPlSMATank::bodyOsbName() {
  return onTankPlanet() ? kTerrunFiles.planetBody : kTerrunFiles.body;
}

const char* cPlSMATank::tankBodyName() const { return onTankPlanet() ? mFiles->planetBody : mFiles->body; }

bool cPlSMATank::co_attackNone(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Does nothing but yield, so the attack slot stays idle until another attack replaces this
  // coroutine.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- SP ----

void cPlSMATank::addSp(int32_t amount) {
  const float max = getSpMax();
  // The float is clamped like the gauge: with a maximum of 100, adding 10 to 95 gives 100. This
  // method does not check for exhaustion; addSpAmount does that afterwards.
  mFractionalSp = std::clamp(mFractionalSp + static_cast<float>(amount), 0.0f, max);
  cPlWork::addSp(amount);
}

void cPlSMATank::addSpAmount(int32_t amount) {
  addSp(amount);
  updateSpExhaust();
}

void cPlSMATank::addSpPercent(int32_t percent) {
  const float max = getSpMax();
  mFractionalSp = std::clamp(mFractionalSp + max * static_cast<float>(percent) / 100.0f, 0.0f, max);
  // The byte drops the fraction while the float keeps it. With a maximum of 50, 25 percent from
  // empty gives 12.5 and a byte of 12; a second 25 percent then reaches 25, not 24.
  if (uint8_t* sp = getSpRef()) *sp = static_cast<uint8_t>(mFractionalSp);
  updateSpExhaust();
}

// The state begins at an SP byte of 0 and ends at a full gauge, so values in between change
// nothing. Both changes start a transition palette that updateTimers ends after kPaletteTime.
void cPlSMATank::updateSpExhaust() {
  const uint8_t* sp = getSpRef();
  if (sp == nullptr) return;
  if (!isExhausted()) {
    if (*sp != 0) return;
    mStateFlags |= kStateSpExhausted;
    playPaletteState(kPaletteCrashStart);
    mPaletteTimer = kPaletteTime;
    playTankSound(*this, kSoundExhausted);
    return;
  }
  if (*sp < getSpMax()) return;
  mStateFlags &= ~kStateSpExhausted;
  playPaletteState(kPaletteCrashEnd);
  mPaletteTimer = kPaletteTime;
  fireSpecialShot(cPshWorkS05::kRecharge);
}

void cPlSMATank::scaleTakenDamage(const QelHitContact&, uint8_t, cHitResultData& result) {
  // Doubled as a 32-bit value and capped before narrowing: 20000 would become 40000 and is stored
  // as 32767.
  if (isExhausted()) result.mDamage = static_cast<int16_t>(std::min<int32_t>(result.mDamage * 2, INT16_MAX));
}

cPshWorkS05* cPlSMATank::fullAbShot() const {
  QelWorkBase* shot = mFullAbShot.get();
  return shot != nullptr ? cPshWorkS05::dtiCast(shot) : nullptr;
}

// Exhaustion makes this false even with a linked shot, so that hits and landings then refill the
// gauge instead of the charge.
bool cPlSMATank::isFullAbCharging() {
  const cPshWorkS05* shot = fullAbShot();
  return hasState(kStateFullAbCharge) && !isExhausted() && shot != nullptr && shot->mChargeLevel <= 4;
}

void cPlSMATank::raiseFullAbCharge(float amount) {
  if (cPshWorkS05* shot = fullAbShot()) shot->addCharge(amount);
}

void cPlSMATank::onDamageReceived() {
  // Clearing the pose timer also ends the muzzle-flash palette, which updatePalette picks while it
  // runs.
  mFirePoseTimer = 0.0f;
  if (isFullAbCharging()) raiseFullAbCharge(kHitCharge);
  else addSpAmount(15);
  emitParticles(1);
}

void cPlSMATank::applyRecovery(uint32_t kind) {
  switch (kind) {
    case 0:
      changeHp(1);
      break;
    case 1:
      changeHp(4);
      break;
    case 2:
      addSpAmount(10);
      break;
    case 3:
      addSpAmount(40);
      break;
    default:
      break;
  }
}

// ---- Hovering and the jump ----

void cPlSMATank::resetJumpState() {
  // A one-time request to skip: the flag swallows a single reset and clears itself, so the next
  // reset goes through to the base.
  if (mSkipReset != 0) {
    mSkipReset = 0;
    return;
  }
  cPlSMABase::resetJumpState();
}

// Returns true just on the frame a hover starts; a hover that continues or ends returns false.
bool cPlSMATank::checkHover() {
  if ((abilityBits() & kAbilityHover) == 0) return false;
  if (isHovering()) {
    // An event of kind 4 with a count below 2 stands in for the held jump key, so the hover goes
    // on without player input.
    const bool eventHolds = isEventBusy() && mEventKind == 4 && mEventCount < 2;
    if ((!isKeyHold(kKeyJump) && !eventHolds) || (mWaterBits & kWaterFeet) != 0 || hasState(kStateSinkGround)) {
      mStateFlags &= ~kStateHover;
      mJumpState = kJumpFall;
    }
    return false;
  }
  if (!gameFlag(kFlagHover) || hasState(kStateRecoilJumpEnded)) return false;
  if (isGrounded() || (mWaterBits & kWaterFeet) != 0) return false;
  if (hasState(kStateSpExhausted | kStateSinkGround | kStateSpecial)) return false;
  if (!isKeyInput(kKeyJump)) return false;
  // kStateHoverByKey outlives the hover itself. It stays set through the fall so that
  // fallImpactLevel can soften the landing, and playLandingEffect clears it.
  mStateFlags |= kStateHover | kStateHoverByKey;
  mHoverStartMark = 0;
  return true;
}

void cPlSMATank::updateVerticalMove() {
  if (QelAdjustControl* adjust = mAdjustControl.get()) {
    cGameManager* game = getGameManager();
    const uint32_t area = game != nullptr ? game->getAreaCode() : 0;
    if (std::find(std::begin(kSpiralPassAreas), std::end(kSpiralPassAreas), area) != std::end(kSpiralPassAreas)) {
      uint32_t mask = adjust->mHitBox.ignoreMask();
      // Rewritten on every call before the base moves the tank, so this frame's move uses the
      // right mask and the bit goes away when the dive ends. In other areas the mask is left
      // alone.
      mask = hasState(kStateSpiral) ? mask | kSpiralPassBit : mask & ~kSpiralPassBit;
      adjust->mHitBox.mIgnoreBits = static_cast<int32_t>(mask);
    }
  }
  cPlSMABase::updateVerticalMove();
}

// ---- Landing ----

int32_t cPlSMATank::fallImpactLevel() {
  // A start height of -1 means that no fall is being measured.
  if (mFallStartY == -1.0f) return 0;
  const float fall = mFallStartY - mObjController.mPosition.y;
  const float* heights = kImpactHeights[onTankPlanet() ? 1 : 0];
  // Counts the thresholds reached, inclusively. A fall of 180 passes 112 and 176 for level 2 in
  // normal areas, but all of 80, 112 and 144 for level 3 on the tank planet.
  int32_t level = 0;
  while (level < 3 && fall >= heights[level]) ++level;
  if (hasState(kStateHoverByKey)) level = std::min(level, 1);
  return level;
}

void cPlSMATank::playLandingEffect() {
  cEffWork00::cCreateInfo info;
  info.mFile = effectFile();
  info.mTrack = hashName("Smoke");
  info.mPosition = mObjController.mPosition;
  info.mMasterCheck = false;
  cEffWork00::create(info);
  // Read once and kept, because the end of this method clears the hover flag the level depends on.
  // Level 0 still leaves smoke and a notice, but no sound, SP or particles.
  const int32_t level = fallImpactLevel();
  mActionNotice->mNoticeKind = static_cast<uint8_t>(level);
  if (level > 0) {
    if (level == 3) shakeCamera(4.0f, 4.0f);
    playTankSound(*this, kLandingSounds[level]);
    if (level == 3 && onTankPlanet()) fireSpecialShot(cPshWorkS05::kRecharge);
    info.mTrack = hashName(kLandingTracks[level]);
    cEffWork00::create(info);
    // The gain goes to one side: a level 3 landing adds 10 charge to the shot, or else 100 SP and
    // the matching landing flag.
    if (isFullAbCharging()) {
      raiseFullAbCharge(kLandingCharge[level]);
    } else {
      addSpAmount(kLandingSp[level]);
      mStateFlags |= kLandingFlags[level];
    }
    emitParticles(level);
  }
  mStateFlags &= ~kStateHoverByKey;
}

void cPlSMATank::emitParticles(int32_t level) {
  // Keeps the level within the count table; the range matters because the method is also called
  // with a fixed level on damage.
  if (level < 1 || level > 3) return;
  cWork* owner = this;
  if (isFullAbCharging())
    if (cPshWorkS05* shot = fullAbShot()) owner = shot;
  const QelVec3 p = mObjController.mPosition;
  for (int32_t i = 0; i < kParticleCounts[level]; ++i) {
    const float dx = 8.0f * randFloat();
    const float dy = 3.0f * randFloat();
    vehicleEffects().createParticle(this, QelVec3(p.x + dx, p.y + dy, p.z), 0, 0, owner);
  }
}

// ---- Palette ----

void cPlSMATank::playPaletteState(uint8_t state) {
  // The state is recorded even without a blink overlay, so updatePalette does not repeat the
  // request every frame.
  mPaletteState = state;
  if (!mDamageBlink || state >= kPaletteCount) return;
  mDamageBlink->playPaletteAnime(hashName(kPaletteNames[state]));
}

void cPlSMATank::updatePalette() {
  if (mInvincibleTime > 0.0f) {
    if (mDamageBlink) {
      mDamageBlink->mNormalAnime = hashName(isExhausted() ? "SystemCrash" : "Wait");
      mDamageBlink->mDamageAnime = hashName(isExhausted() ? "SystemCrash_Damage" : "Damage");
    }
    // The overlay gets its two animation names here and is not told to play. Neither damage state
    // is ever wanted below, so the first update after invincibility sees a difference and restarts
    // the normal palette.
    mPaletteState = isExhausted() ? kPaletteCrashDamage : kPaletteDamage;
    return;
  }
  uint8_t wanted;
  // Firing comes first. A transition palette is kept only if it is already showing, so one
  // interrupted by a shot or damage is not resumed.
  if (!isExhausted()) {
    if (mFirePoseTimer > 0.0f) wanted = kPaletteMuzzleFlash;
    else if (mPaletteState == kPaletteCrashEnd) wanted = kPaletteCrashEnd;
    else wanted = kPaletteWait;
  } else {
    if (mFirePoseTimer > 0.0f) wanted = kPaletteCrashMuzzleFlash;
    else if (mPaletteState == kPaletteCrashStart) wanted = kPaletteCrashStart;
    else wanted = kPaletteCrash;
  }
  if (wanted != mPaletteState) playPaletteState(wanted);
}

// ---- Timers ----

bool cPlSMATank::isRevolverEquipped() {
  const uint8_t* type = recordByte(cGameManager::kRecVehicleMainWeapon);
  if (type != nullptr && *type == kRevolverType) return true;
  // A Revolver held in either shortcut counts as equipped, so it gets no instant refill below.
  return shortcutCode(0) == kRevolverCode || shortcutCode(1) == kRevolverCode;
}

void cPlSMATank::updateTimers() {
  cPlSMABase::updateTimers();
  const float d = getDeltaTime();
  if (mMissileCooldown > 0.0f) mMissileCooldown -= d;
  if (mRevolverRoundsLeft < kRevolverRounds) {
    // Putting the Revolver away refills it at once. While equipped, rounds return one by one: 4
    // rounds with the timer at 10 become 5 after 10 time units and 6 after 10 more, and a timer of
    // 0 means no reload is running.
    if (!isRevolverEquipped()) {
      mRevolverRoundsLeft = kRevolverRounds;
      mReloadTimer = 0.0f;
    } else if (mReloadTimer > 0.0f) {
      mReloadTimer -= d;
      if (mReloadTimer <= 0.0f) {
        ++mRevolverRoundsLeft;
        mReloadTimer = mRevolverRoundsLeft < kRevolverRounds ? kReloadTime : 0.0f;
      }
    }
  }
  if (uint8_t* rounds = recordByte(cGameManager::kRecVehicleMainWeapon2Ammo))
    *rounds = static_cast<uint8_t>(std::clamp(mRevolverRoundsLeft, 0, kRevolverRounds));
  if (mPaletteTimer > 0.0f) {
    mPaletteTimer -= d;
    if (mPaletteTimer <= 0.0f) {
      // Moves on only if the transition is still showing; a palette that replaced it in the
      // meantime is left as it is.
      if (mPaletteState == kPaletteCrashStart) playPaletteState(kPaletteCrash);
      else if (mPaletteState == kPaletteCrashEnd) playPaletteState(kPaletteWait);
    }
  }
}

// ---- Attacks ----

bool cPlSMATank::checkSubAttackKey() {
  if (!cPlSMABase::checkSubAttackKey()) return false;
  const uint8_t* selected = recordByte(cGameManager::kRecVehicleSubWeapon);
  // The cooldown holds back sub-weapon 0 alone. With no record to read, the base's answer stands.
  return !(selected != nullptr && *selected == 0 && mMissileCooldown > 0.0f);
}

// ---- Body tracks ----

void cPlSMATank::setSeqRequest(int32_t index, uint8_t restart, float startTime, uint8_t flag) {
  mRequestedTrack = index;
  mRestartRequest = restart;
  mStartTime = startTime;
  mRequestFlag = flag;
}

uint32_t cPlSMATank::getSeqHash() {
  return mCurrentTrack >= 0 && mCurrentTrack < kSeqCount ? mTrackHashes[mCurrentTrack] : 0;
}

float cPlSMATank::getSeqTime() { return mBody.getTime(); }

bool cPlSMATank::isSeqEnded() {
  QelObjSeq* seq = mBody.get();
  QelObjSeq::QelPlayer* player = seq != nullptr ? seq->player() : nullptr;
  // A missing player counts as ended, so code waiting for the end of a track does not wait for one
  // that cannot play.
  return player == nullptr || player->mEnded != 0;
}

void cPlSMATank::updateSeqDisplay() {
  updatePalette();
  // Asking again for the running track lets it play on unless a restart was requested.
  if (mRequestedTrack >= 0 && mRequestedTrack < kSeqCount &&
      (mRequestedTrack != mCurrentTrack || mRestartRequest != 0)) {
    QelObjSeq::QelPlayer* player = mBody.play(mTrackHashes[mRequestedTrack]);
    if (player != nullptr && mStartTime > 0.0f) player->setTime(mStartTime);
    mCurrentTrack = mRequestedTrack;
    mRestartRequest = 0;
  }
  // A single seek, with a negative value meaning none. It comes after the track change and
  // therefore overrides mStartTime, and it is dropped even when there is no player to take it.
  if (mPendingTime >= 0.0f) {
    QelObjSeq* seq = mBody.get();
    if (QelObjSeq::QelPlayer* player = seq != nullptr ? seq->player() : nullptr)
      if (player->mTime != mPendingTime) player->setTime(mPendingTime);
    mPendingTime = -1.0f;
  }
  mBody.setPos(QelVec3(0.0f, mBodyOffset, 0.0f));
}

bool cPlSMATank::co_updateSeq(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updateSeqDisplay();
    updateSubShotControl();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cPlSMATank::hideSprite() {
  if (QelObjSeq* seq = mBody.get()) seq->mParams.mVisible = 0;
}
