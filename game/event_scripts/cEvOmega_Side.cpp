/*
 * Plays the story demos of one area as coroutines that queue commands in batches and yield until a
 * batch has ended. startEvent picks the coroutine by event number; onSkipRequest sets a skip bit
 * and stops the running commands, after which the coroutine passes over its optional batches but
 * still runs its closing steps. During event 68 a skip may also have to put the player into the
 * vehicle, which skipPlacement does and a demo-flag bit records. The links to the warning and the
 * camera target let the skip and exit paths reach what a demo created.
 */
#include "game/event_scripts/cEvOmega_Side.h"

#include <bit>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvScriptSteps.h"
#include "game/event_scripts/cEvSkipTable.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/EvCmdSeqEventSequence.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkWorkBs03CameraTarget.h"
#include "game/hud/cHudBossWarning.h"
#include "game/players/cPlSLisme.h"

QEL_DEFINE_DTI(cEvOmega_Side, cTaskEvent)

namespace {

constexpr cEvSkipEntry kSkipTable[] = {{65, 65}, {68, 68}, {69, 69}, {71, 71}, {72, 72}, {70, 70}};
constexpr uint32_t kBGMSub = 0x8000, kSoundGroup = 0x8001;
constexpr const char* kOmelleMarker = "DEMO_APPEAR_OMELLE";

}  // namespace

cEvOmega_Side::cEvOmega_Side(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {
  cGameManager* game = getScene() ? getGameManager() : nullptr;
  // With a warp present, the gate's look is set as soon as the task is made, following the
  // player-group flag.
  if (game && game->mWarp) showWarpGate(isPlayerGroupFlag());
  addCamAreas(*this, kCamAreas);
}

cEvOmega_Side::~cEvOmega_Side() {
  mItem.reset();
  mWarning.reset();
  mCameraTarget.reset();
}

uint32_t cEvOmega_Side::getEventNameHash() { return hashName("Area Omega Side"); }

void cEvOmega_Side::showWarpGate(bool open) {
  QelSScrollEng* scrolls = QelSScrollEng::getInstance();
  if (QelScroll* scroll = scrolls ? scrolls->stageScroll() : nullptr)
    scroll->startSequence(hashName(open ? "Warp_open_A" : "Warp_close_A"));
}

bool cEvOmega_Side::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // A boot number that is unknown, blocked by its guard or 158 does not return kStarted and leaves
  // the event number alone. The endless loop keeps main running after that.
  if (startEvent(mBootWord, mBootEvent) == kStarted) setEventNo(mBootEvent);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

int32_t cEvOmega_Side::startEvent(int32_t, int32_t number) {
  // guard is the game flag that blocks a repeat; -1 means that no flag does.
  struct Row {
    int32_t event, guard;
    bool (cEvOmega_Side::*coroutine)(QEL_CO_PARAMS);
  };
  static constexpr Row kRows[] = {
      {65, 160, &cEvOmega_Side::coDemoOmega01}, {68, 163, &cEvOmega_Side::coDemoOmega04},
      {69, 164, &cEvOmega_Side::coDemoOmega05}, {71, 166, &cEvOmega_Side::coDemoOmega07},
      {72, -1, &cEvOmega_Side::coDemoOmega08},
  };
  // Starts the reward drop but still answers kNoSuchEvent, so main does not record 158 as the
  // running event.
  if (number == 158) {
    startCoroutine(&cEvOmega_Side::coDemoGnrtOmegaSide, nullptr, kEventPriority + 1);
    return kNoSuchEvent;
  }
  for (const Row& row : kRows) {
    if (row.event != number) continue;
    // Event 65, for example, is refused once flag 160 is set, which coDemoOmega01 does near its
    // start.
    if (row.guard >= 0 && checkGameFlag(row.guard)) return kNoSuchEvent;
    // This demo has no guard flag; a member blocks the repeat instead, so the block lasts no
    // longer than this task object.
    if (row.coroutine == &cEvOmega_Side::coDemoOmega08) {
      if (mFinalePlayed) return kNoSuchEvent;
      mFinalePlayed = true;
    }
    startCoroutine(row.coroutine, nullptr, kEventPriority);
    return kStarted;
  }
  return kNoSuchEvent;
}

void cEvOmega_Side::onSkipRequest() {
  EvCmdSeq::cDemo* demo = getDemo();
  const int32_t running = EvCmdSeq::getRunningEventNo(demo);
  if (!isEventSkippable(*this, kSkipTable, running)) return;
  // Set before stopEvCmd, so that a coroutine resuming after the stopped batch already sees the
  // skip.
  setDemoFlag(kSkipBit);
  if (QelTask* warning = mWarning.get()) warning->setKill(true);
  // The placement depends on the talk window's value: at 1 a helper coroutine waits for it to
  // reach 3, at 2 it happens at once. For other values it is left to coDemoOmega04, which checks
  // kBoardedBit near its end.
  if (checkDemoFlag(6) && running == 68) {
    const EvCmdSeq::cEventSequence* sequence = getEventSequence();
    const int32_t window = sequence ? sequence->getTalkWindowValue() : 0;
    if (window == 1) startCoroutine(&cEvOmega_Side::coDemoOmega04Skip, nullptr, kEventPriority - 1);
    else if (window == 2) skipPlacement();
  }
  stopEvCmd();
}

// Does in one step what the cut commands would have done, then sets kBoardedBit so that
// coDemoOmega04 does not place the player again. Boarding and the bit do not depend on the demo
// controller being there.
void cEvOmega_Side::skipPlacement() {
  EvCmdSeq::cDemo* demo = getDemo();
  const QelVec3 marker = getSetMarkerPos(kOmelleMarker);
  if (demo) {
    demo->sendWorkMessage(hashName("SORRIM"), 5, 0);
    // The coordinates travel as raw float bits, not rounded numbers: 1.0f is sent as 0x3F800000.
    demo->sendWorkMessage(hashName("PlWork"), 2, std::bit_cast<uint32_t>(marker.x), std::bit_cast<uint32_t>(marker.y));
    demo->sendWorkMessage(hashName("PlWork"), 3, 0);
  }
  enterVehicle(getPlayer());
  setDemoFlag(kBoardedBit);
}

void cEvOmega_Side::startCameraTargetMove(int32_t move) {
  // The cast is unchecked, so mCameraTarget must never be given an object of another type. An
  // empty link makes this a no-op.
  if (auto* target = static_cast<cGmkWorkBs03CameraTarget*>(mCameraTarget.get())) target->startMove(move);
}

bool cEvOmega_Side::coDemoGnrtOmegaSide(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  dropRushItem(*this, mItem, kItem);
  QEL_CO_END();
}

bool cEvOmega_Side::coDemoOmega01(QEL_CO_PARAMS) {
  // A resume value of -1 is handled ahead of QEL_CO_BEGIN, so the clean-up runs wherever the
  // coroutine had stopped.
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  setRestoreBGM(static_cast<int32_t>(0x3d306c97u), static_cast<int32_t>(kBGMSub));
  if (checkGameFlag(160)) QEL_CO_RETURN();
  // Set before the talk, so a skipped talk counts as played too.
  setGameFlag(160);
  // A bit left over from an earlier skipped demo would make this one pass over its own batches.
  clearDemoFlag(kSkipBit);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  {
    using namespace evcmd;
    const uint32_t main = hashName("main");
    pushTalk(*this, kTable, "OMEGA-01-1", 0);
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(bgCreate(main, "Demo04.osb", hashName("open"), 29, 0));
    pushEvCmd(bgWait(main));
    pushTalk(*this, kTable, "OMEGA-01-2", 1);
    pushEvCmd(wait(20.0f));
    pushEvCmd(bgTrack(main, hashName("close")));
    pushEvCmd(bgWait(main));
    pushEvCmd(bgClose(main));
    pushEvCmd(bgWaitGone(main));
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    pushTalk(*this, kTable, "OMEGA-01-3", 1);
  }
  EV_RUN_CMDS();
  // Kept outside the skip test and run unskippably, so PlWork gets this message even when the talk
  // is cut short.
  pushEvCmd(evcmd::workMessage("PlWork", 7, 1));
  EV_RUN_CMDS_UNSKIPPABLE();
  if (!checkDemoFlag(kSkipBit)) {
    pushTalk(*this, kTable, "OMEGA-01-4", 1);
    runEvCmd();
  }
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(65);
  // Requested after both flags are set, so that the save can include them.
  if (cGameManager* game = getScene() ? getGameManager() : nullptr) game->mAutoSaveRequest = 1;
  QEL_CO_END();
}

// Checks the window once per resume and places the player when it reads 3. A vanished sequence
// also ends the wait, so the coroutine cannot hang on it.
bool cEvOmega_Side::coDemoOmega04Skip(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      const EvCmdSeq::cEventSequence* sequence = getEventSequence();
      if (!sequence || sequence->getTalkWindowValue() == 3) break;
    }
    QEL_CO_YIELD();
  }
  skipPlacement();
  QEL_CO_END();
}

bool cEvOmega_Side::coDemoOmega04(QEL_CO_PARAMS) {
  // Kept in the coroutine frame because an ordinary local would not survive a yield.
  QEL_CO_LOCALS(QelVec3 marker;);
  if (coFrame->resume == -1) {
    endDemo();
    // An interrupted demo must not leave its camera target or its music behind.
    startCameraTargetMove(cGmkWorkBs03CameraTarget::kMoveRemove);
    restoreBGM(0.0f, 30.0f);
    return true;
  }
  QEL_CO_BEGIN();
  L.marker = getSetMarkerPos(kOmelleMarker);
  beginDemo();
  // With the talk already played, just the boss's appearance is shown.
  if (checkGameFlag(163)) {
    QEL_CO_CALL(coBossAppearDemo);
    QEL_CO_RETURN();
  }
  setGameFlag(163);
  setGameFlag(305);
  clearDemoFlag(kSkipBit);
  // The bit must start clear: a stale one would suppress the fallback placement near the end and
  // leave the player outside the vehicle.
  clearDemoFlag(kBoardedBit);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  moveParkedVehicle(getPlayer(), L.marker);
  {
    // Created before the batch below, whose first message addresses it by name. The local pointer
    // ends with this block; mCameraTarget is what later steps use.
    cGmkWorkBs03CameraTarget::SPtr target = cGmkWorkBs03CameraTarget::create();
    mCameraTarget = target.get();
  }
  {
    using namespace evcmd;
    pushEvCmd(workMessage(cGmkWorkBs03CameraTarget::kDemoName, 7, 4));
    pushEvCmd(wait(60.0f));
    pushEvCmd(workMessage("SORRIM", 7, 0));
    pushEvCmd(wait(180.0f));
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(0x4c862ac8, kBGMSub, 30.0f));
    pushTalk(*this, kTable, "OMEGA-04-1", 1);
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(wait(30.0f));
  }
  EV_RUN_CMDS();
  // Tested again so that a skip during the first batch does not bring up a warning that
  // onSkipRequest has already had its chance to kill.
  if (!checkDemoFlag(kSkipBit)) {
    {
      cHudBossWarning::SPtr warning = cHudBossWarning::create(kFirstFormId);
      mWarning = warning.get();
    }
    pushEvCmd(evcmd::wait(210.0f));
    runEvCmd();
  }
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  if (!checkDemoFlag(kSkipBit)) {
    // On the normal path the warning is removed here, after its wait of 210; on a skip
    // onSkipRequest has done it.
    if (QelTask* warning = mWarning.get()) warning->setKill(true);
    using namespace evcmd;
    const char* camera = cGmkWorkBs03CameraTarget::kDemoName;
    pushTalk(*this, kTable, "OMEGA-04-2", 1);
    pushEvCmd(workMessage("PlWork", 7, 3));
    pushEvCmd(workMessage(camera, 7, 5));
    pushEvCmd(wait(360.0f));
    pushEvCmd(workFacing("SORRIM", true));
    pushEvCmd(wait(30.0f));
    pushEvCmd(playBGM(0x0d096eb9, kBGMSub, 0.0f));
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    pushPictureTalk(*this, "Demo28", kTable, "OMEGA-04-3", 1);
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    pushTalk(*this, kTable, "OMEGA-04-4", 0);
    pushEvCmd(workFacing("PlWork", false));
    pushTalk(*this, kTable, "OMEGA-04-5", 1);
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(playSE(0xa5ec6b38, kSoundGroup));
    pushEvCmd(workMessage("SORRIM", 5, 0));
    pushEvCmd(wait(60.0f));
    pushTalk(*this, kTable, "OMEGA-04-6", 1);
    pushEvCmd(wait(60.0f));
    pushPictureOpen(*this, "Demo28");
    pushTalk(*this, kTable, "OMEGA-04-7", 1);
    pushEvCmd(workFacing("PlWork", true));
    pushPictureClose(*this);
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    pushTalk(*this, kTable, "OMEGA-04-8", 1);
    pushEvCmd(workMessage("PlWork", 7, 4));
    pushEvCmd(wait(45.0f));
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(0x2498884a, kBGMSub, 30.0f));
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    // The batch ends with this picture still open, and the next block closes it after the
    // boarding.
    pushPictureOpen(*this, "Demo29");
    pushTalk(*this, kTable, "OMEGA-04-9", 1);
    runEvCmd();
  }
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  if (!checkDemoFlag(kSkipBit)) {
    // Boarding is a direct call, not a queued command, so it has to wait until the batch has
    // ended. It falls between the two fades.
    enterVehicle(getPlayer());
    setDemoFlag(kBoardedBit);
    using namespace evcmd;
    pushEvCmd(workFacing("PlWork", false));
    pushPictureClose(*this);
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    runEvCmd();
  }
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  // Reached without the bit when a skip cut the demo before any placement. The player is then
  // placed between two fades, and both runs are unskippable so that a further skip cannot break
  // the sequence.
  if (!checkDemoFlag(kBoardedBit)) {
    pushEvCmd(evcmd::fade(36, 30.0f));
    pushEvCmd(evcmd::waitFade());
    pushEvCmd(evcmd::wait(60.0f));
    EV_RUN_CMDS_UNSKIPPABLE();
    skipPlacement();
    pushEvCmd(evcmd::fade(37, 30.0f));
    pushEvCmd(evcmd::waitFade());
    EV_RUN_CMDS_UNSKIPPABLE();
  }
  QEL_CO_CALL(coEndTalkDemo);
  // The system flag carries the event's number and is set after the talk has been closed, whether
  // or not it was skipped.
  setSystemFlag(68);
  QEL_CO_END();
}

bool cEvOmega_Side::coDemoOmega05(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    endDemo();
    // Done on the exit path, so the gate opens even if the demo is broken off.
    showWarpGate(true);
    return true;
  }
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(164)) {
    QEL_CO_CALL(coBossAppearDemo);
    QEL_CO_RETURN();
  }
  setGameFlag(164);
  clearDemoFlag(kSkipBit);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  // Set ahead of the first batch, so a skip cannot lose it.
  setGameFlag(261);
  pushTalk(*this, kTable, "OMEGA-05-1", 1);
  EV_RUN_CMDS();
  {
    using namespace evcmd;
    // True if at least one work in the player group casts to cPlSLisme. Without a game manager or
    // a group it stays false and the shorter sequence runs.
    bool lisme = false;
    if (cGameManager* game = getScene() ? getGameManager() : nullptr)
      if (cWorkGroup* players = game->getWorkGroup(cWorkGroup::kPlayers))
        players->forEach([&](QelWorkBase* work) { lisme = lisme || cPlSLisme::dtiCast(work) != nullptr; });
    if (lisme) {
      // The waits here add up to 120 + 18 + 18 = 156, against 120 in the other branch. Both send
      // NPC Hobb its message after the first wait.
      pushEvCmd(workMessage("PlWork", 7, 2));
      pushEvCmd(wait(120.0f));
      pushEvCmd(workMessage("PlWork", 7, 0));
      pushEvCmd(wait(18.0f));
      pushEvCmd(workMessage("NPC Hobb", 5, 0));
      pushEvCmd(workMessage("PlWork", 7, 1));
      pushEvCmd(wait(18.0f));
    } else {
      pushEvCmd(workMessage("PlWork", 7, 0));
      pushEvCmd(wait(120.0f));
      pushEvCmd(workMessage("NPC Hobb", 5, 0));
    }
  }
  // Whichever branch was queued runs in full even after a skip, so the messages to PlWork and NPC
  // Hobb are not lost; just the closing talk below is optional.
  EV_RUN_CMDS_UNSKIPPABLE();
  if (!checkDemoFlag(kSkipBit)) {
    using namespace evcmd;
    pushTalk(*this, kTable, "OMEGA-05-2", 0);
    pushEvCmd(playSE(0xf2b63d1c, kSoundGroup));
    pushTalk(*this, kTable, "OMEGA-05-3", 0);
    pushEvCmd(playSE(0xf2b63d1c, kSoundGroup));
    pushTalk(*this, kTable, "OMEGA-05-4", 1);
    runEvCmd();
  }
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(69);
  QEL_CO_END();
}
