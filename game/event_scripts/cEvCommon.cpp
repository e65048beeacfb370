/*
 * Plays area A's two shared talks and the receiver talks, which show a picture over a faded
 * screen. An event number selects either a coroutine of its own or, through a table of runs, the
 * default receiver talk. Both receiver routes build a record of pictures, flags and steps and hand
 * it to coRecvTalk, which turns the steps into event commands and waits for them to finish. Skip
 * requests go by the running event's number, so the skip tables must cover the same events as
 * startEvent.
 */
#include "game/event_scripts/cEvCommon.h"

#include <array>
#include <cstdio>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvSkipTable.h"
#include "game/events/EvCmdSeqDemo.h"

QEL_DEFINE_DTI(cEvCommon, cTaskEvent)

namespace {

constexpr const char* kAreaTable = "demo_area_a.tb2";
constexpr float kFadeFrames = 30.0f, kAfterTalkWait = 20.0f;
// Added to the event number to get the game flag that marks a talk as heard: events 75 to 149 use
// flags 173 to 247.
constexpr int32_t kHeardFlagOffset = 98;
constexpr uint32_t kSoundCall = 0xed29ad62, kSoundAlarm = 0x4cd5412e;

// Event number, then the system flag its talk sets, which is one lower here: event 5 passes 4 to
// coAreaTalk.
constexpr cEvSkipEntry kAreaSkipTable[] = {{5, 4}, {6, 5}};

// The 74 entries are the events 75 to 149 without 139, which has no talk. Since the table is built
// at compile time, a range with more events would write past the array and fail to compile; one
// with fewer would leave zero entries at the end.
constexpr std::array<cEvSkipEntry, 74> makeRecvSkipTable() {
  std::array<cEvSkipEntry, 74> out{};
  size_t i = 0;
  for (int32_t n = cEvCommon::kFirstRecvTalk; n <= cEvCommon::kLastRecvTalk; ++n)
    if (n != cEvCommon::kNoRecvTalk) out[i++] = {n, n};
  return out;
}
constexpr std::array<cEvSkipEntry, 74> kRecvSkipTable = makeRecvSkipTable();

// Runs of receiver talks of the table: labels count up from `number` in
// two digits after the prefix; the pictures by package number.
struct RecvRun {
  // Both ends are included.
  int32_t first, last;
  const char* file;
  const char* prefix;
  // The label number of the first event in the run, not an event number.
  int32_t number;
  int32_t vehicle, pilot;
};
// A run ends where the pictures or label series change or a dedicated event comes between. Labels
// count across the gap: event 138 is RCV-BS12, 140 is RCV-BS14, and RCV-BS15 belongs to dedicated
// event 141. No two runs overlap, so the first match is the only one.
constexpr RecvRun kRecvRuns[] = {
    {75, 76, "demo_area_a.tb2", "RCV-A-", 1, 10, 16},
    {78, 78, "demo_area_b.tb2", "RCV-B-", 2, 10, 14},
    {80, 80, "demo_area_c.tb2", "RCV-C-", 2, 12, 15},
    {81, 81, "demo_area_c.tb2", "RCV-C-", 3, 10, 16},
    {83, 83, "demo_area_d.tb2", "RCV-D-", 2, 10, 16},
    {84, 84, "demo_area_e.tb2", "RCV-E-", 1, 10, 16},
    {85, 85, "demo_area_e.tb2", "RCV-E-", 2, 10, 14},
    {86, 87, "demo_area_f.tb2", "RCV-F-", 1, 10, 16},
    {89, 89, "demo_area_g.tb2", "RCV-G-", 1, 13, 15},
    {90, 92, "demo_area_omega.tb2", "RCV-OMEGA", 1, 29, 29},
    {94, 96, "demo_receiver.tb2", "RCV_COMMON", 1, 11, 17},
    {97, 97, "demo_receiver.tb2", "RCV_COMMON", 4, 12, 15},
    {98, 116, "demo_receiver.tb2", "RCV-DORRAN", 1, 10, 16},
    {117, 126, "demo_receiver.tb2", "RCV-VANTOR", 1, 10, 16},
    {127, 138, "demo_receiver.tb2", "RCV-BS", 1, 13, 15},
    {140, 140, "demo_receiver.tb2", "RCV-BS", 14, 13, 15},
    {142, 145, "demo_receiver.tb2", "RCV-BS", 16, 13, 15},
    {146, 147, "demo_receiver.tb2", "RCV-BS", 20, 29, 29},
    {149, 149, "demo_receiver.tb2", "RCV-BS", 23, 19, 19},
};

using Step = cEvCommon::cRecvStep;
// A step is either a sound, with a nonzero first field and the rest ignored, or a talk. Only the
// last talk of each list closes the window.
constexpr Step kStepsB01[] = {{kSoundCall, nullptr, nullptr, 0}, {0, "demo_area_b.tb2", "RCV-B-01", 1}};
constexpr Step kStepsC01[] = {{0, "demo_area_c.tb2", "RCV-C-01-1", 0},
                              {kSoundCall, nullptr, nullptr, 0},
                              {0, "demo_area_c.tb2", "RCV-C-01-2", 0},
                              {kSoundCall, nullptr, nullptr, 0},
                              {0, "demo_area_c.tb2", "RCV-C-01-3", 1}};
constexpr Step kStepsD01[] = {
    {0, "demo_area_d.tb2", "RCV-D-01-1", 0}, {kSoundCall, nullptr, nullptr, 0}, {0, "demo_area_d.tb2", "RCV-D-01-2", 1}};
constexpr Step kStepsF03[] = {{kSoundAlarm, nullptr, nullptr, 0}, {0, "demo_area_f.tb2", "RCV-F-03", 1}};
constexpr Step kStepsOmega04[] = {{kSoundCall, nullptr, nullptr, 0},
                                  {0, "demo_area_omega.tb2", "RCV-OMEGA04-1", 0},
                                  {kSoundCall, nullptr, nullptr, 0},
                                  {0, "demo_area_omega.tb2", "RCV-OMEGA04-2", 1}};
constexpr Step kStepsBs15[] = {{0, "demo_receiver.tb2", "RCV-BS15-1", 0},
                               {kSoundAlarm, nullptr, nullptr, 0},
                               {0, "demo_receiver.tb2", "RCV-BS15-2", 1}};
constexpr Step kStepsBs22[] = {{0, "demo_receiver.tb2", "RCV-BS22-1", 0},
                               {kSoundCall, nullptr, nullptr, 0},
                               {0, "demo_receiver.tb2", "RCV-BS22-2", 1}};

struct Dedicated {
  int32_t event;
  int32_t vehicle, pilot;
  const Step* steps;
  size_t count;
};
// The array's length is deduced, so the count follows when steps are added or removed.
template <size_t N>
constexpr Dedicated dedicated(int32_t event, int32_t vehicle, int32_t pilot, const Step (&steps)[N]) {
  return {event, vehicle, pilot, steps, N};
}
// An event listed here also needs a case in startEvent and a coroutine made by the macro below;
// without the case it would be looked up in the runs, which leave it out, and be refused.
constexpr Dedicated kDedicated[] = {
    dedicated(77, 10, 16, kStepsB01),     dedicated(79, 12, 15, kStepsC01),  dedicated(82, 13, 16, kStepsD01),
    dedicated(88, 10, 14, kStepsF03),     dedicated(93, 29, 29, kStepsOmega04), dedicated(141, 13, 15, kStepsBs15),
    dedicated(148, 19, 19, kStepsBs22),
};

// The package "DemoNN.osb" with its track "DemoNN" and palette "DemoNN.osp".
void setPicture(std::string& osb, std::string& track, std::string& osp, int32_t number) {
  char stem[16];
  // Two digits are a minimum, so 9 would give "Demo09" and 16 gives "Demo16". Even the longest int
  // fits: 4 letters, 11 characters and the terminator make 16.
  std::snprintf(stem, sizeof stem, "Demo%02d", number);
  osb = std::string(stem) + ".osb";
  track = stem;
  osp = std::string(stem) + ".osp";
}

void fillRecord(cEvCommon::QelCoArgsRecvTalk& r, int32_t number, int32_t vehicle, int32_t pilot) {
  r.mHeardFlag = number + kHeardFlagOffset;
  // The system flag is the event number itself, as in the receiver skip table.
  r.mSystemFlag = number;
  setPicture(r.mVehicleOsb, r.mVehicleTrack, r.mVehicleOsp, vehicle);
  setPicture(r.mPilotOsb, r.mPilotTrack, r.mPilotOsp, pilot);
}

cEvCommon::QelCoArgsRecvTalkSteps* dedicatedTalk(int32_t number) {
  // A number without a row comes back as a record with no steps, so the callers must pass only
  // events from the table.
  auto* r = new cEvCommon::QelCoArgsRecvTalkSteps;
  for (const Dedicated& d : kDedicated)
    if (d.event == number) {
      fillRecord(*r, number, d.vehicle, d.pilot);
      r->mSteps.assign(d.steps, d.steps + d.count);
    }
  return r;
}

// The record's own talk, closing the window.
cEvCommon::QelCoArgsRecvTalkSteps* defaultTalk(const cEvCommon::QelCoArgsRecvTalk& talk) {
  auto* r = new cEvCommon::QelCoArgsRecvTalkSteps;
  // Assigning through the base reference copies the pictures, flags, file and label; the steps
  // belong to the derived record and are filled in next.
  static_cast<cEvCommon::QelCoArgsRecvTalk&>(*r) = talk;
  r->mSteps = {{0, nullptr, nullptr, 1}};
  return r;
}

// bgCreate takes 0 for no track or no palette animation, so an empty name must not go through the
// hash.
uint32_t hashOrZero(const std::string& text) { return text.empty() ? 0 : hashName(text.c_str()); }

}  // namespace

// On a match the whole record is filled in; otherwise the result is false and the record is left
// as it was.
bool cEvCommon::findRecvTalk(int32_t number, QelCoArgsRecvTalk& out) {
  for (const RecvRun& run : kRecvRuns) {
    if (number < run.first || number > run.last) continue;
    char label[32];
    // For event 100, in the run from 98 numbered from 1, this gives 1 + (100 - 98) = 3 and the
    // label "RCV-DORRAN03".
    std::snprintf(label, sizeof label, "%s%02d", run.prefix, run.number + (number - run.first));
    out.mFile = run.file;
    out.mLabel = label;
    fillRecord(out, number, run.vehicle, run.pilot);
    return true;
  }
  return false;
}

bool cEvCommon::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

uint32_t cEvCommon::getEventNameHash() { return hashName("Common"); }

void cEvCommon::onSkipRequest() {
  if (skipRunningEvent(*this, kAreaSkipTable)) return;
  EvCmdSeq::cDemo* demo = getDemo();
  // A receiver talk is considered only after the area talks and only while demo flag 7 is set; its
  // number is read from mRunningSecondEvent.
  if (!demo || !checkDemoFlag(7)) return;
  if (isEventSkippable(*this, kRecvSkipTable, demo->mRunningSecondEvent)) stopEvCmd();
}

int32_t cEvCommon::startEvent(int32_t, int32_t number) {
  // These numbers must be caught first, as none of them lies in a run.
  switch (number) {
    case 5: startCoroutine(&cEvCommon::coDemoA04, nullptr, kEventPriority); return kStarted;
    case 6: startCoroutine(&cEvCommon::coDemoA05, nullptr, kEventPriority); return kStarted;
    case 77: startCoroutine(&cEvCommon::coRecvTalkB01, nullptr, kEventPriority); return kStarted;
    case 79: startCoroutine(&cEvCommon::coRecvTalkC01, nullptr, kEventPriority); return kStarted;
    case 82: startCoroutine(&cEvCommon::coRecvTalkD01, nullptr, kEventPriority); return kStarted;
    case 88: startCoroutine(&cEvCommon::coRecvTalkF03, nullptr, kEventPriority); return kStarted;
    case 93: startCoroutine(&cEvCommon::coRecvTalkOmega04, nullptr, kEventPriority); return kStarted;
    case 141: startCoroutine(&cEvCommon::coRecvTalkBs15, nullptr, kEventPriority); return kStarted;
    case 148: startCoroutine(&cEvCommon::coRecvTalkBs22, nullptr, kEventPriority); return kStarted;
    default: break;
  }
  auto* record = new QelCoArgsRecvTalk;
  // Held from the start so that the record is released when no run has the number.
  QelCoArgs::SPtr hold(record);
  if (!findRecvTalk(number, *record)) return kNoSuchEvent;
  startCoroutine(&cEvCommon::coRecvTalkDefault, record, kEventPriority);
  return kStarted;
}

// ---- Area A's shared talks ----

bool cEvCommon::coAreaTalk(QEL_CO_PARAMS) {
  // The stop call must be answered ahead of the body; it closes the demo that beginDemo opened.
  if (coFrame->resume == -1) {
    endDemo();
    return true;
  }
  QEL_CO_BEGIN_ARGS(QelCoArgsAreaTalk);
  beginDemo();
  if (checkGameFlag(A.gameFlag)) QEL_CO_RETURN();
  // Marked before the talk, so one that is stopped midway does not play again.
  setGameFlag(A.gameFlag);
  QEL_CO_CALL_ARGS(coCommonTalk, new QelCoArgscoCommonTalk(kAreaTable, A.label, A.gameFlag, A.systemFlag));
  QEL_CO_END();
}

bool cEvCommon::coDemoA04(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coAreaTalk, new QelCoArgsAreaTalk("A-04", 99, 4));
  QEL_CO_END();
}

bool cEvCommon::coDemoA05(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coAreaTalk, new QelCoArgsAreaTalk("A-05", 100, 5));
  QEL_CO_END();
}

// ---- Receiver talks ----

bool cEvCommon::coRecvTalkDefault(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsRecvTalk);
  // defaultTalk makes a copy, so the called coroutine gets a record of its own and this one's
  // stays untouched.
  QEL_CO_CALL_ARGS(coRecvTalk, defaultTalk(A));
  QEL_CO_END();
}

// Each dedicated event gets a member function without arguments for startEvent to start; the
// record is built only when that coroutine runs.
#define QEL_EV_DEDICATED_TALK(Name, number)                  \
  bool cEvCommon::Name(QEL_CO_PARAMS) {                      \
    QEL_CO_BEGIN();                                          \
    QEL_CO_CALL_ARGS(coRecvTalk, dedicatedTalk(number));     \
    QEL_CO_END();                                            \
  }
QEL_EV_DEDICATED_TALK(coRecvTalkB01, 77)
QEL_EV_DEDICATED_TALK(coRecvTalkC01, 79)
QEL_EV_DEDICATED_TALK(coRecvTalkD01, 82)
QEL_EV_DEDICATED_TALK(coRecvTalkF03, 88)
QEL_EV_DEDICATED_TALK(coRecvTalkOmega04, 93)
QEL_EV_DEDICATED_TALK(coRecvTalkBs15, 141)
QEL_EV_DEDICATED_TALK(coRecvTalkBs22, 148)
#undef QEL_EV_DEDICATED_TALK

bool cEvCommon::coRecvTalk(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    endRecvTalk();
    return true;
  }
  QEL_CO_BEGIN_ARGS(QelCoArgsRecvTalkSteps);
  beginRecvTalk();
  // The flag only records that the talk was heard. Unlike the area talks, a receiver talk plays
  // again when requested.
  if (!checkGameFlag(A.mHeardFlag)) setGameFlag(A.mHeardFlag);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(false));
  {
    using namespace evcmd;
    // These locals are used up inside the block, before the coroutine next yields, so none of them
    // has to survive a yield.
    const uint32_t key = hashName("main");
    // Read once while the commands are built, so the picture does not change if the player's state
    // changes during the talk.
    const bool vehicle = isPlayerVehicle();
    const std::string& osb = vehicle ? A.mVehicleOsb : A.mPilotOsb;
    const std::string& track = vehicle ? A.mVehicleTrack : A.mPilotTrack;
    const std::string& osp = vehicle ? A.mVehicleOsp : A.mPilotOsp;
    // The order hides the change: the picture is made only after the fade out has finished, and it
    // must be gone before the fade in starts.
    pushEvCmd(fade(kFadeOut, kFadeFrames));
    pushEvCmd(waitFade());
    pushEvCmd(bgCreate(key, osb.c_str(), hashOrZero(track), kPictureLayer, hashOrZero(osp)));
    pushEvCmd(bgWait(key));
    for (const cRecvStep& step : A.mSteps) {
      // A sound is not waited for, so the next talk opens while it may still be playing.
      if (step.mSound) {
        pushEvCmd(playSE(step.mSound, kSoundGroup));
        continue;
      }
      // A step without a file is the record's own talk.
      pushEvCmd(talk(step.mFile ? step.mFile : A.mFile.c_str(), step.mLabel ? step.mLabel : A.mLabel.c_str(),
                     step.mClose));
      // Without this wait the following sound or talk would be issued while this talk is still on
      // screen.
      pushEvCmd(waitTalk());
    }
    pushEvCmd(wait(kAfterTalkWait));
    pushEvCmd(bgClose(key));
    pushEvCmd(bgWaitGone(key));
    pushEvCmd(fade(kFadeIn, kFadeFrames));
    pushEvCmd(waitFade());
  }
  // Nothing queued above has played until this call; the loop then yields each time until the
  // whole list is done.
  runEvCmd();
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(A.mSystemFlag);
  QEL_CO_END();
}
