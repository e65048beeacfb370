/*
 * Runs the portal as a cycle of three coroutines: open and wait, close, then stay closed until the
 * boss's death is over. Each one hands over to the next through switchTo, driven by the boss
 * notices. coMain only picks the first state and watches for the end.
 */
#include "game/effects/cEffWorkDimensionWarp.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cEventNotices.h"

QEL_DEFINE_DTI(cEffWorkDimensionWarp, cEffWork)

cEffWorkDimensionWarp::cEffWorkDimensionWarp(const cCreateInfo& info) : cEffWork(0, 0, 0, 0, 0), mValue(info.mValue) {
  setWorkDef(0);
  setLinkFlipScale(true);
  setPosition(info.mPosition.x, info.mPosition.y, info.mPosition.z);
  mSeq.loadWithHitParams("Set28_01.osb", this, info.mDrawLayer, false);
  mSeq.play(hashName("Open_S"));
  if (QelObjSeq* s = mSeq.get()) {
    s->clonePalette();
    s->mParams.mVisible = 1;
  }
}

// Without a scene the distance counts as 0, so the portal stays. A distance of 32 still counts as
// near; 32.5 ends it.
bool cEffWorkDimensionWarp::isNearScreen() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  return (scenes != nullptr ? scenes->getOffScreenDistance(mObjController.mPosition) : 0.0f) <= kScreenReach;
}

bool cEffWorkDimensionWarp::seqPlayedOut() const {
  const QelObjSeq::QelPlayer* p = mSeq.get() ? mSeq.get()->player() : nullptr;
  return QelObjSeq::QelPlayer::isEnded(p);
}

// The action coroutines call this while running under the very priority it stops, so the call must
// remain their last step.
void cEffWorkDimensionWarp::switchTo(bool (cEffWorkDimensionWarp::*coroutine)(QEL_CO_PARAMS), const char* name) {
  stopCoroutines(kActionPriority);
  stopCoroutines(384);
  mActionHash = hashName(name);
  startCoroutine(coroutine, nullptr, kActionPriority);
}

bool cEffWorkDimensionWarp::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // If the boss may already appear, the portal starts in the closed wait and skips the opening and
  // its sound.
  if (isBossAppearanceGo()) switchTo(&cEffWorkDimensionWarp::coCloseWait, "coCloseWait");
  else switchTo(&cEffWorkDimensionWarp::coPlaySeq, "coPlaySeq");
  while ((mFlags & kRemove) == 0 && isNearScreen()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEffWorkDimensionWarp::coPlaySeq(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    SoundSPtr sound;
    playSound(sound, kOpenSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  mSeq.play(hashName("Open_S"));
  while (!seqPlayedOut()) QEL_CO_YIELD();
  // The go-ahead is tested only from here on, so an opening always plays to its end before a close
  // can start.
  mSeq.play(hashName("Wait_S"));
  while (!isBossAppearanceGo()) QEL_CO_YIELD();
  switchTo(&cEffWorkDimensionWarp::coCloseSeq, "coCloseSeq");
  QEL_CO_END();
}

bool cEffWorkDimensionWarp::coCloseSeq(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("Close_S"));
  while (!seqPlayedOut()) QEL_CO_YIELD();
  switchTo(&cEffWorkDimensionWarp::coCloseWait, "coCloseWait");
  QEL_CO_END();
}

bool cEffWorkDimensionWarp::coCloseWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!isBossDeathEnded()) QEL_CO_YIELD();
  switchTo(&cEffWorkDimensionWarp::coPlaySeq, "coPlaySeq");
  QEL_CO_END();
}
