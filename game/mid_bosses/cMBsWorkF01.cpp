#include "game/mid_bosses/cMBsWorkF01.h"

#include "game/mid_bosses/cMBsDemoLink.h"

QEL_DEFINE_DTI(cMBsWorkF01, cMBsWork)

cMBsWorkF01::cMBsWorkF01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cMBsWork(a, b, c, d, userWord) {
  startCoroutine(&cMBsWorkF01::coRegisterDemoName, nullptr, kDemoRegisterPriority);
}

void cMBsWorkF01::onEventCommand(int32_t command, uint32_t a, uint32_t b) {
  if (command == kMidBossCmdShow) applyMidBossCommand5(*this, static_cast<uint8_t>(a & 0xff));
  else cMBsWork::onEventCommand(command, a, b);
}

bool cMBsWorkF01::coRegisterDemoName(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!registerMidBossDemoName(*this, kDemoName)) QEL_CO_YIELD();
  QEL_CO_END();
}
