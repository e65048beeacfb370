#pragma once
// Fixture of the stage gimmick tests: the gimmick fixture plus a
// player-side attacker of one square attack rectangle, a single strike with
// one, and frames until a condition holds.
#include <cstdint>

#include "game/actor/cHitParams.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/gimmicks/GimmickActors.h"

// One square attack rectangle of record 0, of the attack type, power and
// rectangle kind given.
struct GmkStriker : HitRects<cHitWork> {
  GmkStriker(float x, float y, uint32_t type, float power = 1.0f, uint32_t kind = HitAttackData::kAttack,
             int32_t size = 16)
      : HitRects<cHitWork>(0, x, y) {
    HitAttackData d;
    d.mKind = kind;
    d.mPower = power;
    d.mAttackType = type;
    setAttacks({d});
    attack(0, 0, size, 0);
  }
};

class StageGimmickTest : public GmkTest {
 protected:
  // One hit of a new attacker at the point; it is gone the frame after.
  void strike(float x, float y, uint32_t type, float power = 1.0f, uint32_t kind = HitAttackData::kAttack,
              int32_t size = 16) {
    GmkStriker* s = actor(new GmkStriker(x, y, type, power, kind, size));
    frames(2);
    s->setKill(true);
    frames(1);
  }
  // Frames until done (1 when at once), -1 past the limit.
  template <class F>
  int until(F&& done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      frames(1);
      if (done()) return i;
    }
    return -1;
  }
};
