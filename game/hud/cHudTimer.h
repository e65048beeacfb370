#pragma once
// A four-digit timer face. It reads no time: every digit shows "0". It ends
// a frame after its owner sets the end request.
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cHudWork.h"

class cHudTimer : public cHudWork {
  QEL_DECLARE_DTI(cHudTimer)
 public:
  using SPtr = QelTSharedPointer<cHudTimer>;
  static constexpr int32_t kDrawLayer = 31;
  static constexpr int32_t kDigitCount = 4;

  cHudTimer() : cHudTimer(0, 0, 0, 0) {}
  cHudTimer(int32_t a, int32_t b, int32_t c, int32_t d);

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionMain(QEL_CO_PARAMS);

  QelObjSeq::SPtr mSeq;
  bool mEndRequest = false;
};
