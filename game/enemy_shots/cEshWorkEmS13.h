#pragma once
// The drill of the S13 hanger: it flies 180 pixels straight ahead in 60
// frames, through terrain and through whatever it strikes, then plays its
// vanishing track once more, harmless, and goes.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"

namespace EshWorkEmS13 {

class cDrill : public cEshWork {
  QEL_DECLARE_DTI(cDrill)
 public:
  using SPtr = QelTSharedPointer<cDrill>;

  static constexpr int32_t kTaskGroup = 7;
  static constexpr int32_t kLayer = 21;
  static constexpr float kDistance = 180.0f;
  static constexpr float kFlightFrames = 60.0f;

  cDrill() : cDrill(QelVec3(), kDirRight, 0) {}
  // Not yet in any scene group: the hanger adds it to group 7.
  cDrill(const QelVec3& point, int32_t facing, int32_t userWord);
  ~cDrill() override;

  static cDrill* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool coMain(QEL_CO_PARAMS) override;
  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }

  bool coActionDisappear(QEL_CO_PARAMS);

  cObjSeq mSeq;
};

}  // namespace EshWorkEmS13
