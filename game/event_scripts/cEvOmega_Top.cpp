/*
 * Plays two demos: startEvent answers event 66 with a talk, and startBossEndDemo answers boss 34
 * with the item demo and a talk, event 67. Game flags 161 and 162 keep each talk to one hearing,
 * while system flags 66 and 67 are what the skip table tests before it lets a demo be stopped.
 */
#include "game/event_scripts/cEvOmega_Top.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvScriptSteps.h"
#include "game/event_scripts/cEvSkipTable.h"

QEL_DEFINE_DTI(cEvOmega_Top, cTaskEvent)

namespace {

constexpr cEvSkipEntry kSkipTable[] = {{66, 66}, {67, 67}};

}  // namespace

uint32_t cEvOmega_Top::getEventNameHash() { return hashName("Area Omega Top"); }

bool cEvOmega_Top::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The task has to outlive its demos, so main yields without end instead of returning.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cEvOmega_Top::onSkipRequest() { skipRunningEvent(*this, kSkipTable); }

int32_t cEvOmega_Top::startEvent(int32_t, int32_t number) {
  if (number != 66 || checkGameFlag(161)) return kNoSuchEvent;
  startCoroutine(&cEvOmega_Top::coDemoOmega02, nullptr, kEventPriority);
  return kStarted;
}

void cEvOmega_Top::startBossEndDemo(int32_t boss) {
  if (boss != kBossId) return cTaskEvent::startBossEndDemo(boss);
  setEventNo(67);
  startCoroutine(&cEvOmega_Top::coBossEndDemo_Omega_BS_05_2ND, nullptr, kEventPriority);
}

bool cEvOmega_Top::coDemoOmega02(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(161)) QEL_CO_RETURN();
  setGameFlag(161);
  QEL_CO_CALL_ARGS(coCommonTalk, new QelCoArgscoCommonTalk(kTable, "OMEGA-02", 161, 66));
  QEL_CO_END();
}

bool cEvOmega_Top::coBossEndDemo_Omega_BS_05_2ND(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossEndDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  playBossEndBGM(0.0f);
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(kBossId));
  // Set ahead of both returns below, because the exit step's restoreBGM follows either of them.
  // The cast is there because the value exceeds the int32_t maximum.
  setRestoreBGM(static_cast<int32_t>(0xd082d2c9u), 0x8000);
  if (checkGameFlag(162)) {
    QEL_CO_CALL(coBossAppearDemo);
    QEL_CO_RETURN();
  }
  setGameFlag(162);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  setGameFlag(306);
  pushTalk(*this, kTable, "OMEGA-03", 1);
  EV_RUN_CMDS();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(67);
  QEL_CO_END();
}
