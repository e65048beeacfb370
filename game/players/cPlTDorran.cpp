#include "game/players/cPlTDorran.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/math/QelObjController.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cPlShortcut.h"
#include "game/effects/cEffTDorranControl.h"
#include "game/flow/cGameManager.h"
#include "game/player_shots/cPshWorkT01.h"

QEL_DEFINE_DTI(cPlTDorran, cPlTHumanBase)

namespace {

const char* const kDirNames[8] = {"LeftDown", "Down", "RightDown", "Left", "Right", "LeftUp", "Up", "RightUp"};
const char* const kFamilies[] = {"Wait", "Wait_Gun", "Move", "Move_Gun", "Fall", "Whip", "R-STRIKER", "S-ATTACKER"};
constexpr int32_t kFamilyCount = 8;

struct TrackTable {
  TrackTable() {
    for (int32_t f = 0; f < kFamilyCount; ++f)
      for (int32_t i = 0; i < 8; ++i) tracks[f][i] = hashName((std::string(kDirNames[i]) + "_" + kFamilies[f]).c_str());
  }
  uint32_t tracks[kFamilyCount][8];
};
const TrackTable& table() {
  static const TrackTable t;
  return t;
}

int32_t familyIndex(const char* name) {
  const std::string n(name);
  for (int32_t f = 0; f < kFamilyCount; ++f)
    if (n == kFamilies[f]) return f;
  return 0;
}

const uint32_t kDeath = hashName("Death");
const uint32_t kDefNormal = hashName("Atari_DefNormal");
const uint32_t kNone = hashName("Atari_None");
const uint32_t kMask = hashName("Mask"), kMask2 = hashName("Mask2");

// The sub-weapons' ammunition maximums.
constexpr uint8_t kAmmoMax[8] = {10, 8, 4, 6, 3, 8, 4, 10};

}  // namespace

uint32_t cPlTDorran::bodyTrack(const char* family, int32_t dir) {
  return table().tracks[familyIndex(family)][dir >= 0 && dir < 8 ? dir : kDown];
}

int32_t cPlTDorran::clampGunByte(uint8_t value) {
  if (value <= kMaxLevel) return value;
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "Main-gun byte %u in the game record (valid 0 to 7): it reads as 7\n", value);
  }
  return kMaxLevel;
}

cPlTDorran::cPlTDorran(int32_t a, int32_t b, int32_t c, int32_t d)
    : cPlTHumanBase(a, b, c, d), mMainGun(new cPshWorkT01Control) {
  cBootRecord record;
  initBootRecord(record);
  record.mWorkDef = kWorkDef;
  record.mFileName = kBodyFile;
  record.mPaletteKey = hashName(kPaletteFile);
  record.mEnergyGuard = 1;
  setupResources(record);
  if (cGameManager* game = getGameManager()) {
    mMainGun->mWeaponType = clampGunByte(game->pilotMainWeapon());
    mMainGun->mMaxType = clampGunByte(game->pilotGunLevel());
  }
}

cPlTDorran::~cPlTDorran() = default;

void cPlTDorran::setupCharacter() {
  if (!mEffControl) mEffControl = cEffTDorranControl::createFor(this);
}

uint32_t cPlTDorran::getBodySeqHash() {
  switch (mActionState) {
    case kFalling:
      return bodyTrack("Fall", mFacingDir);
    case kDead:
      return kDeath;
    case kWhipState:
      return bodyTrack(mActionStep == 0 ? "Wait" : "Whip", mAttackDir);
    default: {
      const bool gun = mMuzzleTimer > 0.0f;
      if (mMoveDir != kNoDir) return bodyTrack(gun ? "Move_Gun" : "Move", mFacingDir);
      return bodyTrack(gun ? "Wait_Gun" : "Wait", mFacingDir);
    }
  }
}

bool cPlTDorran::keepsSeqTime(uint32_t, uint32_t) {
  const int32_t s = mActionState;
  if (!(s == kStand || s == kWalk || (s >= 5 && s <= 8))) return false;
  return (mPrevMoveDir == kNoDir) == (mMoveDir == kNoDir);
}

uint32_t cPlTDorran::getDefShapeSeqHash() { return kDefNormal; }
uint32_t cPlTDorran::getAtkShapeSeqHash() { return kNone; }
uint32_t cPlTDorran::getTerrainEffSeqHash() { return mTerrainKind == 2 ? kMask2 : kMask; }

void cPlTDorran::filterTakenDamage(const QelHitContact& contact, cHitResultData& result) {
  cPlTHumanBase::filterTakenDamage(contact, result);
  if (mWeaponState == 2 && result.mDamage > 1) result.mDamage = 1;
}

void cPlTDorran::startAttackA() {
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
  mMainGun->mMaxType = std::clamp(mMainGun->mMaxType - 1, 0, kMaxLevel);
  mMainGun->mWeaponType = std::min(mMainGun->mWeaponType, mMainGun->mMaxType);
  writeGunToGame();
}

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
      return mMainGun->mWeaponType == cPshWorkT01Control::kExCharge && !isKeyInput(getAttackKeyA());
    default:
      return true;
  }
}

void cPlTDorran::readAttackInputA() {
  cPlTHumanBase::readAttackInputA();
  const uint32_t keys[2][2] = {{kKey32Press, kKey32Hold}, {kKey33Press, kKey33Hold}};
  for (int32_t slot = 0; slot < 2; ++slot) {
    const uint8_t code = cPlShortcut::getShortcutEntry(slot);
    if (cPshWorkT01Control::getMainGunLevel(code) == cPshWorkT01Control::kNoType) continue;
    if (hasInput(keys[slot][0])) mInputFlags |= kPressedA;
    if (hasInput(keys[slot][1])) mInputFlags |= kRequestA;
  }
}

void cPlTDorran::updateTopStatus() {
  cPlTHumanBase::updateTopStatus();
  mPrevWeaponState = mWeaponState;
}

void cPlTDorran::updateWeapons() {
  mMainGun->update(this);
  if (mMainGun->mFiredThisFrame != 0) mMuzzleTimer = kMuzzleTime;
  else if (mMuzzleTimer > 0.0f) mMuzzleTimer = std::max(0.0f, mMuzzleTimer - getDeltaTime());
  mMainGun->mFiredThisFrame = 0;
  // No sub-weapon or counter control yet: no field, no counter running.
  mWeaponState = 0;
}

void cPlTDorran::updateShadow() {
  cPlTHumanBase::updateShadow();
  if (mEffControl) mEffControl->update(this);
}

void cPlTDorran::storeHpToGameInfo() {
  cPlTHumanBase::storeHpToGameInfo();
  if (cGameManager* game = getGameManager()) mMainGun->mWeaponType = clampGunByte(game->pilotMainWeapon());
  writeGunToGame();
}

void cPlTDorran::applyRecovery(uint32_t kind) {
  cGameManager* game = getGameManager();
  switch (kind) {
    case 4:
    case 5:
      mMainGun->mMaxType = std::clamp(mMainGun->mMaxType + (kind == 4 ? 1 : 4), 0, kMaxLevel);
      writeGunToGame();
      return;
    case 6:
    case 7:
      // The counts live in the game record until the sub-weapons take them.
      if (game != nullptr)
        for (int32_t i = 0; i < cGameManager::kPilotSubWeaponCount; ++i) {
          uint8_t& n = game->pilotSubWeaponAmmo(i);
          n = static_cast<uint8_t>(std::min<int32_t>(std::min<int32_t>(n, kAmmoMax[i]) + (kind == 6 ? 2 : 5), kAmmoMax[i]));
        }
      return;
    default:
      cPlTHumanBase::applyRecovery(kind);
  }
}

void cPlTDorran::readTDorranState(cTDorranState& out) {
  out.kind = mActionState;
  out.step = mActionStep;
  out.prevKind = mPrevActionState;
  out.prevStep = mPrevActionStep;
  out.form = mWeaponState;
  out.prevForm = mPrevWeaponState;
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
  out.counterTarget = nullptr;
}

bool cPlTDorran::coActionWhip(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cPlTHumanBase::coSubActionCheck, nullptr, kKeyAction);
  mActionState = kWhipState;
  mActionStep = 0;
  // The first frame's pose faces the swing, not the last attack's way.
  mAttackDir = mFacingDir;
  QEL_CO_YIELD();
  mActionStep = 1;
  mMainGun->createWhip(this);
  mAttackDir = mFacingDir;
  mObjController.stopMoveTweens();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kWhipTime));
  mFacingDir = mAttackDir;
  changeAction(&cPlTHumanBase::coActionNormal, "coActionNormal");
  QEL_CO_END();
}
