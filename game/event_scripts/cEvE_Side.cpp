/*
 * Plays a chain of story demos as coroutines. startEvent lets a number through only when
 * guardHolds agrees, and each talk tests that guard again once it runs, because flags may have
 * changed since the request. A demo then sets its progress flag, queues tune, fade and talk
 * commands and has them run in batches. Event 0 plays nothing but arms mEventZeroFlag, which the
 * guards of 39, 40, 44 and 45 need and which later demos use up. A resume value of -1 leads to a
 * demo's exit step instead of its body.
 */
#include "game/event_scripts/cEvE_Side.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvNearPoint.h"
#include "game/event_scripts/cEvScriptSteps.h"
#include "game/event_scripts/cEvSkipTable.h"
#include "game/events/EvCmdSeqDemo.h"

QEL_DEFINE_DTI(cEvE_Side, cTaskEvent)

namespace {

constexpr cEvSkipEntry kSkipTable[] = {{36, 36}, {39, 39}, {40, 40}, {44, 44},
                                       {45, 45}, {46, 46}, {37, 37}, {38, 38}};
constexpr uint32_t kBGMSub = 0x8000, kAreaBGM = 0x64154459, kBossBGM = 0xc65c2206, kRestoreBGM = 0x51996ced;
constexpr uint32_t kTalkSound = 0xe7fe812f, kOtherTalkSound = 0xf2b63d1c, kItemSound = 0x23288313,
                   kKeySound = 0x37e0ffe5, kGroup = 0x8001;

}  // namespace

uint32_t cEvE_Side::getEventNameHash() { return hashName("Area E Side"); }

bool cEvE_Side::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updateNearPointFlag(*this, kNearX, kNearY, kNearBit);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cEvE_Side::onSkipRequest() {
  // The bit goes up only when skipRunningEvent answers true; coDemoE05 reads it to leave out its
  // last talk.
  if (skipRunningEvent(*this, kSkipTable)) setDemoFlag(kSkipBit);
}

// Events 36, 40, 44 and 46 test the flag they set themselves, so each plays once: 44 wants 139
// clear and then sets it. Event 39 sets 134, which is not tested, so it can repeat with each new
// event 0 until 302, 303 and 304 are all set and 40 takes its place. In the same way 45 gives way
// to 46 once 294 is set.
bool cEvE_Side::guardHolds(int32_t number) const {
  auto f = [this](int32_t flag) { return checkGameFlag(flag); };
  const bool zero = mEventZeroFlag != 0;
  const bool parts = f(302) && f(303) && f(304);
  switch (number) {
    case 36: return !f(131);
    case 39: return f(133) && zero && !parts;
    case 40: return f(133) && zero && parts && !f(135);
    case 44: return f(135) && zero && !f(139);
    case 45: return f(139) && zero && !f(294);
    case 46: return f(139) && f(294) && !f(141);
    default: return false;
  }
}

int32_t cEvE_Side::startEvent(int32_t, int32_t number) {
  if (number == 0) {
    mEventZeroFlag = 1;
    // Event 0 has changed state here, yet the answer is kNoSuchEvent because no coroutine was
    // started.
    return kNoSuchEvent;
  }
  static constexpr cEvStartRow<cEvE_Side> kRows[] = {
      {36, &cEvE_Side::coDemoE01, 32}, {39, &cEvE_Side::coDemoE04, 36}, {40, &cEvE_Side::coDemoE05, 35},
      {44, &cEvE_Side::coDemoE09, 34}, {45, &cEvE_Side::coDemoE10, 33}, {46, &cEvE_Side::coDemoE11, 32}};
  return guardHolds(number) ? startRowEvent(*this, kRows, number) : kNoSuchEvent;
}

void cEvE_Side::startBossStartDemo(int32_t boss) {
  if (!startOwnBossDemo(*this, {kBossId, kBossFlag, 37, &cEvE_Side::coBossStartDemo_E_MBS_E01}, boss,
                        cEvBossDemoKind::kStart))
    cTaskEvent::startBossStartDemo(boss);
}

void cEvE_Side::startBossEndDemo(int32_t boss) {
  if (!startOwnBossDemo(*this, {kBossId, kBossFlag, 38, &cEvE_Side::coBossEndDemo_E_MBS_E01}, boss,
                        cEvBossDemoKind::kEnd))
    cTaskEvent::startBossEndDemo(boss);
}

bool cEvE_Side::coDemoE01(QEL_CO_PARAMS) {
  // Handled before QEL_CO_BEGIN, so nothing of the body runs on the exit pass. The false goes with
  // a talk that leaves the tune alone; the demos that change it pass true.
  if (coFrame->resume == -1) return exitTalkDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  if (!guardHolds(36)) QEL_CO_RETURN();
  setGameFlag(131);
  QEL_CO_CALL_ARGS(coCommonTalk, new QelCoArgscoCommonTalk(kTable, "E-01", 131, 36));
  QEL_CO_END();
}

bool cEvE_Side::coTuneTalk(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsTuneTalk);
  beginDemo();
  if (!guardHolds(A.number)) QEL_CO_RETURN();
  setGameFlag(A.gameFlag);
  // Flag 171 stays up from this talk until coDemoE11 clears it.
  if (A.number == 44) setGameFlag(171);
  // Cleared only after the guard has read it; another playing needs another event 0.
  mEventZeroFlag = 0;
  pushEvCmd(evcmd::stopBGM(30.0f));
  pushEvCmd(evcmd::playBGM(kAreaBGM, kBGMSub, 30.0f));
  QEL_CO_CALL_ARGS(coCommonTalk, new QelCoArgscoCommonTalk(kTable, A.label, A.gameFlag, A.number));
  QEL_CO_END();
}

bool cEvE_Side::coDemoE04(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coTuneTalk, new QelCoArgsTuneTalk(39, "E-04", 134));
  QEL_CO_END();
}

bool cEvE_Side::coDemoE09(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coTuneTalk, new QelCoArgsTuneTalk(44, "E-09", 139));
  QEL_CO_END();
}

bool cEvE_Side::coDemoE10(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coTuneTalk, new QelCoArgsTuneTalk(45, "E-10", 140));
  QEL_CO_END();
}

bool cEvE_Side::coDemoE05(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  if (!guardHolds(40)) QEL_CO_RETURN();
  setGameFlag(135);
  // A skip of an earlier event may have left the bit up, which would drop E-05-4 from a talk
  // nobody skipped.
  clearDemoFlag(kSkipBit);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  mEventZeroFlag = 0;
  // Set before the first batch runs, so skipping the talk cannot lose it.
  setGameFlag(279);
  {
    using namespace evcmd;
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(kAreaBGM, kBGMSub, 30.0f));
    // The last argument is 0 while the next part follows after just a sound, and 1 on the part
    // that ends the run.
    pushTalk(*this, kTable, "E-05-1", 0);
    pushEvCmd(playSE(kTalkSound, kGroup));
    pushTalk(*this, kTable, "E-05-2", 0);
    pushEvCmd(playSE(kTalkSound, kGroup));
    pushTalk(*this, kTable, "E-05-3", 1);
  }
  EV_RUN_CMDS();
  // The message has a batch of its own that cannot be skipped, so the player sees it even after
  // skipping the talk.
  pushItemMessage(*this, kItemSound, "MAP_E-03");
  EV_RUN_CMDS_UNSKIPPABLE();
  if (!checkDemoFlag(kSkipBit)) {
    pushTalk(*this, kTable, "E-05-4", 1);
    EV_RUN_CMDS();
  }
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(40);
  QEL_CO_END();
}

bool cEvE_Side::coDemoE11(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  if (!guardHolds(46)) QEL_CO_RETURN();
  setGameFlag(141);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  mEventZeroFlag = 0;
  setGameFlag(297);
  clearGameFlag(171);
  {
    using namespace evcmd;
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(kAreaBGM, kBGMSub, 30.0f));
    pushTalk(*this, kTable, "E-11-1", 0);
    pushEvCmd(playSE(kTalkSound, kGroup));
    pushTalk(*this, kTable, "E-11-2", 0);
    pushEvCmd(playSE(kTalkSound, kGroup));
    pushTalk(*this, kTable, "E-11-3", 1);
  }
  EV_RUN_CMDS();
  pushItemMessage(*this, kKeySound, "KEY_10");
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(46);
  QEL_CO_END();
}

bool cEvE_Side::coBossStartDemo_E_MBS_E01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossStartDemo(*this);
  QEL_CO_BEGIN();
  EV_BOSS_TALK_ONCE(132);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  // The boss demo uses up a pending event 0 as well, so the next talk that needs one has to wait
  // for a new one.
  mEventZeroFlag = 0;
  {
    using namespace evcmd;
    pushTalk(*this, kTable, "E-02-1", 1);
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(kAreaBGM, kBGMSub, 30.0f));
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    pushPictureOpen(*this, "Demo22");
    pushTalk(*this, kTable, "E-02-2", 0);
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(kBossBGM, kBGMSub, 30.0f));
    pushTalk(*this, kTable, "E-02-3", 1);
    pushPictureClose(*this);
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    pushTalk(*this, kTable, "E-02-4", 1);
  }
  EV_RUN_CMDS();
  QEL_CO_CALL(coBossAppearDemo);
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(37);
  QEL_CO_END();
}

bool cEvE_Side::coBossEndFaceOff(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Opens the guards of events 39 and 40, which both want 133.
  setGameFlag(133);
  setRestoreBGM(static_cast<int32_t>(kRestoreBGM), static_cast<int32_t>(kBGMSub));
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  pushFaceOff(*this, {"PlWork", 2648.0f, 1712.0f, true}, {"MBS_OYLA", 2760.0f, 1712.0f, false});
  // Player and boss must be in place before the talk, hence no skip: they stand at x 2648 and
  // 2760, 112 apart on the same height.
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL_ARGS(coWait, new QelCoArgscoWait(60.0f));
  QEL_CO_END();
}

bool cEvE_Side::coBossEndDemo_E_MBS_E01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossEndDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  // A repeated win stops here, before anyone is moved and before the item demo at the end.
  if (checkGameFlag(133)) QEL_CO_RETURN();
  QEL_CO_CALL(coBossEndFaceOff);
  mEventZeroFlag = 0;
  setGameFlag(314);
  {
    using namespace evcmd;
    pushEvCmd(playBGM(kBossEndBGM, kBGMSub, 0.0f));
    pushTalk(*this, kTable, "E-03-1", 1);
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(wait(30.0f));
    pushEvCmd(wait(60.0f));
    pushTalk(*this, kTable, "E-03-2", 0);
    pushEvCmd(playBGM(kAreaBGM, kBGMSub, 0.0f));
    pushTalk(*this, kTable, "E-03-3", 0);
    pushEvCmd(playSE(kTalkSound, kGroup));
    pushTalk(*this, kTable, "E-03-4", 0);
    pushEvCmd(playSE(kOtherTalkSound, kGroup));
    pushTalk(*this, kTable, "E-03-5", 1);
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    // Spoken over the black screen, between fade 36 and fade 37.
    pushTalk(*this, kTable, "E-03-6", 1);
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    pushTalk(*this, kTable, "E-03-7", 1);
  }
  EV_RUN_CMDS();
  pushItemMessage(*this, kItemSound, "SPIRAL");
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(38);
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(kBossId));
  QEL_CO_END();
}
