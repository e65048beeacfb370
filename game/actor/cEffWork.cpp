/*
 * Builds the effect base on the acting work: stores the user word, sets the kind, and requests
 * free terrain adjustment.
 */
#include "game/actor/cEffWork.h"

#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cWorkKind.h"

QEL_DEFINE_DTI(cEffWork, cActWork)

cEffWork::cEffWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cActWork(a, b, c, d) {
  setContextWord(static_cast<uint32_t>(userWord));
  setType(kWorkKindEffect);
  mAdjustControl->mNextState = QelAdjustControl::kFree;
}
