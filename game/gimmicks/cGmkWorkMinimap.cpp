/*
 * Shows one fixed map picture at a position given by set data. All the work is done in
 * coInitialize, which creates the sprite and starts its track, and coMain has nothing left to do.
 */
#include "game/gimmicks/cGmkWorkMinimap.h"

#include "engine/core/text/QelHashName.h"

QEL_DEFINE_DTI(cGmkWorkMinimap, cGmkWork)

cGmkWorkMinimap::cGmkWorkMinimap(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
}

QelWorkBase* cGmkWorkMinimap::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                            int32_t c, uint32_t setName) {
  cGmkWorkMinimap* work = new cGmkWorkMinimap(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

bool cGmkWorkMinimap::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Without a sequence mSprite stays empty and no track, layer or offset is set.
  if (QelObjSeq* seq = createObjSeq(kPackage, this, false)) {
    mSprite = seq;
    seq->playTrack(hashName(kTrack), kTrack);
    seq->setLayer(kDrawLayer);
    seq->mParams.mLocalMatrix.setTranslation(QelVec3(-8.0f, 8.0f, 0.0f));
  }
  QEL_CO_END();
}

bool cGmkWorkMinimap::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}
