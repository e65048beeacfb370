// The software device's worker threads: a fixed pool that runs the bands
// of one draw at a time, the calling thread taking its share. Bands are
// handed out by a counter, so which thread runs which band varies; a band's
// work must not depend on it.
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "port/gpu/QelGpuInternal.h"

namespace {

class Workers {
 public:
  explicit Workers(unsigned count) {
    for (unsigned i = 0; i < count; ++i) mThreads.emplace_back([this] { loop(); });
  }
  ~Workers() {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mStop = true;
    }
    mWake.notify_all();
    for (std::thread& t : mThreads) t.join();
  }

  unsigned size() const { return static_cast<unsigned>(mThreads.size()); }

  void run(unsigned bands, void (*job)(void*, unsigned), void* context) {
    // One draw at a time: draws come from the device's one thread, but the
    // lock keeps two devices on two threads apart too.
    std::lock_guard<std::mutex> serial(mSerial);
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mJob = job;
      mContext = context;
      mBands = bands;
      mNext.store(0);
      mBusy = static_cast<unsigned>(mThreads.size());
      ++mGeneration;
    }
    mWake.notify_all();
    work();
    std::unique_lock<std::mutex> lock(mMutex);
    mDone.wait(lock, [this] { return mBusy == 0; });
    mJob = nullptr;
  }

 private:
  void work() {
    for (unsigned band = mNext.fetch_add(1); band < mBands; band = mNext.fetch_add(1)) mJob(mContext, band);
  }

  void loop() {
    std::uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mMutex);
        mWake.wait(lock, [&] { return mStop || mGeneration != seen; });
        if (mStop) return;
        seen = mGeneration;
      }
      work();
      std::lock_guard<std::mutex> lock(mMutex);
      if (--mBusy == 0) mDone.notify_one();
    }
  }

  std::vector<std::thread> mThreads;
  std::mutex mSerial;
  std::mutex mMutex;
  std::condition_variable mWake, mDone;
  void (*mJob)(void*, unsigned) = nullptr;
  void* mContext = nullptr;
  unsigned mBands = 0;
  std::atomic<unsigned> mNext{0};
  unsigned mBusy = 0;
  std::uint64_t mGeneration = 0;
  bool mStop = false;
};

unsigned processors() {
  unsigned count = 0;
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) count = static_cast<unsigned>(CPU_COUNT(&set));
  if (count == 0) count = std::thread::hardware_concurrency();
  return std::min(8u, std::max(1u, count));
}

Workers& workers() {
  // Made on first use, with the processors this process may run on (at most
  // eight in all, counting the caller), and joined at exit. The machine's
  // count would overcommit a process confined to a few of them.
  static Workers pool(processors() - 1u);
  return pool;
}

}  // namespace

unsigned qelGpuWorkerLimit() { return workers().size() + 1u; }

void qelGpuRunBands(unsigned bands, void (*job)(void*, unsigned band), void* context) {
  if (bands <= 1 || workers().size() == 0) {
    for (unsigned b = 0; b < bands; ++b) job(context, b);
    return;
  }
  workers().run(bands, job, context);
}
