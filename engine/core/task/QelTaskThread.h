#pragma once
// A worker thread with a job list. Whoever posts a job hands over the root of
// a job tree; the worker runs every posted tree one step per pass, in posting
// order, until its root reports itself finished, and sleeps on its wake event
// while the list is empty.
//
// The thread machinery is a small one of its own on std::thread, shaped like
// the engine's thread object (loop pass, stop flag polled between passes,
// self reference held while it runs, priority index recorded, not applied).
//
// Locks: the job-list lock may be held while the shared-instance lock is
// taken (handle copies of jobs), never the reverse.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/task/QelTaskNodeAtomic.h"

class QelTaskThread : public QelTSharedInstanceAtomic<QelTaskThread> {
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

  // Starts the worker unless it already runs; false when the platform
  // refused to start a thread.
  bool start();
  bool isRunning() const;
  // Sets the stop flag and signals the wake event: the worker ends after its
  // current pass. Jobs left in the list stay until the destructor.
  void requestStop();
  // Waits until the worker has ended; at once when it was never started.
  void join();

  int32_t priorityIndex() const;
  size_t jobCount() const;
  // Passes completed so far; an idle worker completes none.
  uint32_t completedPasses() const;
  // True while the wake event is set: an idle worker has it reset and blocks.
  bool isAwake() const;

 private:
  struct State;
  static void threadEntry(QelTaskThread* thread, std::shared_ptr<struct QelTaskThreadDone> done);
  bool hasSelf() const;
  std::unique_ptr<State> mState;
};
