#pragma once
// The effects of the vehicles that belong to the player-and-vehicle effects:
// the escape effect that lifts a vehicle out of the escape gimmick, the body
// particles of the tanks and the tyre control. The vehicles make them only
// through this seam: the effects library installs the real makers at start
// (these defaults make nothing), and tests install recording makers.
#include <cstdint>

#include "engine/core/math/QelVec3.h"

class cEffWork;
class cWork;

class cPlSMAEffects {
 public:
  virtual ~cPlSMAEffects() = default;
  // The escape effect at the position in scene task group 8; the vehicle
  // follows its height and ends it through endEscape. Null: none came.
  virtual cEffWork* createEscape(cWork* vehicle, const QelVec3& position) {
    (void)vehicle;
    (void)position;
    return nullptr;
  }
  // The vehicle is done with its escape effect: a plain sequence effect is
  // ended.
  virtual void endEscape(cEffWork* effect);
  // One body particle of a tank; `owner` is the work it is linked to.
  virtual void createParticle(cWork* vehicle, const QelVec3& position, int32_t kind, int32_t flag, cWork* owner) {
    (void)vehicle;
    (void)position;
    (void)kind;
    (void)flag;
    (void)owner;
  }
  // The tyres of the tyre type (the pilot set) on the draw layer, and their
  // per-frame animation and sound from the vehicle's tread phase.
  virtual void setupTires(cWork* vehicle, int32_t tireType, int32_t layer) {
    (void)vehicle;
    (void)tireType;
    (void)layer;
  }
  virtual void updateTires(cWork* vehicle) { (void)vehicle; }
};

// The installed makers, or the default ones that make nothing.
cPlSMAEffects& vehicleEffects();
// Installs the makers (not owned); null puts the default back.
void setVehicleEffects(cPlSMAEffects* effects);
