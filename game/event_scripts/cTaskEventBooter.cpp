#include "game/event_scripts/cTaskEventBooter.h"

#include "game/events/cEv0000.h"

void cTaskEventBooter::createEvents(const cBootParam& param, cCreateInfo& out) {
  out.common = new cTaskEvent(param.demo);
  out.area = new cEv0000(param.demo);
}
