/*
 * Plays area C's talks and boss demos as coroutines, for a side view and a top view. An event
 * number or a boss id picks the coroutine, which queues event commands, runs them and then marks a
 * system flag. Game flags keep a talk from playing twice; they are set before the talk begins, so
 * a talk cut short still counts as played. Each demo coroutine first tests for a resume value of
 * -1, the stop call, and leaves through an exit helper without touching its body.
 */
#include "game/event_scripts/cEvC.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvScriptSteps.h"
#include "game/event_scripts/cEvSkipTable.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkWorkBs03CameraTarget.h"

QEL_DEFINE_DTI(cEvC_Side, cTaskEvent)
QEL_DEFINE_DTI(cEvC_Top, cTaskEvent)

namespace {

// Each pair is an event number and the system flag its demo sets at the end; here the two are
// equal.
constexpr cEvSkipEntry kSideSkipTable[] = {{24, 24}, {25, 25}, {27, 27}, {28, 28}};
constexpr cEvSkipEntry kTopSkipTable[] = {{26, 26}};
constexpr uint32_t kBGMSub = 0x8000, kBossBGM = 0xc65c2206, kRestoreBGM = 0x227b39cb;
constexpr uint32_t kTalkSound = 0xf2b63d1c, kTalkSoundGroup = 0x8001;

}  // namespace

// Any link from scene to event states may be null; the rectangle is then simply not registered and
// the script is still built.
cEvC_Side::cEvC_Side(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {
  cGameManager* game = getScene() ? getGameManager() : nullptr;
  EvCmdSeq::cDemo* controller = game ? game->getDemo() : nullptr;
  if (cEventStateControl* states = controller ? controller->getEventStates() : nullptr)
    states->addCamLimitArea(kCamLimit, kCamLimit);
}

cEvC_Side::~cEvC_Side() { mCameraTarget.reset(); }

uint32_t cEvC_Side::getEventNameHash() { return hashName("Area C Side"); }

bool cEvC_Side::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cEvC_Side::onSkipRequest() { skipRunningEvent(*this, kSideSkipTable); }

// Events 27 and 28 have no row here, because the boss demos start by boss id and not by number.
int32_t cEvC_Side::startEvent(int32_t, int32_t number) {
  static constexpr cEvStartRow<cEvC_Side> kRows[] = {{24, &cEvC_Side::coDemoC01, kEventPriority},
                                                    {25, &cEvC_Side::coDemoC02, kEventPriority}};
  // Each talk plays once.
  if ((number == 24 && checkGameFlag(119)) || (number == 25 && checkGameFlag(120))) return kNoSuchEvent;
  return startRowEvent(*this, kRows, number);
}

// A boss the helper does not take goes on to the base class, so other bosses keep the common
// handling.
void cEvC_Side::startBossStartDemo(int32_t boss) {
  if (!startOwnBossDemo(*this, {kBossId, kBossFlag, 27, &cEvC_Side::coBossStartDemo_C_BS03},
                        boss, cEvBossDemoKind::kStart))
    cTaskEvent::startBossStartDemo(boss);
}

void cEvC_Side::startBossEndDemo(int32_t boss) {
  if (!startOwnBossDemo(*this, {kBossId, kBossFlag, 28, &cEvC_Side::coBossEndDemo_C_BS03}, boss, cEvBossDemoKind::kEnd))
    cTaskEvent::startBossEndDemo(boss);
}

// The cast is unchecked, so mCameraTarget must hold nothing but what startCameraPan puts there.
// The result is null once the target is gone.
cGmkWorkBs03CameraTarget* cEvC_Side::cameraTarget() const {
  return static_cast<cGmkWorkBs03CameraTarget*>(mCameraTarget.get());
}

bool cEvC_Side::coDemoC01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(119)) QEL_CO_RETURN();
  setGameFlag(119);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  {
    using namespace evcmd;
    // The first two parts pass 0 and only the last passes 1, so the three play as one run with a
    // sound between them.
    pushTalk(*this, kTable, "C-01-1", 0);
    pushEvCmd(playSE(kTalkSound, kTalkSoundGroup));
    pushTalk(*this, kTable, "C-01-2", 0);
    pushEvCmd(playSE(kTalkSound, kTalkSoundGroup));
    pushTalk(*this, kTable, "C-01-3", 1);
  }
  EV_RUN_CMDS();
  QEL_CO_CALL(coEndTalkDemo);
  // Reached only when the talk has run to its end; the stop call returns long before this.
  setSystemFlag(24);
  QEL_CO_END();
}

bool cEvC_Side::coDemoC02(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(120)) QEL_CO_RETURN();
  setGameFlag(120);
  // Run together with the talk by the common talk.
  pushEvCmd(evcmd::stopBGM(30.0f));
  pushEvCmd(evcmd::playBGM(kBossBGM, kBGMSub, 30.0f));
  QEL_CO_CALL_ARGS(coCommonTalk, new QelCoArgscoCommonTalk(kTable, "C-02", 120, 25));
  QEL_CO_END();
}

// Only a weak pointer outlives this function, so the script does not keep the target alive and
// must expect it to vanish.
void cEvC_Side::startCameraPan() {
  cGmkWorkBs03CameraTarget::SPtr target = cGmkWorkBs03CameraTarget::create();
  mCameraTarget = target.get();
  if (target) target->startMove(cGmkWorkBs03CameraTarget::kMoveBs03);
}

void cEvC_Side::endCameraPan() {
  if (cGmkWorkBs03CameraTarget* target = cameraTarget()) target->startMove(cGmkWorkBs03CameraTarget::kMoveRemove);
}

bool cEvC_Side::coBossStartDemo_C_BS03(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    // The stop can come before, during or after the pan; endCameraPan does nothing when there is
    // no target.
    endCameraPan();
    return exitBossStartDemo(*this);
  }
  QEL_CO_BEGIN();
  EV_BOSS_TALK_ONCE(122);
  startCameraPan();
  QEL_CO_CALL(coBossAppearDemo);
  endCameraPan();
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  {
    using namespace evcmd;
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(kBossBGM, kBGMSub, 30.0f));
    pushEvCmd(wait(60.0f));
    pushTalk(*this, kTable, "C-04", 1);
    // The wait is as long as the fade, 30, so the talk demo ends when the boss tune has faded.
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(wait(30.0f));
  }
  EV_RUN_CMDS();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(27);
  QEL_CO_END();
}

bool cEvC_Side::coBossEndDemo_C_BS03(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossEndDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  setRestoreBGM(static_cast<int32_t>(kRestoreBGM), static_cast<int32_t>(kBGMSub));
  pushEvCmd(evcmd::playBGM(kBossEndBGM, kBGMSub, 0.0f));
  EV_RUN_CMDS();
  // The item demo comes ahead of the flag test, so it plays even if the talk was already heard;
  // the return then skips only the talk and its flags.
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(kBossId));
  if (checkGameFlag(123)) QEL_CO_RETURN();
  setGameFlag(123);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  setGameFlag(250);
  pushTalk(*this, kTable, "C-05-1", 0);
  pushEvCmd(evcmd::playSE(kTalkSound, kTalkSoundGroup));
  pushTalk(*this, kTable, "C-05-2", 1);
  EV_RUN_CMDS();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(28);
  QEL_CO_END();
}

// ---- Top view ----

uint32_t cEvC_Top::getEventNameHash() { return hashName("Area C Top"); }

bool cEvC_Top::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cEvC_Top::onSkipRequest() { skipRunningEvent(*this, kTopSkipTable); }

// The top view has no start demo of its own: it sets the boss's demo flag and the base class runs
// in either case.
void cEvC_Top::startBossStartDemo(int32_t boss) {
  if (boss == kBossId) setDemoFlag(kBossFlag);
  cTaskEvent::startBossStartDemo(boss);
}

void cEvC_Top::startBossEndDemo(int32_t boss) {
  if (!startOwnBossDemo(*this, {kBossId, kBossFlag, 26, &cEvC_Top::coBossEndDemo_C_MBS_C01},
                        boss, cEvBossDemoKind::kEnd))
    cTaskEvent::startBossEndDemo(boss);
}

bool cEvC_Top::coBossEndDemo_C_MBS_C01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossEndDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  pushEvCmd(evcmd::playBGM(kBossEndBGM, kBGMSub, 0.0f));
  // Running the queue here starts the end tune before the item demo instead of leaving it to wait
  // for the talk's commands.
  EV_RUN_CMDS();
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(kBossId));
  if (checkGameFlag(121)) QEL_CO_RETURN();
  setGameFlag(121);
  setGameFlag(313);
  QEL_CO_CALL_ARGS(coCommonTalk, new QelCoArgscoCommonTalk("demo_area_c.tb2", "C-03", 121, 26));
  QEL_CO_END();
}
