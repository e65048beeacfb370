/*
 * Plays the stage select's talks, each guarded by a game flag so that it is heard once. Main
 * starts the first one itself when the player exists; the others come through startEvent. Events
 * 10 and 11 have coroutines of their own, while the seven arrivals are rows of one table: a small
 * wrapper per event finds its row and hands it to coArrival, which queues the music, picture and
 * talk. The system flag tied to each event is what the skip table tests.
 */
#include "game/event_scripts/cEvStageSelect.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvScriptSteps.h"
#include "game/event_scripts/cEvSkipTable.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cEvStageSelect, cTaskEvent)

namespace {

constexpr cEvSkipEntry kSkipTable[] = {{10, 9},  {11, 10}, {12, 11}, {20, 20}, {29, 29},
                                       {30, 30}, {35, 35}, {43, 43}, {57, 57}};
constexpr uint32_t kTalkSound = 0xf2b63d1c, kGroup = 0x8001;
constexpr int32_t kPictureLayer = 29;

// Each row gives the event, the game flag that marks it heard, the system flag set at its end, the
// picture, the table and the labels. The system flag must be the one kSkipTable pairs with the
// event: event 12 sets flag 11 and kSkipTable has {12, 11}. A mismatch would tie the skip to
// another demo.
constexpr cEvStageSelect::cArrival kArrivals[] = {
    {12, 106, 11, "Demo12", "demo_area_a.tb2", {"A-11", nullptr}},
    {20, 115, 20, "Demo12", "demo_area_b.tb2", {"B-08", nullptr}},
    {29, 124, 29, "Demo11", "demo_area_c.tb2", {"C-06-1", "C-06-2"}},
    {30, 125, 30, nullptr, "demo_area_d.tb2", {"D-01", nullptr}},
    {35, 130, 35, "Demo13", "demo_area_d.tb2", {"D-06", nullptr}},
    {43, 138, 43, "Demo11", "demo_area_e.tb2", {"E-08", nullptr}},
    {57, 152, 57, "Demo12", "demo_area_f.tb2", {"F-11", nullptr}},
};

}  // namespace

const cEvStageSelect::cArrival* cEvStageSelect::findArrival(int32_t event) {
  for (const cArrival& a : kArrivals)
    if (a.event == event) return &a;
  return nullptr;
}

uint32_t cEvStageSelect::getEventNameHash() { return hashName("Stage select"); }

bool cEvStageSelect::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      cGameManager* game = getGameManager();
      if (game && game->getPlayer()) break;
    }
    QEL_CO_YIELD();
  }
  // Started without startEvent and so without its flag test; coDemoA09 tests game flag 104 itself
  // and returns when it is set.
  startCoroutine(&cEvStageSelect::coDemoA09, nullptr, kEventPriority);
  setEventNo(kFirstTalkEvent);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cEvStageSelect::onSkipRequest() { skipRunningEvent(*this, kSkipTable); }

int32_t cEvStageSelect::startEvent(int32_t, int32_t number) {
  if (number == 10 || number == 11) {
    if (checkGameFlag(number == 10 ? 104 : 105)) return kNoSuchEvent;
    startCoroutine(number == 10 ? &cEvStageSelect::coDemoA09 : &cEvStageSelect::coDemoA10, nullptr, kEventPriority);
    return kStarted;
  }
  const cArrival* a = findArrival(number);
  if (!a || checkGameFlag(a->gameFlag)) return kNoSuchEvent;
  // The rows must cover the events of kArrivals: one found there but absent here would pass the
  // flag test and still answer kNoSuchEvent.
  static constexpr cEvStartRow<cEvStageSelect> kRows[] = {
      {12, &cEvStageSelect::coDemoA11, kEventPriority}, {20, &cEvStageSelect::coDemoB08, kEventPriority},
      {29, &cEvStageSelect::coDemoC06, kEventPriority}, {30, &cEvStageSelect::coDemoD01, kEventPriority},
      {35, &cEvStageSelect::coDemoD06, kEventPriority}, {43, &cEvStageSelect::coDemoE08, kEventPriority},
      {57, &cEvStageSelect::coDemoF11, kEventPriority}};
  return startRowEvent(*this, kRows, number);
}

bool cEvStageSelect::coDemoA09(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(104)) QEL_CO_RETURN();
  setGameFlag(104);
  QEL_CO_CALL_ARGS(coCommonTalk, new QelCoArgscoCommonTalk("demo_area_a.tb2", "A-09", 104, 9));
  QEL_CO_END();
}

bool cEvStageSelect::coDemoA10(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(105)) QEL_CO_RETURN();
  setGameFlag(105);
  pushEvCmd(evcmd::playSE(kTalkSound, kGroup));
  QEL_CO_CALL_ARGS(coCommonTalk, new QelCoArgscoCommonTalk("demo_area_a.tb2", "A-10", 105, 10));
  QEL_CO_END();
}

bool cEvStageSelect::coArrival(QEL_CO_PARAMS) {
  // This coroutine has no exit step of its own; the wrapper that calls it has one. The row is used
  // without a null test, so callers must pass an event findArrival knows.
  QEL_CO_BEGIN_ARGS(QelCoArgsArrival);
  beginDemo();
  if (checkGameFlag(A.arrival->gameFlag)) QEL_CO_RETURN();
  setGameFlag(A.arrival->gameFlag);
  setStopEvSeqAtOnce();
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  {
    using namespace evcmd;
    const cArrival& a = *A.arrival;
    if (!a.picture) {
      // Without a picture the talk plays on a screen faded out, and it
      // stays so.
      pushEvCmd(evcmd::stopBGM(30.0f));
      pushEvCmd(playBGM(0xc65c2206, kBGMSub, 30.0f));
      pushEvCmd(fade(36, 1.0f));
      pushEvCmd(waitFade());
      pushEvCmd(talk(a.file, a.labels[0], 1));
      pushEvCmd(waitTalk());
    } else {
      pushEvCmd(evcmd::stopBGM(30.0f));
      pushEvCmd(playBGM(kArrivalBGM, kBGMSub, 30.0f));
      pushEvCmd(picture(a.picture, kPictureLayer));
      pushEvCmd(bgWait(hashName("main")));
      // Only event 29 has a second label: C-06-1 plays with close 0 so that the window stays open,
      // the sound follows, and C-06-2 closes it.
      if (a.labels[1]) {
        pushEvCmd(talk(a.file, a.labels[0], 0));
        pushEvCmd(waitTalk());
        pushEvCmd(playSE(kTalkSound, kGroup));
        pushEvCmd(talk(a.file, a.labels[1], 1));
      } else {
        pushEvCmd(talk(a.file, a.labels[0], 1));
      }
      pushEvCmd(waitTalk());
      pushEvCmd(wait(20.0f));
      pushEvCmd(bgClose(hashName("main")));
      pushEvCmd(bgWaitGone(hashName("main")));
    }
  }
  EV_RUN_CMDS();
  QEL_CO_CALL(coEndTalkDemo);
  // Reached only after the whole sequence, whereas the game flag was set at the start: a demo
  // stopped halfway counts as heard but does not set this flag.
  setSystemFlag(A.arrival->systemFlag);
  QEL_CO_END();
}

// Makes one arrival's coroutine. Its exit branch leaves demo mode and stops the tune however
// coArrival ended, even when the game flag made it return at once.
#define EV_STAGE_SELECT_ARRIVAL(name, event)                                   \
  bool cEvStageSelect::name(QEL_CO_PARAMS) {                                   \
    if (coFrame->resume == -1) {                                               \
      endDemo();                                                               \
      stopBGM(30.0f);                                                          \
      return true;                                                             \
    }                                                                          \
    QEL_CO_BEGIN();                                                            \
    QEL_CO_CALL_ARGS(coArrival, new QelCoArgsArrival(findArrival(event)));     \
    QEL_CO_END();                                                              \
  }

EV_STAGE_SELECT_ARRIVAL(coDemoA11, 12)
EV_STAGE_SELECT_ARRIVAL(coDemoB08, 20)
EV_STAGE_SELECT_ARRIVAL(coDemoC06, 29)
EV_STAGE_SELECT_ARRIVAL(coDemoD01, 30)
EV_STAGE_SELECT_ARRIVAL(coDemoD06, 35)
EV_STAGE_SELECT_ARRIVAL(coDemoE08, 43)
EV_STAGE_SELECT_ARRIVAL(coDemoF11, 57)
