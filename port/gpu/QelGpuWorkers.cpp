// The software device's worker threads: a fixed pool that runs the bands
// of one draw at a time, the calling thread taking its share. Bands are
// handed out by a counter, so which thread runs which band varies; a band's
// work must not depend on it. A run is over when its last band is done,
// whether or not every worker has woken to it: a worker the system runs
// late finds no band left and sleeps again.
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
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

  void run(unsigned bands, unsigned threads, void (*job)(void*, unsigned, unsigned), void* context) {
    // One draw at a time: draws come from the device's one thread, but the
    // lock keeps two devices on two threads apart too.
    std::lock_guard<std::mutex> serial(mSerial);
    Run r;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      r = {job, context, bands, ++mGeneration};
      mRun = r;
      mSlots = threads;
      mNextSlot = 1;
      mFinished.store(0);
      mClaims.store(r.generation << 32);
    }
    // Wake only the workers the run asks for; one busy finishing an older
    // run takes a slot of this one when it comes back, if any is left.
    for (unsigned i = 1; i < threads; ++i) mWake.notify_one();
    work(r, 0);
    std::unique_lock<std::mutex> lock(mMutex);
    mDone.wait(lock, [&] { return mFinished.load() == bands; });
  }

 private:
  struct Run {
    void (*job)(void*, unsigned, unsigned) = nullptr;
    void* context = nullptr;
    unsigned bands = 0;
    std::uint64_t generation = 0;
  };

  // Claims and runs bands of run r until none is left. A claim holds the
  // run's generation beside the next band, so a thread still on an older
  // run can never take a band of a newer one; the run stays open (its
  // context alive) until every claimed band is done.
  void work(const Run& r, unsigned slot) {
    const std::uint64_t tag = (r.generation & 0xFFFFFFFFu) << 32;
    for (;;) {
      std::uint64_t claim = mClaims.load();
      if ((claim & ~std::uint64_t{0xFFFFFFFFu}) != tag) return;
      const unsigned band = static_cast<unsigned>(claim & 0xFFFFFFFFu);
      if (band >= r.bands) return;
      if (!mClaims.compare_exchange_weak(claim, claim + 1)) continue;
      r.job(r.context, band, slot);
      if (mFinished.fetch_add(1) + 1 == r.bands) {
        std::lock_guard<std::mutex> lock(mMutex);
        mDone.notify_one();
      }
    }
  }

  void loop() {
    std::uint64_t seen = 0;
    for (;;) {
      Run r;
      unsigned slot = 0;
      {
        std::unique_lock<std::mutex> lock(mMutex);
        mWake.wait(lock, [&] { return mStop || mGeneration != seen; });
        if (mStop) return;
        seen = mGeneration;
        r = mRun;
        slot = mNextSlot++;
        if (slot >= mSlots) continue;  // the run has all the threads it asked for
      }
      work(r, slot);
    }
  }

  std::vector<std::thread> mThreads;
  std::mutex mSerial;
  std::mutex mMutex;
  std::condition_variable mWake, mDone;
  Run mRun;
  unsigned mSlots = 0, mNextSlot = 0;
  std::uint64_t mGeneration = 0;
  std::atomic<std::uint64_t> mClaims{0};
  std::atomic<unsigned> mFinished{0};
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

void qelGpuRunBands(unsigned bands, unsigned threads, void (*job)(void*, unsigned band, unsigned slot),
                    void* context) {
  threads = std::min(threads, qelGpuWorkerLimit());
  if (bands <= 1 || threads <= 1) {
    for (unsigned b = 0; b < bands; ++b) job(context, b, 0);
    return;
  }
  workers().run(bands, threads, job, context);
}
