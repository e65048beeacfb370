/*
 * Turns a work into one of the narrow pilot interfaces in two steps: a check by class name in the
 * type registry, then a dynamic_cast across to the interface, which gives null if the class does
 * not implement it.
 */
#include "game/effects/cEffPilotReads.h"

#include "engine/core/object/QelDTI.h"
#include "game/actor/cWork.h"

cWork* castToNamedClass(QelObjectBase* object, const char* className) {
  if (object == nullptr) return nullptr;
  const QelDTI* record = QelDTI::findByName(className);
  // The record is tested first, so qelKindOf never gets a null one.
  if (record == nullptr || !qelKindOf(object, record)) return nullptr;
  return cWork::castFrom(object);
}

cOmelleRead* omelleOf(cWork* work) { return dynamic_cast<cOmelleRead*>(castToNamedClass(work, "cPlSMAOmelle")); }

cOmelleTackle* omelleTackleOf(cWork* work) {
  return dynamic_cast<cOmelleTackle*>(castToNamedClass(work, "cPlSMAOmelle"));
}

cTDorranRead* tdorranOf(cWork* work) { return dynamic_cast<cTDorranRead*>(castToNamedClass(work, "cPlTDorran")); }

cTHumanCounterPoints* topHumanOf(cWork* work) {
  return dynamic_cast<cTHumanCounterPoints*>(castToNamedClass(work, "cPlTHumanBase"));
}
