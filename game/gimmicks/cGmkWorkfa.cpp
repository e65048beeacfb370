/*
 * Builds two kinds of boss-room shutter that share all their behaviour. Set data reaches either
 * class through one creation template, and each coMain hands over to the inherited coShutter with
 * its own class's map code.
 */
#include "game/gimmicks/cGmkWorkfa.h"

QEL_DEFINE_DTI(cGmkWorkfa, cGmkBaseEventBoss)
QEL_DEFINE_DTI(cGmkWorkfb, cGmkBaseEventBoss)

namespace {

// T needs a constructor taking the four creation values and the user word. The position is set
// only after construction, so a constructor cannot rely on it.
template <class T>
QelWorkBase* createShutter(const QelVec3& pos, uint8_t param, int32_t a, int32_t b, int32_t c, uint32_t setName) {
  T* work = new T(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

}  // namespace

cGmkWorkfa::cGmkWorkfa(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkBaseEventBoss(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
}

QelWorkBase* cGmkWorkfa::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  return createShutter<cGmkWorkfa>(pos, param, a, b, c, setName);
}

bool cGmkWorkfa::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // kMapCode resolves to this class's own constant; the sibling class passes 0x1010010, which adds
  // bit 0x10000.
  QEL_CO_CALL_ARGS(coShutter, new QelCoArgscoShutter(kMapCode));
  QEL_CO_END();
}

cGmkWorkfb::cGmkWorkfb(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkBaseEventBoss(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
}

QelWorkBase* cGmkWorkfb::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  return createShutter<cGmkWorkfb>(pos, param, a, b, c, setName);
}

bool cGmkWorkfb::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coShutter, new QelCoArgscoShutter(kMapCode));
  QEL_CO_END();
}
