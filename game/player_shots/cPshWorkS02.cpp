/*
 * Flies the rifle shot as two coroutines of its own beside the inherited adjust step.
 * coActionNormal sets up one position tween and then counts down the life, while psh02coAdjust
 * steps the controller and terrain. Hits and terrain only raise flags, which coActionNormal turns
 * into the end of the shot. attachToShooter must run before its first step, since the tween's
 * direction and the muzzle flash come from the facing and position.
 */
#include "game/player_shots/cPshWorkS02.h"

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/effects/cEffWork00.h"
#include "game/player_shots/cPshEffects.h"
#include "game/players/cPlSHumanBase.h"

QEL_DEFINE_DTI(cPshWorkS02, cPshWork)

namespace {
const HitAttackData kAttack{0, 0, 10.0f, 1, 1, 0};
const uint32_t kSubRecords[] = {0};
}  // namespace

cPshWorkS02::cPshWorkS02(int32_t, int32_t, int32_t, int32_t) : cPshWork(0, 0, 0, 0) {
  setWorkDef(2);
  mVehicleGroup = currentCharacterGroup();
  mHitParams->mAttackData = &kAttack;
  mHitParams->mAttackDataCount = 1;
  mHitParams->mDefenceKinds = kSubRecords;
  mHitParams->mDefenceKindCount = 1;
  mSeq.loadWithHitParams(getShellFileName(mVehicleGroup), this, kDrawLayer, true);
  mSeq.play(hashName("KeyRifle"));
  faceGunShot(*this);
  setTerrainHitBox(0, 0, 4, 4, 0x10000);
  mAdjustControl->mNextState = QelAdjustControl::kFly;
  stopCoroutines(kActionPriority);
  stopCoroutines(kActionPriority + 256);
  mActionHash = hashName("coActionNormal");
  startCoroutine(&cPshWorkS02::coActionNormal, nullptr, kActionPriority);
  // This runs in addition to coAdjust. Removing either one halves the speed of the tween.
  startCoroutine(&cPshWorkS02::psh02coAdjust, nullptr, kAdjustPriority);
}

cPshWorkS02::~cPshWorkS02() = default;

void cPshWorkS02::attachToShooter(cWork* shooter, float offsetX, float offsetY, int32_t facing) {
  attachGunShot(*this, *this, shooter, offsetX, offsetY, facing, kDrawLayer);
}

bool cPshWorkS02::checkDestroyOnHit(cHitWork*, uint8_t) {
  mHit = 1;
  return false;
}

// The qualified call goes past the version in cPshWork straight to cActWork.
bool cPshWorkS02::coAdjust(QEL_CO_PARAMS) { return cActWork::coAdjust(coCtx, coFrame); }

bool cPshWorkS02::psh02coAdjust(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    mObjController.update();
    {
      QelAdjustControlResult result;
      mAdjustControl->update(result, isFacingLeft(), false, 1.0f, 1.0f);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPshWorkS02::coActionNormal(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mRange = kRange;
  mLife = kLife;
  // The tween is signed by the facing: -112 to the left, 112 to the right.
  mObjController.tween(QelObjController::kPosX, 0, false, mDirection == 1 ? -mRange : mRange, kLife);
  shotEffects().createMuzzleFlash(mObjController.mPosition, mDirection, 0.0f, 0, this);
  while (offScreenDistance(*this) <= kScreenMargin && mHit == 0 && mTerrainHit == 0 && mLife > 0.0f) {
    mTerrainHit = hadTerrainContact(*this) || isOnKind16Code(*this) ? 1 : 0;
    // Counted here once per step, so the doubled controller step shortens the travel time but not
    // the life.
    mLife -= getDeltaTime();
    QEL_CO_YIELD();
  }
  {
    cEffWork00::cCreateInfo info;
    // The puff is made for every end of the loop, even when the life has simply run out.
    info.mFile = getShellFileName(mVehicleGroup);
    info.mTrack = hashName("KeyRifle_Hit");
    info.mPosition = mObjController.mPosition;
    info.mMasterCheck = false;
    cEffWork00::create(info);
  }
  // The pilot may be gone by now, so the weak link is locked before the call.
  if (cWork::SPtr shooter = mShooter.lock())
    if (cPlSHumanBase* pilot = cPlSHumanBase::dtiCast(shooter.get())) pilot->onGunShotEnd();
  setKill(true);
  QEL_CO_END();
}
