// The final boss's half of the final area's side-view script: the talks
// before its two forms, the player change when the first form is beaten,
// the finale in which the special attack's cut-in finishes the first form,
// and the last fight's end mark.
#include <cstdio>
#include <vector>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cPlWork.h"
#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvOmega_Side.h"
#include "game/event_scripts/cEvScriptSteps.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/flow/cWorkGroup.h"
#include "game/hud/cHudBossCockpit.h"

namespace {

// One flag, 17, serves bosses 13, 14 and 32 alike, so it tells that one of their fights is on, not
// which.
constexpr uint32_t kBGMSub = 0x8000, kSoundGroup = 0x8001;
// The demo flags of the other bosses fought in the final area.
constexpr int32_t kOtherBosses[] = {13, 14, 32};
constexpr int32_t kOtherBossBit = 17;

bool isOtherBoss(int32_t boss) {
  for (int32_t b : kOtherBosses)
    if (b == boss) return true;
  return false;
}

// The cut-in's spawn record: set kind (5, 15), no creation values.
const cEmSpawnParam& cutInSpawn() {
  static const cEmSpawnParam spawn = [] {
    cEmSpawnParam p;
    p.category = 5;
    p.number = 15;
    return p;
  }();
  return spawn;
}

// Runs the queued commands with skipping off; the caller waits for their
// end and switches skipping on again.
void runUnskippable(cTaskEvent& task) {
  task.setDemoSkippable(false);
  task.runEvCmd();
}

}  // namespace

// Bosses 13, 14 and 32 keep the default demo with their shared flag added. Each form of the final
// boss raises the demo flag of its own id and takes an event number, 70 or 72, before its
// coroutine starts; other ids go to the base class untouched.
void cEvOmega_Side::startBossStartDemo(int32_t boss) {
  if (isOtherBoss(boss)) {
    setDemoFlag(kOtherBossBit);
    return cTaskEvent::startBossStartDemo(boss);
  }
  if (boss == kFirstFormId) {
    setDemoFlag(18);
    setEventNo(70);
    startCoroutine(&cEvOmega_Side::coBossStartDemo_Omega_BS_07, nullptr, kEventPriority);
  } else if (boss == kSecondFormId) {
    setDemoFlag(19);
    setEventNo(72);
    startCoroutine(&cEvOmega_Side::coBossStartDemo_Omega_BS_07_2ND, nullptr, kEventPriority);
  } else {
    cTaskEvent::startBossStartDemo(boss);
  }
}

void cEvOmega_Side::startBossEndDemo(int32_t boss) {
  if (isOtherBoss(boss)) {
    clearDemoFlag(kOtherBossBit);
    return cTaskEvent::startBossEndDemo(boss);
  }
  if (boss == kFirstFormId) startCoroutine(&cEvOmega_Side::coBossEndDemo_Omega_BS_07, nullptr, kEventPriority);
  else if (boss == kSecondFormId)
    startCoroutine(&cEvOmega_Side::coBossEndDemo_Omega_BS_07_2ND, nullptr, kEventPriority);
  else cTaskEvent::startBossEndDemo(boss);
}

// Called from the finale's exit step, so the form dies whether the finale is played out or
// stopped. It takes the first boss work of the enemy group whose definition word is 1280; with no
// scene, game manager or such work it does nothing.
void cEvOmega_Side::finishFirstForm() {
  cGameManager* game = getScene() ? getGameManager() : nullptr;
  if (!game) return;
  std::vector<QelWorkBase*> bosses;
  if (cWorkGroup* group = game->getWorkGroup(cWorkGroup::kEnemies)) group->collectBsWorks(bosses);
  for (QelWorkBase* work : bosses) {
    cEmWork* boss = cEmWork::dtiCast(work);
    if (!boss || boss->mWorkDef != kFirstFormDef) continue;
    boss->setHp(0);
    boss->startActionDieCommon();
    break;
  }
}

// Does nothing unless the camera, the game manager and a current player are all there. The change
// point (17185, 272) lies in the third camera area, x 17056 to 17568 and y 240 to 528.
void cEvOmega_Side::changePlayerForSecondForm(int32_t character, int32_t form) {
  cScene* scene = getScene();
  cGameManager* game = scene ? getGameManager() : nullptr;
  cTaskCamera* camera = scene ? scene->getCamera() : nullptr;
  if (!game || !camera || !getPlayer()) return;
  changePlayer(character, form);
  // The old player has been asked to end; only the new one is reached.
  cPlWork* player = getPlayer();
  if (!player) return;
  addPlayerHp(player, player->getMaxHp(cPlWork::kOwnKind));
  player->addSp(player->getSpMax());
  camera->setPosition(kChangePoint, false);
  game->updatePlayerRoom(kChangePoint);
}

// Keeps the finale from hanging: a cut-in that vanished before raising its bit would otherwise
// leave the caller yielding until it is stopped. Both bits share the static, so if the work is
// gone before bit 20, the message names 20 and the later wait for 21 passes silently.
bool cEvOmega_Side::cutInStepDone(int32_t bit) {
  if (checkDemoFlag(bit)) return true;
  EvCmdSeq::cDemo* demo = getDemo();
  if (demo && demo->findWork(hashName(kCutInName))) return false;
  static bool logged = false;
  if (!logged)
    std::fprintf(stderr, "Final-boss finale: the work \"%s\" is gone before demo flag %d; the finale goes on\n",
                 kCutInName, bit);
  logged = true;
  return true;
}

bool cEvOmega_Side::coDemoOmega07(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(166)) {
    QEL_CO_CALL(coBossAppearDemo);
    QEL_CO_RETURN();
  }
  // Set before the talk, not after it: a demo stopped halfway still counts as heard, and the next
  // run shows only the boss's appearance. System flag 71 waits until the talk has closed, so it
  // marks a full run.
  setGameFlag(166);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  {
    using namespace evcmd;
    pushTalk(*this, kTable, "OMEGA-07-1", 1);
    pushEvCmd(playSE(0x3552de90, kSoundGroup));
    pushEvCmd(wait(60.0f));
    // The prefix is needed in spite of the using line: cTaskEvent has a stopBGM of its own, which
    // an unqualified call would pick, acting at once instead of queueing a command.
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(0x2498884a, kBGMSub, 30.0f));
    pushTalk(*this, kTable, "OMEGA-07-2", 1);
    pushEvCmd(workMessage(kFirstFormName, 7, 0));
  }
  runUnskippable(*this);
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  setDemoSkippable(true);
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(71);
  QEL_CO_END();
}

bool cEvOmega_Side::coBossStartDemo_Omega_BS_07(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossStartDemo(*this);
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(165)) {
    QEL_CO_CALL(coBossAppearDemo);
    QEL_CO_RETURN();
  }
  setGameFlag(165);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  QEL_CO_CALL(coBossAppearDemo);
  {
    using namespace evcmd;
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(0xddeb3b97, kBGMSub, 30.0f));
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    pushPictureTalk(*this, "Demo26", kTable, "OMEGA-06-1", 1);
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    pushTalk(*this, kTable, "OMEGA-06-2", 1);
  }
  EV_RUN_CMDS();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(70);
  QEL_CO_END();
}

// The body only enters demo mode and returns; the end of the frame then brings the -1 call that
// does the work. The new player is in place before endBossEndDemo lets the fight's close go on.
bool cEvOmega_Side::coBossEndDemo_Omega_BS_07(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    endDemo();
    changePlayerForSecondForm();
    endBossEndDemo();
    return true;
  }
  QEL_CO_BEGIN();
  beginDemo();
  QEL_CO_END();
}

bool cEvOmega_Side::coDemoOmega08(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    endDemo();
    setDemoSkippable(true);
    finishFirstForm();
    return true;
  }
  QEL_CO_BEGIN();
  beginDemo();
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  {
    using namespace evcmd;
    pushTalk(*this, kTable, "OMEGA-08-1", 1);
    pushEvCmd(playSE(0x3552de90, kSoundGroup));
    pushEvCmd(wait(60.0f));
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(0x3c27a1db, kBGMSub, 30.0f));
    pushTalk(*this, kTable, "OMEGA-08-2", 1);
  }
  runUnskippable(*this);
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  setDemoSkippable(true);
  // This call acts at once rather than from the queue, so the batch before it is run to its end
  // first; otherwise the request would go out during the talk.
  cHudBossCockpit::requestDisappear();
  {
    using namespace evcmd;
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    pushPictureOpen(*this, "Demo30");
    pushTalk(*this, kTable, "OMEGA-08-3", 1);
    pushStand(*this, {"PlWork", 17262.0f, 1232.0f, true});
    pushEvCmd(workPosition(kFirstFormName, 17262.0f, 1344.0f));
  }
  runUnskippable(*this);
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  setDemoSkippable(true);
  clearCameraLimit();
  {
    // Both stands fit the new limit: x 17262 is 2 from the frame's middle, (17056 + 17464) / 2 =
    // 17260, and y 1232 and 1344 fall between 1208 and 1432. The picture Demo30 is still open
    // while the limit changes.
    static constexpr float kFrame[4] = {17056.0f, 1208.0f, 17464.0f, 1432.0f};
    setCameraLimit(kFrame);
  }
  pushPictureClose(*this);
  runUnskippable(*this);
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  setDemoSkippable(true);
  {
    using namespace evcmd;
    const uint32_t omelle = hashName("Omelle");
    pushEvCmd(bgCreate(omelle, "Demo_Omelle.osb", hashName("Omelle"), 29, 0));
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(wait(301.0f));
    pushEvCmd(bgWait(omelle));
    pushTalk(*this, kTable, "OMEGA-08-4", 1);
    // Moved from layer 29 to 27 because Demo29 is about to open on 29, the layer pushPictureOpen
    // uses.
    pushEvCmd(bgLayer(omelle, 27));
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    pushPictureOpen(*this, "Demo29");
    pushTalk(*this, kTable, "OMEGA-08-5", 1);
    // Read while the batch is still being queued, so the spawn gets the camera's place from before
    // the fade, not from when its turn comes. Without a camera mDemoPos keeps its last value.
    if (cScene* scene = getScene())
      if (cTaskCamera* camera = scene->getCamera()) mDemoPos = camera->mPosition;
    pushEvCmd(spawnWork(kCutInName, mDemoPos, cutInSpawn()));
    pushEvCmd(wait(20.0f));
    pushEvCmd(bgClose(omelle));
    pushEvCmd(bgWaitGone(omelle));
    pushPictureClose(*this);
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    // The cut-in is stepped by message 7 with a rising number: 0 here, after which bit 20 is
    // awaited, then 1, 2 and 3 before the wait for bit 21, and 4 after it.
    pushEvCmd(workMessage(kCutInName, 7, 0));
  }
  runUnskippable(*this);
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  setDemoSkippable(true);
  while (!cutInStepDone(kChargeEndBit)) QEL_CO_YIELD();
  {
    using namespace evcmd;
    const uint32_t main = hashName("main");
    pushEvCmd(fade(38, 120.0f));
    pushEvCmd(waitFade());
    pushEvCmd(workMessage(kCutInName, 7, 1));
    pushEvCmd(playSE(0x81a73bec, kSoundGroup));
    // Created under the name main so that pushPictureClose, which closes that name, can remove it.
    // It is gone before the next batch gives the name to Demo32.
    pushEvCmd(bgCreate(main, "Demo31.osb", hashName("dorran"), 27, 0));
    pushEvCmd(workMessage(kCutInName, 7, 2));
    pushEvCmd(fade(39, 120.0f));
    pushEvCmd(waitFade());
    pushEvCmd(wait(0.0f));
    pushEvCmd(fade(36, 60.0f));
    pushEvCmd(waitFade());
    pushEvCmd(waitFade());
    pushPictureClose(*this);
    pushEvCmd(fade(37, 1.0f));
    pushEvCmd(workMessage(kCutInName, 7, 3));
  }
  runUnskippable(*this);
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  setDemoSkippable(true);
  while (!cutInStepDone(kShotEndBit)) QEL_CO_YIELD();
  {
    using namespace evcmd;
    const uint32_t main = hashName("main");
    pushEvCmd(fade(38, 180.0f));
    pushEvCmd(workMessage(kFirstFormName, 7, 1));
    // The wait and the music's stop together fill the fade: 150 + 30 = 180, so both end at about
    // the same time.
    pushEvCmd(wait(150.0f));
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(workMessage(kCutInName, 7, 4));
    pushEvCmd(playSE(0x19e7bc7f, kSoundGroup));
    pushEvCmd(wait(180.0f));
    pushEvCmd(workMessage(kCutInName, 8));
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(0x6da5f55e, kBGMSub, 30.0f));
    pushEvCmd(bgCreate(main, "Demo32.osb", hashName("Demo32"), 27, hashName("Demo32.osp")));
    pushEvCmd(playSE(0x4da609ea, kSoundGroup));
    pushEvCmd(fade(39, 150.0f));
    pushEvCmd(waitFade());
    pushEvCmd(wait(320.0f));
    pushEvCmd(bgLayer(main, 28));
    // The finale queues no 39 after this fade. The second form's start demo does so in its opening
    // batch, ahead of its flag test, so that fade runs even when the talk was heard before.
    pushEvCmd(fade(38, 1.0f));
    pushTalk(*this, kTable, "OMEGA-08-7", 1);
    pushPictureClose(*this);
  }
  runUnskippable(*this);
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  setDemoSkippable(true);
  QEL_CO_CALL(coEndTalkDemo);
  QEL_CO_END();
}

bool cEvOmega_Side::coBossStartDemo_Omega_BS_07_2ND(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossStartDemo(*this);
  QEL_CO_BEGIN();
  beginDemo();
  pushEvCmd(evcmd::wait(120.0f));
  pushEvCmd(evcmd::fade(39, 30.0f));
  pushEvCmd(evcmd::waitFade());
  runUnskippable(*this);
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  setDemoSkippable(true);
  QEL_CO_CALL(coBossAppearDemo);
  if (checkGameFlag(167)) QEL_CO_RETURN();
  setGameFlag(167);
  QEL_CO_CALL_ARGS(coCommonTalk, new QelCoArgscoCommonTalk(kTable, "OMEGA-08-8", 167, 72));
  QEL_CO_END();
}

bool cEvOmega_Side::coBossEndDemo_Omega_BS_07_2ND(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    endDemo();
    // Set in the exit step so the mark is made however the demo ends, and before endBossEndDemo
    // lets the fight's close go on.
    setLastBossEndFlag();
    endBossEndDemo();
    return true;
  }
  QEL_CO_BEGIN();
  beginDemo();
  QEL_CO_END();
}
