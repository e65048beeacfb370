/*
 * Runs the guest's middle-area events and boss fights from small tables of constants. An own
 * method passes the script, its table and the event or boss number to startGuestEvent,
 * startGuestBossStart or startGuestBossEnd, and the row names the coroutine, either one inherited
 * from the base or one written below. In the demos written here a call with resume at -1 closes
 * the demo, and where a game flag is tested first, it cuts a repeat short. Event commands are
 * queued first and take effect when the queue is run.
 */
#include "game/event_scripts/cExPlayerSkarle_EvMid.h"

#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvScriptSteps.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"

// Pairs with QEL_DECLARE_DTI in the header and names the base script the type information hangs
// from; a new script class needs both lines.
QEL_DEFINE_DTI(cExPlayerSkarle_EvMidA_1, cEvMidA_1)
QEL_DEFINE_DTI(cExPlayerSkarle_EvMidC_3, cEvMidC_3)
QEL_DEFINE_DTI(cExPlayerSkarle_EvMidC_4, cEvMidC_4)
QEL_DEFINE_DTI(cExPlayerSkarle_EvMidD_1, cEvMidD_1)
QEL_DEFINE_DTI(cExPlayerSkarle_EvMidD_2, cEvMidD_2)
QEL_DEFINE_DTI(cExPlayerSkarle_EvMidE_1, cEvMidE_1)
QEL_DEFINE_DTI(cExPlayerSkarle_EvMidE_3, cEvMidE_3)
QEL_DEFINE_DTI(cExPlayerSkarle_EvMidG_1, cEvMidG_1)
QEL_DEFINE_DTI(cExPlayerSkarle_EvMidG_2, cEvMidG_2)
QEL_DEFINE_DTI(cExPlayerSkarle_EvMidG_3, cEvMidG_3)
QEL_DEFINE_DTI(cExPlayerSkarle_EvMidG_4, cEvMidG_4)
QEL_DEFINE_DTI(cExPlayerSkarle_EvMid_Grd, cEvMid_Grd)

namespace {

// Goes with the guardian's map message, the one item message queued here.
constexpr uint32_t kItemSound = 0x23288313;

// Sets the flag straight on the game manager and quietly does nothing when the task has no scene
// or there is no manager, so callers need no check of their own.
void setFlagOnGame(cTaskEvent& task, int32_t flag) {
  if (cGameManager* game = task.getScene() ? getGameManager() : nullptr) game->setGameFlag(flag, true);
}

using MidA1 = cExPlayerSkarle_EvMidA_1;
using MidC4 = cExPlayerSkarle_EvMidC_4;
using MidD1 = cExPlayerSkarle_EvMidD_1;
using MidD2 = cExPlayerSkarle_EvMidD_2;
using MidE1 = cExPlayerSkarle_EvMidE_1;
using MidE3 = cExPlayerSkarle_EvMidE_3;
using MidG1 = cExPlayerSkarle_EvMidG_1;
using MidG3 = cExPlayerSkarle_EvMidG_3;
using MidG4 = cExPlayerSkarle_EvMidG_4;
using MidGrd = cExPlayerSkarle_EvMid_Grd;

// The rush rewards are the bases' drops; the start answers "no such event"
// as theirs does.
constexpr cGuestEventRow<MidC4> kC4Events[] = {{152, &cEvMidC_4::coDemoGnrtMidC4, 33, nullptr, false}};
// A null fourth column means that no start condition is given; the final area's tables put a
// predicate there.
constexpr cGuestEventRow<MidD1> kD1Events[] = {{153, &cEvMidD_1::coDemoGnrtMidD1Tank, 33, nullptr, false},
                                               {154, &cEvMidD_1::coDemoGnrtMidD1D2Map, 34, nullptr, false}};
constexpr cGuestEventRow<MidE1> kE1Events[] = {{155, &cEvMidE_1::coDemoGnrtMidE1, 33, nullptr, false}};

// The mid-boss A02 fights end as the bases' do: the map's tune and the item.
constexpr cGuestBossRow<MidA1> kA1Bosses[] = {{4, 4, 15, -1, nullptr, 15, -1, &cEvMidA_1::coBossEndDemoMBsA02, -1}};
// The coroutine belongs to the base but runs on the guest's object, so changing it in the base
// changes this fight's end too.
constexpr cGuestBossRow<MidD1> kD1Bosses[] = {{20, 20, 18, -1, nullptr, 18, -1, &cEvMidD_1::coBossEndDemo_MBsA02, -1}};

// The fullest row: 33 and 34 stand beside the start and end coroutines and are the system flags
// those two set on a first playing. Change a number here and in the body together.
constexpr cGuestBossRow<MidD2> kD2Bosses[] = {
    {3, 3, 15, 33, &MidD2::coBossStartDemo_D_MBS_D02, 15, 34, &MidD2::coBossEndDemo_D_MBS_D02, -1}};
// Boss 21 has no coroutine on either side; its row alone in these tables carries a number, 21, in
// the last column.
constexpr cGuestBossRow<MidE3> kE3Bosses[] = {{21, 21, 15, -1, nullptr, 15, -1, nullptr, 21}};
constexpr cGuestBossRow<MidG1> kG1Bosses[] = {
    {17, 17, 15, -1, nullptr, 15, 59, &MidG1::coBossEndDemo_G_MBS_D01_2ND, -1}};
// Four bosses share this script, but only boss 27 has a demo; the other three rows hold numbers
// alone.
constexpr cGuestBossRow<MidG3> kG3Bosses[] = {
    {27, 27, 18, -1, nullptr, 18, 61, &MidG3::coBossEndDemo_D_MBS_D02_2ND, -1},
    {29, 29, 17, -1, nullptr, 17, -1, nullptr, -1},
    {31, 31, 16, -1, nullptr, 16, -1, nullptr, -1},
    {38, 38, 15, -1, nullptr, 15, -1, nullptr, -1}};
constexpr cGuestBossRow<MidG4> kG4Bosses[] = {{36, 36, 15, -1, nullptr, 15, 63, &MidG4::coBossEndDemo_G_BS_06, -1}};
// Here 32 is again the system flag that the end coroutine sets.
constexpr cGuestBossRow<MidGrd> kGrdBosses[] = {
    {11, 11, 15, -1, nullptr, 15, 32, &MidGrd::coBossEndDemo_D_MBS_D01, -1}};

// The close of a rival's fight: the screen fades out, the player and the
// rival are placed, it fades back in and the boss-end tune plays.
void queueFadedPlacement(cTaskEvent& task, void (*placement)(cTaskEvent&)) {
  using namespace evcmd;
  // Nothing is shown yet: the commands are only queued, and the caller must run them afterwards.
  task.pushEvCmd(fade(36, 30.0f));
  // Waiting for the fade keeps the placement from being seen.
  task.pushEvCmd(waitFade());
  // Called at once, while the queue is being filled, so its commands land between the two fades.
  // It is a plain function pointer, so the lambdas passed in can't capture anything.
  placement(task);
  task.pushEvCmd(fade(37, 30.0f));
  task.pushEvCmd(waitFade());
  task.pushEvCmd(playBGM(cTaskEvent::kBossEndBGM, cTaskEvent::kBossEndBGMSub, 0.0f));
}

}  // namespace

// ---- Areas A, C and D ----

void cExPlayerSkarle_EvMidA_1::ownBossEnd(int32_t boss) { startGuestBossEnd(*this, kA1Bosses, boss); }

// The first argument is ignored; the row is chosen by the event number alone.
int32_t cExPlayerSkarle_EvMidC_4::ownStartEvent(int32_t, int32_t number) {
  return startGuestEvent(*this, kC4Events, number);
}

int32_t cExPlayerSkarle_EvMidD_1::ownStartEvent(int32_t, int32_t number) {
  return startGuestEvent(*this, kD1Events, number);
}
void cExPlayerSkarle_EvMidD_1::ownBossEnd(int32_t boss) { startGuestBossEnd(*this, kD1Bosses, boss); }

// Start and end read the same table, so boss 3 needs a single row for both halves of the fight.
void cExPlayerSkarle_EvMidD_2::ownBossStart(int32_t boss) { startGuestBossStart(*this, kD2Bosses, boss); }
void cExPlayerSkarle_EvMidD_2::ownBossEnd(int32_t boss) { startGuestBossEnd(*this, kD2Bosses, boss); }

// The boss appears on every playing, but only the first, with flag 128 still clear, goes on to set
// system flag 33.
bool cExPlayerSkarle_EvMidD_2::coBossStartDemo_D_MBS_D02(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossStartDemo(*this);
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(128)) {
    QEL_CO_CALL(coBossAppearDemo);
    QEL_CO_RETURN();
  }
  setGameFlag(128);
  QEL_CO_CALL(coBossAppearDemo);
  setSystemFlag(33);
  QEL_CO_END();
}

// With flag 129 already set the demo ends at once: no placement, no item and no system flag 34.
bool cExPlayerSkarle_EvMidD_2::coBossEndDemo_D_MBS_D02(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossEndDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(129)) QEL_CO_RETURN();
  // Set before anything that waits, so a demo closed midway still counts as played.
  setGameFlag(129);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  setFlagOnGame(*this, 248);
  queueFadedPlacement(*this, [](cTaskEvent& t) {
    t.pushEvCmd(evcmd::workPosition("PlWork", 2704.0f, 1072.0f));
    t.pushEvCmd(evcmd::workMessage("PlWork", 9, 2));
    t.pushEvCmd(evcmd::workMessage("Castell", 5, 0));
    t.pushEvCmd(evcmd::wait(60.0f));
  });
  // Runs what queueFadedPlacement queued; it must come before coEndTalkDemo, or the talk would
  // close with the placement still pending.
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL(coEndTalkDemo);
  // Here the item comes before the system flag; the rematches in area G set the flag first.
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(3));
  setSystemFlag(34);
  QEL_CO_END();
}

// ---- Areas E and G and the guardian's area ----

int32_t cExPlayerSkarle_EvMidE_1::ownStartEvent(int32_t, int32_t number) {
  return startGuestEvent(*this, kE1Events, number);
}

void cExPlayerSkarle_EvMidE_3::ownBossStart(int32_t boss) { startGuestBossStart(*this, kE3Bosses, boss); }
void cExPlayerSkarle_EvMidE_3::ownBossEnd(int32_t boss) { startGuestBossEnd(*this, kE3Bosses, boss); }

void cExPlayerSkarle_EvMidG_1::ownBossStart(int32_t boss) { startGuestBossStart(*this, kG1Bosses, boss); }
void cExPlayerSkarle_EvMidG_1::ownBossEnd(int32_t boss) { startGuestBossEnd(*this, kG1Bosses, boss); }

// Follows the same path as the end of boss 3, with flag 154 for the first playing and flag 283 for
// the story.
bool cExPlayerSkarle_EvMidG_1::coBossEndDemo_G_MBS_D01_2ND(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossEndDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(154)) QEL_CO_RETURN();
  setGameFlag(154);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  setFlagOnGame(*this, 283);
  queueFadedPlacement(*this, [](cTaskEvent& t) {
    // The player is placed by one stand entry here, where the Castell fights queue a position and
    // a message.
    pushStand(t, {"PlWork", 1390.0f, 512.0f, true});
    t.pushEvCmd(evcmd::workMessage("SORRIM", 5, 0));
    t.pushEvCmd(evcmd::wait(60.0f));
  });
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(59);
  // The item number equals the boss number, as for bosses 3 and 27.
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(17));
  QEL_CO_END();
}

void cExPlayerSkarle_EvMidG_3::ownBossStart(int32_t boss) { startGuestBossStart(*this, kG3Bosses, boss); }
void cExPlayerSkarle_EvMidG_3::ownBossEnd(int32_t boss) { startGuestBossEnd(*this, kG3Bosses, boss); }

// Flag 156 guards the first playing; a repeat gives neither item 27 nor system flag 61.
bool cExPlayerSkarle_EvMidG_3::coBossEndDemo_D_MBS_D02_2ND(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossEndDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(156)) QEL_CO_RETURN();
  setGameFlag(156);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  setGameFlag(285);
  queueFadedPlacement(*this, [](cTaskEvent& t) {
    t.pushEvCmd(evcmd::workPosition("PlWork", 1456.0f, 1552.0f));
    t.pushEvCmd(evcmd::workMessage("PlWork", 9, 2));
    // A second wait follows the rival's message, so the scene stays dark for 120 in all, against
    // 60 in the first fight.
    t.pushEvCmd(evcmd::wait(60.0f));
    t.pushEvCmd(evcmd::workMessage("Castell", 5, 0));
    t.pushEvCmd(evcmd::wait(60.0f));
  });
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(61);
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(27));
  QEL_CO_END();
}

void cExPlayerSkarle_EvMidG_4::ownBossStart(int32_t boss) { startGuestBossStart(*this, kG4Bosses, boss); }
void cExPlayerSkarle_EvMidG_4::ownBossEnd(int32_t boss) { startGuestBossEnd(*this, kG4Bosses, boss); }

// The guest's story always goes on to the final area after boss 06,
// whatever the keys; its close runs however the demo ends.
bool cExPlayerSkarle_EvMidG_4::coBossEndDemo_G_BS_06(QEL_CO_PARAMS) {
  // Demo flag 4 is set between endDemo and endBossEndDemo, which is why the shared exitBossEndDemo
  // isn't used.
  if (coFrame->resume == -1) {
    endDemo();
    setDemoFlag(4);
    endBossEndDemo();
    return true;
  }
  QEL_CO_BEGIN();
  beginDemo();
  // There is no talk and no item; a repeat skips even this block and goes straight to the close,
  // which still sets demo flag 4.
  if (!checkGameFlag(158)) {
    setFlagOnGame(*this, 158);
    setStopEvSeqAtOnce();
  }
  QEL_CO_END();
}

void cExPlayerSkarle_EvMid_Grd::ownBossStart(int32_t boss) { startGuestBossStart(*this, kGrdBosses, boss); }
void cExPlayerSkarle_EvMid_Grd::ownBossEnd(int32_t boss) { startGuestBossEnd(*this, kGrdBosses, boss); }

// No game flag is tested, so each playing gives the map message, the flags and the item again.
bool cExPlayerSkarle_EvMid_Grd::coBossEndDemo_D_MBS_D01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    endDemo();
    setDemoFlag(3);
    endBossEndDemo();
    return true;
  }
  QEL_CO_BEGIN();
  beginDemo();
  // Done before the talk begins, so the skip bit is already clear when the message is queued and
  // run.
  clearDemoFlag(kSkipBit);
  setStopEvSeqAtOnce();
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  setGameFlag(282);
  pushItemMessage(*this, kItemSound, "MAP_G-01");
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(32);
  // Item 10 belongs to boss 11 here; the number is not the boss's own.
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(10));
  QEL_CO_END();
}
