/*
 * Plays area B's arrival talk and the demos before and after boss 02, and registers the camera
 * limit near the arena. Both boss calls offer the boss to startOwnBossDemo first and fall back to
 * the base class when it declines. The start demo keeps a weak pointer to the camera target, which
 * has to be removed on the normal path and on the exit path alike. A skip is remembered in a demo
 * flag, which the end demo reads to leave out its second talk.
 */
#include "game/event_scripts/cEvB_Side.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvScriptSteps.h"
#include "game/event_scripts/cEvSkipTable.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventStateControl.h"
#include "game/gimmicks/cGmkWorkBs03CameraTarget.h"

QEL_DEFINE_DTI(cEvB_Side, cTaskEvent)

namespace {

// Event number and final system flag: 13 ends with 12, while the boss events 18 and 19 use their
// own numbers.
constexpr cEvSkipEntry kSkipTable[] = {{13, 12}, {18, 18}, {19, 19}};
constexpr uint32_t kStoryBGM = 0x34f71137, kSecondTalkBGM = 0x2498884a, kRestoreBGM = 0xaec203a;
constexpr QelVec3 kZudrelPos(10648.0f, 1952.0f, 0.0f);
constexpr const char* kZudrel = "Demo Zudrel";

// The demo character's set kind 0xA0000, creation byte 2.
cEmSpawnParam zudrelSpawn() {
  cEmSpawnParam p;
  p.category = 10;
  p.number = 0;
  p.args[0] = 2;
  return p;
}

}  // namespace

// Both arrays must have room for four floats. A map height of 5000 gives a limit bottom of 4376
// and an area from y 4040 to 4520.
void cEvB_Side::camLimit(float h, float limit[4], float area[4]) {
  const float l[4] = {0.0f, 0.0f, 0.0f, h - 624.0f};
  const float a[4] = {9984.0f, h - 960.0f, 11648.0f, h - 480.0f};
  for (int i = 0; i < 4; ++i) {
    limit[i] = l[i];
    area[i] = a[i];
  }
}

cEvB_Side::cEvB_Side(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {
  cEventStateControl* states = demo ? demo->getEventStates() : nullptr;
  if (!states) return;
  QelSScrollEng* scrolls = QelSScrollEng::getInstance();
  const QelScroll* scroll = scrolls ? scrolls->stageScroll() : nullptr;
  float limit[4], area[4];
  // Without a stage scroll the height counts as 0, which puts the area at y -960 to -480.
  camLimit(scroll ? scroll->getMapHeight() : 0.0f, limit, area);
  states->addCamLimitArea(limit, area);
}

cEvB_Side::~cEvB_Side() { mCameraTarget.reset(); }

uint32_t cEvB_Side::getEventNameHash() { return hashName("Area B Side"); }

bool cEvB_Side::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cEvB_Side::onSkipRequest() {
  // Raised only when skipRunningEvent reports true, so a request that skipped nothing leaves no
  // mark for coBossEndDemo_B_BS02.
  if (skipRunningEvent(*this, kSkipTable)) setDemoFlag(kSkipBit);
}

int32_t cEvB_Side::startEvent(int32_t, int32_t number) {
  // A talk already heard is answered like an unknown number, and no coroutine starts.
  if (number != 13 || checkGameFlag(107)) return kNoSuchEvent;
  startCoroutine(&cEvB_Side::coDemoB01, nullptr, kEventPriority);
  return kStarted;
}

void cEvB_Side::startBossStartDemo(int32_t boss) {
  if (!startOwnBossDemo(*this, {kBossId, kBossFlag, kBossStartEvent, &cEvB_Side::coBossStartDemo_B_BS02},
                        boss, cEvBossDemoKind::kStart))
    cTaskEvent::startBossStartDemo(boss);
}

void cEvB_Side::startBossEndDemo(int32_t boss) {
  if (!startOwnBossDemo(*this, {kBossId, kBossFlag, kBossEndEvent, &cEvB_Side::coBossEndDemo_B_BS02},
                        boss, cEvBossDemoKind::kEnd))
    cTaskEvent::startBossEndDemo(boss);
}

cGmkWorkBs03CameraTarget* cEvB_Side::cameraTarget() const {
  // The pointer is stored as a plain QelObject; the cast holds because coBossStartDemo_B_BS02
  // stores nothing but a camera target in it. Once the target is gone this gives null.
  return static_cast<cGmkWorkBs03CameraTarget*>(mCameraTarget.get());
}

void cEvB_Side::removeCameraTarget() {
  if (cGmkWorkBs03CameraTarget* target = cameraTarget()) target->startMove(cGmkWorkBs03CameraTarget::kMoveRemove);
  // With the pointer cleared, a second call finds no target and sends no second move.
  mCameraTarget.reset();
}

bool cEvB_Side::coDemoB01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(107)) QEL_CO_RETURN();
  setGameFlag(107);
  QEL_CO_CALL_ARGS(coCommonTalk, new QelCoArgscoCommonTalk(kTable, "B-01", 107, 12));
  QEL_CO_END();
}

bool cEvB_Side::coBossStartDemo_B_BS02(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    // The exit path never reaches the removal further down, so it has to do it here.
    removeCameraTarget();
    return exitBossStartDemo(*this);
  }
  QEL_CO_BEGIN();
  EV_BOSS_TALK_ONCE(113);
  pushEvCmd(evcmd::stopBGM(30.0f));
  pushEvCmd(evcmd::playBGM(kBossBGM, kBGMSub, 30.0f));
  EV_RUN_CMDS_UNSKIPPABLE();
  {
    // The strong pointer ends with this block, before the next coroutine call; from then on the
    // script holds the target only weakly.
    cGmkWorkBs03CameraTarget::SPtr target = cGmkWorkBs03CameraTarget::create();
    mCameraTarget = target.get();
    if (target) target->startMove(cGmkWorkBs03CameraTarget::kMoveBs02);
  }
  QEL_CO_CALL(coBossAppearDemo);
  pushEvCmd(evcmd::wait(300.0f));
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  {
    using namespace evcmd;
    // Once the top view's second story talk has been heard a second talk
    // follows with its own tune.
    if (checkGameFlag(111)) {
      // B-06-4 passes 0 here because another talk follows, and 1 in the other branch, where it is
      // the last.
      pushEvCmd(talk(kTable, "B-06-4", 0));
      pushEvCmd(waitTalk());
      pushEvCmd(evcmd::stopBGM(30.0f));
      pushEvCmd(playBGM(kSecondTalkBGM, kBGMSub, 30.0f));
      pushEvCmd(talk(kTable, "B-06-SP", 1));
    } else {
      pushEvCmd(talk(kTable, "B-06-4", 1));
    }
    pushEvCmd(waitTalk());
  }
  EV_RUN_CMDS();
  removeCameraTarget();
  pushEvCmd(evcmd::wait(30.0f));
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(18);
  QEL_CO_END();
}

bool cEvB_Side::coBossEndDemo_B_BS02(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossEndDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  // Clears a mark left by an earlier skip, so that the test before B-07-2 sees only skips made
  // during this demo.
  clearDemoFlag(kSkipBit);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  {
    using namespace evcmd;
    // Player, boss and Zudrel stand 32 apart at x 10584, 10616 and 10648. These placements come
    // before the test of flag 114, so they are made even when the talk has been heard.
    pushEvCmd(workPosition("PlWork", 10584.0f, 1952.0f));
    pushEvCmd(workFacing("PlWork", true));
    pushEvCmd(workPosition("BS02", 10616.0f, 1952.0f));
    pushEvCmd(spawnWork(kZudrel, kZudrelPos, zudrelSpawn()));
    pushEvCmd(workFacing(kZudrel, false));
    pushEvCmd(wait(60.0f));
    pushEvCmd(fade(39, 30.0f));
    pushEvCmd(waitFade());
  }
  EV_RUN_CMDS_UNSKIPPABLE();
  // Set ahead of the branch, so both ways out of the demo have it.
  setRestoreBGM(static_cast<int32_t>(kRestoreBGM), static_cast<int32_t>(kBGMSub));
  if (checkGameFlag(114)) {
    // The talk demo was begun above, so this short way out must end it too.
    QEL_CO_CALL(coEndTalkDemo);
    QEL_CO_RETURN();
  }
  // Event 21 of the top-view script becomes possible through this flag.
  setGameFlag(114);
  pushEvCmd(evcmd::stopBGM(30.0f));
  pushEvCmd(evcmd::playBGM(kStoryBGM, kBGMSub, 30.0f));
  pushEvCmd(evcmd::talk(kTable, "B-07-1", 1));
  pushEvCmd(evcmd::waitTalk());
  EV_RUN_CMDS();
  pushEvCmd(evcmd::fade(36, 30.0f));
  pushEvCmd(evcmd::waitFade());
  pushEvCmd(evcmd::wait(60.0f));
  // Zudrel goes between the two fades, in a list run as unskippable, so skipping the talk does not
  // leave the character standing.
  pushEvCmd(evcmd::workRemove(kZudrel));
  EV_RUN_CMDS_UNSKIPPABLE();
  // After a skip in the first talk the second is left out, but the closing fade and the steps
  // after it still run.
  if (!checkDemoFlag(kSkipBit)) {
    pushEvCmd(evcmd::talk(kTable, "B-07-2", 1));
    pushEvCmd(evcmd::waitTalk());
    EV_RUN_CMDS();
  }
  pushEvCmd(evcmd::fade(37, 30.0f));
  pushEvCmd(evcmd::waitFade());
  EV_RUN_CMDS();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(19);
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(kBossId));
  QEL_CO_END();
}
