#pragma once
// The effects of the player shots that belong to the player effects: the
// side-view muzzle flash. The shots make it only through this seam; until
// the flash class exists the maker answers null, and tests install
// recording makers.
#include <cstdint>

#include "engine/core/math/QelVec3.h"

class cWork;

class cPshEffects {
 public:
  virtual ~cPshEffects() = default;
  // The side-view muzzle flash of the kind at the position, facing as
  // given (0 right, 1 left) and turned by `rotation` degrees.
  virtual cWork* createMuzzleFlash(const QelVec3& position, int32_t facing, float rotation, int32_t kind,
                                   cWork* owner) {
    (void)position;
    (void)facing;
    (void)rotation;
    (void)kind;
    (void)owner;
    return nullptr;
  }
};

// The installed makers, or the default ones that make nothing.
cPshEffects& shotEffects();
// Installs the makers (not owned); null puts the default back.
void setShotEffects(cPshEffects* effects);
