// The software device's worker threads: a fixed pool that runs the bands
// of one draw at a time, the calling thread taking its share. A band's work
// must not depend on which thread runs it. Each thread of a run has a home
// range of the bands, the same rows for the same thread draw after draw, so
// that what a band reads and writes is still in that thread's caches from
// the last frame; a thread that has finished its own range takes bands from
// the far end of another's, so that one the system runs late leaves its
// share to the others. A run is over when its last band is done, whether or
// not every worker has woken to it: a worker the system runs late finds no
// band left and sleeps again.
//
// Waking a sleeping thread costs the waker a system call and the woken one
// tens of microseconds, so the threads keep awake a short while where the
// wait is known to be short: the caller for the last bands of the others,
// and a worker between two runs of one draw (its vertices and then its
// pixels), which the caller marks. Between draws the workers sleep.
//
// Work can also be posted to one worker without waiting for it: each worker
// runs what is posted to it in the order it was posted, between runs, and
// the poster waits for all of it only when it must (finishPosted). A draw's
// rows go to the threads that way, each thread drawing the same rows of a
// target draw after draw, so that the threads meet only where one thread
// must read what another has drawn.
#include <sched.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "port/gpu/QelGpuInternal.h"

namespace {
constexpr unsigned kMaxThreads = kQelGpuMaxThreads;

// How long a thread keeps awake for what it waits on before it sleeps: the
// caller for the bands the others have still to finish, a worker for the
// next run of the draw whose run it has just finished.
constexpr std::chrono::microseconds kCallerAwake{30};
constexpr std::chrono::microseconds kWorkerAwake{100};

std::int64_t nanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Whether the pool is there to wait for: made, and not yet gone at exit.
std::atomic<bool> sPoolLive{false};
// Whether work posted now waits to run until it is waited for.
std::atomic<bool> sHeld{false};

void relax() {
#if defined(__x86_64__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

// Whether `done` answers true within `awake`, looked at again and again
// with a pause between looks.
template <typename Done>
bool awakeUntil(std::chrono::microseconds awake, Done done) {
  const auto end = std::chrono::steady_clock::now() + awake;
  for (;;) {
    for (int i = 0; i < 32; ++i) {
      if (done()) return true;
      relax();
    }
    if (std::chrono::steady_clock::now() >= end) return done();
  }
}

class Workers {
 public:
  explicit Workers(unsigned count) : mWake(count), mQueues(count) {
    for (unsigned i = 0; i < count; ++i) mThreads.emplace_back([this, i] { loop(i + 1); });
    sPoolLive.store(true);
  }
  ~Workers() {
    mStop.store(true);
    for (Wake& w : mWake) {
      w.word.fetch_add(1);
      w.word.notify_one();
    }
    for (std::thread& t : mThreads) t.join();
    sPoolLive.store(false);
  }

  unsigned size() const { return static_cast<unsigned>(mThreads.size()); }

  void run(unsigned bands, unsigned threads, void (*job)(void*, unsigned, unsigned), void* context, bool more) {
    // One draw at a time: draws come from the device's one thread, but the
    // lock keeps two devices on two threads apart too.
    std::lock_guard<std::mutex> serial(mSerial);
    Run r;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      r = {job, context, bands, threads, ++mGeneration, more};
      mRun = r;
      mFinished.store(0);
      const std::uint64_t tag = tagOf(r.generation);
      for (unsigned s = 0; s < threads; ++s)
        mRanges[s].store(tag | (std::uint64_t{bands * s / threads} << 16) | (bands * (s + 1) / threads));
    }
    // Worker i takes slot i + 1, and only the workers the run asks for wake.
    for (unsigned s = 1; s < threads; ++s) wake(s);
    work(r, 0);
    if (awakeUntil(kCallerAwake, [&] { return mFinished.load() == bands; })) return;
    for (unsigned done = mFinished.load(); done != bands; done = mFinished.load()) mFinished.wait(done);
  }

  void post(unsigned slot, void (*job)(void*, unsigned), std::shared_ptr<void> context) {
    Queue& q = mQueues[slot - 1];
    {
      std::lock_guard<std::mutex> lock(q.mutex);
      q.items.push_back({job, std::move(context)});
      q.posted.fetch_add(1);
      if (sHeld.load()) return;
      q.runnable = q.posted.load();
    }
    wake(slot);
  }

  // Lets every worker run all that is posted to it.
  void release() {
    for (unsigned slot = 1; slot <= mQueues.size(); ++slot) {
      Queue& q = mQueues[slot - 1];
      {
        std::lock_guard<std::mutex> lock(q.mutex);
        if (q.runnable == q.posted.load()) continue;
        q.runnable = q.posted.load();
      }
      wake(slot);
    }
  }

  void finishPosted(QelGpuPostedTimes* times) {
    if (times != nullptr) times->arrived = nanoseconds();
    release();
    for (Queue& q : mQueues) {
      const std::uint64_t posted = q.posted.load();
      if (!awakeUntil(kCallerAwake, [&] { return q.done.load() >= posted; }))
        for (std::uint64_t done = q.done.load(); done < posted; done = q.done.load()) q.done.wait(done);
      if (times != nullptr) {
        times->lastDone = std::max(times->lastDone, q.lastDone.load());
        times->busy += q.busy.exchange(0);
      }
    }
  }

 private:
  struct Run {
    void (*job)(void*, unsigned, unsigned) = nullptr;
    void* context = nullptr;
    unsigned bands = 0, threads = 0;
    std::uint64_t generation = 0;
    bool more = false;  // another run of the same draw follows shortly
  };
  struct alignas(64) Wake {
    std::atomic<std::uint32_t> word{0};
  };
  struct alignas(64) Range : std::atomic<std::uint64_t> {};
  // What is posted to one worker, in order; done counts what has run.
  struct Posted {
    void (*job)(void*, unsigned) = nullptr;
    std::shared_ptr<void> context;
  };
  struct alignas(64) Queue {
    std::mutex mutex;
    std::deque<Posted> items;
    // How many of all the jobs posted may run, and have been taken, under
    // the mutex: the rest are held (qelGpuHoldPostedWork).
    std::uint64_t runnable = 0, taken = 0;
    std::atomic<std::uint64_t> posted{0};
    alignas(64) std::atomic<std::uint64_t> done{0};
    std::atomic<std::int64_t> lastDone{0}, busy{0};  // as QelGpuPostedTimes has them
  };

  // A range word holds the low 32 bits of its run's generation beside the
  // first and the end of the bands left in it, so a thread still on an
  // older run can never take a band of a newer one; the run stays open (its
  // context alive) until every band taken is done.
  static std::uint64_t tagOf(std::uint64_t generation) { return (generation & 0xFFFFFFFFu) << 32; }

  // Takes a band from range s of run r: its first where the range is the
  // thread's own, its last otherwise. Answers false where none is left.
  bool take(const Run& r, unsigned s, bool own, unsigned& band) {
    const std::uint64_t tag = tagOf(r.generation);
    std::uint64_t word = mRanges[s].load();
    for (;;) {
      if ((word & ~std::uint64_t{0xFFFFFFFFu}) != tag) return false;
      const unsigned first = static_cast<unsigned>(word >> 16) & 0xFFFFu, end = static_cast<unsigned>(word) & 0xFFFFu;
      if (first >= end) return false;
      const std::uint64_t next = own ? tag | (std::uint64_t{first + 1} << 16) | end
                                     : tag | (std::uint64_t{first} << 16) | (end - 1);
      if (mRanges[s].compare_exchange_weak(word, next)) {
        band = own ? first : end - 1;
        return true;
      }
    }
  }

  // Runs bands of run r until none is left: slot's own range first, then
  // the others' from the next slot on.
  void work(const Run& r, unsigned slot) {
    for (unsigned k = 0; k < r.threads; ++k) {
      const unsigned s = (slot + k) % r.threads;
      unsigned band = 0;
      while (take(r, s, k == 0, band)) {
        r.job(r.context, band, slot);
        if (mFinished.fetch_add(1) + 1 == r.bands) mFinished.notify_one();
      }
    }
  }

  void loop(unsigned slot) {
    Wake& w = mWake[slot - 1];
    std::uint32_t seen = 0;
    std::uint64_t lastRun = 0;
    bool more = false;
    for (;;) {
      // After a run the caller marks as followed by another, keep awake
      // for that one a while before sleeping.
      if (!more || !awakeUntil(kWorkerAwake, [&] { return w.word.load() != seen; })) w.word.wait(seen);
      seen = w.word.load();
      if (mStop.load()) {
        runPosted(slot);
        return;
      }
      Run r;
      {
        std::lock_guard<std::mutex> lock(mMutex);
        r = mRun;
      }
      // A run that asks for fewer threads than this slot woke another
      // worker; this one was woken for an earlier run, now over, or for
      // posted work.
      more = false;
      if (slot < r.threads && r.generation != lastRun) {
        lastRun = r.generation;
        work(r, slot);
        more = r.more;
      }
      runPosted(slot);
    }
  }

  // Runs what is posted to slot's worker until none is left.
  void runPosted(unsigned slot) {
    Queue& q = mQueues[slot - 1];
    for (;;) {
      Posted p;
      {
        std::lock_guard<std::mutex> lock(q.mutex);
        if (q.items.empty() || q.taken == q.runnable) return;
        p = std::move(q.items.front());
        q.items.pop_front();
        ++q.taken;
      }
      const std::int64_t start = nanoseconds();
      p.job(p.context.get(), slot);
      p.context.reset();  // released here, before the poster hears it is done
      const std::int64_t end = nanoseconds();
      q.busy.fetch_add(end - start);
      q.lastDone.store(end);
      q.done.fetch_add(1);
      q.done.notify_all();
    }
  }

  void wake(unsigned slot) {
    Wake& w = mWake[slot - 1];
    w.word.fetch_add(1);
    w.word.notify_one();
  }

  std::vector<std::thread> mThreads;
  std::vector<Wake> mWake;
  std::vector<Queue> mQueues;
  std::mutex mSerial;
  std::mutex mMutex;
  Run mRun;
  std::uint64_t mGeneration = 0;
  Range mRanges[kMaxThreads];
  std::atomic<unsigned> mFinished{0};
  std::atomic<bool> mStop{false};
};

unsigned processors() {
  unsigned count = 0;
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) count = static_cast<unsigned>(CPU_COUNT(&set));
  if (count == 0) count = std::thread::hardware_concurrency();
  return std::min(kMaxThreads, std::max(1u, count));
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

void qelGpuPostWork(unsigned slot, void (*job)(void* context, unsigned slot), std::shared_ptr<void> context) {
  workers().post(slot, job, std::move(context));
}

void qelGpuHoldPostedWork(bool hold) {
  sHeld.store(hold);
  if (!hold && sPoolLive.load()) workers().release();
}

void qelGpuFinishPosted(QelGpuPostedTimes* times) {
  // Nothing can have been posted before the pool was made, nor be left
  // once it is gone: a device's last wait may come after it at exit.
  if (sPoolLive.load() && workers().size() != 0) workers().finishPosted(times);
}

void qelGpuRunBands(unsigned bands, unsigned threads, void (*job)(void*, unsigned band, unsigned slot),
                    void* context, bool more) {
  threads = std::min(threads, qelGpuWorkerLimit());
  // A range word holds band numbers of 16 bits; a run of more bands than
  // that (no draw asks for one) stays on the calling thread.
  if (bands <= 1 || threads <= 1 || bands > 0xFFFFu) {
    for (unsigned b = 0; b < bands; ++b) job(context, b, 0);
    return;
  }
  workers().run(bands, threads, job, context, more);
}
