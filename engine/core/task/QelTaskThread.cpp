#include "engine/core/task/QelTaskThread.h"

#include <atomic>
#include <condition_variable>
#include <iterator>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>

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
  mState->jobs.clear();  // each release under the shared-instance lock
}

void QelTaskThread::pushJob(QelTaskNodeAtomic* job) {
  std::lock_guard<std::recursive_mutex> guard(mState->jobsLock);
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
    if (!hasSelf()) return true;
    job->runSubtree();  // outside the job-list lock
    {
      std::lock_guard<std::recursive_mutex> guard(s.jobsLock);
      auto next = std::next(it);
      if (job->isEnded()) s.jobs.erase(it);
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
