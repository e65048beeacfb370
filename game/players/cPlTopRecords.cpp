/*
 * Fills the pilot's small records: the straight-line distance of a script's order, and the list of
 * touched works, which addContact builds and collectIf filters.
 */
#include "game/players/cPlTopRecords.h"

#include <cmath>

#include "game/actor/cHitWork.h"

QEL_DEFINE_DTI(cPlTEventData, QelObject)
QEL_DEFINE_DTI(cPlTopEnergyGuardControl, QelObject)
QEL_DEFINE_DTI(cPlTopHitData, QelObject)
QEL_DEFINE_DTI(cPlTopOnSearchInfo, QelObject)

cPlTEventData::cPlTEventData(const cInput& input, const QelVec3& from) : mMode(input.mMode) {
  if (mMode < kWalk || mMode > kTurn) return;
  mTarget = input.mTarget;
  mVector = input.mVector;
  const float dx = mTarget.x - from.x, dy = mTarget.y - from.y, dz = mTarget.z - from.z;
  // Offsets of 3, 4 and 0 give a distance of 5.
  mDistance = std::sqrt(dx * dx + dy * dy + dz * dz);
}

void cPlTopOnSearchInfo::addContact(const QelHitContact& contact, cWork*) {
  cHitWork* work = getContactOpponentWork(contact);
  if (work == nullptr) return;
  cPlTopHitData::SPtr entry(new cPlTopHitData);
  // Type and definition are copied now, so they stay readable after the work is gone. Nothing is
  // merged: a work reported twice gets two entries.
  entry->mWork = work;
  entry->mNodeType = static_cast<int32_t>(work->getType());
  entry->mWorkDef = static_cast<int32_t>(work->mWorkDef);
  getContactCenter(contact, entry->mContactPos);
  entry->mTargetable = work->isTargetableEx() ? 1 : 0;
  mList.push_back(entry);
}

bool cPlTopOnSearchInfo::collectIf(List& out, const Predicate& predicate) const {
  out.clear();
  for (const cPlTopHitData::SPtr& entry : mList)
    if (entry && entry->work() != nullptr && predicate(*entry)) out.push_back(entry);
  return !out.empty();
}
