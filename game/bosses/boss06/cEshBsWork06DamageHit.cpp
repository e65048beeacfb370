/*
 * Builds a hit that strikes its owner once: create fills in the attack table and the owner, the
 * caller parents it, and coMain gives it a rectangle for a single frame and then kills it. The
 * level travels as the second create argument and comes back through level() as the rectangle's
 * row in the attack table.
 */
#include "game/bosses/boss06/cEshBsWork06DamageHit.h"

#include <cstdio>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cHitParams.h"

QEL_DEFINE_DTI(cEshBsWork06DamageHit, cEshWork)

namespace {

// By level: 5, 10 and 20 points.
const HitAttackData kLevelAttacks[cEshBsWork06DamageHit::kLevelCount] = {
    {HitAttackData::kAttack, HitAttackData::kNone, 5.0f, 1, 0, 0},
    {HitAttackData::kAttack, HitAttackData::kNone, 10.0f, 1, 0, 0},
    {HitAttackData::kAttack, HitAttackData::kNone, 20.0f, 1, 0, 0},
};

// Empties both lists when the main coroutine ends or is unwound.
struct ClearOnEnd {
  ~ClearOnEnd() {
    if (hit) {
      hit->mHitRects.mAttackRects.clear();
      hit->mHitRects.mDefenceRects.clear();
    }
  }
  // Weak, so the destructor touches the lists only while the hit still exists.
  QelTWeakPointer<cEshBsWork06DamageHit> hit;
};

}  // namespace

cEshBsWork06DamageHit::cEshBsWork06DamageHit(int32_t a, int32_t level, int32_t c, int32_t d)
    : cEshWork(a, level, c, d) {}

cEshBsWork06DamageHit::~cEshBsWork06DamageHit() { mOwner = nullptr; }

int32_t cEshBsWork06DamageHit::level() const {
  const int32_t l = mCreateArgs[1];
  if (l >= 0 && l < kLevelCount) return l;
  // Shared by all hits, so a bad level is reported once per run.
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "boss 06 damage hit: level %d is not in the table; level 0 is used\n", l);
  }
  return 0;
}

cEshBsWork06DamageHit* cEshBsWork06DamageHit::create(cWork* owner, int32_t level) {
  cEshBsWork06DamageHit* hit = new cEshBsWork06DamageHit(0, level, 0, 0);
  hit->setPosition(0.0f, 0.0f, 0.0f);
  hit->mHitParams->mAttackData = kLevelAttacks;
  hit->mHitParams->mAttackDataCount = kLevelCount;
  // The enemy-shot base attacks in group 1; the boss defends in it too.
  hit->mHitParams->mAttackGroup = 0;
  hit->mOwner = owner;
  return hit;
}

bool cEshBsWork06DamageHit::canHitTarget(cHitWork* target, const QelHitContact& contact) {
  cWork* owner = mOwner.get();
  // With its owner gone the hit strikes nothing, and coMain still ends it.
  return owner != nullptr && target == owner && cEshWork::canHitTarget(target, contact);
}

bool cEshBsWork06DamageHit::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(ClearOnEnd clear;);
  QEL_CO_BEGIN();
  L.clear.hit = this;
  setHitEnable(true);
  mHitRects.mAttackRects.clear();
  // mRect is read only here, so a different rectangle has to be set before coMain first runs.
  mHitRects.mAttackRects.push_back({mRect[0], mRect[1], mRect[2], mRect[3], static_cast<uint32_t>(level())});
  startCoroutine(&cEshBsWork06DamageHit::coRegistHitRect, new QelCoArgsRegist, kRegistPriority);
  // Without this yield the hit would be killed in the same step that made its rectangle, before
  // any detection.
  QEL_CO_YIELD();
  setHitEnable(false);
  setKill(true);
  QEL_CO_END();
}

bool cEshBsWork06DamageHit::coRegistHitRect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    mHitRects.registHitRect(*mHitParams, this);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
