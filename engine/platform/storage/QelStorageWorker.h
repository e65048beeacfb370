#pragma once
// The storage engine's worker threads: each runs its posted jobs one step per
// job per pass, in posting order, and sleeps while it has none.
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "engine/core/object/QelSharedInstance.h"

class QelStorageJob : public QelTSharedInstanceAtomic<QelStorageJob> {
 public:
  using SPtr = QelTSharedPointer<QelStorageJob>;
  ~QelStorageJob() override = default;
  // One step; true when the job is finished and may be dropped.
  virtual bool update() = 0;
};

class QelStorageWorker {
 public:
  QelStorageWorker() = default;
  ~QelStorageWorker() { stop(); }
  QelStorageWorker(const QelStorageWorker&) = delete;
  QelStorageWorker& operator=(const QelStorageWorker&) = delete;

  void start();
  // Callable from any thread. Ignored once the worker is stopped.
  void pushJob(const QelStorageJob::SPtr& job);
  // Ends the thread after its current step and drops the jobs still posted.
  void stop();

 private:
  void run();

  std::mutex mLock;
  std::condition_variable mWake;
  std::list<QelStorageJob::SPtr> mJobs;
  bool mStop = false;
  std::thread mThread;
};
