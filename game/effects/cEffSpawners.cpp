/*
 * Connects the actor framework's effect and enemy interfaces to the concrete effect, shell, shadow
 * and gimmick classes. One static object implements both interfaces, and installEffectSpawners
 * hands its address to each of them. Creation calls translate their arguments into the target
 * class's own form. Later calls receive a general work pointer and cast it back, doing nothing or
 * returning a neutral value when the type does not match.
 */
#include "game/effects/cEffSpawners.h"

#include "game/actor/cEmWork.h"
#include "game/effects/cEffCharaState.h"
#include "game/effects/cEffVehicleMakers.h"
#include "game/effects/cEffWork01.h"
#include "game/effects/cEffWork02.h"
#include "game/enemy_shots/cEshWork00.h"
#include "game/gimmicks/cGmkClothStop.h"
#include "game/gimmicks/cGmkWaterDindBlock.h"

namespace {
// It has static storage and no state of its own, so the address given to the framework stays valid
// between install and remove.
cEffSpawners gSpawners;
}  // namespace

void cEffSpawners::createBattleEffect(const QelVec3& position, int32_t drawLayer, int32_t sound, cWork* owner,
                                      int32_t kind, float angleDeg) {
  // The sound number is reduced to a flag: any value but 0 means with sound.
  cEffWork01::createBattleEffect(owner, kind, angleDeg, position, drawLayer, sound != 0);
}

QelWorkBase* cEffSpawners::createSeqEffect(const cSeqEffectInfo& info) {
  cEffWork00::cCreateInfo record;
  record.mGroupIndex = info.mTaskGroup;
  record.mMaster = info.mOwner;
  record.mFile = info.mFile;
  record.mDrawLayer = info.mDrawLayer;
  record.mTrack = info.mSequence;
  record.mContext = info.mUserWord;
  record.mFollowMaster = (info.mFollow & cSeqEffectInfo::kFollowPosition) != 0;
  record.mAttachToMaster = (info.mFollow & cSeqEffectInfo::kAttachToOwner) != 0;
  record.mLoop = true;
  // An attached effect keeps the record's default position, since its place is relative to the
  // owner; adding the owner's position would count it twice.
  if (info.mOwner != nullptr && !record.mAttachToMaster) record.mPosition = info.mOwner->mObjController.mPosition;
  cEffWork00* effect = cEffWork00::create(record);
  cActWork* owner = cActWork::dtiCast(info.mOwner);
  // Facing is copied once, at creation, and needs an owner that is a cActWork. An attached effect
  // is skipped because it already turns with its owner.
  if ((info.mFollow & cSeqEffectInfo::kFollowFacing) != 0 && owner != nullptr && !record.mAttachToMaster)
    effect->setDirection(owner->mDirection);
  return effect;
}

void cEffSpawners::finishEffect(QelWorkBase* effect) {
  if (cEffWork00* e = cEffWork00::dtiCast(effect)) e->requestEnd();
}

void cEffSpawners::detachEffect(QelWorkBase* effect) {
  if (cEffWork00* e = cEffWork00::dtiCast(effect)) e->stopFollowing();
}

cWork* cEffSpawners::createEnemyShell(const cEmShellInfo& info, cEmWork* owner, int32_t type, float speed) {
  // The second word is narrowed to 0 or 1 on the way, so a value of 5 arrives as 1.
  return cEshWork00::createEnemyShell(owner, type, info.mStart, speed, info.mAngleDeg, info.mWordA, info.mPhase,
                                      info.mWordB != 0 ? 1 : 0, 0);
}

float cEffSpawners::shellTrackLength(cWork* shell) {
  const cEshWork00* s = cEshWork00::dtiCast(shell);
  return s != nullptr ? s->trackLength() : 0.0f;
}

cWork* cEffSpawners::createStatusEffect(cEmWork* enemy) { return cEffCharaState::create(enemy); }

cWork* cEffSpawners::attachShadow(cEmWork* enemy, int32_t tableIndex) {
  return cEffWork02::attachToWork(enemy, tableIndex, nullptr, true);
}

QelObjSeq* cEffSpawners::shadowSeq(cWork* shadow) {
  cEffWork02* s = cEffWork02::dtiCast(shadow);
  return s != nullptr ? s->mSeq.get() : nullptr;
}

uint32_t cEffSpawners::effectTrack(QelWorkBase* effect) {
  cEffWork00* e = cEffWork00::dtiCast(effect);
  // A wrong type and an effect without a sequence both end as 0, so a caller cannot tell them
  // apart from the result.
  QelObjSeq* seq = e != nullptr ? e->seq() : nullptr;
  return seq != nullptr ? seq->trackHash() : 0;
}

void cEffSpawners::playEffectTrack(QelWorkBase* effect, uint32_t trackHash) {
  if (cEffWork00* e = cEffWork00::dtiCast(effect)) e->setSeqPlayEnd(trackHash, true);
}

cWork* cEffSpawners::createStopBlock(const cEmStopInfo& info) { return cGmkWaterDindBlock::create(info); }

cWork* cEffSpawners::createClothStop(const cEmStopInfo& info) { return cGmkClothStop::create(info); }

float cEffSpawners::stopTimeLeft(cWork* gimmick) {
  // The cast goes to cGmkStopWork rather than to one gimmick's class, so one query serves both
  // kinds of stop. Zero also stands for a work that is no stop at all.
  const cGmkStopWork* stop = cGmkStopWork::dtiCast(gimmick);
  return stop != nullptr ? stop->holdTime() : 0.0f;
}

void cEffSpawners::releaseClothStop(cWork* gimmick) {
  if (cGmkClothStop* cloth = cGmkClothStop::dtiCast(gimmick)) cloth->release();
}

void installEffectSpawners() {
  setActEffects(&gSpawners);
  setEmWorkHooks(&gSpawners);
  // Three registrations are made here, and removeEffectSpawners has to undo the same three; a new
  // one belongs in both functions.
  installVehicleEffectMakers();
}

void removeEffectSpawners() {
  setActEffects(nullptr);
  setEmWorkHooks(nullptr);
  removeVehicleEffectMakers();
}
