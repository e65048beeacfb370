/*
 * Plays the guest pilot's events and boss demos in areas C, E and F, again driven by tables of
 * rows. A start request picks a row by event number or boss id, and the shared helpers test the
 * guard, switch the demo flag and launch the coroutine. The coroutines repeat the flag test,
 * record progress in game and system flags and, where there is a reward, show its message or item
 * demo. In area F's side view the flags link events 54 to 56: 146 allows 54, which sets 149; 149
 * allows 55 while 295 is clear and 56 once it is set.
 */
#include "game/event_scripts/cExPlayerSkarle_EvCEF.h"

#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvScriptSteps.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkWork17_01ShareParams.h"

QEL_DEFINE_DTI(cExPlayerSkarle_EvC_Side, cEvC_Side)
QEL_DEFINE_DTI(cExPlayerSkarle_EvC_Top, cEvC_Top)
QEL_DEFINE_DTI(cExPlayerSkarle_EvE_Side, cEvE_Side)
QEL_DEFINE_DTI(cExPlayerSkarle_EvF_Side, cEvF_Side)
QEL_DEFINE_DTI(cExPlayerSkarle_EvF_Top, cEvF_Top)

namespace {

constexpr uint32_t kItemSound = 0x23288313, kKeySound = 0x37e0ffe5;
constexpr uint32_t kBGMSub = 0x8000;

// Sets or, with `on` false, clears a game flag through the game manager. Without a scene or a
// manager the call has no effect.
void setFlagOnGame(cTaskEvent& task, int32_t flag, bool on = true) {
  if (cGameManager* game = task.getScene() ? getGameManager() : nullptr) game->setGameFlag(flag, on);
}

using CSide = cExPlayerSkarle_EvC_Side;
using CTop = cExPlayerSkarle_EvC_Top;
using ESide = cExPlayerSkarle_EvE_Side;
using FSide = cExPlayerSkarle_EvF_Side;
using FTop = cExPlayerSkarle_EvF_Top;

// The guard refuses the event once flag 119 is set, so the start then answers "no such event" and
// no coroutine is launched.
constexpr cGuestEventRow<CSide> kCSideEvents[] = {
    {24, &CSide::coDemoC01, cTaskEvent::kEventPriority, [](const cTaskEvent& t) { return guestFlagsClear(t, {119}); }},
};
// The start raises demo flag 15, records event 27 and runs the script's own demo. The end lowers
// 15 and, having no coroutine, plays the default item-drop demo with item 30.
constexpr cGuestBossRow<CSide> kCSideBosses[] = {
    {30, 30, 15, 27, &CSide::coBossStartDemo_C_BS03, 15, -1, nullptr, 30},
};

// The end lowers demo flag 15, records event 26 and runs the coroutine without an argument, as the
// item column is -1; the coroutine gives the item itself.
constexpr cGuestBossRow<CTop> kCTopBosses[] = {
    {12, 12, 15, -1, nullptr, 15, 26, &CTop::coBossEndDemo_C_MBS_C01, -1},
};

constexpr cGuestEventRow<ESide> kESideEvents[] = {
    {36, &ESide::coDemoE01, cTaskEvent::kEventPriority, [](const cTaskEvent& t) { return guestFlagsClear(t, {131}); }},
};
constexpr cGuestBossRow<ESide> kESideBosses[] = {
    {16, 16, 16, -1, nullptr, 16, 38, &ESide::coBossEndDemo_E_MBS_E01, -1},
};

bool guardF01(const cTaskEvent& t) { return guestFlagsClear(t, {142}); }
bool guardF02(const cTaskEvent& t) { return guestFlagsClear(t, {143}); }
bool guardF03(const cTaskEvent& t) { return guestFlagsClear(t, {144}); }
bool guardF08(const cTaskEvent& t) { return guestFlagsSet(t, {146}) && guestFlagsClear(t, {149}); }
// Events 55 and 56 both need flag 149 and are told apart by 295. With 149 set and 295 clear, 55
// starts and 56 is refused; once 295 is set, 55 is refused and 56 starts, until 151 closes it.
bool guardF09(const cTaskEvent& t) { return guestFlagsSet(t, {149}) && guestFlagsClear(t, {295}); }
bool guardF10(const cTaskEvent& t) { return guestFlagsSet(t, {149, 295}) && guestFlagsClear(t, {151}); }

// The third column is the key handed to startCoroutine. Events 47, 48, 49 and 56 share key 32,
// while 54 has 34 and 55 has 33.
constexpr cGuestEventRow<FSide> kFSideEvents[] = {
    {47, &FSide::coDemoF01, 32, guardF01}, {48, &FSide::coDemoF02, 32, guardF02},
    {49, &FSide::coDemoF03, 32, guardF03}, {54, &FSide::coDemoF08, 34, guardF08},
    {55, &FSide::coDemoF09, 33, guardF09}, {56, &FSide::coDemoF10, 32, guardF10},
};
constexpr cGuestBossRow<FSide> kFSideBosses[] = {
    {15, 15, 15, -1, nullptr, 15, 51, &FSide::coBossEndDemoMBSAreaF01, -1},
};

// Boss 33 has no coroutine of its own: demo flag 18 is raised at the start and lowered at the end,
// and the default demos do the rest, with item 33 as the drop.
constexpr cGuestBossRow<FTop> kFTopBosses[] = {
    {33, 33, 18, -1, nullptr, 18, -1, nullptr, 33},
};

}  // namespace

// ---- Area C ----

int32_t cExPlayerSkarle_EvC_Side::ownStartEvent(int32_t, int32_t number) {
  return startGuestEvent(*this, kCSideEvents, number);
}
void cExPlayerSkarle_EvC_Side::ownBossStart(int32_t boss) { startGuestBossStart(*this, kCSideBosses, boss); }
void cExPlayerSkarle_EvC_Side::ownBossEnd(int32_t boss) { startGuestBossEnd(*this, kCSideBosses, boss); }

bool cExPlayerSkarle_EvC_Side::coDemoC01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(119)) QEL_CO_RETURN();
  setFlagOnGame(*this, 119);
  QEL_CO_END();
}

bool cExPlayerSkarle_EvC_Side::coBossStartDemo_C_BS03(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    // The demo can be stopped between startCameraPan and endCameraPan, so the exit path has to end
    // the pan as well.
    endCameraPan();
    return exitBossStartDemo(*this);
  }
  QEL_CO_BEGIN();
  EV_BOSS_TALK_ONCE(122);
  startCameraPan();
  QEL_CO_CALL(coBossAppearDemo);
  endCameraPan();
  setSystemFlag(27);
  QEL_CO_END();
}

void cExPlayerSkarle_EvC_Top::ownBossEnd(int32_t boss) { startGuestBossEnd(*this, kCTopBosses, boss); }

bool cExPlayerSkarle_EvC_Top::coBossEndDemo_C_MBS_C01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossEndDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  pushEvCmd(evcmd::playBGM(kBossEndBGM, kBGMSub, 0.0f));
  EV_RUN_CMDS();
  // The item demo stands before the flag test, so it plays after each win; only flags 121 and 313
  // are held to the first one.
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(kBossId));
  if (!checkGameFlag(121)) {
    setGameFlag(121);
    setGameFlag(313);
  }
  QEL_CO_END();
}

// ---- Area E ----

int32_t cExPlayerSkarle_EvE_Side::ownStartEvent(int32_t, int32_t number) {
  return startGuestEvent(*this, kESideEvents, number);
}
void cExPlayerSkarle_EvE_Side::ownBossStart(int32_t boss) { startGuestBossStart(*this, kESideBosses, boss); }
void cExPlayerSkarle_EvE_Side::ownBossEnd(int32_t boss) { startGuestBossEnd(*this, kESideBosses, boss); }

bool cExPlayerSkarle_EvE_Side::coDemoE01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(131)) QEL_CO_RETURN();
  setFlagOnGame(*this, 131);
  QEL_CO_END();
}

bool cExPlayerSkarle_EvE_Side::coBossEndDemo_E_MBS_E01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossEndDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  // With flag 133 already set the coroutine leaves here, so neither the messages nor the demo for
  // item 16 follow.
  if (checkGameFlag(133)) QEL_CO_RETURN();
  QEL_CO_CALL(coBossEndFaceOff);
  setGameFlag(314);
  pushItemMessage(*this, kItemSound, "SPIRAL");
  // The first message is run to its end before flag 279 is set and the second is queued, so the
  // two rewards are shown one after the other.
  EV_RUN_CMDS_UNSKIPPABLE();
  // The guest's only way to the area map: the standard pilots' talk that
  // gives it is not played for the guest.
  setFlagOnGame(*this, 279);
  pushItemMessage(*this, kItemSound, "MAP_E-03");
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(38);
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(16));
  QEL_CO_END();
}

// ---- Area F, side view ----

int32_t cExPlayerSkarle_EvF_Side::ownStartEvent(int32_t, int32_t number) {
  return startGuestEvent(*this, kFSideEvents, number);
}
void cExPlayerSkarle_EvF_Side::ownBossStart(int32_t boss) { startGuestBossStart(*this, kFSideBosses, boss); }
void cExPlayerSkarle_EvF_Side::ownBossEnd(int32_t boss) { startGuestBossEnd(*this, kFSideBosses, boss); }

bool cExPlayerSkarle_EvF_Side::coDemoF01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  // The same guard function serves the row and the coroutine, so the two tests cannot drift apart
  // when a condition is changed.
  if (!guardF01(*this)) QEL_CO_RETURN();
  setFlagOnGame(*this, 142);
  QEL_CO_END();
}

bool cExPlayerSkarle_EvF_Side::coDemoF03(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  if (!guardF03(*this)) QEL_CO_RETURN();
  setFlagOnGame(*this, 144);
  QEL_CO_END();
}

bool cExPlayerSkarle_EvF_Side::coDemoF08(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  if (!guardF08(*this)) QEL_CO_RETURN();
  setGameFlag(149);
  setGameFlag(172);
  // startGuestEvent does not record the running event, so the coroutine does. It stands after the
  // guard, so a refused run leaves the earlier number in place.
  mCurrentEvent = 54;
  QEL_CO_END();
}

bool cExPlayerSkarle_EvF_Side::coDemoF09(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  if (!guardF09(*this)) QEL_CO_RETURN();
  // Flag 150 is not tested by guardF09, so the event can repeat for as long as 295 stays clear.
  setGameFlag(150);
  mCurrentEvent = 55;
  QEL_CO_END();
}

bool cExPlayerSkarle_EvF_Side::coDemoF10(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  if (!guardF10(*this)) QEL_CO_RETURN();
  // Setting 151 makes guardF10 fail, so the key is given once. Flag 172, raised by event 54, is
  // lowered below along with the reward.
  setGameFlag(151);
  mCurrentEvent = 56;
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  setFlagOnGame(*this, 298);
  setFlagOnGame(*this, 172, false);
  pushItemMessage(*this, kKeySound, "KEY_12");
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(56);
  QEL_CO_END();
}

bool cExPlayerSkarle_EvF_Side::coDemoF02(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  if (!guardF02(*this)) QEL_CO_RETURN();
  setGameFlag(143);
  mCurrentEvent = 48;
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  setGameFlag(252);
  // Lowered before the batch is queued, because the batch raises the same flag right after its
  // message; a flag still up from before would hide that moment.
  clearDemoFlag(kCrackBit);
  pushEvCmd(evcmd::workMessage(kCrack, kCrackCommand, kCrackStart));
  pushEvCmd(evcmd::demoFlag(kCrackBit, true));
  pushEvCmd(evcmd::wait(60.0f));
  EV_RUN_CMDS();
  QEL_CO_CALL(coCrackDemoEnd);
  QEL_CO_END();
}

bool cExPlayerSkarle_EvF_Side::coBossEndDemoMBSAreaF01(QEL_CO_PARAMS) {
  // goOn is a coroutine local because its value has to outlast the yields inside the call that
  // fills it; an ordinary local would be lost on resuming. It starts false, so going on needs an
  // explicit true from coBossEndOpening.
  QEL_CO_LOCALS(bool goOn = false;);
  if (coFrame->resume == -1) return exitBossEndDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  QEL_CO_CALL_RESULT(coBossEndOpening, QelCoArgsBossEndOpening, L.goOn);
  if (!L.goOn) QEL_CO_RETURN();
  pushItemMessage(*this, kItemSound, "FA-BLAST");
  EV_RUN_CMDS_UNSKIPPABLE();
  // Keeps a gap of 20 between the first message and the one for the sub-weapon.
  QEL_CO_CALL_ARGS(coWait, new QelCoArgscoWait(20.0f));
  // The guest's fourth sub-weapon.
  setGameFlag(427);
  setGameFlag(428);
  pushItemMessage(*this, kItemSound, "SKARLE_SUB4");
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(51);
  // Item 15 is given here, after talk-demo mode has ended, which is why the boss row has -1 in its
  // item column.
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(15));
  QEL_CO_END();
}

// ---- Area F, top view ----

void cExPlayerSkarle_EvF_Top::ownBossStart(int32_t boss) { startGuestBossStart(*this, kFTopBosses, boss); }
void cExPlayerSkarle_EvF_Top::ownBossEnd(int32_t boss) { startGuestBossEnd(*this, kFTopBosses, boss); }
