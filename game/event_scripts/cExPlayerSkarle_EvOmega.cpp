/*
 * Drives the guest's final area: the arrival, both forms of the last boss, the finale, the rush
 * reward and a boss rematch in the top view. Event and boss numbers are looked up in the tables
 * below, which name the coroutine and, for some events, a condition. Several demos do their real
 * work in the closing call, where resume is -1, and keep a nearly empty body. Game flags separate
 * a first playing from a repeat, while the finale relies on a member of the script object.
 */
#include "game/event_scripts/cExPlayerSkarle_EvOmega.h"

#include "game/actor/cPlWork.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvScriptSteps.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cItmWork00.h"

QEL_DEFINE_DTI(cExPlayerSkarle_EvOmega_Side, cEvOmega_Side)
QEL_DEFINE_DTI(cExPlayerSkarle_EvOmega_Top, cEvOmega_Top)

namespace {

using OSide = cExPlayerSkarle_EvOmega_Side;
using OTop = cExPlayerSkarle_EvOmega_Top;

// The predicates get a plain cTaskEvent; the cast to OSide holds because this table is only used
// by that class. Event 158 has no condition and checks for itself whether to drop the item.
constexpr cGuestEventRow<OSide> kOSideEvents[] = {
    {65, &OSide::coDemoOmega01, 32, [](const cTaskEvent& t) { return guestFlagsClear(t, {160}); }},
    {71, &OSide::coDemoOmega07, 32, [](const cTaskEvent& t) { return guestFlagsClear(t, {166}); }},
    {72, &OSide::coDemoOmega08, 32, [](const cTaskEvent& t) { return !static_cast<const OSide&>(t).mFinalePlayed; }},
    {158, &OSide::coDemoGnrtOmegaSide, 33, nullptr, false},
};

// Bosses 13 and 14 share the first row; in the other rows the two leading numbers are equal, for a
// single boss.
constexpr cGuestBossRow<OSide> kOSideBosses[] = {
    {13, 14, 17, -1, nullptr, 17, -1, nullptr, -1},
    {32, 32, 17, -1, nullptr, 17, -1, nullptr, -1},
    {18, 18, 18, -1, nullptr, -1, -1, &OSide::coBossEndDemo_Omega_BS_07, -1},
    {19, 19, 19, 72, &OSide::coBossStartDemo_Omega_BS_07_2ND, -1, -1, &OSide::coBossEndDemo_Omega_BS_07_2ND, -1},
};

constexpr cGuestBossRow<OTop> kOTopBosses[] = {
    {34, 34, -1, -1, nullptr, -1, 67, &OTop::coBossEndDemo_Omega_BS_05_2ND, -1},
};

// Does nothing when there is no guest information object. Two closing calls use it.
void keepSong() {
  if (cPlSkarleInformation* info = cPlSkarleInformation::getInstance()) info->keepModeCantraSound();
}

}  // namespace

// The reference is weak; it is cleared before the base script is torn down.
cExPlayerSkarle_EvOmega_Side::~cExPlayerSkarle_EvOmega_Side() { mGuestItem.reset(); }

int32_t cExPlayerSkarle_EvOmega_Side::ownStartEvent(int32_t, int32_t number) {
  return startGuestEvent(*this, kOSideEvents, number);
}
void cExPlayerSkarle_EvOmega_Side::ownBossStart(int32_t boss) { startGuestBossStart(*this, kOSideBosses, boss); }
void cExPlayerSkarle_EvOmega_Side::ownBossEnd(int32_t boss) { startGuestBossEnd(*this, kOSideBosses, boss); }

bool cExPlayerSkarle_EvOmega_Side::coDemoOmega01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  // The table already wants flag 160 clear, and the body tests it again: a repeat only shows the
  // boss's appearance.
  if (checkGameFlag(160)) {
    QEL_CO_CALL(coBossAppearDemo);
    QEL_CO_RETURN();
  }
  // The guest sets on arrival the flag the standard pilots' boarding demo
  // sets, which the guest does not play.
  if (cGameManager* game = getScene() ? getGameManager() : nullptr) {
    game->setGameFlag(160, true);
    game->setGameFlag(261, true);
  }
  setSystemFlag(65);
  // Requested after the flags are set, so a save made on this request finds them in place.
  if (cGameManager* game = getScene() ? getGameManager() : nullptr) game->mAutoSaveRequest = 1;
  QEL_CO_END();
}

bool cExPlayerSkarle_EvOmega_Side::coDemoOmega07(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(166)) {
    QEL_CO_CALL(coBossAppearDemo);
    QEL_CO_RETURN();
  }
  // Unlike the repeat, the first playing doesn't call coBossAppearDemo; it sends the first form a
  // message instead.
  setGameFlag(166);
  pushEvCmd(evcmd::workMessage(kFirstFormName, 7, 0));
  EV_RUN_CMDS_UNSKIPPABLE();
  setSystemFlag(71);
  QEL_CO_END();
}

// The first form is finished in the close, after endDemo, and not in the body.
bool cExPlayerSkarle_EvOmega_Side::coDemoOmega08(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    endDemo();
    keepSong();
    finishFirstForm();
    return true;
  }
  QEL_CO_BEGIN();
  // Set on the script object and not as a game flag, so it bars a second start only while this
  // object lives.
  mFinalePlayed = true;
  beginDemo();
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  pushEvCmd(evcmd::fade(38, 1.0f));
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL(coEndTalkDemo);
  if (cGameManager* game = getScene() ? getGameManager() : nullptr)
    if (cActWork* player = cActWork::dtiCast(game->getPlayer())) player->setDirection(cActWork::kDirRight);
  QEL_CO_END();
}

// Opens no demo and so has no closing branch.
bool cExPlayerSkarle_EvOmega_Side::coDemoGnrtOmegaSide(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Both tests are needed: flag 342 stops a drop once the item is taken, and the live reference
  // stops a second one while the first still lies there. If the item is gone and the flag clear,
  // the event drops it anew.
  if (!checkGameFlag(kItemGotFlag) && !mGuestItem.get())
    mGuestItem = dropDefaultItem(QelVec3(kItemX, kItemY, 0.0f));
  QEL_CO_END();
}

bool cExPlayerSkarle_EvOmega_Side::coBossStartDemo_Omega_BS_07_2ND(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossStartDemo(*this);
  QEL_CO_BEGIN();
  beginDemo();
  pushEvCmd(evcmd::wait(120.0f));
  pushEvCmd(evcmd::fade(39, 30.0f));
  pushEvCmd(evcmd::waitFade());
  EV_RUN_CMDS_UNSKIPPABLE();
  // Reached on every playing, after the wait and the fade have run; the block below is for the
  // first one only.
  QEL_CO_CALL(coBossAppearDemo);
  // What the standard pilots' talk before the second form leaves behind.
  if (!checkGameFlag(167)) {
    setGameFlag(167);
    if (cGameManager* game = getScene() ? getGameManager() : nullptr) game->mMultilayerFlag.clearFlag(kDemoSwitch);
    setCockpitVisible(true);
  }
  QEL_CO_END();
}

// The body only opens the demo; the change to the second form happens in the close.
bool cExPlayerSkarle_EvOmega_Side::coBossEndDemo_Omega_BS_07(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    // The current pilot keeps its character and form; the demo ends in
    // the frame it begins, so the player read here is the one it began with.
    int32_t character = kGuestCharacter, form = kGuestForm;
    if (cGameManager* game = getScene() ? getGameManager() : nullptr)
      if (getPlayer()) {
        // The kind packs both values, three forms to a character: kind 7 gives 7 / 3 = 2 and 7 % 3
        // = 1, the same pair as the defaults.
        character = game->playerKind() / 3;
        form = game->playerKind() % 3;
      }
    // The pair is read before this point, ahead of the change of player that uses it.
    endDemo();
    changePlayerForSecondForm(character, form);
    endBossEndDemo();
    return true;
  }
  QEL_CO_BEGIN();
  beginDemo();
  QEL_CO_END();
}

// Also works in its close: the song is kept first, then the last boss's flag is set and the boss
// demo ended.
bool cExPlayerSkarle_EvOmega_Side::coBossEndDemo_Omega_BS_07_2ND(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    endDemo();
    keepSong();
    setLastBossEndFlag();
    endBossEndDemo();
    return true;
  }
  QEL_CO_BEGIN();
  beginDemo();
  QEL_CO_END();
}

void cExPlayerSkarle_EvOmega_Top::ownBossEnd(int32_t boss) { startGuestBossEnd(*this, kOTopBosses, boss); }

bool cExPlayerSkarle_EvOmega_Top::coBossEndDemo_Omega_BS_05_2ND(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossEndDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  playBossEndBGM(0.0f);
  // Stands before the test of flag 162, so a repeat gets the item demo and the restored tune too,
  // unlike the rematches in area G.
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(34));
  setRestoreBGM(0xd082d2c9, 0x8000);
  if (checkGameFlag(162)) {
    QEL_CO_CALL(coBossAppearDemo);
    QEL_CO_RETURN();
  }
  // First playing only: both game flags and system flag 67.
  setGameFlag(162);
  setGameFlag(306);
  setSystemFlag(67);
  QEL_CO_END();
}
