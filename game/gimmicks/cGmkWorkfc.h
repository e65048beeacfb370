#pragma once
// The camera frame of a boss room: no sprite, no hit shape. Once its boss's
// fight has begun it holds the rectangle the boss fight state fixes the
// camera to, and it is gone for good when the battle starts. Creation
// values: the boss number, the frame's width and height in pixels
// (unsigned; at least 416 by 240), one not read.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/gimmicks/cGmkBaseEventBoss.h"

class QelWorkBase;

class cGmkWorkfc : public cGmkBaseEventBoss {
  QEL_DECLARE_DTI(cGmkWorkfc)
 public:
  using SPtr = QelTSharedPointer<cGmkWorkfc>;
  static constexpr uint32_t kWorkDef = 252;

  cGmkWorkfc() : cGmkWorkfc(0, 0, 0, 0, 0) {}
  cGmkWorkfc(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  static cGmkWorkfc* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  bool coMain(QEL_CO_PARAMS) override;

  // Left, lower edge, right, upper edge (world y grows upward).
  float mFrameRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
