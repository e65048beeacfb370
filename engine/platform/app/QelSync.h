#pragma once
// Lock and event holders. Each owns one heap object and clears its pointer when
// it destroys it; an empty holder does nothing.
#include <memory>

struct QelLockState;
struct QelEventState;

// A re-entrant lock, like the critical sections the services guard their lists with.
class QelLockHandle {
 public:
  QelLockHandle();
  ~QelLockHandle();
  QelLockHandle(const QelLockHandle&) = delete;
  QelLockHandle& operator=(const QelLockHandle&) = delete;

  void lock();
  void unlock();
  bool valid() const { return mState != nullptr; }
  void destroy();

 private:
  std::unique_ptr<QelLockState> mState;
};

class QelLockScope {
 public:
  explicit QelLockScope(QelLockHandle& lock) : mLock(lock) { mLock.lock(); }
  ~QelLockScope() { mLock.unlock(); }
  QelLockScope(const QelLockScope&) = delete;
  QelLockScope& operator=(const QelLockScope&) = delete;

 private:
  QelLockHandle& mLock;
};

// A manual-reset event: once set it stays set, waking every waiter, until reset.
class QelEventHandle {
 public:
  explicit QelEventHandle(bool initiallySet = false);
  // Sets the event before freeing it so that nobody is left waiting on it.
  ~QelEventHandle();
  QelEventHandle(const QelEventHandle&) = delete;
  QelEventHandle& operator=(const QelEventHandle&) = delete;

  void set();
  void reset();
  // Waits without time-out.
  void wait();
  // Waits at most the given milliseconds; true when the event was set.
  bool waitFor(unsigned milliseconds);
  bool isSet() const;
  bool valid() const { return mState != nullptr; }
  void destroy();

 private:
  std::unique_ptr<QelEventState> mState;
};
