// The software device's worker pool: every band of a run is run once, on a
// thread of the run, and a thread held up leaves its share to the others;
// work posted to a worker runs there in order and is done when waited for.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "port/gpu/QelGpuInternal.h"

namespace {

struct Tally {
  explicit Tally(unsigned count) : bands(count), runs(new std::atomic<unsigned>[count]), slots(new unsigned[count]) {
    for (unsigned b = 0; b < count; ++b) runs[b] = 0;
  }
  unsigned bands;
  std::unique_ptr<std::atomic<unsigned>[]> runs;
  std::unique_ptr<unsigned[]> slots;  // each written by the one run of its band
  std::atomic<unsigned> done{0};
  bool holdFirst = false;
  bool held = false;  // slot 0's alone
};

void count(void* p, unsigned band, unsigned slot) {
  Tally& t = *static_cast<Tally*>(p);
  if (t.holdFirst && slot == 0 && !t.held) {
    // The calling thread keeps its first band until every other one is
    // done, which the workers can only do by taking the rest of its share.
    t.held = true;
    while (t.done.load() + 1 < t.bands) std::this_thread::yield();
  }
  t.slots[band] = slot;
  t.runs[band].fetch_add(1);
  t.done.fetch_add(1);
}

TEST(GpuWorkers, EveryBandOfARunRunsOnceOnOneOfItsThreads) {
  struct Case {
    unsigned bands, threads;
  };
  // Fewer bands than threads, shares that do not divide, one thread, the
  // most the pool has and more than it has.
  for (const Case c : {Case{1, 8}, Case{2, 8}, Case{3, 2}, Case{7, 3}, Case{9, 5}, Case{32, 8}, Case{33, 8},
                       Case{100, 8}, Case{16, 1}, Case{24, 64}}) {
    SCOPED_TRACE(testing::Message() << c.bands << " bands on " << c.threads << " threads");
    const unsigned threads = std::min(c.threads, qelGpuWorkerLimit());
    // Runs back to back, so that workers still finishing one run meet the next.
    for (int round = 0; round < 40; ++round) {
      Tally t(c.bands);
      qelGpuRunBands(c.bands, c.threads, count, &t);
      for (unsigned b = 0; b < c.bands; ++b) {
        ASSERT_EQ(t.runs[b].load(), 1u) << "band " << b;
        ASSERT_LT(t.slots[b], threads) << "band " << b;
      }
    }
  }
}

// A run marked as followed by another keeps its workers awake a while for
// the next: that run, on fewer or more threads, marked or not, runs each of
// its bands once on one of its own threads, and so do runs after a marked
// run that none followed at once.
TEST(GpuWorkers, RunsMarkedFollowedServeTheRunsAfterThem) {
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    struct Run {
      unsigned bands, threads;
      bool more;
    };
    const Run runs[] = {{12, round % 3 == 2 ? 2u : 8u, round % 4 != 3},
                        {7u + round % 5, round % 2 == 0 ? 8u : 3u, round % 5 == 0}};
    for (const Run& r : runs) {
      Tally t(r.bands);
      qelGpuRunBands(r.bands, r.threads, count, &t, r.more);
      for (unsigned b = 0; b < r.bands; ++b) {
        ASSERT_EQ(t.runs[b].load(), 1u) << "band " << b;
        ASSERT_LT(t.slots[b], std::min(r.threads, qelGpuWorkerLimit())) << "band " << b;
      }
    }
  }
}

TEST(GpuWorkers, AThreadHeldUpLeavesTheRestOfItsShareToTheOthers) {
  const unsigned threads = qelGpuWorkerLimit();
  if (threads < 2) GTEST_SKIP() << "one processor: no workers";
  const unsigned bands = 4 * threads;
  for (int round = 0; round < 10; ++round) {
    Tally t(bands);
    t.holdFirst = true;
    qelGpuRunBands(bands, threads, count, &t);
    unsigned others = 0;
    for (unsigned b = 0; b < bands; ++b) {
      ASSERT_EQ(t.runs[b].load(), 1u) << "band " << b;
      others += t.slots[b] != 0 ? 1u : 0u;
    }
    EXPECT_GE(others, bands - 1);
  }
}

// Jobs posted to each worker, with runs of bands on the same workers
// between them, run on their own worker in the order posted; once
// qelGpuFinishPosted returns every one has run and its context is released.
TEST(GpuWorkers, PostedWorkRunsInOrderOnItsWorkerAndIsDoneWhenWaitedFor) {
  const unsigned threads = qelGpuWorkerLimit();
  if (threads < 2) GTEST_SKIP() << "one processor: no workers";
  struct Item {
    std::vector<unsigned>* seen;  // the slot's, only ever touched by its worker until the wait
    unsigned slot, n;
    std::atomic<unsigned>* misplaced;
  };
  std::vector<std::vector<unsigned>> seen(threads);
  std::atomic<unsigned> misplaced{0};
  auto job = [](void* p, unsigned slot) {
    const Item& item = *static_cast<const Item*>(p);
    if (slot != item.slot) item.misplaced->fetch_add(1);
    item.seen->push_back(item.n);
  };
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    std::vector<std::weak_ptr<void>> contexts;
    for (unsigned n = 0; n < 60; ++n) {
      for (unsigned slot = 1; slot < threads; ++slot) {
        auto item = std::make_shared<Item>(Item{&seen[slot], slot, n, &misplaced});
        contexts.push_back(item);
        qelGpuPostWork(slot, job, std::move(item));
      }
      if (n % 15 == 0) {
        Tally t(12);
        qelGpuRunBands(12, threads, count, &t);
        for (unsigned b = 0; b < 12; ++b) ASSERT_EQ(t.runs[b].load(), 1u) << "band " << b;
      }
    }
    qelGpuFinishPosted();
    EXPECT_EQ(misplaced.load(), 0u);
    for (unsigned slot = 1; slot < threads; ++slot) {
      ASSERT_EQ(seen[slot].size(), 60u) << "slot " << slot;
      for (unsigned n = 0; n < 60; ++n) ASSERT_EQ(seen[slot][n], n) << "slot " << slot;
      seen[slot].clear();
    }
    for (const auto& c : contexts) EXPECT_TRUE(c.expired());
  }
}

}  // namespace
