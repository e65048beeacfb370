#pragma once
// The walk-in mark of a boss room: no sprite, no hit shape. The boss fight
// state walks the player to it when the fight begins; it is gone for good
// once the boss's appearance may go ahead. Creation values: the boss
// number, three not read.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/gimmicks/cGmkBaseEventBoss.h"

class QelWorkBase;

class cGmkWorkfe : public cGmkBaseEventBoss {
  QEL_DECLARE_DTI(cGmkWorkfe)
 public:
  using SPtr = QelTSharedPointer<cGmkWorkfe>;
  static constexpr uint32_t kWorkDef = 254;

  cGmkWorkfe() : cGmkWorkfe(0, 0, 0, 0, 0) {}
  cGmkWorkfe(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  static cGmkWorkfe* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  bool coMain(QEL_CO_PARAMS) override;
};
