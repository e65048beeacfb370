#pragma once
// A task that can hold script tables: the table handle, a map of script
// values by key, a second handle and one word, all empty after construction.
// Scripts start the task's coroutines by the hash of their names.
#include <cstdint>
#include <map>

#include "engine/core/task/QelTask.h"

namespace QelResTaskScript {

class QelTaskScript : public QelTask {
 public:
  using SPtr = QelTSharedPointer<QelTaskScript>;
  QelTaskScript() = default;
  ~QelTaskScript() override;

  const QelKVRTypeInfo* getKVRTypeInfo() const override;

  QelTSharedPointer<QelObject> mTable;
  std::map<uint32_t, uint32_t> mValues;
  QelTSharedPointer<QelObject> mSecond;
  uint32_t mWord = 0;
};

}  // namespace QelResTaskScript
