#pragma once
// The forced-damage source: one invisible attacker that owns the attack
// records of damage that does not come from a collision (pits, damaging
// floors, burning, scripted blows). Its hits are injected as pending hit
// entries of the receiver and run the ordinary resolution, unguardable.
#include <cstdint>

#include "game/actor/cHitWork.h"

class cHitForceDamage : public cHitWork {
  QEL_DECLARE_DTI(cHitForceDamage)
 public:
  // The forced-damage kinds: the low byte of the injected rectangle's
  // attribute word, indexing kTable.
  enum Kind : uint32_t {
    kFloor = 0,
    kFall = 1,
    kFallSecond = 2,
    kLight = 3,
    kFatal = 4,
    kFlame = 5,
    kGuestShock = 6,
    kGuestLaser = 7,
    kGuestLaser2 = 8,
    kKindCount = 9,
  };
  static const HitAttackData kTable[kKindCount];
  static constexpr int32_t kLayer = 3;

  cHitForceDamage();

  static cHitForceDamage* dtiCast(QelObjectBase* object) { return castFrom(object); }

  bool canHitTarget(cHitWork* target, const QelHitContact& contact) override;
  void modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
};

// The source, created under the current scene context's layer-3 task when
// there is none. Null without a current scene context: a source nobody
// holds would end at once.
cHitForceDamage* getForceDamageSource();
// Gives the receiver a forced hit of `kind` unless its hit points are empty
// or no source exists.
void applyForceDamage(cHitWork* receiver, uint32_t kind);
