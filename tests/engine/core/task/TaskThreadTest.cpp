#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/task/QelTaskThread.h"

namespace {

using namespace std::chrono_literals;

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
    ++mDone;
    mLog->add(mName + std::to_string(mDone));
    return mSteps != 0 && mDone >= mSteps;
  }
  std::string mName;
  SharedLog* mLog;
  int mSteps;
  std::atomic<int> mDone{0};
};
using StepJobPtr = QelTSharedPointer<StepJob>;

int32_t countOf(QelTaskNodeAtomic* n) {
  QelSharedLockScope lock;
  return n->refCount();
}

// Polls a condition that another thread makes true; gives up after a few
// seconds so that a broken worker fails the test instead of hanging it.
bool eventually(const std::function<bool()>& pred) {
  for (int i = 0; i < 5000; ++i) {
    if (pred()) return true;
    std::this_thread::sleep_for(1ms);
  }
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
  ASSERT_TRUE(eventually([&] { return worker->jobCount() == 0; }));
  EXPECT_EQ(log.copy(), (std::vector<std::string>{"a1", "once1", "b1", "a2", "b2", "a3"}));
  // The worker's own handles are gone once it is idle again.
  EXPECT_TRUE(eventually([&] { return countOf(a.get()) == 1 && countOf(once.get()) == 1; }));
  EXPECT_TRUE(a->isEnded() && b->isEnded() && once->isEnded());

  worker->requestStop();
  worker->join();
  EXPECT_FALSE(worker->isRunning());
}

TEST(TaskThread, IdleWorkerSleepsUntilAJobIsPosted) {
  SharedLog log;
  QelTaskThread::SPtr worker(new QelTaskThread);
  ASSERT_TRUE(worker->start());
  // A worker that spun instead of blocking on its event would complete
  // passes here by the thousand.
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(worker->completedPasses(), 0u);

  StepJobPtr job(new StepJob("j", &log, 2));
  worker->pushJob(job.get());
  ASSERT_TRUE(eventually([&] { return worker->jobCount() == 0; }));
  EXPECT_TRUE(job->isEnded());  // the list lock orders this read after the worker's write
  std::this_thread::sleep_for(20ms);
  const uint32_t settled = worker->completedPasses();
  EXPECT_GE(settled, 2u);
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(worker->completedPasses(), settled) << "the worker went on passing with an empty list";

  worker->requestStop();
  worker->join();
}

TEST(TaskThread, StopEndsAfterTheCurrentPassAndTheDestructorReleasesLeftJobs) {
  SharedLog log;
  QelTaskThread::SPtr worker(new QelTaskThread);
  StepJobPtr endless(new StepJob("e", &log, 0));
  worker->pushJob(endless.get());
  ASSERT_TRUE(worker->start());
  ASSERT_TRUE(eventually([&] { return endless->mDone.load() >= 3; }));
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
    ASSERT_TRUE(eventually([&] { return job->mDone.load() >= 1; }));
    worker->requestStop();
  }
  // The worker's self reference was the last: it deletes the thread object
  // (and with it the list's handle on the job) on its way out.
  EXPECT_TRUE(eventually([&] { return countOf(job.get()) == 1; }));
}

}  // namespace
