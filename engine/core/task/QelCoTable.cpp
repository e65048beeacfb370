/*
 * Looks a coroutine up by the hash of its name, walking from a class's table through its bases'
 * tables, and starts the match on the given task.
 */
#include "engine/core/task/QelCoTable.h"

const QelCoTableEntry* QelCoTable::find(uint32_t hash) const {
  for (const QelCoTable* t = this; t != nullptr; t = t->mBase) {
    // The first match wins, so a derived class's entry hides a base entry with the same hash.
    for (size_t i = 0; i < t->mCount; ++i) {
      if (t->mEntries[i].hash == hash) return &t->mEntries[i];
    }
  }
  return nullptr;
}

const QelCoTable& QelCoTable::empty() {
  // With a count of 0, find never reads the null entry pointer.
  static const QelCoTable table(nullptr, 0, nullptr);
  return table;
}

bool qelStartCoroutineByHash(QelTask* task, const QelCoTable& table, uint32_t hash, QelTask::QelCoArgs* args,
                             uint32_t key, bool runFirst) {
  const QelCoTableEntry* e = table.find(hash);
  if (task == nullptr || e == nullptr) {
    // Nobody takes the record over: release one made for this call.
    if (args != nullptr) {
      QelTask::QelCoArgs::SPtr drop(args);
    }
    return false;
  }
  task->startCoroutine(e->coroutine, args, key, runFirst);
  return true;
}
