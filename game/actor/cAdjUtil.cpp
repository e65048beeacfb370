#include "game/actor/cAdjUtil.h"

#include "engine/core/kvr/QelKVRTypeInfo.h"
#include "engine/core/math/QelSaturate.h"

namespace {

// Values carry no data worth copying: assignment only releases the right
// operand.
struct cAdjUtilOps : QelKVRClassOps<cAdjUtil> {
  static void assign(void*, const void*) {}
};

}  // namespace

const QelKVRTypeInfo& adjUtilType() {
  static QelTKVRTypeInfoImpl<cAdjUtilOps> type(nullptr, "cAdjUtil", nullptr, kvrOpPop);
  return type;
}

const QelKVRTypeInfo* cAdjUtil::getAdjUtilTypeInfo() const { return &adjUtilType(); }

float cAdjUtil::cellStart(float x) {
  if (x >= 0) return static_cast<float>(qelTruncSat(x) & ~15);
  // Rounded up in magnitude, in 64 bits so the lowest cell does not wrap;
  // values beyond the 32-bit range read its ends.
  const int64_t up = (int64_t{qelTruncSat(-x)} + 15) & ~int64_t{15};
  return -static_cast<float>(up);
}

float cAdjUtil::cellEnd(float x) { return cellStart(x) + 16 - 1.0f / 256; }
