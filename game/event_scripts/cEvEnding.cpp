/*
 * Plays the closing scenes, each as one coroutine that startEvent picks by number. A demo queues
 * camera, tune, picture and talk commands, runs them, and raises the system flag with its event's
 * number at the end. The end bit is not raised by the body but by exitEnding on the resume -1
 * pass, together with the end of demo mode. The scenes are linked by game flags: 159 keeps the bad
 * ending to one playing, and 168, set by the true ending, admits the epilogue.
 */
#include "game/event_scripts/cEvEnding.h"

#include "engine/core/object/QelSAchievement.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvScriptSteps.h"
#include "game/event_scripts/cEvSkipTable.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cEvEnding, cTaskEvent)

namespace {

constexpr cEvSkipEntry kSkipTable[] = {{64, 64}, {73, 73}, {74, 74}};
constexpr uint32_t kBGMSub = 0x8000, kFallSound = 0x4cd5412e, kFallSoundGroup = 0x8002;

}  // namespace

uint32_t cEvEnding::getEventNameHash() { return hashName("Ending"); }

bool cEvEnding::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cEvEnding::onSkipRequest() { skipRunningEvent(*this, kSkipTable); }

int32_t cEvEnding::startEvent(int32_t, int32_t number) {
  switch (number) {
    case 64: startCoroutine(&cEvEnding::coDemoBadEnding, nullptr, kEventPriority); return kStarted;
    case 73: startCoroutine(&cEvEnding::coDemoTrueEnding, nullptr, kEventPriority); return kStarted;
    case 74:
      // The bit may still be up from an earlier epilogue, and whoever waits for it would take the
      // new one as already over.
      clearDemoFlag(kOmakeEndBit);
      startCoroutine(&cEvEnding::coDemoOmake, nullptr, kEventPriority);
      return kStarted;
    default: return kNoSuchEvent;
  }
}

void cEvEnding::unlockAchievement(int32_t index) {
  // Without a scene or a game manager the unlock is silently left out.
  if (getScene() && getGameManager()) qelUnlockAchievement(index);
}

bool cEvEnding::exitEnding(int32_t endBit) {
  endDemo();
  stopBGM(30.0f);
  setDemoFlag(endBit);
  return true;
}

void cEvEnding::queueEndingClose() {
  pushEvCmd(evcmd::stopBGM(120.0f));
  pushEvCmd(evcmd::wait(120.0f));
  pushEvCmd(evcmd::wait(60.0f));
}

bool cEvEnding::coDemoBadEnding(QEL_CO_PARAMS) {
  // Both positions are read before coBeginTalkDemo and used after it, so they live in the
  // coroutine's frame; plain locals would not outlast the yields between.
  QEL_CO_LOCALS(QelVec3 lisme; QelVec3 hobb;);
  if (coFrame->resume == -1) return exitEnding(kBadEndBit);
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(159)) QEL_CO_RETURN();
  setGameFlag(159);
  setStopEvSeqAtOnce();
  L.lisme = getSetMarkerPos("NPC_LISME");
  L.hobb = getSetMarkerPos("NPC_HOBB");
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  {
    using namespace evcmd;
    pushEvCmd(cameraPosition(L.lisme.x, L.lisme.y, 1));
    pushEvCmd(playBGM(0x82d4ee8e, kBGMSub, 0.0f));
    pushEvCmd(wait(30.0f));
    pushTalk(*this, kBadTable, "BAD-01", 1);
    pushEvCmd(wait(30.0f));
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    // The camera jumps to the other marker while the screen is black, so the cut is not seen.
    pushEvCmd(cameraPosition(L.hobb.x, L.hobb.y, 0));
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(wait(30.0f));
    pushTalk(*this, kBadTable, "BAD-02", 1);
    pushEvCmd(wait(30.0f));
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    pushPictureOpen(*this, "Demo26");
    pushTalk(*this, kBadTable, "BAD-03", 1);
    // Moved back while the picture still covers the map, so that fade 37 uncovers the first place
    // again.
    pushEvCmd(cameraPosition(L.lisme.x, L.lisme.y, 0));
    pushPictureClose(*this);
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(wait(30.0f));
    pushTalk(*this, kBadTable, "BAD-04", 1);
    pushEvCmd(wait(30.0f));
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(wait(60.0f));
    pushEvCmd(playSE(kFallSound, kFallSoundGroup));
    pushEvCmd(wait(60.0f));
    // No fade 37 follows the last fade 36, so from here on the scene does not return to the map.
    pushTalk(*this, kBadTable, "BAD-05", 1);
    pushPictureTalk(*this, "Demo27", kBadTable, "BAD-06", 1);
    queueEndingClose();
  }
  EV_RUN_CMDS();
  QEL_CO_CALL(coEndTalkDemo);
  unlockAchievement(kBadAchievement);
  setSystemFlag(64);
  QEL_CO_END();
}

bool cEvEnding::coDemoTrueEnding(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitEnding(kTrueEndBit);
  QEL_CO_BEGIN();
  beginDemo();
  // Set without testing it first, so this ending can be played again, unlike event 64.
  setGameFlag(168);
  setStopEvSeqAtOnce();
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  pushEvCmd(evcmd::stopBGM(30.0f));
  pushEvCmd(evcmd::wait(30.0f));
  // A length of 1 makes the cut to black practically immediate; the 180 after it holds the black
  // for three seconds at 60 to the second.
  pushEvCmd(evcmd::fade(36, 1.0f));
  pushEvCmd(evcmd::waitFade());
  pushEvCmd(evcmd::wait(180.0f));
  EV_RUN_CMDS();
  // Unlocked on the black screen, before the talks.
  unlockAchievement(kTrueAchievement);
  {
    using namespace evcmd;
    pushTalk(*this, kTrueTable, "TRUE-01-1", 1);
    // The first talk is held in silence, since the old tune was stopped above; the new one starts
    // only with the picture.
    pushEvCmd(playBGM(0x6b45d4fd, kBGMSub, 0.0f));
    pushPictureTalk(*this, "Demo33", kTrueTable, "TRUE-01-2", 1);
    queueEndingClose();
  }
  EV_RUN_CMDS();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(73);
  QEL_CO_END();
}

bool cEvEnding::coDemoOmake(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitEnding(kOmakeEndBit);
  QEL_CO_BEGIN();
  beginDemo();
  // The epilogue wants 168, so it does not play before the true ending has started at least once.
  if (!checkGameFlag(168)) QEL_CO_RETURN();
  setGameFlag(169);
  setStopEvSeqAtOnce();
  {
    using namespace evcmd;
    pushEvCmd(wait(120.0f));
    pushEvCmd(playBGM(0xc65c2206, kBGMSub, 0.0f));
    pushEvCmd(wait(120.0f));
    pushEvCmd(playSE(kFallSound, kFallSoundGroup));
    pushEvCmd(wait(60.0f));
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    pushPictureTalk(*this, "Demo27", kTrueTable, "TRUE-02-1", 1);
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(0x2498884a, kBGMSub, 30.0f));
    pushPictureTalk(*this, "Demo34", kTrueTable, "TRUE-02-2", 1);
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(evcmd::stopBGM(60.0f));
    // The first wait covers the tune's fade of 60, the second adds one second of silence.
    pushEvCmd(wait(60.0f));
    pushEvCmd(wait(60.0f));
  }
  // The talk demo begins with the commands queued and runs them.
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  EV_RUN_CMDS();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(74);
  QEL_CO_END();
}
