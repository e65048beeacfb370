#pragma once
// Small records the works share: the empty base of the data tables, a
// target record, and the request that creates a work of any set kind.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"

class QelWorkBase;
class cWork;

class cDataBaseBase : public QelObject {
  QEL_DECLARE_DTI(cDataBaseBase)
};

class cTargetInfo : public QelObject {
  QEL_DECLARE_DTI(cTargetInfo)
 public:
  QelTWeakPointer<QelObject> mWork;
  QelVec3 mA;
  QelVec3 mB;
  uint8_t mFlag = 0;
};

// A work of the set kind (category << 16) | number, made with four
// creation integers.
struct cEmSpawnParam {
  int32_t category = 0;  // the node type of what the kind creates
  int32_t number = 0;
  int32_t args[4] = {0, 0, 0, 0};

  // The new work on its kind's layer of the current scene context, or null
  // (nothing is called) when the set-kind table has no such kind.
  QelWorkBase* spawn(const QelVec3& position, uint32_t userWord) const;
};
