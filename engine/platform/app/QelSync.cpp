/*
 * Provides a lock and an event behind handles that own their state. The event stays set until it
 * is reset, so one set releases all waiters. After destroy, calls on either handle do not block.
 */
#include "engine/platform/app/QelSync.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

struct QelLockState {
  // Recursive, so a thread that holds the lock can take it again; it needs one unlock per lock.
  std::recursive_mutex mutex;
};

QelLockHandle::QelLockHandle() : mState(std::make_unique<QelLockState>()) {}
QelLockHandle::~QelLockHandle() { destroy(); }

void QelLockHandle::lock() {
  if (mState) mState->mutex.lock();
}
void QelLockHandle::unlock() {
  if (mState) mState->mutex.unlock();
}
void QelLockHandle::destroy() { mState.reset(); }

struct QelEventState {
  mutable std::mutex mutex;
  std::condition_variable cv;
  bool set = false;
};

QelEventHandle::QelEventHandle(bool initiallySet) : mState(std::make_unique<QelEventState>()) {
  mState->set = initiallySet;
}
QelEventHandle::~QelEventHandle() { destroy(); }

void QelEventHandle::set() {
  if (!mState) return;
  {
    std::lock_guard<std::mutex> guard(mState->mutex);
    mState->set = true;
  }
  // Notified after the mutex is released, so woken threads need not block on it at once.
  mState->cv.notify_all();
}

void QelEventHandle::reset() {
  if (!mState) return;
  std::lock_guard<std::mutex> guard(mState->mutex);
  mState->set = false;
}

void QelEventHandle::wait() {
  if (!mState) return;
  std::unique_lock<std::mutex> guard(mState->mutex);
  // The predicate makes an earlier set count and ignores spurious wake-ups.
  mState->cv.wait(guard, [this] { return mState->set; });
}

bool QelEventHandle::waitFor(unsigned milliseconds) {
  // A destroyed event reports success here, so callers do not take it for a timeout, although
  // isSet reports false.
  if (!mState) return true;
  std::unique_lock<std::mutex> guard(mState->mutex);
  return mState->cv.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return mState->set; });
}

bool QelEventHandle::isSet() const {
  if (!mState) return false;
  std::lock_guard<std::mutex> guard(mState->mutex);
  return mState->set;
}

void QelEventHandle::destroy() {
  if (!mState) return;
  set();
  mState.reset();
}
