/*
 * Exercises the thread wrapper, the event and lock handles and the timer at their edges. Most
 * thread tests hand a Counters record to the worker as its user pointer; countLoop and countEnd
 * bump it there, and the test reads it once join() returns or the end count moves. Where the
 * worker has to be held still, its loop waits on an event that the test sets later. The priority
 * test compares the nice value read on the worker with that of the test's own thread, and the
 * timer test runs on a clock moved by hand.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>

#include "engine/platform/app/QelSync.h"
#include "engine/core/task/QelThread.h"
#include "engine/platform/app/QelTimer.h"

namespace {

// The worker writes the two counts while the test may read them, so they are atomic. The other
// fields are plain because each test sets them before start(). The record has to outlive the
// worker's last callback.
struct Counters {
  std::atomic<int> loops{0};
  std::atomic<int> ends{0};
  int loopsUntilDone = 1;
  QelEventHandle* gate = nullptr;
};

// Returning true ends the loop. The count goes up before the comparison, so a limit of 5 gives
// exactly five calls, the fifth of which returns true.
bool countLoop(void* user) {
  auto* c = static_cast<Counters*>(user);
  if (c->gate) c->gate->wait();
  return ++c->loops >= c->loopsUntilDone;
}
void countEnd(void* user) { ++static_cast<Counters*>(user)->ends; }

TEST(Thread, LoopRunsUntilFinishedThenEndCallbackOnce) {
  Counters c;
  c.loopsUntilDone = 5;
  QelThread::SPtr t(new QelThread(&countLoop, &countEnd, &c, 7));
  ASSERT_TRUE(t->start());
  t->join();
  EXPECT_EQ(c.loops.load(), 5);
  EXPECT_EQ(c.ends.load(), 1);
  EXPECT_FALSE(t->isRunning());
}

// The closed gate holds the first pass, so the second start() is sure to meet a running thread. It
// reports success all the same, and a second worker would push the counts past 1.
TEST(Thread, SecondStartWhileRunningStartsNoSecondThread) {
  QelEventHandle gate;
  Counters c;
  c.gate = &gate;
  QelThread::SPtr t(new QelThread(&countLoop, &countEnd, &c, 7));
  ASSERT_TRUE(t->start());
  EXPECT_TRUE(t->isRunning());
  EXPECT_TRUE(t->start());
  gate.set();
  t->join();
  EXPECT_EQ(c.loops.load(), 1);
  EXPECT_EQ(c.ends.load(), 1);
}

// With a limit of a million passes the loop could not have ended by itself, so a count of 0 shows
// the flag was seen before the first pass. The end callback still runs, so cleanup placed there is
// not lost.
TEST(Thread, StopFlagRaisedBeforeRunSkipsTheLoop) {
  Counters c;
  c.loopsUntilDone = 1000000;
  QelThread::SPtr t(new QelThread(&countLoop, &countEnd, &c, 7));
  t->requestStop();
  ASSERT_TRUE(t->start());
  t->join();
  EXPECT_EQ(c.loops.load(), 0);
  EXPECT_EQ(c.ends.load(), 1);
}

// The gate keeps the worker inside its loop until the block has dropped the owner's reference. No
// pointer is left to join on, so the end count is polled instead; leaving earlier would take the
// gate and the counters away from a live thread.
TEST(Thread, OwnerMayLetGoWhileTheThreadRuns) {
  QelEventHandle gate;
  Counters c;
  c.gate = &gate;
  QelThread* raw = new QelThread(&countLoop, &countEnd, &c, 7);
  {
    QelThread::SPtr t(raw);
    ASSERT_TRUE(t->start());
  }
  // The self reference keeps the object alive; it dies on its own thread.
  gate.set();
  while (c.ends.load() == 0) std::this_thread::yield();
  EXPECT_EQ(c.loops.load(), 1);
}

TEST(Thread, FailedStartIsReportedAndNeverLeavesAWaiterHanging) {
  Counters c;
  QelThread::SPtr t(new QelThread(&countLoop, &countEnd, &c, 7));
  // The switch is static, so it acts on starts in general and not on this object; it is turned off
  // before the retry below.
  QelThread::setStartFailureForTest(true);
  EXPECT_FALSE(t->start());
  QelThread::setStartFailureForTest(false);
  EXPECT_FALSE(t->isRunning());
  EXPECT_FALSE(t->hasHandle());
  t->join();  // returns at once
  EXPECT_EQ(c.loops.load(), 0);
  EXPECT_EQ(c.ends.load(), 0);
  // The object stays in the created state and may be started later.
  ASSERT_TRUE(t->start());
  t->join();
  EXPECT_EQ(c.ends.load(), 1);
}

// The cases sit on the edges of each band: index 3 still gives -2 while 4 gives -1, and 10 gives 1
// while 11 gives 2.
TEST(Thread, PriorityIndexTable) {
  const struct { int index, level; } cases[] = {
      {0, -2}, {3, -2}, {4, -1}, {6, -1}, {7, 0}, {8, 1}, {10, 1}, {11, 2}, {14, 2}, {15, 15}, {-1, -1},
  };
  for (const auto& k : cases) EXPECT_EQ(threadPriorityFromIndex(k.index), k.level) << "index " << k.index;
}

// Linux keeps a nice value per thread, so the kernel's thread id is passed; the process id would
// name the main thread.
int niceOfThisThread() {
  errno = 0;
  return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

// The value has to be read on the worker itself, since the thread is gone after join().
struct NiceProbe {
  int seen = 0;
  static bool loop(void* user) {
    static_cast<NiceProbe*>(user)->seen = niceOfThisThread();
    return true;
  }
};

// Lowering a thread's priority is always allowed; raising it only with a
// privilege, and a refusal leaves the thread as it was and says so.
TEST(Thread, PriorityIsAppliedWhereTheSystemAllowsIt) {
  const int inherited = niceOfThisThread();
  const struct { int index, offset; } cases[] = {{2, 4}, {5, 2}, {7, 0}, {10, -2}, {14, -4}};
  for (const auto& k : cases) {
    NiceProbe probe;
    QelThread::SPtr t(new QelThread(&NiceProbe::loop, nullptr, &probe, k.index));
    ASSERT_TRUE(t->start());
    t->join();
    EXPECT_EQ(t->state().priorityLevel, threadPriorityFromIndex(k.index)) << "index " << k.index;
    EXPECT_EQ(threadNiceOffset(t->state().priorityLevel), k.offset) << "index " << k.index;
    const bool applied = t->state().priorityApplied.load();
    if (k.offset >= 0) {
      EXPECT_TRUE(applied) << "index " << k.index;
    }
    // Example: from an inherited 0, index 2 has offset 4 and the worker reads 4; index 14 reads -4
    // if granted and 0 if refused. The clamp is the system's nice range, so an inherited 18 plus 4
    // ends at 19.
    const int expected = applied ? std::clamp(inherited + k.offset, -20, 19) : inherited;
    EXPECT_EQ(probe.seen, expected) << "index " << k.index << (applied ? " (applied)" : " (refused)");
  }
  EXPECT_EQ(threadNiceOffset(15), -30) << "the time-critical level goes as far as the system lets it";
}

TEST(Sync, EventIsManualResetAndDestructionWakesWaiters) {
  QelEventHandle e;
  EXPECT_FALSE(e.waitFor(1));
  e.set();
  EXPECT_TRUE(e.waitFor(0));
  EXPECT_TRUE(e.isSet());  // stays set
  e.reset();
  EXPECT_FALSE(e.isSet());

  auto* shared = new QelEventHandle();
  std::atomic<bool> woke{false};
  std::thread waiter([&] {
    shared->wait();
    woke = true;
  });
  // This may run before or after the waiter reaches wait(). The event stays set, so both orders
  // let the waiter through.
  shared->set();
  waiter.join();
  EXPECT_TRUE(woke.load());
  shared->destroy();
  EXPECT_FALSE(shared->valid());
  shared->wait();  // an empty holder does nothing
  delete shared;
}

// Both scopes are on one thread: a lock that is not reentrant would block at the second, so
// reaching the end is the check.
TEST(Sync, LockIsReentrant) {
  QelLockHandle lock;
  QelLockScope a(lock);
  QelLockScope b(lock);
  SUCCEED();
}

struct FakeClock {
  int64_t now = 0;
  static int64_t read(void* user) { return static_cast<FakeClock*>(user)->now; }
};

TEST(Timer, ElapsedSecondsFromCounterAndMillisecondFallback) {
  FakeClock clock;
  clock.now = 1000;
  // The last field is the frequency: 500000 counts at 1000000 a second make the 0.5 s expected
  // below.
  QelTimer counter(QelCounterSource{&FakeClock::read, &clock, 1000000});
  counter.start();
  EXPECT_EQ(counter.usesCounter, 1);
  clock.now += 500000;
  EXPECT_FLOAT_EQ(counter.elapsedSeconds(), 0.5f);
  counter.restart();
  EXPECT_FLOAT_EQ(counter.elapsedSeconds(), 0.0f);

  // Without a frequency the source counts milliseconds, with 32-bit wrap.
  clock.now = 0xFFFFFF00;
  QelTimer ms(QelCounterSource{&FakeClock::read, &clock, 0});
  ms.start();
  EXPECT_EQ(ms.usesCounter, 0);
  // Cut to 32 bits this reading is 0x64, lower than the start, so the difference has to be taken
  // modulo 2^32: 0x100 + 0x64 = 356 ms.
  clock.now = 0x100000064;  // 0x164 ms later across the wrap
  EXPECT_FLOAT_EQ(ms.elapsedSeconds(), 0.356f);
}

}  // namespace
