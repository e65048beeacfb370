/*
 * Runs down a hit work's ailment timers and answers which attack types and elements affect it.
 * cHitControlChara passes the work and the time step to its four ailment controls in turn, and
 * only the flame uses the work, to damage it. A timer can end slightly below zero, so test for
 * greater than zero, not for equality.
 */
#include "game/actor/cHitControl.h"

#include "engine/core/data/QelPropertyBuild.h"
#include "game/actor/cHitForceDamage.h"

QEL_DEFINE_DTI(cHitStatusBaseAilmentControl, QelObject)
QEL_DEFINE_DTI(cHitStunAilmentControl, cHitStatusBaseAilmentControl)
QEL_DEFINE_DTI(cHitFlameAilmentControl, cHitStatusBaseAilmentControl)
QEL_DEFINE_DTI(cHitElectricalAilmentControl, cHitStatusBaseAilmentControl)
QEL_DEFINE_DTI(cHitFreezeAilmentControl, cHitStatusBaseAilmentControl)
QEL_DEFINE_DTI_ABSTRACT(cHitControl, QelObject)
QEL_DEFINE_DTI(cHitControlNone, cHitControl)
QEL_DEFINE_DTI(cHitControlChara, cHitControl)

void cHitStatusBaseAilmentControl::update(cHitWork*, float step) {
  if (mTime > 0.0f) mTime -= step;
}

void cHitStunAilmentControl::update(cHitWork*, float step) {
  if (mTime > 0.0f) {
    mTime -= step;
  } else if (mCoolDown > 0.0f) {
    // The cool-down starts on the update after the stun time has run out, not alongside it.
    mExtended = 0;
    mCoolDown -= step;
  }
}

void cHitFlameAilmentControl::update(cHitWork* work, float step) {
  if (!(mTime > 0.0f)) return;
  mTime -= step;
  if (mTick > 0.0f) mTick -= step;
  // With mTick at 0 the first burning update does damage at once. At a step of 1 the next damage
  // comes 30 updates later.
  if (mTick <= 0.0f) {
    if (work != nullptr) applyForceDamage(work, cHitForceDamage::kFlame);
    mTick = kTickFrames;
  }
}

void cHitFreezeAilmentControl::update(cHitWork*, float step) {
  if (mTime > 0.0f) mTime -= step;
  else if (mCoolDown > 0.0f) mCoolDown -= step;
}

void cHitControlChara::collectProperties(std::vector<QelPropertyInfo>& list) {
  list.push_back(qelProperty(this, "mHpControl.mHpMax", &mHpMax));
}

void cHitControlChara::update(cHitWork* work, float step) {
  mStun.update(work, step);
  mFlame.update(work, step);
  mElectrical.update(work, step);
  mFreeze.update(work, step);
}

int32_t cHitControlChara::getReaction(uint32_t attackType) {
  // Types 25 to 35 map to columns 0 to 10, so type 27 reads column 2.
  if (attackType < kFirstReactionType || attackType >= kFirstReactionType + kReactionCount) return 0;
  return mReactions[attackType - kFirstReactionType];
}

bool cHitControlChara::acceptsElement(uint32_t element) {
  // The range test must come first because it guards the index. A nonzero entry means immune.
  return element >= 1 && element <= kElementCount && mElements[element - 1] == 0;
}
