/*
 * Runs the middle areas of A, C and D from notices: rush numbers hold the camera or drop an item,
 * and boss notices keep a demo flag up from the fight's start notice to its end notice. A script
 * passes bosses that aren't its own to cTaskEvent, and some leave their own boss's start demo to
 * it as well. The demos written here are coroutines whose exit step, taken when resume is -1,
 * closes whatever the body opened. Commands are queued with pushEvCmd and do nothing until a batch
 * is run, so the split into batches decides what a skip can cut.
 */
#include "game/event_scripts/cEvMidACD.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvScriptSteps.h"
#include "game/event_scripts/cEvSkipTable.h"
#include "game/events/EvCmdSeqDemo.h"

QEL_DEFINE_DTI(cEvMidA_1, cTaskEvent)
QEL_DEFINE_DTI(cEvMidC_1, cTaskEvent)
QEL_DEFINE_DTI(cEvMidC_3, cTaskEvent)
QEL_DEFINE_DTI(cEvMidC_4, cTaskEvent)
QEL_DEFINE_DTI(cEvMidD_1, cTaskEvent)
QEL_DEFINE_DTI(cEvMidD_2, cTaskEvent)

namespace {

constexpr const char* kTableD = "demo_area_d.tb2";
constexpr cEvSkipEntry kD2SkipTable[] = {{33, 33}, {34, 34}};
constexpr uint32_t kBGMSub = 0x8000, kRivalBGM = 0x4c862ac8;

}  // namespace

// Every middle-area script idles in main; its demos are started by notices.
#define MID_IDLE_MAIN(Class)      \
  bool Class::main(QEL_CO_PARAMS) { \
    QEL_CO_BEGIN();                 \
    for (;;) QEL_CO_YIELD();        \
    QEL_CO_END();                   \
  }

MID_IDLE_MAIN(cEvMidA_1)
MID_IDLE_MAIN(cEvMidC_1)
MID_IDLE_MAIN(cEvMidC_3)
MID_IDLE_MAIN(cEvMidC_4)
MID_IDLE_MAIN(cEvMidD_1)
MID_IDLE_MAIN(cEvMidD_2)
#undef MID_IDLE_MAIN

void queueRivalMeetingTurn(cTaskEvent& task) {
  using namespace evcmd;
  // The wait holds the two messages back until the screen is dark, so the turn isn't seen. The
  // batch leaves the screen dark: the caller has to run it and fade in again (37) in a later one.
  task.pushEvCmd(fade(36, 30.0f));
  task.pushEvCmd(waitFade());
  task.pushEvCmd(workMessage("PlWork", 9, 6));
  task.pushEvCmd(workMessage("Castell", 7, 0));
}

void playDefaultBGMForBossEnd(cTaskEvent& task) {
  // A task without a demo keeps the tune that is playing.
  if (EvCmdSeq::cDemo* demo = task.getDemo()) demo->playDefaultBGM(6.0f);
}

// ---- Area A ----

cEvMidA_1::cEvMidA_1(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) { addCamAreas(*this, kCamAreas); }

uint32_t cEvMidA_1::getEventNameHash() { return hashName("Mid A1"); }

void cEvMidA_1::startBossStartDemo(int32_t boss) {
  // Only the flag is this script's own. The start demo is the base class's for every boss, so the
  // call below isn't in an else.
  if (boss == kBossId) setDemoFlag(kBossFlag);
  cTaskEvent::startBossStartDemo(boss);
}

void cEvMidA_1::startBossEndDemo(int32_t boss) {
  if (boss != kBossId) return cTaskEvent::startBossEndDemo(boss);
  clearDemoFlag(kBossFlag);
  startCoroutine(&cEvMidA_1::coBossEndDemoMBsA02, nullptr, kEventPriority);
}

bool cEvMidA_1::coBossEndDemoMBsA02(QEL_CO_PARAMS) {
  // The body never calls beginDemo(), so there is only the boss's end demo to close here, and no
  // endDemo().
  if (coFrame->resume == -1) {
    endBossEndDemo();
    return true;
  }
  QEL_CO_BEGIN();
  playDefaultBGMForBossEnd(*this);
  // The coroutine waits for the item demo, so the exit step that ends the boss's demo comes after
  // it.
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(kBossId));
  QEL_CO_END();
}

// ---- Area C ----

uint32_t cEvMidC_1::getEventNameHash() { return hashName("Mid C1"); }

int32_t cEvMidC_1::startEvent(int32_t, int32_t number) {
  // Both numbers act at once, without a coroutine. Event 150 holds the camera to a frame 416 wide
  // and 240 high (2080 to 2496, 960 to 1200), and it stays held until 151 comes.
  if (number == 150) setCameraLimit(kRushFrame);
  else if (number == 151) clearCameraLimit();
  return kNoSuchEvent;
}

cEvMidC_3::cEvMidC_3(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) { addCamAreas(*this, kCamAreas); }

uint32_t cEvMidC_3::getEventNameHash() { return hashName("Mid C3"); }

void cEvMidC_3::startBossStartDemo(int32_t boss) {
  if (boss == kBossId) setDemoFlag(kBossFlag);
  cTaskEvent::startBossStartDemo(boss);
}

void cEvMidC_3::startBossEndDemo(int32_t boss) {
  if (boss != kBossId) return cTaskEvent::startBossEndDemo(boss);
  clearDemoFlag(kBossFlag);
  // The base class's coroutine is the whole end demo here; the boss's id is all it is given.
  startCoroutine(&cTaskEvent::coBossEndDemoDefaultItemDrop, new QelCoArgsItem(kBossId), kEventPriority);
}

cEvMidC_4::~cEvMidC_4() { mItem.reset(); }

uint32_t cEvMidC_4::getEventNameHash() { return hashName("Mid C4"); }

// The drop demos answer 1 like every other number: the controller records
// no running event for them, so they never block the player.
int32_t cEvMidC_4::startEvent(int32_t, int32_t number) {
  if (number == 152) startCoroutine(&cEvMidC_4::coDemoGnrtMidC4, nullptr, kEventPriority + 1);
  return kNoSuchEvent;
}

bool cEvMidC_4::coDemoGnrtMidC4(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  dropRushItem(*this, mItem, kItem);
  QEL_CO_END();
}

// ---- Area D ----

cEvMidD_1::cEvMidD_1(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) { addCamAreas(*this, kCamAreas); }

cEvMidD_1::~cEvMidD_1() {
  for (auto& item : mItems) item.reset();
}

uint32_t cEvMidD_1::getEventNameHash() { return hashName("Mid D1"); }

int32_t cEvMidD_1::startEvent(int32_t, int32_t number) {
  if (number == 153) startCoroutine(&cEvMidD_1::coDemoGnrtMidD1Tank, nullptr, kEventPriority + 1);
  else if (number == 154) startCoroutine(&cEvMidD_1::coDemoGnrtMidD1D2Map, nullptr, kEventPriority + 2);
  return kNoSuchEvent;
}

bool cEvMidD_1::coDemoGnrtMidD1Tank(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Each drop has its own entry, 0 for the tank and 1 for the map, so one item lying there isn't
  // taken for the other.
  dropRushItem(*this, mItems[0], kTankItem);
  QEL_CO_END();
}

bool cEvMidD_1::coDemoGnrtMidD1D2Map(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  dropRushItem(*this, mItems[1], kMapItem);
  QEL_CO_END();
}

void cEvMidD_1::startBossStartDemo(int32_t boss) {
  if (boss == kBossId) setDemoFlag(kBossFlag);
  cTaskEvent::startBossStartDemo(boss);
}

void cEvMidD_1::startBossEndDemo(int32_t boss) {
  if (boss != kBossId) return cTaskEvent::startBossEndDemo(boss);
  clearDemoFlag(kBossFlag);
  startCoroutine(&cEvMidD_1::coBossEndDemo_MBsA02, nullptr, kEventPriority);
}

bool cEvMidD_1::coBossEndDemo_MBsA02(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    endBossEndDemo();
    return true;
  }
  QEL_CO_BEGIN();
  playDefaultBGMForBossEnd(*this);
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(kBossId));
  QEL_CO_END();
}

cEvMidD_2::cEvMidD_2(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) { addCamAreas(*this, kCamAreas); }

uint32_t cEvMidD_2::getEventNameHash() { return hashName("Area Mid D2"); }

void cEvMidD_2::onSkipRequest() { skipRunningEvent(*this, kD2SkipTable); }

void cEvMidD_2::startBossStartDemo(int32_t boss) {
  if (boss != kBossId) return cTaskEvent::startBossStartDemo(boss);
  setDemoFlag(kBossFlag);
  // The number has to be one of kD2SkipTable's, since a skip request looks the running event up
  // there. This boss isn't passed to the base class: the coroutine below takes the place of its
  // start demo.
  setEventNo(33);
  startCoroutine(&cEvMidD_2::coBossStartDemo_D_MBS_D02, nullptr, kEventPriority);
}

void cEvMidD_2::startBossEndDemo(int32_t boss) {
  if (boss != kBossId) return cTaskEvent::startBossEndDemo(boss);
  clearDemoFlag(kBossFlag);
  setEventNo(34);
  startCoroutine(&cEvMidD_2::coBossEndDemo_D_MBS_D02, nullptr, kEventPriority);
}

bool cEvMidD_2::coBossStartDemo_D_MBS_D02(QEL_CO_PARAMS) {
  // Closes the long meeting and the short one alike, as both have called beginDemo().
  if (coFrame->resume == -1) {
    endDemo();
    stopBGM(30.0f);
    endBossStartDemo();
    return true;
  }
  QEL_CO_BEGIN();
  beginDemo();
  // From the second meeting on only the boss's appearance plays. The flag is set before the talk,
  // so a meeting that was cut short counts as seen.
  if (checkGameFlag(128)) {
    QEL_CO_CALL(coBossAppearDemo);
    QEL_CO_RETURN();
  }
  setGameFlag(128);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  QEL_CO_CALL(coBossAppearDemo);
  queueRivalMeetingTurn(*this);
  // A skip can't cut this batch: the next one opens its picture on the dark screen it leaves, and
  // the player's turn has to happen in any case.
  EV_RUN_CMDS_UNSKIPPABLE();
  {
    using namespace evcmd;
    // evcmd:: is spelled out because in a member function the plain name finds the task's own
    // stopBGM() first, which acts at once instead of making a command.
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(kRivalBGM, kBGMSub, 30.0f));
    pushEvCmd(picture("Demo21", 29));
    pushEvCmd(bgWait(hashName("main")));
    pushEvCmd(talk(kTableD, "D-04", 1));
    pushEvCmd(waitTalk());
    pushEvCmd(wait(20.0f));
    pushEvCmd(bgClose(hashName("main")));
    // The fade in waits until the picture is gone, or the map would come back with it still up.
    pushEvCmd(bgWaitGone(hashName("main")));
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
  }
  EV_RUN_CMDS();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(33);
  QEL_CO_END();
}

bool cEvMidD_2::coBossEndDemo_D_MBS_D02(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    endDemo();
    endBossEndDemo();
    return true;
  }
  QEL_CO_BEGIN();
  beginDemo();
  // On a later defeat neither the talk nor the item demo plays; the exit step still ends both
  // demos.
  if (checkGameFlag(129)) QEL_CO_RETURN();
  setGameFlag(129);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  setGameFlag(248);
  {
    using namespace evcmd;
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    // The two are placed on the dark screen, at the same x and 72 apart in y (1072 and 1144).
    // Message 9 turns the player in eighths, so 2 is a quarter turn.
    pushEvCmd(workPosition("PlWork", 2704.0f, 1072.0f));
    pushEvCmd(workMessage("PlWork", 9, 2));
    pushEvCmd(workPosition("Castell", 2704.0f, 1144.0f));
    pushEvCmd(workMessage("Castell", 7, 1));
    pushEvCmd(wait(60.0f));
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
  }
  EV_RUN_CMDS_UNSKIPPABLE();
  pushEvCmd(evcmd::playBGM(kBossEndBGM, kBGMSub, 0.0f));
  pushEvCmd(evcmd::talk(kTableD, "D-05", 1));
  pushEvCmd(evcmd::waitTalk());
  // Only the tune and the talk are in this batch, so a skip cuts them and nothing else. The batch
  // after it, which hides the rival, still runs.
  EV_RUN_CMDS();
  {
    using namespace evcmd;
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(workMessage("Castell", 5, 0));
    pushEvCmd(wait(60.0f));
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
  }
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL(coEndTalkDemo);
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(kBossId));
  setSystemFlag(34);
  QEL_CO_END();
}
