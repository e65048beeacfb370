#pragma once
// A manual-reset event for the engine's own threads: once set it stays set,
// waking every waiter, until it is reset. Include it in sources only.
#include <condition_variable>
#include <mutex>

class QelManualResetEvent {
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
