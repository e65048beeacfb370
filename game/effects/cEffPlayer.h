#pragma once
// The player's status marks (submergence, poison, smoke): a sequence effect
// from the player's effect package, turned by an angle, that stays where it
// was made and ends when its track has played.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/effects/cEffWork00.h"

class cEffPlayer : public cEffWork00 {
  QEL_DECLARE_DTI(cEffPlayer)
 public:
  using SPtr = QelTSharedPointer<cEffPlayer>;
  static constexpr uint32_t kWorkDef = 8;
  enum Kind : int32_t {
    kSmoke = 0,
    kSubmergenceVehicle = 1,
    kSubmergencePilot = 2,
    kPoisonVehicle = 3,
    kPoisonPilot = 4,
  };

  cEffPlayer() : cEffPlayer(0, 0, 0, 0) {}
  cEffPlayer(int32_t a, int32_t b, int32_t c, int32_t d);

  // The mark of the kind for the player at the position, turned by angleDeg.
  static cEffPlayer* create(cWork* player, int32_t kind, float angleDeg, const QelVec3& position);
  // The track of a kind; "Smoke" for kinds without one of their own.
  static uint32_t kindTrack(int32_t kind);
};

// The effect package of a character number: the giant's for character 2,
// the first pilot's for every other.
const char* getPlayerEffectOsbName(uint8_t character);
// The same for a work: a player's character is its work-definition word
// divided by 3; anything else counts as character 0.
const char* getPlayerEffectOsbName(const cWork* work);
