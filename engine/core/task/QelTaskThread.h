#pragma once
// A worker thread with a job list. Whoever posts a job hands over the root of
// a job tree; the worker runs every posted tree one step per pass, in posting
// order, until its root reports itself finished, and sleeps on its wake event
// while the list is empty.
//
// The thread itself is a QelThread at normal priority whose loop is one pass
// over the jobs; the owner starts it and stops it with requestStop().
//
// Locks: the job-list lock may be held while the shared-instance lock is
// taken (handle copies of jobs), never the reverse.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/task/QelTaskNodeAtomic.h"
#include "engine/core/task/QelThread.h"

class QelTaskThread : public QelThread {
 public:
  using SPtr = QelTSharedPointer<QelTaskThread>;

  QelTaskThread();
  // Signals the wake event, then releases every job still posted without
  // running it again. May run on the worker when it held the last handle.
  ~QelTaskThread() override;
  QelTaskThread(const QelTaskThread&) = delete;
  QelTaskThread& operator=(const QelTaskThread&) = delete;

  // Posts a job tree; callable from any thread.
  void pushJob(QelTaskNodeAtomic* job);
  // One pass over the jobs (run by the worker): waits for the wake event,
  // steps each job once and drops the finished ones; resets the event when
  // the list is empty. True ends the thread.
  bool runJobs();

  // Sets the stop flag and signals the wake event: the worker ends after its
  // current pass. Jobs left in the list stay until the destructor.
  void requestStop() override;

  size_t jobCount() const;
  // Passes completed so far; an idle worker completes none.
  uint32_t completedPasses() const;
  // True while the wake event is set: an idle worker has it reset and blocks.
  bool isAwake() const;

 private:
  struct Jobs;
  // The loop callback: one pass, holding a handle on the task thread.
  static bool runJobsLoop(void* user);
  std::unique_ptr<Jobs> mJobs;
};
