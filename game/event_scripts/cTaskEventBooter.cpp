#include "game/event_scripts/cTaskEventBooter.h"

#include "game/event_scripts/cEvOpeningStandIn.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEv0000.h"

namespace {
cTaskEventBooter::AreaFactory& areaFactory() {
  static cTaskEventBooter::AreaFactory factory;
  return factory;
}
}  // namespace

void cTaskEventBooter::setAreaFactory(AreaFactory factory) { areaFactory() = std::move(factory); }

void cTaskEventBooter::createEvents(const cBootParam& param, cCreateInfo& out) {
  out.common = new cTaskEvent(param.demo);
  if (areaFactory())
    if (cTaskEvent* task = areaFactory()(param)) {
      out.area = task;
      return;
    }
  if (param.mapId == EvCmdSeq::cDemo::kOpeningMap) out.area = new cEvOpeningStandIn(param.demo);
  else out.area = new cEv0000(param.demo);
}
