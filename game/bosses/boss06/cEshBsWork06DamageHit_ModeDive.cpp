/*
 * Makes a damage hit worth 2.8 points and does in one call what create and the boss's
 * spawnDamageHit share between them: attack table, owner, context word, layer and parent.
 */
#include "game/bosses/boss06/cEshBsWork06DamageHit_ModeDive.h"

#include "game/actor/cHitParams.h"

QEL_DEFINE_DTI(cEshBsWork06DamageHit_ModeDive, cEshBsWork06DamageHit)

namespace {

// The table has one row, so the hit has to stay at level 0.
const HitAttackData kModeDiveAttack[1] = {{HitAttackData::kAttack, HitAttackData::kNone, 2.8f, 1, 0, 0}};

}  // namespace

cEshBsWork06DamageHit_ModeDive* cEshBsWork06DamageHit_ModeDive::spawn(cWork* boss) {
  if (boss == nullptr) return nullptr;
  cEshBsWork06DamageHit_ModeDive* hit = new cEshBsWork06DamageHit_ModeDive;
  hit->setPosition(0.0f, 0.0f, 0.0f);
  hit->mHitParams->mAttackData = kModeDiveAttack;
  hit->mHitParams->mAttackDataCount = 1;
  hit->mHitParams->mAttackGroup = 0;
  hit->mOwner = boss;
  hit->setContextWord(boss->getContextWord());
  hit->mLayerIndex = boss->mLayerIndex;
  boss->addChild(hit);
  hit->QelObjParams::mParent = boss;
  return hit;
}
