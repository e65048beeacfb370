/*
 * A single shared object serves both the vehicle and the shot hooks and turns their calls into
 * concrete effects. Installing points both hooks at it and removing sets both to null. The tire
 * calls do nothing for a work that is not a cPlSMABase.
 */
#include "game/effects/cEffVehicleMakers.h"

#include "game/effects/cEffSPL.h"
#include "game/effects/cMATireControl.h"
#include "game/players/cPlSMABase.h"

namespace {
cEffVehicleMakers gMakers;
}  // namespace

cEffWork* cEffVehicleMakers::createEscape(cWork* vehicle, const QelVec3& position) {
  (void)position;  // the escape starts from the vehicle's own position
  return cEffSPLEscape::create(vehicle);
}

void cEffVehicleMakers::endEscape(cEffWork* effect) {
  // The escape is not killed here, only flagged to stop its sound; other effects go to the base
  // class.
  if (cEffSPLEscape* escape = cEffSPLEscape::dtiCast(effect)) escape->mSoundStopRequest = true;
  else cPlSMAEffects::endEscape(effect);
}

void cEffVehicleMakers::createParticle(cWork* vehicle, const QelVec3& position, int32_t kind, int32_t flag,
                                       cWork* owner) {
  // The context comes from the vehicle, not from the owner passed on, and is 0 without a vehicle.
  const int32_t context = vehicle != nullptr ? static_cast<int32_t>(vehicle->getContextWord()) : 0;
  cEffSPLTerrunParticle::create(position, owner, context, kind, flag);
}

void cEffVehicleMakers::setupTires(cWork* vehicle, int32_t tireType, int32_t layer) {
  cPlSMABase* v = cPlSMABase::dtiCast(vehicle);
  if (v == nullptr) return;
  cMATireControl::SPtr tires(new cMATireControl);
  tires->setup(v, tireType, layer);
  // Stored only after setup; a second call replaces the earlier control.
  v->mTireControl = tires.get();
}

void cEffVehicleMakers::updateTires(cWork* vehicle) {
  cPlSMABase* v = cPlSMABase::dtiCast(vehicle);
  if (v == nullptr || !v->mTireControl) return;
  if (cMATireControl* tires = cMATireControl::castFrom(v->mTireControl.get())) tires->update(v);
}

cWork* cEffVehicleMakers::createMuzzleFlash(const QelVec3& position, int32_t facing, float rotation, int32_t kind,
                                            cWork* owner) {
  return cEffSPLMF::create(position, facing, rotation, owner, kind);
}

void installVehicleEffectMakers() {
  setVehicleEffects(&gMakers);
  setShotEffects(&gMakers);
}

void removeVehicleEffectMakers() {
  setVehicleEffects(nullptr);
  setShotEffects(nullptr);
}
