/*
 * Lists the fields of a hit parameter record, and the record table of the two databases, as named
 * properties. Each record holds one string slot for its name from construction to destruction.
 */
#include "game/actor/cHitParamData.h"

#include "engine/core/data/QelPropertyBuild.h"
#include "engine/core/data/QelStringSlots.h"

QEL_DEFINE_DTI_ABSTRACT(cHitParamDataObj, QelObject)
QEL_DEFINE_DTI(cHitParamData, cHitParamDataObj)
QEL_DEFINE_DTI(cHitParamDB, cDataBaseBase)
QEL_DEFINE_DTI(cHitParamHardDB, cDataBaseBase)

cHitParamData::cHitParamData() : mName(allocStringSlot()) {}

cHitParamData::~cHitParamData() { freeStringSlot(mName); }

const char* cHitParamData::name() const {
  QelString* s = stringSlot(mName);
  // The pointer belongs to the slot's string, so it must not be used after the record is
  // destroyed.
  return s != nullptr ? s->c_str() : "";
}

void cHitParamData::collectProperties(std::vector<QelPropertyInfo>& list) {
  list.push_back(qelStringSlotProperty(this, "mName", &mName));
  list.push_back(qelProperty(this, "mHp", &mHp));
  list.push_back(qelProperty(this, "mDropType", &mDropType));
  // Names and values are paired by index, so both arrays must keep the same order.
  for (int i = 0; i < HitParam::kReactionCount; ++i)
    list.push_back(qelProperty(this, HitParam::kReactionProperty[i], &mHitReactionReaction[i]));
  for (int i = 0; i < HitParam::kElementCount; ++i)
    list.push_back(qelProperty(this, HitParam::kElementProperty[i], &mElementReaction[i]));
}

template <class DB, class T>
void cDataBase<DB, T>::collectProperties(std::vector<QelPropertyInfo>& list) {
  list.push_back(qelObjectProperty(this, "mTbl", &mTbl));
}

// The template's body exists only in this source file, so a further database type needs its own
// line here to link.
template class cDataBase<cHitParamDB, cHitParamData>;
template class cDataBase<cHitParamHardDB, cHitParamData>;
