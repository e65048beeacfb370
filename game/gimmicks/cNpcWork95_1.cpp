/*
 * Shows one lying object as two sequences of the same package, body and shadow, each on its own
 * layer. setupResource also enters the body in the depth sort and gives it a collision box, and
 * the one action plays both waiting tracks.
 */
#include "game/gimmicks/cNpcWork95_1.h"

#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(cNpcWork95_1, cNpcWork)

QelWorkBase* cNpcWork95_1::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                         int32_t c, uint32_t setName) {
  return placeFromSet(new cNpcWork95_1(param, a, b, c, static_cast<int32_t>(setName)), pos);
}

void cNpcWork95_1::setupResource() {
  createMainSeq(kPackage, kBodyLayer);
  setAction(0);
  QelObjSeq* shadow = createObjSeq(kPackage, nullptr, false);
  shadow->setLayer(kShadowLayer);
  mShadowSeq = shadow;
  // Takes the body sequence, so it has to follow createMainSeq.
  addDispSortObjSeqLayer(this, mObjSeq.get(), kSortKey, kSortLayer);
  mAdjustControl->createObjAdjust(this, QelObjAdjust::Box{kBodyOffsetX, kBodyOffsetY, kBodyWidth, kBodyHeight},
                                  kBodyCategory, mObjController.mPosition);
}

void cNpcWork95_1::setAction(int32_t action) {
  if (action == 0) changeAction(&cNpcWork95_1::coActionStay, "coActionStay");
}

bool cNpcWork95_1::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.stopMoveTweens();
  playTrack("Down_Wait");
  // Tested on its own, so the body's track still plays when there is no shadow.
  if (mShadowSeq != nullptr) mShadowSeq->playTrack(hashName("Down_Shadow"), mTrackName.c_str(), true, 0.0f);
  QEL_CO_END();
}
