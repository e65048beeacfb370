#include "game/events/cEv0000.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"

QEL_DEFINE_DTI(cEv0000, cTaskEvent)

bool cEv0000::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_RETURN();
  QEL_CO_END();
}

uint32_t cEv0000::getEventNameHash() { return hashName("Test_Stage"); }

void cEv0000::startBossEndDemo(int32_t item) {
  startCoroutine(&cEv0000::coBossEndDemoDefaultItemDrop, new QelCoArgsItem(item), kEventPriority);
}
