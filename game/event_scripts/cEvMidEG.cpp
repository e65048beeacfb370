/*
 * Runs the middle areas of E and G and the guardian area from notices. A boss notice raises or
 * clears the fight's demo flag, sets an event number where the demo can be skipped, and starts a
 * coroutine; bosses without a demo here go to cTaskEvent. A game flag lets a talk play in full
 * once, and the exit step, taken when resume is -1, closes the demo on each way out. Scenes are
 * cut into batches: what must happen runs unskippable, and in three scripts a skip also raises a
 * demo flag that makes the end demo leave out its later talk.
 */
#include "game/event_scripts/cEvMidEG.h"

#include <span>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvMidACD.h"
#include "game/event_scripts/cEvScriptSteps.h"
#include "game/event_scripts/cEvSkipTable.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/gimmicks/cGmkWorkBs03CameraTarget.h"

QEL_DEFINE_DTI(cEvMidE_1, cTaskEvent)
QEL_DEFINE_DTI(cEvMidE_2, cTaskEvent)
QEL_DEFINE_DTI(cEvMidE_3, cTaskEvent)
QEL_DEFINE_DTI(cEvMidG_1, cTaskEvent)
QEL_DEFINE_DTI(cEvMidG_2, cTaskEvent)
QEL_DEFINE_DTI(cEvMidG_3, cTaskEvent)
QEL_DEFINE_DTI(cEvMidG_4, cTaskEvent)
QEL_DEFINE_DTI(cEvMid_Grd, cTaskEvent)

namespace {

constexpr const char* kTableD = "demo_area_d.tb2";
constexpr const char* kTableE = "demo_area_e.tb2";
constexpr const char* kTableG = "demo_area_g.tb2";
constexpr uint32_t kBGMSub = 0x8000, kRivalBGM = 0x4c862ac8, kRivalSecondBGM = 0x0d096eb9;
constexpr uint32_t kSoundGroup = 0x8001;

// The numbers in these tables have to match the ones the scripts give to setEventNo(), or a skip
// request won't find the running demo.
constexpr cEvSkipEntry kE3SkipTable[] = {{41, 41}, {42, 42}};
constexpr cEvSkipEntry kG1SkipTable[] = {{58, 58}, {59, 59}};
constexpr cEvSkipEntry kG3SkipTable[] = {{60, 60}, {61, 61}};
constexpr cEvSkipEntry kG4SkipTable[] = {{62, 62}, {63, 63}};
constexpr cEvSkipEntry kGrdSkipTable[] = {{31, 31}, {32, 32}};

// The bit the fight of the boss holds, -1 when the table has none.
int32_t bitOf(std::span<const cEvBossBit> table, int32_t boss) {
  // The first row with the boss wins. Bit 0 would be a valid answer, so callers test for bit >= 0
  // and not for a non-zero value.
  for (const cEvBossBit& b : table)
    if (b.boss == boss) return b.bit;
  return -1;
}

// The skip of a script with a skip bit: the bit tells the end demos to
// leave out their remaining talk.
void skipWithBit(cTaskEvent& task, std::span<const cEvSkipEntry> table, int32_t bit) {
  // Asked first, so that a request during an event that can't be skipped neither raises the bit
  // nor stops the commands.
  if (!isEventSkippable(task, table, EvCmdSeq::getRunningEventNo(task.getDemo()))) return;
  // Raised before the commands stop: the coroutine waiting for them goes on after that and reads
  // the bit.
  task.setDemoFlag(bit);
  task.stopEvCmd();
}

cTaskEvent::QelCoArgscoCommonTalkBossStart* bossTalk(const char* file, const char* label, int32_t flag,
                                                      int32_t systemFlag, int32_t bgm, bool appearAfterTalk) {
  // The tune and its second number are given together or not at all: a bgm of -1 makes both -1,
  // any other value goes with 0x8000.
  return new cTaskEvent::QelCoArgscoCommonTalkBossStart(file, label, flag, systemFlag, bgm, bgm == -1 ? -1 : 0x8000,
                                                        appearAfterTalk);
}

// The rivals' second end demo: its numbers and its placement batch.
struct cRivalEnd {
  // Both are game flags. guardFlag keeps the demo to one showing, and furtherFlag is set in that
  // same showing.
  int32_t guardFlag, furtherFlag;
  const char* rival;
  const char* firstTalk;
  // Played after the rival has been hidden, and only if the first talk wasn't skipped.
  const char* secondTalk;
  // skipBit is a demo flag, not a game flag. bossId picks the item demo that closes the scene.
  int32_t systemFlag, bossId, skipBit;
  // Only queues its commands; queuePlacement() puts the fades around them and the caller runs the
  // batch.
  void (*place)(cTaskEvent& task);
};

void placeSorrim(cTaskEvent& task) {
  using namespace evcmd;
  // They stand 160 apart in x, at 1390 and 1550, with opposite last values.
  pushStand(task, {"PlWork", 1390.0f, 512.0f, true});
  pushStand(task, {"SORRIM", 1550.0f, 576.0f, false});
}

void placeCastell(cTaskEvent& task) {
  using namespace evcmd;
  // Here the two share x 1456 and stand 80 apart in y. The 2 sent with message 9 is in eighths of
  // a turn, so the player makes a quarter turn.
  task.pushEvCmd(workPosition("PlWork", 1456.0f, 1552.0f));
  task.pushEvCmd(workMessage("PlWork", 9, 2));
  task.pushEvCmd(workPosition("Castell", 1456.0f, 1632.0f));
  task.pushEvCmd(workMessage("Castell", 7, 1));
}

// skipBit has to equal kSkipBit of the script that plays the row, cEvMidG_1 for 16 and cEvMidG_3
// for 19: onSkipRequest() raises the one and the demo tests the other. If they differ, a skip no
// longer drops the second talk.
constexpr cRivalEnd kSorrimEnd = {154, 283, "SORRIM", "G-02-1", "G-02-2", 59, 17, 16, placeSorrim};
constexpr cRivalEnd kCastellEnd = {156, 285, "Castell", "G-04-1", "G-04-2", 61, 27, 19, placeCastell};

// The placement batch of a rival end demo and its hide batch, each
// between a fade out and in.
void queuePlacement(cTaskEvent& task, const cRivalEnd& row) {
  task.pushEvCmd(evcmd::fade(36, 30.0f));
  task.pushEvCmd(evcmd::waitFade());
  row.place(task);
  task.pushEvCmd(evcmd::wait(60.0f));
  task.pushEvCmd(evcmd::fade(37, 30.0f));
  // Keeps the batch going until the screen is back, so that the talk queued next doesn't start in
  // the dark.
  task.pushEvCmd(evcmd::waitFade());
}

void queueHide(cTaskEvent& task, const char* name) {
  task.pushEvCmd(evcmd::fade(36, 30.0f));
  task.pushEvCmd(evcmd::waitFade());
  // Sent while the screen is dark, so the rival is simply gone when it lights up again.
  task.pushEvCmd(evcmd::workMessage(name, 5, 0));
  task.pushEvCmd(evcmd::wait(60.0f));
  task.pushEvCmd(evcmd::fade(37, 30.0f));
  task.pushEvCmd(evcmd::waitFade());
}

void queueTalk(cTaskEvent& task, const char* label, bool withTune) {
  // Asked for with the first talk only; the second goes on under the same tune.
  if (withTune) task.pushEvCmd(evcmd::playBGM(cTaskEvent::kBossEndBGM, kBGMSub, 0.0f));
  pushTalk(task, kTableG, label, 1);
}

// Steps 1 and 2 of a rival end demo: false when the guard flag was set.
bool beginRivalEnd(cTaskEvent& task, const cRivalEnd& row) {
  // The demo is begun before the flag is tested, so it is open even when the answer is false. The
  // caller must then leave through an exit step that calls endDemo().
  task.beginDemo();
  if (task.checkGameFlag(row.guardFlag)) return false;
  task.setGameFlag(row.guardFlag);
  return true;
}

}  // namespace

// The idle main of these scripts: it yields for ever, and all they do is started by notices.
#define MID_IDLE_MAIN(Class)        \
  bool Class::main(QEL_CO_PARAMS) { \
    QEL_CO_BEGIN();                 \
    for (;;) QEL_CO_YIELD();        \
    QEL_CO_END();                   \
  }
MID_IDLE_MAIN(cEvMidE_1)
MID_IDLE_MAIN(cEvMidE_2)
MID_IDLE_MAIN(cEvMidE_3)
MID_IDLE_MAIN(cEvMidG_1)
MID_IDLE_MAIN(cEvMidG_2)
MID_IDLE_MAIN(cEvMidG_3)
MID_IDLE_MAIN(cEvMidG_4)
MID_IDLE_MAIN(cEvMid_Grd)
#undef MID_IDLE_MAIN

// The boss start demos before a common boss talk share their exit step.
#define BOSS_TALK_EXIT()  \
  if (coFrame->resume == -1) { \
    endDemo();                 \
    stopBGM(30.0f);            \
    endBossStartDemo();        \
    return true;               \
  }

// ---- Area E ----

cEvMidE_1::~cEvMidE_1() { mItem.reset(); }

uint32_t cEvMidE_1::getEventNameHash() { return hashName("Mid E1"); }

int32_t cEvMidE_1::startEvent(int32_t, int32_t number) {
  if (number == 155) startCoroutine(&cEvMidE_1::coDemoGnrtMidE1, nullptr, kEventPriority + 1);
  // Event 155 gets the same answer as an unknown number, so its drop is never recorded as a
  // running event and doesn't hold the player up.
  return kNoSuchEvent;
}

bool cEvMidE_1::coDemoGnrtMidE1(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  dropRushItem(*this, mItem, kItem);
  QEL_CO_END();
}

uint32_t cEvMidE_2::getEventNameHash() { return hashName("Mid E2"); }

cEvMidE_3::cEvMidE_3(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) { addCamAreas(*this, kCamAreas); }

uint32_t cEvMidE_3::getEventNameHash() { return hashName("Mid E3"); }

void cEvMidE_3::onSkipRequest() { skipRunningEvent(*this, kE3SkipTable); }

void cEvMidE_3::startBossStartDemo(int32_t boss) {
  if (boss != kBossId) return cTaskEvent::startBossStartDemo(boss);
  // Demo flag 15 stays up from here until startBossEndDemo() clears it, which spans the fight.
  setDemoFlag(15);
  setEventNo(41);
  startCoroutine(&cEvMidE_3::coBossStartDemo_E_BS04, nullptr, kEventPriority);
}

void cEvMidE_3::startBossEndDemo(int32_t boss) {
  if (boss != kBossId) return cTaskEvent::startBossEndDemo(boss);
  clearDemoFlag(15);
  setEventNo(42);
  startCoroutine(&cEvMidE_3::coBossEndDemo_E_BS04, nullptr, kEventPriority);
}

bool cEvMidE_3::coBossStartDemo_E_BS04(QEL_CO_PARAMS) {
  // Stands ahead of the body, so an exit call closes the demo without entering it. It serves the
  // long way and the short one alike.
  BOSS_TALK_EXIT()
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(136)) {
    QEL_CO_CALL(coBossAppearDemo);
    QEL_CO_RETURN();
  }
  setGameFlag(136);
  // The boss is to appear after this talk, so coBossAppearDemo isn't called here as it is on the
  // short way.
  QEL_CO_CALL_ARGS(coCommonTalkBossStart, bossTalk(kTableE, "E-06", 136, 41, 0xc65c2206, true));
  QEL_CO_END();
}

bool cEvMidE_3::coBossEndDemo_E_BS04(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    endDemo();
    // Brings back the tune named by setRestoreBGM() in the body, also when the demo ends early.
    restoreBGM(0.0f, 30.0f);
    endBossEndDemo();
    return true;
  }
  QEL_CO_BEGIN();
  beginDemo();
  // Set before the body first waits, so the exit step has its tune however soon the demo is ended.
  setRestoreBGM(static_cast<int32_t>(0x93785d2eu), static_cast<int32_t>(kBGMSub));
  pushEvCmd(evcmd::playBGM(kBossEndBGM, kBGMSub, 0.0f));
  EV_RUN_CMDS();
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(kBossId));
  // The boss-end tune and the item demo have already played by now and come at every defeat; only
  // the talk is kept to the first.
  if (checkGameFlag(137)) QEL_CO_RETURN();
  setGameFlag(137);
  // Set ahead of the talk, so skipping the talk doesn't lose it.
  setGameFlag(251);
  QEL_CO_CALL_ARGS(coCommonTalk, new QelCoArgscoCommonTalk(kTableE, "E-07", 137, 42));
  QEL_CO_END();
}

// ---- Area G ----

cEvMidG_1::cEvMidG_1(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) { addCamAreas(*this, kCamAreas); }

uint32_t cEvMidG_1::getEventNameHash() { return hashName("Area Mid G1"); }

void cEvMidG_1::onSkipRequest() { skipWithBit(*this, kG1SkipTable, kSkipBit); }

void cEvMidG_1::startBossStartDemo(int32_t boss) {
  if (boss != kBossId) return cTaskEvent::startBossStartDemo(boss);
  setDemoFlag(15);
  setEventNo(58);
  startCoroutine(&cEvMidG_1::coBossStartDemo_G_MBS_D01_2ND, nullptr, kEventPriority);
}

void cEvMidG_1::startBossEndDemo(int32_t boss) {
  if (boss != kBossId) return cTaskEvent::startBossEndDemo(boss);
  clearDemoFlag(15);
  setEventNo(59);
  startCoroutine(&cEvMidG_1::coBossEndDemo_G_MBS_D01_2ND, nullptr, kEventPriority);
}

bool cEvMidG_1::coBossStartDemo_G_MBS_D01_2ND(QEL_CO_PARAMS) {
  BOSS_TALK_EXIT()
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(153)) {
    QEL_CO_CALL(coBossAppearDemo);
    QEL_CO_RETURN();
  }
  setGameFlag(153);
  // Unlike the talk in cEvMidE_3, this one comes after the boss has appeared, hence the false.
  QEL_CO_CALL_ARGS(coCommonTalkBossStart, bossTalk(kTableG, "G-01", 153, 58, int32_t(kRivalBGM), false));
  QEL_CO_END();
}

bool cEvMidG_1::coBossEndDemo_G_MBS_D01_2ND(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    endDemo();
    endBossEndDemo();
    return true;
  }
  QEL_CO_BEGIN();
  // With game flag 154 already set the demo ends here, before the talks and also before the item
  // demo at the end.
  if (!beginRivalEnd(*this, kSorrimEnd)) QEL_CO_RETURN();
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  setGameFlag(kSorrimEnd.furtherFlag);
  queuePlacement(*this, kSorrimEnd);
  // The placement can't be skipped, or the talk could begin with the two still standing where the
  // fight left them.
  EV_RUN_CMDS_UNSKIPPABLE();
  // A bit left over from an earlier skip would drop the second talk, so it is cleared just before
  // the first talk, the stretch in which a skip counts.
  clearDemoFlag(kSorrimEnd.skipBit);
  queueTalk(*this, kSorrimEnd.firstTalk, true);
  EV_RUN_CMDS();
  queueHide(*this, kSorrimEnd.rival);
  // Runs after a skip too, since the skip stopped only the talk's batch. Without it the rival
  // would stay on the map.
  EV_RUN_CMDS_UNSKIPPABLE();
  // Traced for a skip during G-02-1: bit 16 goes up, the talk stops, the rival is hidden, G-02-2
  // is never queued, and system flag 59 and the item demo of boss 17 still follow.
  if (!checkDemoFlag(kSorrimEnd.skipBit)) {
    queueTalk(*this, kSorrimEnd.secondTalk, false);
    runEvCmd();
  }
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  // The talk demo is closed before the item demo begins, whether or not the second talk was
  // played.
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(kSorrimEnd.systemFlag);
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(kSorrimEnd.bossId));
  QEL_CO_END();
}

cEvMidG_2::~cEvMidG_2() { mCameraTarget.reset(); }

uint32_t cEvMidG_2::getEventNameHash() { return hashName("Area Mid G2"); }

void cEvMidG_2::startBossStartDemo(int32_t boss) {
  // This boss's demos are the script's own, so the branch returns before the base class can start
  // a second one. It sets no event number.
  if (boss == kBs03Id) {
    setDemoFlag(kBs03Bit);
    startCoroutine(&cEvMidG_2::coBossStartBs03, nullptr, kEventPriority);
    return;
  }
  // For the other bosses the script only keeps a bit up during the fight. One without a row
  // changes no bit and still gets the base class's demo.
  if (const int32_t bit = bitOf(kBaseBosses, boss); bit >= 0) setDemoFlag(bit);
  cTaskEvent::startBossStartDemo(boss);
}

void cEvMidG_2::startBossEndDemo(int32_t boss) {
  if (boss == kBs03Id) {
    clearDemoFlag(kBs03Bit);
    startCoroutine(&cEvMidG_2::coBossEndBs03, nullptr, kEventPriority);
    return;
  }
  // Looks in the same table as the start notice, so the bit cleared is the one that was raised.
  if (const int32_t bit = bitOf(kBaseBosses, boss); bit >= 0) clearDemoFlag(bit);
  cTaskEvent::startBossEndDemo(boss);
}

bool cEvMidG_2::coBossStartBs03(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    endDemo();
    // The pointer is empty if no target was made or it has gone already, and then there is nothing
    // to send away. The cast holds because the member is only ever given a
    // cGmkWorkBs03CameraTarget.
    if (auto* target = static_cast<cGmkWorkBs03CameraTarget*>(mCameraTarget.get()))
      target->startMove(cGmkWorkBs03CameraTarget::kMoveRemove);
    endBossStartDemo();
    return true;
  }
  QEL_CO_BEGIN();
  beginDemo();
  {
    // The shared pointer lives only in this block, which ends before the coroutine next waits. The
    // member is what remains for the exit step to find the target by.
    cGmkWorkBs03CameraTarget::SPtr target = cGmkWorkBs03CameraTarget::create();
    mCameraTarget = target.get();
    if (target) target->startMove(cGmkWorkBs03CameraTarget::kMoveBs03Second);
  }
  QEL_CO_CALL(coBossAppearDemo);
  QEL_CO_END();
}

bool cEvMidG_2::coBossEndBs03(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    endBossEndDemo();
    return true;
  }
  QEL_CO_BEGIN();
  // Nothing is waited for: the tune starts, the body ends and the exit step follows. As
  // beginDemo() isn't called, that step has no endDemo().
  playBossEndBGM(0.0f);
  QEL_CO_END();
}

cEvMidG_3::cEvMidG_3(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) { addCamAreas(*this, kCamAreas); }

uint32_t cEvMidG_3::getEventNameHash() { return hashName("Area Mid G3"); }

void cEvMidG_3::onSkipRequest() { skipWithBit(*this, kG3SkipTable, kSkipBit); }

void cEvMidG_3::startBossStartDemo(int32_t boss) {
  if (boss == kBossId) {
    setDemoFlag(kBossBit);
    setEventNo(60);
    startCoroutine(&cEvMidG_3::coBossStartDemo_D_MBS_D02_2ND, nullptr, kEventPriority);
    return;
  }
  if (const int32_t bit = bitOf(kBaseBosses, boss); bit >= 0) setDemoFlag(bit);
  cTaskEvent::startBossStartDemo(boss);
}

void cEvMidG_3::startBossEndDemo(int32_t boss) {
  if (boss == kBossId) {
    clearDemoFlag(kBossBit);
    setEventNo(61);
    startCoroutine(&cEvMidG_3::coBossEndDemo_D_MBS_D02_2ND, nullptr, kEventPriority);
    return;
  }
  if (const int32_t bit = bitOf(kBaseBosses, boss); bit >= 0) clearDemoFlag(bit);
  cTaskEvent::startBossEndDemo(boss);
}

bool cEvMidG_3::coBossStartDemo_D_MBS_D02_2ND(QEL_CO_PARAMS) {
  BOSS_TALK_EXIT()
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(155)) {
    QEL_CO_CALL(coBossAppearDemo);
    QEL_CO_RETURN();
  }
  setGameFlag(155);
  // The common boss talk isn't used, because this scene changes tune and picture in between. It
  // therefore opens and closes the talk demo and sets system flag 60 itself.
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  QEL_CO_CALL(coBossAppearDemo);
  queueRivalMeetingTurn(*this);
  EV_RUN_CMDS_UNSKIPPABLE();
  {
    using namespace evcmd;
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(kRivalBGM, kBGMSub, 30.0f));
    // Opens on the screen the turn batch left dark, so the change from the map isn't seen.
    pushPictureOpen(*this, "Demo21");
    pushTalk(*this, kTableG, "G-03-1", 1);
    // The tune changes between the two talks, while the picture is still up.
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(kRivalSecondBGM, kBGMSub, 30.0f));
    pushPictureClose(*this);
    // The picture closes before this fade in, so G-03-2 is spoken over the map.
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    pushTalk(*this, kTableG, "G-03-2", 1);
  }
  EV_RUN_CMDS();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(60);
  QEL_CO_END();
}

bool cEvMidG_3::coBossEndDemo_D_MBS_D02_2ND(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    endDemo();
    endBossEndDemo();
    return true;
  }
  QEL_CO_BEGIN();
  // The same course as cEvMidG_1's end demo with the other row: guard flag 156, skip bit 19,
  // system flag 61 and the item of boss 27. A change to the order of steps in one belongs in both.
  if (!beginRivalEnd(*this, kCastellEnd)) QEL_CO_RETURN();
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  setGameFlag(kCastellEnd.furtherFlag);
  queuePlacement(*this, kCastellEnd);
  EV_RUN_CMDS_UNSKIPPABLE();
  clearDemoFlag(kCastellEnd.skipBit);
  queueTalk(*this, kCastellEnd.firstTalk, true);
  EV_RUN_CMDS();
  queueHide(*this, kCastellEnd.rival);
  EV_RUN_CMDS_UNSKIPPABLE();
  // After a skip during G-04-1 only G-04-2 is left out; the flag and the item demo below still
  // come.
  if (!checkDemoFlag(kCastellEnd.skipBit)) {
    queueTalk(*this, kCastellEnd.secondTalk, false);
    runEvCmd();
  }
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(kCastellEnd.systemFlag);
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(kCastellEnd.bossId));
  QEL_CO_END();
}

uint32_t cEvMidG_4::getEventNameHash() { return hashName("Area Mid G4"); }

// No skip bit is needed here: the end demo's talk is a single batch, so stopping it leaves no
// later talk to drop.
void cEvMidG_4::onSkipRequest() { skipRunningEvent(*this, kG4SkipTable); }

void cEvMidG_4::startBossStartDemo(int32_t boss) {
  if (boss != kBossId) return cTaskEvent::startBossStartDemo(boss);
  setDemoFlag(15);
  setEventNo(62);
  startCoroutine(&cEvMidG_4::coBossStartDemo_G_BS_06, nullptr, kEventPriority);
}

void cEvMidG_4::startBossEndDemo(int32_t boss) {
  if (boss != kBossId) return cTaskEvent::startBossEndDemo(boss);
  clearDemoFlag(15);
  setEventNo(63);
  startCoroutine(&cEvMidG_4::coBossEndDemo_G_BS_06, nullptr, kEventPriority);
}

bool cEvMidG_4::coBossStartDemo_G_BS_06(QEL_CO_PARAMS) {
  BOSS_TALK_EXIT()
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(157)) {
    QEL_CO_CALL(coBossAppearDemo);
    QEL_CO_RETURN();
  }
  setGameFlag(157);
  // The -1 gives no tune, and bossTalk() then passes -1 for its second number too.
  QEL_CO_CALL_ARGS(coCommonTalkBossStart, bossTalk(kTableG, "G-05", 157, 62, -1, true));
  QEL_CO_END();
}

// The story's branch after boss 06 runs on every way out of the end demo:
// with all three of game flags 296 to 298 the story goes on to the final
// area (bit 4), else the stage scene takes the ending (bit 2).
bool cEvMidG_4::coBossEndDemo_G_BS_06(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    endDemo();
    // All three have to be set: with 296 and 297 but not 298, bit 2 is raised and system flag 63
    // stays as it was.
    if (checkGameFlag(296) && checkGameFlag(297) && checkGameFlag(298)) {
      setSystemFlag(63);
      setDemoFlag(4);
    } else {
      setDemoFlag(2);
    }
    // Comes after the branch, so the story's bit is already up when the boss's demo ends.
    endBossEndDemo();
    return true;
  }
  QEL_CO_BEGIN();
  beginDemo();
  // A later defeat plays nothing, but the exit step still chooses the story's branch.
  if (checkGameFlag(158)) QEL_CO_RETURN();
  setGameFlag(158);
  setStopEvSeqAtOnce();
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  {
    using namespace evcmd;
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(0x53b6bb6c, kBGMSub, 30.0f));
    pushEvCmd(bgCreate(hashName("main"), "Demo36.osb", hashName("Demo11"), 29, hashName("Demo36.osp")));
    // Holds the first talk back until the picture is there.
    pushEvCmd(bgWait(hashName("main")));
    pushTalk(*this, kTableG, "G-06-1", 1);
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(0xddeb3b97, kBGMSub, 30.0f));
    pushTalk(*this, kTableG, "G-06-2", 1);
    pushEvCmd(playSE(0xb3bc9e47, kSoundGroup));
    pushPictureClose(*this);
    pushEvCmd(wait(180.0f));
  }
  EV_RUN_CMDS();
  QEL_CO_CALL(coEndTalkDemo);
  QEL_CO_END();
}

// ---- The guardian area ----

cEvMid_Grd::cEvMid_Grd(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) { addCamAreas(*this, kCamAreas); }

uint32_t cEvMid_Grd::getEventNameHash() { return hashName("Area Mid Grd"); }

void cEvMid_Grd::onSkipRequest() { skipWithBit(*this, kGrdSkipTable, kSkipBit); }

void cEvMid_Grd::startBossStartDemo(int32_t boss) {
  if (boss != kBossId) return cTaskEvent::startBossStartDemo(boss);
  setDemoFlag(15);
  setEventNo(31);
  startCoroutine(&cEvMid_Grd::coBossStartDemo_D_MBS_D01, nullptr, kEventPriority);
}

void cEvMid_Grd::startBossEndDemo(int32_t boss) {
  if (boss != kBossId) return cTaskEvent::startBossEndDemo(boss);
  clearDemoFlag(15);
  setEventNo(32);
  startCoroutine(&cEvMid_Grd::coBossEndDemo_D_MBS_D01, nullptr, kEventPriority);
}

bool cEvMid_Grd::coBossStartDemo_D_MBS_D01(QEL_CO_PARAMS) {
  BOSS_TALK_EXIT()
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(126)) {
    QEL_CO_CALL(coBossAppearDemo);
    QEL_CO_RETURN();
  }
  setGameFlag(126);
  QEL_CO_CALL_ARGS(coCommonTalkBossStart, bossTalk(kTableD, "D-02", 126, 31, int32_t(kRivalBGM), false));
  QEL_CO_END();
}

bool cEvMid_Grd::coBossEndDemo_D_MBS_D01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    endDemo();
    // Raised on each way out, also when the talk was seen before or was cut short.
    setDemoFlag(3);
    endBossEndDemo();
    return true;
  }
  QEL_CO_BEGIN();
  beginDemo();
  // Cleared before the first batch, so that only a skip made during this showing can drop the
  // later talk.
  clearDemoFlag(kSkipBit);
  setStopEvSeqAtOnce();
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  // The face-off comes before the flag is tested and so plays at every defeat.
  pushFaceOff(*this, {"PlWork", 1790.0f, 752.0f, true}, {"SORRIM", 1950.0f, 816.0f, false});
  EV_RUN_CMDS_UNSKIPPABLE();
  if (checkGameFlag(127)) {
    // The talk demo is already open at this point, so the short way has to close it itself; the
    // exit step doesn't.
    QEL_CO_CALL(coEndTalkDemo);
    QEL_CO_RETURN();
  }
  // Both flags are set before the talk, so a skip doesn't lose them.
  setGameFlag(127);
  setGameFlag(282);
  {
    using namespace evcmd;
    pushEvCmd(playBGM(kBossEndBGM, kBGMSub, 0.0f));
    pushTalk(*this, kTableD, "D-03-1", 0);
    pushEvCmd(playSE(0x224aa5a0, kSoundGroup));
    pushTalk(*this, kTableD, "D-03-1-SE", 1);
    pushEvCmd(wait(60.0f));
  }
  EV_RUN_CMDS();
  pushEvCmd(evcmd::playSE(0x23288313, kSoundGroup));
  // In an unskippable batch of its own, so a player who skips the talk before it still sees the
  // item's message.
  pushEvCmd(evcmd::popup("txt_item_get.tb2", "MAP_G-01"));
  pushEvCmd(evcmd::waitPopup());
  EV_RUN_CMDS_UNSKIPPABLE();
  // Everything from D-03-2 to the picture talk is one batch. A skip during D-03-1 raises the bit,
  // the message above still shows, and the scene goes straight to the end of the talk demo.
  if (!checkDemoFlag(kSkipBit)) {
    using namespace evcmd;
    pushTalk(*this, kTableD, "D-03-2", 0);
    pushEvCmd(playSE(0x5ccedbff, kSoundGroup));
    pushEvCmd(wait(60.0f));
    pushTalk(*this, kTableD, "D-03-3", 1);
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(wait(120.0f));
    pushPictureTalk(*this, "Demo13", kTableD, "D-03-4", 1);
    runEvCmd();
  }
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  QEL_CO_CALL(coEndTalkDemo);
  // Reached at the first defeat only, as the short way has returned by then; the item demo below
  // is likewise not repeated.
  setSystemFlag(32);
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(10));
  QEL_CO_END();
}
#undef BOSS_TALK_EXIT
