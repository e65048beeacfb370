// The helpers over the resume protocol: coroutines started by the hash of
// their names, sub-calls that hand a result back, and weak handles in the
// locals record whose target ends during a wait.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/task/QelCoTable.h"
#include "engine/core/task/QelCoroutine.h"

namespace {

// The arguments travel in a record that also carries the callee's int result back to the caller.
struct SumArgs : QelCoResultArgs<int> {
  SumArgs(int a, int b) : a(a), b(b) {}
  int a, b;
};

struct Blink : QelTask {
  std::vector<std::string> log;
  bool coFlash(QEL_CO_PARAMS);
  bool coFade(QEL_CO_PARAMS);
  QEL_CO_TABLE_DECLARE();
};

bool Blink::coFlash(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  log.push_back("flash");
  QEL_CO_END();
}

bool Blink::coFade(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  log.push_back("fade");
  QEL_CO_END();
}

// The second name is the base whose table is searched when a hash is not found in this one.
QEL_CO_TABLE_BEGIN(Blink, QelTask)
  QEL_CO_ENTRY(coFlash)
  QEL_CO_ENTRY(coFade)
QEL_CO_TABLE_END()

// A derived class finds its own coroutines first, then its base's.
struct Pulse : Blink {
  bool coPulse(QEL_CO_PARAMS);
  QEL_CO_TABLE_DECLARE();
};

bool Pulse::coPulse(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  log.push_back("pulse");
  QEL_CO_END();
}

QEL_CO_TABLE_BEGIN(Pulse, Blink)
  QEL_CO_ENTRY(coPulse)
QEL_CO_TABLE_END()

TEST(CoroutineTable, StartsACoroutineByTheHashOfItsNameAndSearchesTheBases) {
  // The table holds its entries in the order they are listed, so coFade is at index 1.
  const QelCoTable& table = Blink::coTable();
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[1].hash, hashName("coFade"));
  EXPECT_STREQ(table[1].name, "coFade");

  QelTSharedPointer<Pulse> task(new Pulse);
  // The last argument is the priority key; 5 runs before 6, which gives the log order fade, then
  // pulse.
  EXPECT_TRUE(task->startCoroutineByHash(hashName("coFade"), nullptr, 5));
  EXPECT_TRUE(task->startCoroutineByHash(hashName("coPulse"), nullptr, 6));
  EXPECT_FALSE(task->startCoroutineByHash(hashName("coMissing"), new QelTask::QelCoArgs, 7));
  EXPECT_FALSE(Blink::coTable().find(hashName("coPulse"))) << "a base does not see its derived classes' coroutines";
  task->update();
  EXPECT_EQ(task->log, (std::vector<std::string>{"fade", "pulse"}));
}

struct Adder : QelTask {
  std::vector<int> results;
  int frames = 0;
  bool main(QEL_CO_PARAMS) override;
  bool coSum(QEL_CO_PARAMS);
};

bool Adder::main(QEL_CO_PARAMS) {
  // The body is entered anew on each resume, so values needed after a wait live in this record,
  // not in plain local variables.
  QEL_CO_LOCALS(int sum = 0; int twice = 0;);
  QEL_CO_BEGIN();
  QEL_CO_CALL_RESULT(coSum, SumArgs, L.sum, 2, 3);
  results.push_back(L.sum);
  // Both arguments come from the first result, so this call yields 5 + 5 = 10.
  QEL_CO_CALL_RESULT(coSum, SumArgs, L.twice, L.sum, L.sum);
  results.push_back(L.twice);
  // Yielding forever keeps the task from ending once both results are in.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// Waits a frame, so the result crosses a suspension of the callee.
bool Adder::coSum(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(SumArgs);
  QEL_CO_WAIT(0);
  QEL_CO_RETURN_RESULT(A.a + A.b);
  QEL_CO_END();
}

TEST(CoroutineSubCall, TheCalleesResultReachesTheCallerWhenItReturns) {
  QelTSharedPointer<Adder> task(new Adder);
  task->update();
  EXPECT_TRUE(task->results.empty()) << "the callee waits a frame";
  // The callee resumes and returns 5, and the caller goes on in the same update: it stores the 5
  // and makes the second call, whose own wait pushes the 10 to the third update.
  task->update();
  EXPECT_EQ(task->results, (std::vector<int>{5}));
  task->update();
  EXPECT_EQ(task->results, (std::vector<int>{5, 10}));
}

struct Watcher : QelTask {
  // Read only in the first update, while the target is alive; from then on the weak handle in the
  // locals stands for it.
  QelTask* initialTarget = nullptr;
  bool sawTarget = false;
  bool sawGone = false;
  bool main(QEL_CO_PARAMS) override;
};

bool Watcher::main(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<QelTask> target;);
  QEL_CO_BEGIN();
  L.target = initialTarget;
  sawTarget = L.target.get() != nullptr;
  // A wait of 2 set in the first update skips the second and third and resumes in the fourth,
  // leaving time for the target to be destroyed in between.
  QEL_CO_WAIT(2);
  sawGone = L.target.get() == nullptr;
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

TEST(CoroutineLocals, AWeakHandleReadsEmptyOnceItsTargetEndedDuringTheWait) {
  QelTSharedPointer<QelTask> target(new QelTask);
  QelTSharedPointer<Watcher> watcher(new Watcher);
  watcher->initialTarget = target.get();
  watcher->update();
  EXPECT_TRUE(watcher->sawTarget);
  // The weak handle in the suspended coroutine does not hold the target, so dropping this handle
  // destroys it.
  target = nullptr;  // the last handle: the target is destroyed mid-wait
  watcher->update();
  watcher->update();
  EXPECT_FALSE(watcher->sawGone) << "still waiting";
  watcher->update();
  EXPECT_TRUE(watcher->sawGone);
}

}  // namespace
