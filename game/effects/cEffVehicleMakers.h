#pragma once
// The makers the vehicles and the player shots call for their effects: the
// escape effect, the tank's body particles, the tyre control and the
// side-view muzzle flash. installEffectSpawners installs them.
#include "game/player_shots/cPshEffects.h"
#include "game/players/cPlSMAEffects.h"

class cEffVehicleMakers final : public cPlSMAEffects, public cPshEffects {
 public:
  cEffWork* createEscape(cWork* vehicle, const QelVec3& position) override;
  // An escape's end fades its sound out; the escape flies on.
  void endEscape(cEffWork* effect) override;
  void createParticle(cWork* vehicle, const QelVec3& position, int32_t kind, int32_t flag, cWork* owner) override;
  // The vehicle's tyre control, held by the vehicle.
  void setupTires(cWork* vehicle, int32_t tireType, int32_t layer) override;
  void updateTires(cWork* vehicle) override;
  cWork* createMuzzleFlash(const QelVec3& position, int32_t facing, float rotation, int32_t kind,
                           cWork* owner) override;
};

void installVehicleEffectMakers();
void removeVehicleEffectMakers();
