/*
 * Shows a timer face whose digits are held at "0" until the owner sets mEndRequest; coMain() then
 * stops the action, hides the face and kills the work.
 */
#include "game/hud/cHudTimer.h"

#include "engine/core/text/QelHashName.h"
#include "game/hud/cHudSeqTools.h"

QEL_DEFINE_DTI(cHudTimer, cHudWork)

cHudTimer::cHudTimer(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {
  setControllerPosition(QelVec3());
  mSeq = createObjSeq("Timer.osb", nullptr, false);
  mSeq->setLayer(kDrawLayer);
}

bool cHudTimer::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cHudTimer::coActionMain, hashName("coActionMain"));
  while (!mEndRequest) QEL_CO_YIELD();
  stopAction();
  QEL_CO_YIELD();
  setHudSeqVisible(mSeq.get(), false);
  setKill(true);
  QEL_CO_END();
}

bool cHudTimer::coActionMain(QEL_CO_PARAMS) {
  // Kept in the coroutine's locals because the hashes of "Time0" to "Time3" are made once and used
  // again after every yield.
  QEL_CO_LOCALS(uint32_t digits[kDigitCount] = {};);
  QEL_CO_BEGIN();
  playHudTrack(mSeq.get(), hashName("Base"));
  for (int32_t i = 0; i < kDigitCount; ++i) {
    QelString name;
    name.format("Time%d", i);
    L.digits[i] = name.getHash();
  }
  for (;;) {
    // The digits' sub-sequences are the nodes' current ones, looked up
    // anew: a track change of the face replaces them.
    for (uint32_t digit : L.digits)
      if (QelObjSeq::QelNode* node = mSeq->findNode(digit))
        if (QelObjSeq* sub = node->mSubSequence.get())
          if (sub->trackHash() != hashName("0")) playHudTrack(sub, hashName("0"));
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
