#include "engine/platform/storage/QelStorageWorker.h"

void QelStorageWorker::start() {
  if (!mThread.joinable()) mThread = std::thread([this] { run(); });
}

void QelStorageWorker::pushJob(const QelStorageJob::SPtr& job) {
  std::lock_guard<std::mutex> guard(mLock);
  // A stopped worker takes no jobs: the poster's handle is then the last one
  // and dropping it ends the job as unfinished.
  if (mStop) return;
  mJobs.push_back(job);
  mWake.notify_all();
}

void QelStorageWorker::stop() {
  {
    std::lock_guard<std::mutex> guard(mLock);
    mStop = true;
    mWake.notify_all();
  }
  if (mThread.joinable()) mThread.join();
  // Released outside the list lock: a job's destructor wakes whoever waits on it.
  std::list<QelStorageJob::SPtr> left;
  {
    std::lock_guard<std::mutex> guard(mLock);
    left.swap(mJobs);
  }
  left.clear();
}

void QelStorageWorker::run() {
  std::unique_lock<std::mutex> lock(mLock);
  for (;;) {
    mWake.wait(lock, [this] { return mStop || !mJobs.empty(); });
    if (mStop) return;
    for (auto it = mJobs.begin(); it != mJobs.end();) {
      if (mStop) return;
      QelStorageJob::SPtr job = *it;
      lock.unlock();
      const bool done = job->update();
      std::this_thread::yield();
      lock.lock();
      auto next = std::next(it);
      QelStorageJob::SPtr dropped;
      if (done) {
        dropped = std::move(*it);
        mJobs.erase(it);
      }
      it = next;
      lock.unlock();
      dropped.reset();
      job.reset();
      lock.lock();
    }
  }
}
