#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/task/QelQueuedWork.h"
#include "engine/core/task/QelTaskThread.h"

namespace {

// A journal that a worker and the test thread may both write.
struct SharedLog {
  std::mutex mutex;
  std::vector<std::string> entries;
  void add(const std::string& s) {
    std::lock_guard<std::mutex> guard(mutex);
    entries.push_back(s);
  }
  std::vector<std::string> copy() {
    std::lock_guard<std::mutex> guard(mutex);
    return entries;
  }
};

// A job that logs each step and finishes after `steps` of them (never when 0).
struct StepJob : QelTaskNodeAtomic {
  StepJob(std::string name, SharedLog* log, int steps) : mName(std::move(name)), mLog(log), mSteps(steps) {}
  bool update() override {
    mLog->add(mName + std::to_string(mDone + 1));
    {
      std::lock_guard<std::mutex> guard(mStepLock);
      ++mDone;
    }
    mStepped.notify_all();
    return mSteps != 0 && mDone >= mSteps;
  }
  // Blocks until the job has taken `n` steps (for jobs that never finish).
  void waitSteps(int n) {
    std::unique_lock<std::mutex> guard(mStepLock);
    mStepped.wait(guard, [&] { return mDone.load() >= n; });
  }
  std::string mName;
  SharedLog* mLog;
  int mSteps;
  std::atomic<int> mDone{0};
  std::mutex mStepLock;
  std::condition_variable mStepped;
};
using StepJobPtr = QelTSharedPointer<StepJob>;

int32_t countOf(QelTaskNodeAtomic* n) {
  QelSharedLockScope lock;
  return n->refCount();
}

// Waits until every posted job has finished and the workers have let go of
// it, then checks the condition.
bool afterQueuedWork(const std::function<bool()>& pred) {
  qelWaitQueuedWork();
  return pred();
}

TEST(TaskNodeAtomic, RunSubtreeRunsOnlyThatSubtreeAndDetachesFinishedNodes) {
  SharedLog log;
  StepJobPtr r(new StepJob("r", &log, 0));
  StepJobPtr x(new StepJob("x", &log, 0));
  StepJobPtr x1(new StepJob("x", &log, 1));  // finishes at its first step
  StepJobPtr x2(new StepJob("y", &log, 0));
  StepJobPtr y(new StepJob("z", &log, 0));
  r->addChild(x.get());
  x->addChild(x1.get());
  x->addChild(x2.get());
  r->addChild(y.get());
  x1->mName = "x1-";
  x2->mName = "x2-";

  EXPECT_FALSE(x->runSubtree());
  EXPECT_EQ(log.copy(), (std::vector<std::string>{"x1", "x1-1", "x2-1"}));
  EXPECT_TRUE(x1->isEnded());
  EXPECT_EQ(x1->getParent(), nullptr);
  EXPECT_EQ(countOf(x1.get()), 1) << "the parent's handle went with the detach";

  x2->setSuspended(true);
  EXPECT_FALSE(x->runSubtree());
  EXPECT_EQ(log.copy().back(), "x2");

  // A finished subtree root is detached from the larger tree.
  x->mSteps = 3;
  EXPECT_TRUE(x->runSubtree());
  EXPECT_EQ(x->getParent(), nullptr);
  EXPECT_EQ(r->getLast(), y.get());
}

TEST(TaskThread, JobsAreSteppedInTurnAndDroppedWhenTheyEnd) {
  SharedLog log;
  QelTaskThread::SPtr worker(new QelTaskThread);
  EXPECT_EQ(worker->priorityIndex(), 7);
  StepJobPtr a(new StepJob("a", &log, 3));
  StepJobPtr b(new StepJob("b", &log, 2));
  StepJobPtr once(new StepJob("once", &log, 1));
  worker->pushJob(a.get());
  worker->pushJob(once.get());
  worker->pushJob(b.get());
  ASSERT_TRUE(worker->start());
  ASSERT_TRUE(afterQueuedWork([&] { return worker->jobCount() == 0; }));
  EXPECT_EQ(log.copy(), (std::vector<std::string>{"a1", "once1", "b1", "a2", "b2", "a3"}));
  // The worker's own handles are gone once it is idle again.
  EXPECT_TRUE(afterQueuedWork([&] { return countOf(a.get()) == 1 && countOf(once.get()) == 1; }));
  EXPECT_TRUE(a->isEnded() && b->isEnded() && once->isEnded());

  worker->requestStop();
  worker->join();
  EXPECT_FALSE(worker->isRunning());
}

TEST(TaskThread, IdleWorkerSleepsUntilAJobIsPosted) {
  SharedLog log;
  QelTaskThread::SPtr worker(new QelTaskThread);
  EXPECT_FALSE(worker->isAwake());
  ASSERT_TRUE(worker->start());
  // Nothing wakes a worker with an empty list: it blocks on its event.
  EXPECT_FALSE(worker->isAwake());
  EXPECT_EQ(worker->completedPasses(), 0u);

  StepJobPtr job(new StepJob("j", &log, 2));
  worker->pushJob(job.get());
  ASSERT_TRUE(afterQueuedWork([&] { return worker->jobCount() == 0; }));
  EXPECT_TRUE(job->isEnded());  // the list lock orders this read after the worker's write
  EXPECT_GE(worker->completedPasses(), 2u);
  EXPECT_FALSE(worker->isAwake()) << "the pass that emptied the list left the event set: the worker would spin";

  worker->requestStop();
  worker->join();
}

TEST(TaskThread, StopEndsAfterTheCurrentPassAndTheDestructorReleasesLeftJobs) {
  SharedLog log;
  QelTaskThread::SPtr worker(new QelTaskThread);
  StepJobPtr endless(new StepJob("e", &log, 0));
  worker->pushJob(endless.get());
  ASSERT_TRUE(worker->start());
  endless->waitSteps(3);
  worker->requestStop();
  worker->join();
  const int steps = endless->mDone.load();
  EXPECT_FALSE(endless->isEnded());
  EXPECT_EQ(worker->jobCount(), 1u);
  EXPECT_EQ(countOf(endless.get()), 2);
  worker = nullptr;
  EXPECT_EQ(countOf(endless.get()), 1);
  EXPECT_EQ(endless->mDone.load(), steps) << "a left job ran again after the stop";
}

TEST(TaskThread, OwnerMayLetGoWhileTheWorkerRuns) {
  SharedLog log;
  StepJobPtr job(new StepJob("j", &log, 0));
  QelTaskThread* raw = new QelTaskThread;
  {
    QelTaskThread::SPtr worker(raw);
    worker->pushJob(job.get());
    ASSERT_TRUE(worker->start());
    job->waitSteps(1);
    worker->requestStop();
  }
  // The worker's self reference was the last: it deletes the thread object
  // (and with it the list's handle on the job) on its way out.
  EXPECT_TRUE(afterQueuedWork([&] { return countOf(job.get()) == 1; }));
}

}  // namespace
