#pragma once
// The poison water generator, as far as the player's floor test needs it:
// the generator knows its pool (the water work it made, the side the pool
// lies on and how many 16-pixel water cells it covers) and answers whether a
// point lies in the poisoned pool. The generator's own actions (spewing,
// being shot, purifying) are not part of this class yet.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/gimmicks/cGmkWork.h"

// The generator's water: one 16-pixel cell per water tile of the pool. Its
// hit registration (hit-enable bit) is on while the water is poisoned.
class cGmkWork19Water : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork19Water)
 public:
  using SPtr = QelTSharedPointer<cGmkWork19Water>;
  static constexpr uint32_t kWorkDef = 27;

  cGmkWork19Water() : cGmkWork19Water(0, 0, 0, 0, 0) {}
  cGmkWork19Water(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);

  static cGmkWork19Water* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The number of water cells (tiles) of the pool.
  int32_t mCellCount = 0;
};

class cGmkWork19 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork19)
 public:
  using SPtr = QelTSharedPointer<cGmkWork19>;
  static constexpr uint32_t kWorkDef = 27;
  // The floor kind of a point in the poisoned pool; 0 elsewhere.
  static constexpr int32_t kFloorPoison = 2;
  static constexpr float kCellWidth = 16.0f;
  // The pool lies in the 16 pixels below the generator's origin.
  static constexpr float kPoolDepth = 16.0f;

  cGmkWork19() : cGmkWork19(0, 0, 0, 0, 0) {}
  cGmkWork19(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);

  static cGmkWork19* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // 2 when the point lies in the poisoned pool: across the pool's cells from
  // the generator's x toward the pool's side, and from 16 pixels below the
  // generator's y up to it, all bounds included. 0 without water, before
  // the pool was measured (direction 0) or while the water is clean.
  int32_t getFloorKindAt(const QelVec3& point);

  // The water this generator made; empty once the water has ended.
  QelTWeakPointer<cGmkWork19Water> mWater;
  // The side the pool lies on: -1 left, +1 right, 0 not measured yet.
  int32_t mWaterDir = 0;
};
