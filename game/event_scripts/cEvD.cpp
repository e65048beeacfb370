/*
 * Keeps both area D scripts alive with a main that yields forever and does nothing else, and
 * hashes the same text that getEventName returns.
 */
#include "game/event_scripts/cEvD.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"

QEL_DEFINE_DTI(cEvD_Side, cTaskEvent)
QEL_DEFINE_DTI(cEvD_Top, cTaskEvent)

bool cEvD_Side::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

uint32_t cEvD_Side::getEventNameHash() { return hashName("Area D Side"); }

bool cEvD_Top::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

uint32_t cEvD_Top::getEventNameHash() { return hashName("Area D Top"); }
