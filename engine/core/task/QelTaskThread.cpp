#include "engine/core/task/QelTaskThread.h"

#include <atomic>
#include <condition_variable>
#include <iterator>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/task/QelQueuedWork.h"

namespace {
// A manual-reset event: once set it stays set, waking every waiter, until reset.
class ManualResetEvent {
 public:
  void set() {
    {
      std::lock_guard<std::mutex> guard(mMutex);
      mSet = true;
    }
    mCv.notify_all();
  }
  void reset() {
    std::lock_guard<std::mutex> guard(mMutex);
    mSet = false;
  }
  bool isSet() {
    std::lock_guard<std::mutex> guard(mMutex);
    return mSet;
  }
  void wait() {
    std::unique_lock<std::mutex> guard(mMutex);
    mCv.wait(guard, [this] { return mSet; });
  }

 private:
  std::mutex mMutex;
  std::condition_variable mCv;
  bool mSet = false;
};
}  // namespace

// Signalled when the worker's entry routine has finished with the object.
struct QelTaskThreadDone {
  ManualResetEvent event;
};

struct QelTaskThread::State {
  std::list<QelTaskNodeAtomic::SPtr> jobs;
  mutable std::recursive_mutex jobsLock;
  ManualResetEvent wakeEvent;
  // Held from the start until the entry routine returns; guarded by the
  // shared-instance lock.
  QelTaskThread::SPtr self;
  std::atomic<uint8_t> stop{0};
  int32_t priorityIndex = 7;  // normal
  std::shared_ptr<QelTaskThreadDone> done;
  std::atomic<uint32_t> passes{0};
};

QelTaskThread::QelTaskThread() : mState(std::make_unique<State>()) { mState->wakeEvent.reset(); }

QelTaskThread::~QelTaskThread() {
  mState->wakeEvent.set();
  // No job-list lock here: the last release runs under the shared-instance
  // lock, which must never be held while the job-list lock is taken. Nobody
  // else can reach the list any more.
  const size_t left = mState->jobs.size();
  mState->jobs.clear();  // each release under the shared-instance lock
  for (size_t i = 0; i < left; ++i) qelQueuedWorkEnd();
}

void QelTaskThread::pushJob(QelTaskNodeAtomic* job) {
  std::lock_guard<std::recursive_mutex> guard(mState->jobsLock);
  qelQueuedWorkBegin();
  mState->jobs.push_back(QelTaskNodeAtomic::SPtr(job));
  mState->wakeEvent.set();
}

bool QelTaskThread::hasSelf() const {
  QelSharedLockScope lock;
  return static_cast<bool>(mState->self);
}

bool QelTaskThread::runJobs() {
  State& s = *mState;
  s.wakeEvent.wait();
  if (!hasSelf()) return true;
  std::list<QelTaskNodeAtomic::SPtr>::iterator it;
  // Finished jobs count as done once the pass is over, so that whoever waits
  // for the queued work sees the worker idle and its handles dropped.
  size_t ended = 0;
  auto endWork = [&ended] {
    for (; ended > 0; --ended) qelQueuedWorkEnd();
  };
  {
    std::lock_guard<std::recursive_mutex> guard(s.jobsLock);
    it = s.jobs.begin();
  }
  for (;;) {
    QelTaskNodeAtomic::SPtr job;
    {
      std::lock_guard<std::recursive_mutex> guard(s.jobsLock);
      if (it == s.jobs.end()) break;
      job = *it;
    }
    if (!hasSelf()) {
      job.reset();
      endWork();
      return true;
    }
    job->runSubtree();  // outside the job-list lock
    {
      std::lock_guard<std::recursive_mutex> guard(s.jobsLock);
      auto next = std::next(it);
      if (job->isEnded()) {
        s.jobs.erase(it);
        ++ended;
      }
      it = next;
    }
    std::this_thread::yield();
    job.reset();
  }
  {
    std::lock_guard<std::recursive_mutex> guard(s.jobsLock);
    if (s.jobs.empty()) s.wakeEvent.reset();
  }
  s.passes.fetch_add(1);
  endWork();
  return false;
}

bool QelTaskThread::isRunning() const { return hasSelf(); }

bool QelTaskThread::start() {
  if (isRunning()) return true;
  SPtr temp(this);
  {
    QelSharedLockScope lock;
    mState->self = temp;
  }
  auto done = std::make_shared<QelTaskThreadDone>();
  mState->done = done;
  bool started = true;
  try {
    std::thread(&QelTaskThread::threadEntry, this, done).detach();
  } catch (const std::system_error&) {
    started = false;
    mState->done = nullptr;
    QelSharedLockScope lock;
    mState->self = nullptr;
  }
  temp = nullptr;
  return started;
}

void QelTaskThread::threadEntry(QelTaskThread* thread, std::shared_ptr<QelTaskThreadDone> done) {
  State& s = *thread->mState;
  while (s.stop.load() != 1) {
    // The loop pass holds its own handle on the thread object.
    SPtr hold(thread);
    const bool finished = hold->runJobs();
    hold = nullptr;
    if (finished) break;
  }
  // The end callback is empty. Dropping the self reference may delete the
  // object right here, when its owner has let it go already.
  {
    QelSharedLockScope lock;
    s.self = nullptr;
  }
  done->event.set();
}

void QelTaskThread::requestStop() {
  mState->stop.store(1);
  mState->wakeEvent.set();
}

void QelTaskThread::join() {
  std::shared_ptr<QelTaskThreadDone> done = mState->done;
  if (done) done->event.wait();
}

int32_t QelTaskThread::priorityIndex() const { return mState->priorityIndex; }

size_t QelTaskThread::jobCount() const {
  std::lock_guard<std::recursive_mutex> guard(mState->jobsLock);
  return mState->jobs.size();
}

uint32_t QelTaskThread::completedPasses() const { return mState->passes.load(); }

bool QelTaskThread::isAwake() const { return mState->wakeEvent.isSet(); }
