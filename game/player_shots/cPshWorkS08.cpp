#include "game/player_shots/cPshWorkS08.h"

#include "game/player_shots/cPshSideShotMaker.h"
#include "game/players/cPlSMABase.h"

QEL_DEFINE_DTI(cPshWorkS08Control, cPshWorkSideControlBase)

bool hasGaugePoint(cPlSMABase* vehicle) {
  const uint8_t* gauge = vehicle != nullptr ? vehicle->getSpRef() : nullptr;
  return gauge != nullptr && *gauge > 0;
}

cPshWorkS08Control::cPshWorkS08Control() : mMissiles(new cPshSideCountControl), mBinds(new cPshSideCountControl) {
  mWeaponType = 0;
}

int32_t cPshWorkS08Control::getType(cWork*) { return mType; }

bool cPshWorkS08Control::fire(cPlSMABase* vehicle) {
  if (vehicle == nullptr || !hasGaugePoint(vehicle)) return false;
  if (mType == kMissile) {
    mMissiles->removeEndedShots();
    if (mMissiles->count() != 0) return false;
    for (int32_t i = 0; i < kVolley; ++i)
      if (QelWorkBase::SPtr shot = makeSideShot(cPshSideShotMaker::kMissile, vehicle))
        registerShotInCountControl(mMissiles.get(), shot.get());
  } else if (mType == kBind) {
    mBinds->removeEndedShots();
    if (mBinds->count() >= kMaxBinds) return false;
    if (QelWorkBase::SPtr shot = makeSideShot(cPshSideShotMaker::kBind, vehicle))
      registerShotInCountControl(mBinds.get(), shot.get());
  } else {
    return false;
  }
  vehicle->addSpAmount(-1);
  return true;
}

bool cPshWorkS08Control::canStartSpark(cPlSMABase* vehicle) const {
  return vehicle != nullptr && hasGaugePoint(vehicle) && !vehicle->hasState(cPlSMABase::kStateBurnSpark) &&
         mSparkActive == 0;
}

void cPshWorkS08Control::startSpark(cPlSMABase* vehicle) {
  QelWorkBase::SPtr shot = makeSideShot(cPshSideShotMaker::kSpark, vehicle);
  mSpark = shot.get();
  mSparkActive = 1;
}

void cPshWorkS08Control::endSpark() {
  if (QelWorkBase* spark = mSpark.get()) requestShotEnd(cHitWork::castFrom(spark));
  mSpark.reset();
}

void cPshWorkS08Control::update(bool grounded) {
  mMissiles->removeEndedShots();
  mBinds->removeEndedShots();
  if (grounded) mSparkActive = 0;
}
