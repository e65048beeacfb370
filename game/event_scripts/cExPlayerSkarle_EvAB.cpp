/*
 * Runs the guest pilot's events and boss demos in areas A and B from constant tables. The own...
 * operations hand their table to the shared helpers, which find the row, test its guard, change
 * the demo flag and start the coroutine or a default demo. The coroutines then test the story
 * flags again and set them, so a story step is normally taken once. In area B's top view the game
 * flags form a chain: 114 allows event 21, which sets 116; 116 allows event 22 or 23, depending on
 * the keys; and event 23 sets 118, which closes both.
 */
#include "game/event_scripts/cExPlayerSkarle_EvAB.h"

#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvScriptSteps.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"

// The second name is the event class or area script being extended, not the
// cExPlayerSkarle_Variant template that stands between the two.
QEL_DEFINE_DTI(cExPlayerSkarle_EvCommon, cTaskEvent)
QEL_DEFINE_DTI(cExPlayerSkarle_EvA_Side, cEvA_Side)
QEL_DEFINE_DTI(cExPlayerSkarle_EvA_Top, cEvA_Top)
QEL_DEFINE_DTI(cExPlayerSkarle_EvB_Side, cEvB_Side)
QEL_DEFINE_DTI(cExPlayerSkarle_EvB_Top, cEvB_Top)

namespace {

constexpr uint32_t kItemSound = 0x23288313;
// The wait of talk-demo mode's end.
constexpr float kLeaveWait = 15.0f;

// Does nothing when the task has no scene or there is no game manager, so callers need no test of
// their own.
void setFlagOnGame(cTaskEvent& task, int32_t flag) {
  if (cGameManager* game = task.getScene() ? getGameManager() : nullptr) game->setGameFlag(flag, true);
}

using ASide = cExPlayerSkarle_EvA_Side;
using ATop = cExPlayerSkarle_EvA_Top;
using BSide = cExPlayerSkarle_EvB_Side;
using BTop = cExPlayerSkarle_EvB_Top;

// These rows have no guard, so the start answers "started" even when the coroutine finds its flags
// unsuitable and returns at once.
constexpr cGuestEventRow<ASide> kASideEvents[] = {
    {2, &ASide::coDemoA01, cTaskEvent::kEventPriority},
    {9, &ASide::coDemoA08, cTaskEvent::kEventPriority},
};

// For boss 1 the start raises demo flag 17 and plays the default start demo; the end lowers 17 and
// plays the default item-drop demo with item 1. Both columns must name the same flag, or it stays
// raised after the fight.
constexpr cGuestBossRow<ATop> kATopBosses[] = {
    {0, 0, 16, -1, nullptr, 16, -1, nullptr, 0},
    {1, 1, 17, -1, nullptr, 17, -1, nullptr, 1},
};

constexpr cGuestEventRow<BSide> kBSideEvents[] = {
    {13, &BSide::coDemoB01, cTaskEvent::kEventPriority, [](const cTaskEvent& t) { return guestFlagsClear(t, {107}); }},
};

// The item column is -1 because the end coroutine gives item 10 itself; a value here would only be
// passed to it as an argument.
constexpr cGuestBossRow<BSide> kBSideBosses[] = {
    {10, 10, 15, -1, nullptr, 15, 19, &BSide::coBossEndDemo_B_BS02, -1},
};

// True only when all eight flags from 286 to 293 are set; a single clear one gives false.
bool allKeys(const cTaskEvent& t) {
  for (int32_t flag = 286; flag <= 293; ++flag)
    if (!t.checkGameFlag(flag)) return false;
  return true;
}
bool guardB04(const cTaskEvent& t) { return guestFlagsClear(t, {110}); }
bool guardB09(const cTaskEvent& t) { return guestFlagsSet(t, {114}) && guestFlagsClear(t, {116}); }
// Events 22 and 23 ask for the same story flags and differ only in allKeys, so they can never both
// be allowed. With seven of the eight keys event 22 starts and 23 is refused; the eighth key
// reverses that.
bool guardB10(const cTaskEvent& t) { return guestFlagsSet(t, {116}) && guestFlagsClear(t, {118}) && !allKeys(t); }
bool guardB11(const cTaskEvent& t) { return guestFlagsSet(t, {116}) && allKeys(t) && guestFlagsClear(t, {118}); }

constexpr cGuestEventRow<BTop> kBTopEvents[] = {
    {16, &BTop::coDemoB04, 36, guardB04},
    {21, &BTop::coDemoB09, 34, guardB09},
    {22, &BTop::coDemoB10, 33, guardB10},
    {23, &BTop::coDemoB11, 32, guardB11},
};

// One row serves bosses 6 to 9: they share demo flag 17 and, with neither an end coroutine nor an
// item, get the default end demo. Boss 5 gets the item-drop demo with item 5, and boss 2 its own
// coroutine.
constexpr cGuestBossRow<BTop> kBTopBosses[] = {
    {2, 2, 15, -1, nullptr, 15, -1, &BTop::coBossEndDemo_B_MBS_B01, -1},
    {5, 5, 16, -1, nullptr, 16, -1, nullptr, 5},
    {6, 9, 17, -1, nullptr, 17, -1, nullptr, -1},
};

}  // namespace

// ---- Area A, side view ----

int32_t cExPlayerSkarle_EvA_Side::ownStartEvent(int32_t, int32_t number) {
  return startGuestEvent(*this, kASideEvents, number);
}

bool cExPlayerSkarle_EvA_Side::coDemoA01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  // The row has no guard, so this test alone keeps a second visit from going on.
  if (checkGameFlag(96)) QEL_CO_RETURN();
  setFlagOnGame(*this, 96);
  QEL_CO_END();
}

bool cExPlayerSkarle_EvA_Side::coDemoA08(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  // The guest never meets the boss's talk, so its flag 102 is not asked for.
  if (!checkGameFlag(1) || !checkGameFlag(307) || checkGameFlag(103)) QEL_CO_RETURN();
  setGameFlag(103);
  setSystemFlag(8);
  setAbilityFlag(kAbilityBit, true);
  QEL_CO_END();
}

// ---- Area A, top view ----

void cExPlayerSkarle_EvA_Top::ownBossStart(int32_t boss) { startGuestBossStart(*this, kATopBosses, boss); }
void cExPlayerSkarle_EvA_Top::ownBossEnd(int32_t boss) { startGuestBossEnd(*this, kATopBosses, boss); }

// ---- Area B, side view ----

int32_t cExPlayerSkarle_EvB_Side::ownStartEvent(int32_t, int32_t number) {
  return startGuestEvent(*this, kBSideEvents, number);
}
void cExPlayerSkarle_EvB_Side::ownBossStart(int32_t boss) { startGuestBossStart(*this, kBSideBosses, boss); }
void cExPlayerSkarle_EvB_Side::ownBossEnd(int32_t boss) { startGuestBossEnd(*this, kBSideBosses, boss); }

bool cExPlayerSkarle_EvB_Side::coDemoB01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(107)) QEL_CO_RETURN();
  setFlagOnGame(*this, 107);
  QEL_CO_END();
}

// The placement and the fade run as one batch inside talk-demo mode. The item demo comes last,
// after that mode has ended and the music to restore has been set.
bool cExPlayerSkarle_EvB_Side::coBossEndDemo_B_BS02(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossEndDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  clearDemoFlag(kSkipBit);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  {
    using namespace evcmd;
    pushEvCmd(workPosition("PlWork", 10584.0f, 1952.0f));
    pushEvCmd(workFacing("PlWork", true));
    pushEvCmd(wait(60.0f));
    pushEvCmd(fade(39, 30.0f));
    pushEvCmd(waitFade());
  }
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL(coEndTalkDemo);
  setRestoreBGM(0xaec203a, kBGMSub);
  setSystemFlag(19);
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(10));
  QEL_CO_END();
}

// ---- Area B, top view ----

int32_t cExPlayerSkarle_EvB_Top::ownStartEvent(int32_t, int32_t number) {
  return startGuestEvent(*this, kBTopEvents, number);
}
void cExPlayerSkarle_EvB_Top::ownBossStart(int32_t boss) { startGuestBossStart(*this, kBTopBosses, boss); }
void cExPlayerSkarle_EvB_Top::ownBossEnd(int32_t boss) { startGuestBossEnd(*this, kBTopBosses, boss); }

bool cExPlayerSkarle_EvB_Top::coDemoB04(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  // The guard is asked again because the flags may have changed since the start tested them. It
  // must come before flag 110 is set, since 110 makes it fail.
  if (!guardB04(*this)) QEL_CO_RETURN();
  setGameFlag(110);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  setFlagOnGame(*this, 308);
  setAbilityFlag(kAbilityBit, true);
  pushItemMessage(*this, kItemSound, "R-JUMP");
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(15);
  QEL_CO_END();
}

bool cExPlayerSkarle_EvB_Top::coDemoB09(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  if (!guardB09(*this)) QEL_CO_RETURN();
  setGameFlag(116);
  setGameFlag(170);
  // Talk-demo mode was never entered here: its end waits and shows the
  // cockpit, but lifts no key lock or pause that belongs to someone else.
  if (isBusy()) {
    QEL_CO_CALL(coEndTalkDemo);
  } else {
    QEL_CO_CALL_ARGS(coWait, new QelCoArgscoWait(kLeaveWait));
    if (cGameManager* game = getScene() ? getGameManager() : nullptr) game->mMultilayerFlag.clearFlag(kDemoSwitch);
    setCockpitVisible(true);
  }
  setSystemFlag(21);
  QEL_CO_END();
}

bool cExPlayerSkarle_EvB_Top::coDemoB10(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  if (!guardB10(*this)) QEL_CO_RETURN();
  // Flag 117 is not part of guardB10, so this event can play again until the last key is found.
  setGameFlag(117);
  setSystemFlag(22);
  QEL_CO_END();
}

bool cExPlayerSkarle_EvB_Top::coDemoB11(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  if (!guardB11(*this)) QEL_CO_RETURN();
  // Flag 118 ends the chain: guardB10 and guardB11 both fail from here on. Flag 170, raised by
  // event 21, is lowered again below.
  setGameFlag(118);
  clearDemoFlag(kSkipBit);
  setGameFlag(296);
  clearGameFlag(170);
  setSystemFlag(23);
  QEL_CO_END();
}

bool cExPlayerSkarle_EvB_Top::coBossEndDemo_B_MBS_B01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossEndDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  {
    using namespace evcmd;
    // The placement and the two messages are queued between the two fades, each followed by
    // waitFade, so they run after the first fade is complete and before the second begins.
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(workPosition("PlWork", 1872.0f, 12528.0f));
    pushEvCmd(workMessage("PlWork", 9, 2));
    pushEvCmd(workMessage("Pukka", 5, 0));
    pushEvCmd(wait(60.0f));
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(playBGM(kBossEndBGM, kBossEndBGMSub, 0.0f));
  }
  EV_RUN_CMDS_UNSKIPPABLE();
  // The batch above plays after each win, but flag 109 lets the system flag and item 2 through
  // only once. Both ways out call coEndTalkDemo, which must match the coBeginTalkDemo above.
  if (checkGameFlag(109)) {
    QEL_CO_CALL(coEndTalkDemo);
    QEL_CO_RETURN();
  }
  setGameFlag(109);
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(14);
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(2));
  QEL_CO_END();
}
