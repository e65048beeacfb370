#include <benchmark/benchmark.h>

#include "engine/core/task/QelCoroutine.h"

namespace {

// A task whose coroutines wait one frame at a time forever, counting resumes.
struct Ticker : QelTask {
  long resumes = 0;
  bool coTick(QEL_CO_PARAMS) {
    QEL_CO_LOCALS(int waited = 0;);
    QEL_CO_BEGIN();
    for (;;) {
      ++L.waited;
      ++resumes;
      QEL_CO_WAIT(0);
    }
    QEL_CO_END();
  }
};

// One frame of one task holding 10,000 threads that each resume and wait again.
void BM_StepTenThousandWaitingCoroutineThreads(benchmark::State& state) {
  QelTSharedPointer<Ticker> task(new Ticker);
  for (int i = 0; i < 10000; ++i) task->startCoroutine(&Ticker::coTick, nullptr, 128);
  task->update();  // first entries allocate the locals records
  for (auto _ : state) benchmark::DoNotOptimize(task->update());
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_StepTenThousandWaitingCoroutineThreads)->Unit(benchmark::kMicrosecond);

// One frame of a tree of 1,000 tasks with 10 waiting threads each, through
// the tree runner, as scenes full of works are stepped.
void BM_StepTreeOfThousandTasksWithTenWaitingThreadsEach(benchmark::State& state) {
  QelTask::SPtr root(new QelTask);
  for (int t = 0; t < 1000; ++t) {
    Ticker* task = new Ticker;
    for (int i = 0; i < 10; ++i) task->startCoroutine(&Ticker::coTick, nullptr, 128);
    root->addChild(task);
  }
  QelTask::updateTree(root.get());
  for (auto _ : state) benchmark::DoNotOptimize(QelTask::updateTree(root.get()));
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_StepTreeOfThousandTasksWithTenWaitingThreadsEach)->Unit(benchmark::kMicrosecond);

// Starting a coroutine that returns at once, then the frame that ends it:
// the thread pool and the frames are reused after warm-up.
struct Flash : QelTask {
  bool coOnce(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    QEL_CO_END();
  }
};
void BM_StartAndEndThousandCoroutinesPerFrame(benchmark::State& state) {
  QelTSharedPointer<Flash> task(new Flash);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) task->startCoroutine(&Flash::coOnce, nullptr, 128);
    benchmark::DoNotOptimize(task->update());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StartAndEndThousandCoroutinesPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
