#include "engine/core/task/QelTaskThread.h"

#include <atomic>
#include <iterator>
#include <list>
#include <mutex>
#include <thread>

#include "engine/core/task/QelManualResetEvent.h"
#include "engine/core/task/QelQueuedWork.h"

struct QelTaskThread::Jobs {
  std::list<QelTaskNodeAtomic::SPtr> jobs;
  mutable std::recursive_mutex jobsLock;
  QelManualResetEvent wakeEvent;
  std::atomic<uint32_t> passes{0};
};

namespace {
void noEnd(void*) {}
}  // namespace

// Normal priority; the end callback is empty.
QelTaskThread::QelTaskThread()
    : QelThread(&QelTaskThread::runJobsLoop, &noEnd, this, 7), mJobs(std::make_unique<Jobs>()) {
  mJobs->wakeEvent.reset();
}

QelTaskThread::~QelTaskThread() {
  mJobs->wakeEvent.set();
  // No job-list lock here: the last release runs under the shared-instance
  // lock, which must never be held while the job-list lock is taken. Nobody
  // else can reach the list any more.
  const size_t left = mJobs->jobs.size();
  mJobs->jobs.clear();  // each release under the shared-instance lock
  for (size_t i = 0; i < left; ++i) qelQueuedWorkEnd();
}

void QelTaskThread::pushJob(QelTaskNodeAtomic* job) {
  std::lock_guard<std::recursive_mutex> guard(mJobs->jobsLock);
  qelQueuedWorkBegin();
  mJobs->jobs.push_back(QelTaskNodeAtomic::SPtr(job));
  mJobs->wakeEvent.set();
}

bool QelTaskThread::runJobsLoop(void* user) {
  SPtr hold(static_cast<QelTaskThread*>(user));
  const bool finished = hold->runJobs();
  hold = nullptr;
  return finished;
}

bool QelTaskThread::runJobs() {
  Jobs& s = *mJobs;
  s.wakeEvent.wait();
  if (!isRunning()) return true;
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
    if (!isRunning()) {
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

void QelTaskThread::requestStop() {
  QelThread::requestStop();
  mJobs->wakeEvent.set();
}

size_t QelTaskThread::jobCount() const {
  std::lock_guard<std::recursive_mutex> guard(mJobs->jobsLock);
  return mJobs->jobs.size();
}

uint32_t QelTaskThread::completedPasses() const { return mJobs->passes.load(); }

bool QelTaskThread::isAwake() const { return mJobs->wakeEvent.isSet(); }
