#include "game/events/cEv0000.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"

QEL_DEFINE_DTI(cEv0000, cTaskEvent)

// The script idles in main rather than ending: a task without a thread is
// finished and detached, and the default boss start demo and the item drop
// it ends a fight with are started by the notices it must stay to hear. An
// area without a script of its own could never get past a boss box.
bool cEv0000::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

uint32_t cEv0000::getEventNameHash() { return hashName("Test_Stage"); }

void cEv0000::startBossEndDemo(int32_t item) {
  startCoroutine(&cEv0000::coBossEndDemoDefaultItemDrop, new QelCoArgsItem(item), kEventPriority);
}
