/*
 * Runs the demos around area A's two top-view bosses and creates the chains of event 10. The boss
 * calls raise a demo flag at the start of a fight and clear it at the end; boss 0 then gets
 * coroutines of its own, while boss 1 uses the base class's start demo and an item drop. The end
 * demo of boss 0 sets the game flags that event 9 of the side-view script checks.
 */
#include "game/event_scripts/cEvA_Top.h"

#include <cstdio>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "game/actor/cWorkDTI.h"
#include "game/enemies_top/cEmWorkT10.h"
#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvScriptSteps.h"
#include "game/event_scripts/cEvSkipTable.h"

QEL_DEFINE_DTI(cEvA_Top, cTaskEvent)

namespace {
// The boss events with the system flags 6 and 7 that their talks are given below.
constexpr cEvSkipEntry kSkipTable[] = {{7, 6}, {8, 7}};
// The layer the stage's enemies live on.
constexpr int32_t kEnemyLayer = 6;
}  // namespace

bool cEvA_Top::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

uint32_t cEvA_Top::getEventNameHash() { return hashName("Area A Top"); }

void cEvA_Top::onSkipRequest() { skipRunningEvent(*this, kSkipTable); }

void cEvA_Top::startBossStartDemo(int32_t boss) {
  switch (boss) {
    case 0:
      setDemoFlag(kBossFlag);
      setEventNo(kBossStartEvent);
      // Returning here keeps the base class from starting its own demo as well; boss 1 breaks out
      // of the switch to reach it.
      startCoroutine(&cEvA_Top::coBossStartDemo_A_BS01, nullptr, kEventPriority);
      return;
    case 1: setDemoFlag(kMidBossFlag); break;
    default: break;
  }
  cTaskEvent::startBossStartDemo(boss);
}

void cEvA_Top::startBossEndDemo(int32_t boss) {
  switch (boss) {
    case 0:
      clearDemoFlag(kBossFlag);
      setEventNo(kBossEndEvent);
      startCoroutine(&cEvA_Top::coBossEndDemo_A_BS01, nullptr, kEventPriority);
      return;
    case 1:
      clearDemoFlag(kMidBossFlag);
      startCoroutine(&cEvA_Top::coBossEndDemoDefaultItemDrop, new QelCoArgsItem(1), kEventPriority);
      return;
    default: cTaskEvent::startBossEndDemo(boss); return;
  }
}

int32_t cEvA_Top::startEvent(int32_t, int32_t number) {
  if (number != kChainEvent) return kNoSuchEvent;
  // The trigger fires each time the player comes back in: the chains come
  // once.
  if (mChainsMade) return kStarted;
  // Set before the load begins, so a trigger during the wait starts no second load. It stays set
  // after a failed load, which is therefore not tried again.
  mChainsMade = true;
  startCoroutine(&cEvA_Top::coMakeChains, nullptr, kEventPriority);
  return kStarted;
}

bool cEvA_Top::coMakeChains(QEL_CO_PARAMS) {
  // The loader lives in the coroutine's locals because it is needed again after the yields.
  QEL_CO_LOCALS(QelResUpdaterLoadOSB::SPtr loader;);
  QEL_CO_BEGIN();
  L.loader = new QelResUpdaterLoadOSB(cEmWorkT10::kPackage);
  mChainPackage = L.loader->resource();
  while (mChainPackage && !mChainPackage->isReady()) QEL_CO_YIELD();
  // The end of the wait does not yet mean success, so the status is read while the loader still
  // exists.
  if (!mChainPackage || L.loader->status() != QelResUpdater::kStatusLoaded) {
    std::fprintf(stderr, "Area A Top: \"%s\" could not be loaded; no chains are made\n", cEmWorkT10::kPackage);
    mChainPackage.reset();
    L.loader.reset();
    QEL_CO_RETURN();
  }
  L.loader.reset();
  for (const cChainHead& head : kChainHeads) {
    cWork::SPtr work(createWorkByName(cEmWorkT10::sDTI.getName(), head.a, head.b, 0, 0));
    // A head that cannot be created is passed over and the other is still made.
    if (!work) continue;
    work->setControllerPosition(QelVec3(head.x, head.y, 0.0f));
    work->attachToLayer(kEnemyLayer, nullptr);
  }
  QEL_CO_END();
}

bool cEvA_Top::coBossStartDemo_A_BS01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossStartDemo(*this);
  QEL_CO_BEGIN();
  EV_BOSS_TALK_ONCE(101);
  QEL_CO_CALL_ARGS(coCommonTalkBossStart, new QelCoArgscoCommonTalkBossStart(
                                              kTable, "A-06", 101, 6, static_cast<int32_t>(kBossBGM),
                                              static_cast<int32_t>(kBGMSub), true));
  QEL_CO_END();
}

bool cEvA_Top::coBossEndDemo_A_BS01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossEndDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  pushEvCmd(evcmd::playBGM(kBossEndBGM, kBGMSub, 0.0f));
  EV_RUN_CMDS();
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(0));
  // The item demo stands before this test, so it runs after each win, while the talk comes once.
  if (checkGameFlag(102)) QEL_CO_RETURN();
  setGameFlag(102);
  // cEvA_Side::coDemoA08 asks for both 102 and 307.
  setGameFlag(307);
  QEL_CO_CALL_ARGS(coCommonTalk, new QelCoArgscoCommonTalk(kTable, "A-07", 102, 7));
  QEL_CO_END();
}
