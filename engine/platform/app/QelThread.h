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
    // The platform level the thread was given; recorded, not applied.
    int32_t appliedPriority = 0;
    std::shared_ptr<QelThreadDone> handle;

    void releaseSelf();
  };

  QelThread();
  QelThread(QelThreadLoopFn loop, QelThreadEndFn end, void* user, int32_t priorityIndex);
  ~QelThread() override;

  QelThreadState& state() { return *mState; }

  // Starts the thread unless it already runs. Answers false when the platform
  // refused to start it: the object then stays in the created state.
  bool start();
  bool isRunning() const;
  // True once start() has produced a thread (running or finished).
  bool hasHandle() const;
  void requestStop() { mState->stop.store(1); }
  // Waits until the thread function has returned; returns at once when no
  // thread was ever started, so a failed start never leaves a waiter hanging.
  void join();

  // Test seam: makes the next thread starts fail as if the platform refused them.
  static void setStartFailureForTest(bool fail);

 private:
  static void threadEntry(QelThread* thread, std::shared_ptr<QelThreadDone> done);
  std::unique_ptr<QelThreadState> mState;
};
