/*
 * Plays the caption at the start of a stage with its two sound cues, then kills itself. coMain()
 * settles the kind and hands group 2 to coActStartDemoSkarle(); any other kind just idles in its
 * loop.
 */
#include "game/hud/cHudStartDemo.h"

#include "engine/core/text/QelHashName.h"
#include "game/hud/cHudSeqTools.h"

QEL_DEFINE_DTI(cHudStartDemo, cHudWork)

cHudStartDemo::cHudStartDemo(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWork(a, b, c, d), mKind(a), mKindFromSpawnValues(true) {
  mSeq.load(kPackage, this, kDrawLayer);
  playCaption();
}

// mKindFromSpawnValues stays false here, so coMain() keeps this kind instead of overwriting it
// with a spawn value.
cHudStartDemo::cHudStartDemo(int32_t kind) : cHudWork(0, 0, 0, 0), mKind(kind) {
  if (kind == kCaptionGroup) mSeq.load(kPackage, this, kDrawLayer);
  playCaption();
}

void cHudStartDemo::addResources(std::vector<QelString>& list, int32_t kind) {
  // Same condition as in the constructor that takes a kind, so the listed package is the one it
  // loads.
  if (kind == kCaptionGroup) list.emplace_back(kPackage);
}

void cHudStartDemo::playCaption() {
  if (mSeq.get()) mSeq.play(hashName("Start"));
}

bool cHudStartDemo::hasPlayer() const { return mSeq.get() && mSeq.get()->player(); }

bool cHudStartDemo::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The type registry writes the spawn values after construction.
  if (mKindFromSpawnValues) mKind = mCreateArgs[0];
  if (mKind == kCaptionGroup) changeAction(&cHudStartDemo::coActStartDemoSkarle, hashName("coActStartDemoSkarle"));
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudStartDemo::coActStartDemoSkarle(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playCaption();
  playHudSound(kFirstCue);
  // A caption that did not start (its package missing) goes on to its end
  // rather than holding the stage's start for ever.
  while (hasPlayer() && !(mSeq.getTime() >= kSecondCueTime)) QEL_CO_YIELD();
  // The wait above also ends when there is no player, so the test is repeated to keep the cue from
  // sounding without a caption.
  if (hasPlayer()) playHudSound(kSecondCue);
  while (!isHudSeqEnded(mSeq.get())) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cHudStartDemo::coActStartDemo(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playCaption();
  while (!isHudSeqEnded(mSeq.get())) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}
