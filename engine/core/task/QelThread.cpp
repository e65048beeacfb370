#include "engine/core/task/QelThread.h"

#include <algorithm>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "engine/core/task/QelManualResetEvent.h"

// Set once the thread function has returned.
struct QelThreadDone {
  QelManualResetEvent event;
};

namespace {
std::atomic<bool> sFailStarts{false};

// Gives the calling thread the nice value its level asks for, relative to the
// value it inherited. False when the system refused (raising needs a
// privilege) or there is no per-thread priority here.
bool applyPriority(int32_t level) {
  const int32_t offset = threadNiceOffset(level);
  if (offset == 0) return true;
#if defined(__linux__)
  const auto tid = static_cast<id_t>(syscall(SYS_gettid));
  errno = 0;
  const int current = getpriority(PRIO_PROCESS, tid);
  if (current == -1 && errno != 0) return false;
  const int wanted = std::clamp(current + offset, -20, 19);
  return setpriority(PRIO_PROCESS, tid, wanted) == 0;
#else
  return false;
#endif
}
}  // namespace

int32_t threadPriorityFromIndex(int32_t index) {
  if (index >= 0 && index <= 3) return -2;
  if (index >= 4 && index <= 6) return -1;
  if (index == 7) return 0;
  if (index >= 8 && index <= 10) return 1;
  if (index >= 11 && index <= 14) return 2;
  return index;
}

int32_t threadNiceOffset(int32_t level) { return -2 * std::clamp(level, -20, 20); }

void QelThread::QelThreadState::releaseSelf() {
  QelSharedLockScope lock;
  self = nullptr;
}

QelThread::QelThread() : mState(std::make_unique<QelThreadState>()) {}

QelThread::QelThread(QelThreadLoopFn loop, QelThreadEndFn end, void* user, int32_t priorityIndex)
    : QelThread() {
  mState->loop = loop;
  mState->end = end;
  mState->user = user;
  mState->priorityIndex = priorityIndex;
}

QelThread::~QelThread() {
  // The self reference is normally gone already (it is what kept us alive);
  // dropping it again is harmless and keeps the release path in one place.
  if (mState->self) mState->releaseSelf();
}

bool QelThread::isRunning() const {
  QelSharedLockScope lock;
  return static_cast<bool>(mState->self);
}

bool QelThread::hasHandle() const { return mState->handle != nullptr; }

void QelThread::setStartFailureForTest(bool fail) { sFailStarts.store(fail); }

bool QelThread::start() {
  if (isRunning()) return true;
  SPtr temp(this);
  {
    QelSharedLockScope lock;
    mState->self = temp;
  }
  // The handle and the level are in place before the thread exists: a thread
  // that ends at once must find them.
  auto done = std::make_shared<QelThreadDone>();
  mState->handle = done;
  mState->priorityLevel = threadPriorityFromIndex(mState->priorityIndex);
  bool started = false;
  if (!sFailStarts.load()) {
    try {
      std::thread t(&QelThread::threadEntry, this, done);
      t.detach();
      started = true;
    } catch (const std::system_error&) {
      started = false;
    }
  }
  if (!started) {
    mState->handle = nullptr;
    mState->releaseSelf();
  }
  {
    QelSharedLockScope lock;
    temp = nullptr;
  }
  return started;
}

void QelThread::join() {
  std::shared_ptr<QelThreadDone> done = mState->handle;
  if (done) done->event.wait();
}

void QelThread::threadEntry(QelThread* thread, std::shared_ptr<QelThreadDone> done) {
  QelThreadState& s = *thread->mState;
  void* user = s.user;
  QelThreadEndFn end = s.end;
  s.priorityApplied.store(applyPriority(s.priorityLevel));
  for (;;) {
    if (s.stop.load() == 1) break;
    if (s.loop == nullptr || s.loop(user)) break;
  }
  if (end) end(user);
  // The object may be destroyed right here when the owner has let it go.
  {
    QelSharedLockScope lock;
    s.self = nullptr;
  }
  done->event.set();
}
