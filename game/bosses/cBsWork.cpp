/*
 * Runs a boss through its life as a chain of coroutines, where a called step holds up its caller
 * until it ends. Initialisation drops a boss whose fight is already won; otherwise it starts the
 * battle tasks and waits through the appearance handshake. Death passes from the common entry to
 * the default one, which starts the bomb sequence as a separate coroutine and polls its argument
 * record for the end. The explosions are an effect of their own, watched here through a weak link.
 */
#include "game/bosses/cBsWork.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/bosses/cEffBossDead.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventBossTable.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI(cBsWork, cEmWork)
QEL_DEFINE_DTI(cMBsWork, cBsWork)

namespace {

// What the boss event state reads of a boss: its fight id; -1 for a work
// that is no boss.
int32_t bossIdOf(QelWorkBase* work) {
  cBsWork* boss = cBsWork::dtiCast(work);
  // The marker is tested besides the cast, so a boss-class work whose marker is cleared also
  // answers -1.
  return boss != nullptr && boss->mBossMarker ? boss->getBossId() : -1;
}

int32_t bossModeOf(QelWorkBase* work) {
  cBsWork* boss = cBsWork::dtiCast(work);
  return boss != nullptr ? boss->getBossMode() : 0;
}

// The current scene's scene manager.
cSceneManager* sceneManager() {
  cScene* scene = ::getCurrentScene();
  return scene ? scene->mOwner : nullptr;
}

bool isScreenFading() {
  cSceneManager* scenes = sceneManager();
  return scenes != nullptr && scenes->isFading();
}

}  // namespace

cBsWork::cBsWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cEmWork(a, b, c, d, userWord) {
  setType(kWorkKindBoss);
  mBossMarker = 1;
  // Both hooks are static, so each new boss stores the same two addresses again; the answers come
  // from virtual calls on the work passed in and may differ by subclass.
  cEventBossState::sBossIdOf = &bossIdOf;
  cEventBossState::sBossModeOf = &bossModeOf;
}

cBsWork::~cBsWork() = default;

void cBsWork::endAsDefeated() {
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
}

bool cBsWork::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Checked before anything else starts, so a boss already beaten leaves no battle tasks behind
  // and never enters the appearance wait.
  if (!isBossAlive(getBossId())) {
    endAsDefeated();
    QEL_CO_RETURN();
  }
  startBattleTasks();
  // Hits stay off through the whole appearance, because the base coEventAppearanceMain returns
  // only once isBossBattleStarted() holds.
  setHitEnable(false);
  QEL_CO_CALL_ARGS(coEventAppearanceMain, new QelCoArgscoEventAppearanceMain);
  setHitEnable(true);
  QEL_CO_END();
}

bool cBsWork::coEventAppearanceMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!isBossAppearanceGo()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(coEventAppearanceStart, new QelCoArgscoEventAppearanceStart);
  while (!isBossBattleStarted()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cBsWork::coEventAppearanceStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  notifyBossAppearanceStart();
  QEL_CO_END();
}

bool cBsWork::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coActionDieDef, new QelCoArgscoActionDieDef);
  QEL_CO_END();
}

bool cBsWork::coActionDieDef(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTask::QelCoArgs::SPtr bomb;);
  QEL_CO_BEGIN();
  {
    SoundSPtr sound;
    playSound(sound, kDefeatSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  shakeCamera(16.0f, 10.0f);
  notifyBossDefeated();
  stopMove();
  // Started at the front of the action bucket, which this thread is running
  // now: the die bomb runs from the next frame.
  L.bomb = new QelCoArgscoSubActionDieBomb;
  // The record stays held in the coroutine's locals, as its end mark is polled across the yields
  // that follow.
  startCoroutine(&cBsWork::coSubActionDieBomb, L.bomb.get(), kActionPriority, true);
  while (!L.bomb->isEnd()) QEL_CO_YIELD();
  notifyBossDeathEnd();
  endAsDefeated();
  QEL_CO_END();
}

bool cBsWork::coSubActionDieBomb(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cEffBossDead> effect;);
  QEL_CO_BEGIN();
  {
    cEffBossDead::cCreateInfo info;
    info.owner = this;
    info.position = mObjController.mPosition;
    info.width = info.height = kDieBombSize;
    getCenterPos(info.focus);
    L.effect = info.create();
  }
  QEL_CO_YIELD();
  // A missing effect (none could be made, or it ended early) counts as ended.
  while (L.effect && L.effect->mExploding) QEL_CO_YIELD();
  // The exploding flag drops 120 frames before the effect goes, longer than the 64-frame fade, so
  // the fade-in below waits on the weak link and not just on the fade-out.
  if (cSceneManager* scenes = sceneManager()) scenes->startFadeOutWhite(kWhiteFadeFrames);
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 0;
  setShadowSeqFlag(0);
  // This one never ends by itself, so it runs beside the sequence; calling it would hold up the
  // death for ever.
  startCoroutine(&cBsWork::coNotCounterEffect, new QelCoArgscoNotCounterEffect, kSecondActionPriority);
  while (isScreenFading()) QEL_CO_YIELD();
  while (L.effect) QEL_CO_YIELD();
  if (cSceneManager* scenes = sceneManager()) scenes->startFadeInWhite(kWhiteFadeFrames);
  while (isScreenFading()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cBsWork::coSubActionRoomBomb(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cEffBossDead> effect;);
  QEL_CO_BEGIN();
  {
    cEffBossDead::cCreateInfo info;
    info.owner = this;
    getCameraPos(info.position);
    info.width = kViewWidth;
    info.height = kViewHeight;
    getCenterPos(info.focus);
    // Without the closing blast the focus set above is not used, and the effect just runs out its
    // tail.
    info.finalBlast = 0;
    L.effect = info.create();
  }
  QEL_CO_YIELD();
  while (L.effect && L.effect->mExploding) QEL_CO_YIELD();
  while (L.effect) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cBsWork::coNotCounterEffect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    mCounterTime = 0.0f;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Small members built once here rather than in every file that includes the
// class (the virtual ones come with each subclass's table of them).
int32_t cBsWork::getBossId() { return kNoFightId; }
int32_t cBsWork::getBossMode() { return 0; }
int32_t cBsWork::getAilmentClass() { return 2; }
bool cBsWork::canStopCloth() { return false; }
