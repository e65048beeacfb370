#pragma once
// A task class's coroutines by the hashed names they are started by. One
// macro line registers each coroutine; the hash comes from its name:
//
//   class cBlink : public QelTask {
//    public:
//     bool coFlash(QEL_CO_PARAMS);
//     bool coFade(QEL_CO_PARAMS);
//     QEL_CO_TABLE_DECLARE();
//   };
//
//   QEL_CO_TABLE_BEGIN(cBlink, QelTask)   // the base's table is searched next
//     QEL_CO_ENTRY(coFlash)
//     QEL_CO_ENTRY(coFade)
//   QEL_CO_TABLE_END()
//
//   blink->startCoroutineByHash(hashName("coFade"), nullptr, 0);
#include <cstddef>
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"

struct QelCoTableEntry {
  uint32_t hash;
  const char* name;
  QelTask::Coroutine coroutine;
};

class QelCoTable {
 public:
  constexpr QelCoTable(const QelCoTableEntry* entries, size_t count, const QelCoTable* base)
      : mEntries(entries), mCount(count), mBase(base) {}
  // This class's entry first, then its bases'; null when none has the hash.
  const QelCoTableEntry* find(uint32_t hash) const;
  size_t size() const { return mCount; }
  const QelCoTableEntry& operator[](size_t i) const { return mEntries[i]; }

  // The table of classes that register none.
  static const QelCoTable& empty();

 private:
  const QelCoTableEntry* mEntries;
  size_t mCount;
  const QelCoTable* mBase;
};

// Starts the coroutine registered under `hash` on `task`; false (nothing
// started) when the table has no such entry.
bool qelStartCoroutineByHash(QelTask* task, const QelCoTable& table, uint32_t hash, QelTask::QelCoArgs* args,
                             uint32_t key, bool runFirst = false);

// Inside the class: its table and the start by hash. Task scripts declare
// theirs with QEL_TASK_SCRIPT_CO_TABLE (QelTaskScript.h), whose start goes
// through the most derived class's table.
#define QEL_CO_TABLE_DECLARE()                                                                        \
  static const QelCoTable& coTable();                                                                 \
  bool startCoroutineByHash(uint32_t hash, QelTask::QelCoArgs* args, uint32_t key, bool runFirst = false) { \
    return qelStartCoroutineByHash(this, coTable(), hash, args, key, runFirst);                       \
  }

namespace qelco_detail {
template <class T>
const QelCoTable& baseTable(decltype(&T::coTable)) {
  return T::coTable();
}
template <class T>
const QelCoTable& baseTable(...) {
  return QelCoTable::empty();
}
}  // namespace qelco_detail

#define QEL_CO_TABLE_BEGIN(Class, Base)                                        \
  const QelCoTable& Class::coTable() {                                          \
    using QelCoTableSelf = Class;                                               \
    static const QelCoTable& qelCoBase = qelco_detail::baseTable<Base>(nullptr); \
    static const QelCoTableEntry qelCoEntries[] = {

#define QEL_CO_ENTRY(Coroutine) \
  {hashName(#Coroutine), #Coroutine, qelCoEntry<QelCoTableSelf>(&QelCoTableSelf::Coroutine)},

#define QEL_CO_TABLE_END()                                                                              \
  }                                                                                                     \
  ;                                                                                                     \
  static const QelCoTable qelCoTable(qelCoEntries, sizeof(qelCoEntries) / sizeof(qelCoEntries[0]), &qelCoBase); \
  return qelCoTable;                                                                                    \
  }
