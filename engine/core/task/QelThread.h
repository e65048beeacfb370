#pragma once
// The engine's only way to start an operating-system thread. The loop callback
// runs over and over on the new thread until it reports that it is finished or
// the owner raises the stop flag; the thread keeps its object alive while it runs.
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/core/object/QelSharedInstance.h"

using QelThreadLoopFn = bool (*)(void* user);
using QelThreadEndFn = void (*)(void* user);

// Maps a priority index 0-14 to the platform's levels (-2 lowest .. 2 highest);
// any other value is passed on unchanged.
int32_t threadPriorityFromIndex(int32_t index);
// The nice-value step a level asks for on Linux: two per level, lower is
// faster (a level beyond the ordinary five ends at the nice range's edge).
int32_t threadNiceOffset(int32_t level);

struct QelThreadDone;

class QelThread : public QelTSharedInstanceAtomic<QelThread> {
 public:
  using SPtr = QelTSharedPointer<QelThread>;

  struct QelThreadState {
    QelThreadLoopFn loop = nullptr;
    QelThreadEndFn end = nullptr;
    void* user = nullptr;
    QelThread::SPtr self;
    int32_t priorityIndex = 7;
    // Written by the owner, polled by the thread between two loop calls.
    std::atomic<uint8_t> stop{0};
    // The platform level the thread was given at its start.
    int32_t priorityLevel = 0;
    // Set by the thread before its first loop call when the system took the
    // level; raising it needs a privilege most users lack.
    std::atomic<bool> priorityApplied{false};
    std::shared_ptr<QelThreadDone> handle;

    void releaseSelf();
  };

  QelThread();
  QelThread(QelThreadLoopFn loop, QelThreadEndFn end, void* user, int32_t priorityIndex);
  ~QelThread() override;
  QelThread(const QelThread&) = delete;
  QelThread& operator=(const QelThread&) = delete;

  QelThreadState& state() { return *mState; }
  int32_t priorityIndex() const { return mState->priorityIndex; }

  // Starts the thread unless it already runs. Answers false when the platform
  // refused to start it: the object then stays in the created state.
  bool start();
  bool isRunning() const;
  // True once start() has produced a thread (running or finished).
  bool hasHandle() const;
  // Raises the stop flag; owners whose loop blocks add their own wake-up.
  virtual void requestStop() { mState->stop.store(1); }
  // Waits until the thread function has returned; returns at once when no
  // thread was ever started, so a failed start never leaves a waiter hanging.
  void join();

  // Test seam: makes the next thread starts fail as if the platform refused them.
  static void setStartFailureForTest(bool fail);

 private:
  static void threadEntry(QelThread* thread, std::shared_ptr<QelThreadDone> done);
  std::unique_ptr<QelThreadState> mState;
};
