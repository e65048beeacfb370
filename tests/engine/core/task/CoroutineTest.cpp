#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/task/QelCoroutine.h"

namespace {

using Log = std::vector<std::string>;

// Base of the test tasks: a journal and a frame number to stamp entries with.
struct Journal : QelTask {
  Log log;
  int frame = 0;
  void note(const std::string& s) { log.push_back(std::to_string(frame) + ":" + s); }
  // Runs n updates, numbering the frames from 1; returns the last result.
  bool run(int n = 1) {
    bool finished = false;
    for (int i = 0; i < n; ++i) {
      ++frame;
      finished = update();
    }
    return finished;
  }
};

struct QelCoArgsWaitFrames : QelTask::QelCoArgs {
  explicit QelCoArgsWaitFrames(int frames) : frames(frames) {}
  int frames;
};

// Counts locals records alive, to show that unwinding releases them.
int gLiveLocals = 0;
struct CountedLocal {
  CountedLocal() { ++gLiveLocals; }
  ~CountedLocal() { --gLiveLocals; }
};

struct Script : Journal {
  int waitFrames = 0;

  bool main(QEL_CO_PARAMS) override {
    QEL_CO_LOCALS(int i = 0; CountedLocal counted;);
    QEL_CO_BEGIN();
    note("main");
    for (L.i = 0; L.i < 2; ++L.i) {
      QEL_CO_CALL(coSub);
      note("back " + std::to_string(L.i));
    }
    QEL_CO_CALL_ARGS(coWaitFrames, new QelCoArgsWaitFrames(waitFrames));
    note("waited");
    QEL_CO_END();
  }
  bool coSub(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    note("sub");
    QEL_CO_CALL(coLeaf);
    note("sub after leaf");
    QEL_CO_RETURN();
    QEL_CO_END();
  }
  bool coLeaf(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    note("leaf");
    QEL_CO_END();
  }
  bool coWaitFrames(QEL_CO_PARAMS) {
    QEL_CO_BEGIN_ARGS(QelCoArgsWaitFrames);
    QEL_CO_WAIT(A.frames);
    QEL_CO_END();
  }
};

TEST(Coroutine, CallsRunAtOnceAndReturnToTheCallerInTheSameFrame) {
  QelTSharedPointer<Script> t(new Script);
  t->waitFrames = 0;
  EXPECT_FALSE(t->run());
  EXPECT_EQ(t->log, (Log{"1:main", "1:sub", "1:leaf", "1:sub after leaf", "1:back 0", "1:sub", "1:leaf",
                         "1:sub after leaf", "1:back 1"}));
  // The wait of 0 in the callee resumes it next frame; the caller then ends,
  // and with it the task.
  t->log.clear();
  EXPECT_TRUE(t->run());
  EXPECT_EQ(t->log, Log{"2:waited"});
  EXPECT_EQ(t->liveThreads(), 0);
  EXPECT_EQ(gLiveLocals, 0);
}

TEST(Coroutine, WaitNResumesInFrameNPlusOneAfterTheWait) {
  struct Case {
    int wait;
    int resumeFrame;
  };
  for (Case c : {Case{0, 2}, Case{1, 3}, Case{3, 5}}) {
    QelTSharedPointer<Script> t(new Script);
    t->waitFrames = c.wait;  // the wait starts in frame 1
    int frames = 0;
    while (!t->run() && frames < 20) ++frames;
    EXPECT_EQ(t->log.back(), std::to_string(c.resumeFrame) + ":waited") << "wait " << c.wait;
  }
}

// Records every resume value it is entered with; a hand-written body, to see
// the raw protocol.
struct RawProbe : Journal {
  QelCoArgs::SPtr subArgs;
  bool main(QEL_CO_PARAMS) override {
    note("main resume " + std::to_string(coFrame->resume));
    if (coFrame->resume == -1) return true;
    if (coFrame->resume == 0) coFrame->locals = new QelCoLocalImpl;
    coCtx->setWait(0);
    coFrame->resume = 1;
    return false;
  }
  bool coRaw(QEL_CO_PARAMS) {
    note("raw resume " + std::to_string(coFrame->resume));
    switch (coFrame->resume) {
      case 0:
        coFrame->locals = new QelCoLocalImpl;
        coFrame->resume = 1;
        return false;
      case 1:
        coCtx->popStack();
        return true;
      case -1:
        return true;
    }
    return false;
  }
};

TEST(Coroutine, FramesUnwindWithMinusOneOnReturnAndStopButNotOnTaskDeletion) {
  QelTSharedPointer<RawProbe> t(new RawProbe);
  QelTask::QelCoArgs::SPtr args(new QelTask::QelCoArgs);
  t->startCoroutine(&RawProbe::coRaw, args.get(), 128);
  t->run(2);
  EXPECT_EQ(t->log, (Log{"1:main resume 0", "1:raw resume 0", "2:main resume 1", "2:raw resume 1",
                         "2:raw resume -1"}));
  EXPECT_TRUE(args->isEnd());

  t->log.clear();
  t->stopCoroutines(0);
  EXPECT_EQ(t->log, Log{"2:main resume -1"});
  EXPECT_EQ(t->liveThreads(), 1) << "a stopped thread stays until its next visit";
  EXPECT_TRUE(t->run());
  EXPECT_EQ(t->liveThreads(), 0);

  // A live task deleted with frames makes no unwind call and leaves their
  // argument records as they were.
  QelTSharedPointer<RawProbe> u(new RawProbe);
  QelTask::QelCoArgs::SPtr uArgs(new QelTask::QelCoArgs);
  u->startCoroutine(&RawProbe::coRaw, uArgs.get(), 128);
  u->run();
  EXPECT_EQ(u->log, (Log{"1:main resume 0", "1:raw resume 0"}));
  u.reset();  // an unwind call here would touch the deleted journal (ASan)
  EXPECT_FALSE(uArgs->isEnd());
}

struct Joiner : Journal {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_LOCALS(QelCoArgs::SPtr child;);
    QEL_CO_BEGIN();
    L.child = new QelCoArgsWaitFrames(1);
    startCoroutine(&Joiner::coChild, L.child.get(), 128);
    while (!L.child->isEnd()) {
      note("child running");
      QEL_CO_YIELD();
    }
    note("joined");
    QEL_CO_END();
  }
  bool coChild(QEL_CO_PARAMS) {
    QEL_CO_BEGIN_ARGS(QelCoArgsWaitFrames);
    note("child");
    QEL_CO_WAIT(A.frames);
    note("child done");
    QEL_CO_END();
  }
};

TEST(Coroutine, StarterJoinsThroughTheEndedFlag) {
  QelTSharedPointer<Joiner> t(new Joiner);
  EXPECT_FALSE(t->run(3));
  EXPECT_TRUE(t->run());
  // The child runs after main in each frame (key 128 after key 0).
  EXPECT_EQ(t->log, (Log{"1:child running", "1:child", "2:child running", "3:child running",
                         "3:child done", "4:joined"}));
}

// Two workers at key 128; the first stops its own key and carries on.
struct Stopper : Journal {
  bool useCall = false;
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    startCoroutine(&Stopper::coFirst, nullptr, 128);
    startCoroutine(&Stopper::coSecond, nullptr, 128);
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
  bool coFirst(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    note("first");
    QEL_CO_YIELD();
    stopCoroutines(128);
    startCoroutine(&Stopper::coLate, nullptr, 128);
    // Both forms must see the lost frame and touch nothing (ASan checks).
    if (useCall) QEL_CO_CALL(coLate);
    QEL_CO_WAIT(5);
    note("first must not get here");
    QEL_CO_END();
  }
  bool coSecond(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    for (;;) {
      note("second");
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  bool coLate(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    note("late");
    QEL_CO_END();
  }
};

TEST(Coroutine, StoppingTheRunningKeyFromInsideEndsEveryThreadOfIt) {
  for (bool useCall : {false, true}) {
    QelTSharedPointer<Stopper> t(new Stopper);
    t->useCall = useCall;
    t->run(3);
    EXPECT_EQ(t->log, (Log{"1:first", "1:second", "2:late"})) << (useCall ? "call" : "wait");
    EXPECT_EQ(t->liveThreads(), 1) << "only main is left";
  }
}

struct Orders : Journal {
  std::vector<uint32_t> keys;
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    note("main");
    QEL_CO_YIELD();
    QEL_CO_END();
  }
  bool coTagged(QEL_CO_PARAMS) {
    QEL_CO_BEGIN_ARGS(QelCoArgsWaitFrames);  // the frame count serves as an id
    for (;;) {
      note(std::to_string(A.frames));
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  void start(int id, uint32_t key, bool runFirst = false) {
    startCoroutine(&Orders::coTagged, new QelCoArgsWaitFrames(id), key, runFirst);
  }
  bool coSpawner(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    note("spawner");
    start(1, 1000);       // above the running key: this frame
    start(2, 5);          // below it: next frame
    start(3, 128, true);  // first at the running key: next frame
    start(4, 128);        // last at the running key: this frame
    QEL_CO_END();
  }
};

TEST(Coroutine, BucketsRunInAscendingUnsignedKeyOrderAndStartOrderWithin) {
  QelTSharedPointer<Orders> t(new Orders);
  int id = 0;
  for (uint32_t key : {512u, 0xFFFFFFFFu, 31u, 128u}) t->start(id++, key);
  t->run();
  // main (key 0) runs first.
  EXPECT_EQ(t->log, (Log{"1:main", "1:2", "1:3", "1:0", "1:1"}));

  // Twenty threads at one key (more than two pool chunks) keep start order.
  QelTSharedPointer<Orders> many(new Orders);
  for (int i = 0; i < 20; ++i) many->start(i, 7);
  many->run();
  Log expect{"1:main"};
  for (int i = 0; i < 20; ++i) expect.push_back("1:" + std::to_string(i));
  EXPECT_EQ(many->log, expect);
  EXPECT_EQ(many->liveThreads(), 21);
}

TEST(Coroutine, ThreadsStartedDuringUpdateRunThisFrameOnlyWhenAheadOfTheWalk) {
  QelTSharedPointer<Orders> t(new Orders);
  t->start(0, 128);
  t->startCoroutine(&Orders::coSpawner, nullptr, 128);
  t->run(2);
  EXPECT_EQ(t->log, (Log{"1:main", "1:0", "1:spawner", "1:4", "1:1",  //
                         "2:2", "2:3", "2:0", "2:4", "2:1"}));
}

struct Waiter : Journal {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    startCoroutine(&Waiter::coWait3, nullptr, 128);
    QEL_CO_END();
  }
  bool coWait3(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    note("before");
    QEL_CO_WAIT(3);
    note("after");
    QEL_CO_END();
  }
};

TEST(Coroutine, PausedBucketKeepsItsWaitCounts) {
  QelTSharedPointer<Waiter> t(new Waiter);
  t->run();  // wait 3 set in frame 1
  t->setPriorityPaused(128, true);
  t->setPriorityPaused(999, true);  // no such bucket: an empty paused one
  t->run(10);
  EXPECT_EQ(t->log, Log{"1:before"});
  t->setPriorityPaused(128, false);
  t->run(3);
  EXPECT_EQ(t->log, Log{"1:before"});
  EXPECT_TRUE(t->run());
  EXPECT_EQ(t->log.back(), "15:after");
}

// Pausing a key before anything runs there holds back what starts there later.
TEST(Coroutine, AThreadStartedInAPausedKeyWaitsForTheThaw) {
  QelTSharedPointer<Waiter> t(new Waiter);
  t->setPriorityPaused(128, true);
  t->run(5);  // main starts coWait3 at 128 in frame 1
  EXPECT_TRUE(t->log.empty());
  t->setPriorityPaused(128, false);
  t->run();
  EXPECT_EQ(t->log, Log{"6:before"});
}

TEST(Coroutine, StoppedThreadsFinishTheTaskOnceTheirWaitRunsOut) {
  QelTSharedPointer<Waiter> t(new Waiter);
  t->run();  // main ended; coWait3 waits 3
  t->stopCoroutines(128);
  t->stopCoroutines(77);  // absent key: an empty bucket, nothing ends
  EXPECT_FALSE(t->run(3));
  EXPECT_TRUE(t->run());
  EXPECT_EQ(t->log, Log{"1:before"});
}

struct Killed : Journal {
  int finished = 0;
  void onFinished() override { ++finished; }
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_LOCALS(CountedLocal counted;);
    QEL_CO_BEGIN();
    for (;;) {
      note("main");
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
};

TEST(Coroutine, KillEndsTheTaskWithoutRunningAndTheTreeDetachesIt) {
  QelTaskNode::SPtr root(new QelTask);  // the base main yields forever
  QelTSharedPointer<Killed> t(new Killed);
  root->addChild(t.get());
  EXPECT_FALSE(QelTask::updateTree(root.get()));
  EXPECT_EQ(gLiveLocals, 1);
  t->setKill(true);
  EXPECT_FALSE(QelTask::updateTree(root.get()));
  EXPECT_EQ(t->log, Log{"0:main"});
  EXPECT_EQ(t->finished, 1);
  EXPECT_TRUE(t->isEnded());
  EXPECT_EQ(t->getParent(), nullptr);
  t.reset();  // deletion: no unwind call, the locals go with the frame
  EXPECT_EQ(gLiveLocals, 0);
}

struct TrueWithoutFrame : QelTask {
  int calls = 0;
  bool main(QEL_CO_PARAMS) override {
    (void)coCtx;
    (void)coFrame;
    ++calls;
    return true;  // neither a call nor a return
  }
};

TEST(CoroutineDeathTest, ReturningTrueWithoutACallOrReturnIsCaught) {
  QelTSharedPointer<TrueWithoutFrame> t(new TrueWithoutFrame);
#ifdef NDEBUG
  // Release builds treat it as a yield rather than spinning.
  EXPECT_FALSE(t->update());
  EXPECT_FALSE(t->update());
  EXPECT_EQ(t->calls, 2);
#else
  EXPECT_DEATH(t->update(), "returned true without pushing or popping");
#endif
}

}  // namespace
