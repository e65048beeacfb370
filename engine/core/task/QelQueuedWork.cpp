/*
 * Counts queued work under a mutex so that a waiter can sleep until none is left; the mode flag
 * and the epoch are atomics, read without that mutex.
 */
#include "engine/core/task/QelQueuedWork.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {
struct QueuedWork {
  std::atomic<bool> frameExact{false};
  std::atomic<uint64_t> epoch{0};
  std::mutex lock;
  std::condition_variable idle;
  uint32_t count = 0;
};
QueuedWork& work() {
  static QueuedWork w;
  return w;
}
}  // namespace

bool qelFrameExact() { return work().frameExact.load(std::memory_order_relaxed); }
void qelSetFrameExact(bool frameExact) { work().frameExact.store(frameExact, std::memory_order_relaxed); }

void qelQueuedWorkBegin() {
  QueuedWork& w = work();
  std::lock_guard<std::mutex> guard(w.lock);
  ++w.count;
}

void qelQueuedWorkEnd() {
  QueuedWork& w = work();
  std::lock_guard<std::mutex> guard(w.lock);
  // An end without a begin leaves the count at 0 rather than wrapping it; only the step from 1 to
  // 0 wakes waiters.
  if (w.count > 0 && --w.count == 0) w.idle.notify_all();
}

uint32_t qelQueuedWorkCount() {
  QueuedWork& w = work();
  std::lock_guard<std::mutex> guard(w.lock);
  return w.count;
}

uint64_t qelQueuedWorkEpoch() { return work().epoch.load(std::memory_order_acquire); }
void qelQueuedWorkNextEpoch() { work().epoch.fetch_add(1, std::memory_order_acq_rel); }
// In frame-exact mode, work that ended in epoch 5 stays unseen while the epoch is 5 and is seen
// once it is 6.
bool qelQueuedWorkEndSeen(uint64_t endEpoch) { return !qelFrameExact() || endEpoch < qelQueuedWorkEpoch(); }

void qelWaitQueuedWork() {
  QueuedWork& w = work();
  std::unique_lock<std::mutex> guard(w.lock);
  w.idle.wait(guard, [&w] { return w.count == 0; });
}
