#pragma once
// A task that can hold script tables: the table handle, a map of script
// values by key, a second handle and one word, all empty after construction.
// Scripts start the task's coroutines by the hash of their names, through
// the coroutine table of the most derived class that registers one:
//
//   class cBlinkWork : public QelWorkBase {
//     bool coFlash(QEL_CO_PARAMS);
//     QEL_TASK_SCRIPT_CO_TABLE();
//   };
//   QEL_CO_TABLE_BEGIN(cBlinkWork, QelWorkBase)
//     QEL_CO_ENTRY(coFlash)
//   QEL_CO_TABLE_END()
#include <cstdint>
#include <map>

#include "engine/core/task/QelCoTable.h"
#include "engine/core/task/QelTask.h"

namespace QelResTaskScript {

class QelTaskScript : public QelTask {
 public:
  using SPtr = QelTSharedPointer<QelTaskScript>;
  QelTaskScript() = default;
  ~QelTaskScript() override;

  const QelKVRTypeInfo* getKVRTypeInfo() const override;

  // The table scripts start coroutines from; empty unless a class registers one.
  virtual const QelCoTable& coroutineTable() const { return QelCoTable::empty(); }
  // Starts the coroutine registered under `hash` (its name's hash) with the
  // priority key; false, nothing started and `args` released when no table
  // of the class or its bases has it.
  bool startCoroutineByHash(uint32_t hash, QelTask::QelCoArgs* args, uint32_t key, bool runFirst = false) {
    return qelStartCoroutineByHash(this, coroutineTable(), hash, args, key, runFirst);
  }

  QelTSharedPointer<QelObject> mTable;
  std::map<uint32_t, uint32_t> mValues;
  QelTSharedPointer<QelObject> mSecond;
  uint32_t mWord = 0;
};

}  // namespace QelResTaskScript

// Inside a task-script class: its table, which the script's start by hash
// finds however the script is held.
#define QEL_TASK_SCRIPT_CO_TABLE()      \
  static const QelCoTable& coTable(); \
  const QelCoTable& coroutineTable() const override { return coTable(); }
