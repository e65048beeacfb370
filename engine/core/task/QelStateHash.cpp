/*
 * Keeps a mutex-guarded list of contributors and folds the frame state, then each contributor in
 * turn, into one hash.
 */
#include "engine/core/task/QelStateHash.h"

#include <mutex>
#include <vector>

#include "engine/core/task/QelFrameState.h"

namespace {
struct Field {
  QelStateHashFn fn;
  void* user;
};
struct Fields {
  std::mutex lock;
  std::vector<Field> list;
};
Fields& fields() {
  static Fields f;
  return f;
}
}  // namespace

void qelAddStateHashField(QelStateHashFn fn, void* user) {
  Fields& f = fields();
  std::lock_guard<std::mutex> guard(f.lock);
  for (const Field& e : f.list)
    if (e.fn == fn && e.user == user) return;
  f.list.push_back(Field{fn, user});
}

void qelRemoveStateHashField(QelStateHashFn fn, void* user) {
  Fields& f = fields();
  std::lock_guard<std::mutex> guard(f.lock);
  for (auto it = f.list.begin(); it != f.list.end(); ++it) {
    if (it->fn == fn && it->user == user) {
      // Registration keeps pairs unique, so one erase is enough.
      f.list.erase(it);
      return;
    }
  }
}

uint64_t qelStateHash() {
  QelStateHasher h;
  const QelFrameState& frame = qelFrameState();
  // The hash depends on the order of its input, so swapping these two lines would change the
  // results.
  h.addValue(frame.frameCounter);
  h.addValue(frame.frameStep);
  std::vector<Field> list;
  {
    Fields& f = fields();
    std::lock_guard<std::mutex> guard(f.lock);
    // Contributors run from a copy with the lock released, so one may add or remove fields without
    // deadlock; the change counts from the next hash.
    list = f.list;
  }
  for (const Field& e : list) e.fn(h, e.user);
  return h.value();
}
