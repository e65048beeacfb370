#pragma once
// Script access to compiled-in record tables, and the sample script types
// that use every kind of declaration of the reflection layer.
#include <cstdint>

#include "engine/core/kvr/QelKVRTypeInfo.h"
#include "engine/core/kvr/QelRecordTable.h"
#include "engine/core/object/QelSharedInstance.h"

// The object a table handle of a script refers to.
class QelKVRTable : public QelTSharedInstance<QelKVRTable> {
 public:
  using SPtr = QelTSharedPointer<QelKVRTable>;
  explicit QelKVRTable(const QelRecordTable& view) : mView(view) {}
  QelKVRTable() = default;
  QelRecordTable mView;
};

// A record reference: the table value it came from and the record, or null.
struct QelKVRRecordRef {
  const QelKVRTable::SPtr* table = nullptr;
  const uint8_t* record = nullptr;
};

struct QelVar : QelTSharedInstance<QelVar> {
  int32_t mValue = 0;
};
struct QelVar2 : QelVar {};
struct QelStruct {
  int32_t mValue1 = 0, mValue2 = 0, mValue3 = 0;
};
struct QelStruct2 {
  int32_t mValue4 = 0, mValue5 = 0, mValue6 = 0;
};

namespace kvr {
const QelKVRTypeInfo& tableType();
const QelKVRTypeInfo& recordType();
const QelKVRTypeInfo& varType();
const QelKVRTypeInfo& var2Type();
const QelKVRTypeInfo& structType();
const QelKVRTypeInfo& struct2Type();
// Declares the members of every type above (nothing calls this in a run).
void registerScriptTableMembers();
}  // namespace kvr
