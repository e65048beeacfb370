#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/object/QelSAchievement.h"
#include "engine/core/object/QelSingleton.h"
#include "engine/maps/hit/QelSHitEng.h"
#include "engine/platform/app/QelEngineMain.h"
#include "engine/platform/app/QelSApplication.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/app/QelSPlatformUtility.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/platform/input/QelSDirectInput.h"
#include "engine/platform/input/QelSInputEng.h"

namespace fs = std::filesystem;

namespace {

// Records destruction, and which engine services were still alive then.
struct Probe : QelSingletonBase {
  Probe(std::vector<std::string>* log, const char* name) : log(log), name(name) {}
  ~Probe() override {
    log->push_back(std::string(name) + (QelSInputEng::getInstance() ? " with services" : " alone"));
  }
  std::vector<std::string>* log;
  const char* name;
};

TEST(Singletons, CreatedInTableOrderAndDestroyedNewestFirst) {
  std::vector<std::string> log;
  QelSAchievement::create();
  new Probe(&log, "first");
  createEngineSingletons();
  new Probe(&log, "last");

  size_t count = 0;
  const QelSingletonEntry* table = engineSingletonTable(count);
  std::vector<QelSingletonBase*> expected;
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) {
    if (table[i].create == nullptr) continue;
    expected.push_back(table[i].instance());
    names.push_back(table[i].name);
    EXPECT_NE(expected.back(), nullptr) << table[i].name;
  }
  std::vector<QelSingletonBase*> live(QelSingletonBase::liveList().begin(), QelSingletonBase::liveList().end());
  EXPECT_EQ(live.front(), QelSAchievement::getInstance());
  // Services may bring helpers of their own along; the table's services keep their order.
  size_t at = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    while (at < live.size() && live[at] != expected[i]) ++at;
    EXPECT_LT(at, live.size()) << names[i] << " is out of order";
  }
  EXPECT_EQ(names.front(), "QelSFrameWindow");
  EXPECT_EQ(names.back(), "QelSSceneContext");

  destroyEngineSingletons();
  EXPECT_EQ(log, (std::vector<std::string>{"last with services", "first alone"}));
  EXPECT_TRUE(QelSingletonBase::liveList().empty());
  EXPECT_EQ(QelSAchievement::getInstance(), nullptr);
  EXPECT_EQ(QelSApplication::getInstance(), nullptr);
  EXPECT_EQ(QelSHitEng::getInstance(), nullptr);
  EXPECT_EQ(QelSPlatformUtility::getInstance(), nullptr);
}

TEST(Singletons, InputEngineTakesTheControllerLayerWithIt) {
  QelSInputEng::create();
  QelSDirectInput::create();
  QelSInputEng::destroy();
  EXPECT_EQ(QelSDirectInput::getInstance(), nullptr);
}

struct StartupFakeClock {
  int64_t ms = 0;
  static int64_t read(void* u) { return static_cast<StartupFakeClock*>(u)->ms; }
};

// Runs the pacing over one simulated second in 1 ms ticks.
int framesInOneSecond(float frameStep) {
  StartupFakeClock clock;
  QelTimer timer(QelCounterSource{&StartupFakeClock::read, &clock, 1000});
  timer.start();
  int frames = 0;
  for (clock.ms = 1; clock.ms <= 1000; ++clock.ms) {
    if (framePacingDue(timer.elapsedSeconds(), frameStep)) {
      timer.restart();
      ++frames;
    }
  }
  return frames;
}

TEST(Pacing, FramesRunOnceMoreThanTheStepHasPassed) {
  EXPECT_FALSE(framePacingDue(1.0f / 60.0f, 1.0f));  // strictly more
  EXPECT_TRUE(framePacingDue(0.017f, 1.0f));
  EXPECT_FALSE(framePacingDue(0.030f, 2.0f));
  EXPECT_TRUE(framePacingDue(0.034f, 2.0f));
  EXPECT_TRUE(framePacingDue(0.009f, 0.5f));
  // 17 ms and 34 ms periods at a 1 ms clock: the step of 2 halves the rate.
  EXPECT_EQ(framesInOneSecond(1.0f), 58);
  EXPECT_EQ(framesInOneSecond(2.0f), 29);
  EXPECT_EQ(framesInOneSecond(0.5f), 111);
}

// A clock whose sleeps last what was asked and a little more, and whose every
// reading costs a few microseconds, as a pass of a real loop does. Its waits
// are counted, not spent: the loop must wait on its counter, never on the
// thread, or it lasts as long as the machine is busy.
struct SleepingClock {
  int64_t us = 0;
  int sleeps = 0, yields = 0;
  static int64_t read(void* u) { return static_cast<SleepingClock*>(u)->us += 5; }
  static void sleep(void* u, double seconds) {
    auto* c = static_cast<SleepingClock*>(u);
    ++c->sleeps;
    c->us += static_cast<int64_t>(seconds * 1e6) + 80;
  }
  static void yield(void* u) { ++static_cast<SleepingClock*>(u)->yields; }
};

TEST(Pacing, TheLoopSleepsBetweenFramesAtTheSameFrameRate) {
  struct Run { int frames = 0, passes = 0, sleeps = 0, yields = 0; };
  auto run = [](bool canSleep, bool unseen) {
    SleepingClock clock;
    QelTimer timer(QelCounterSource{&SleepingClock::read, &clock, 1000000, canSleep ? &SleepingClock::sleep : nullptr,
                                    &SleepingClock::yield});
    timer.start();
    Run r;
    while (clock.us < 1000000) {
      ++r.passes;
      if (enginePaceFrame(timer, 1.0f, unseen)) ++r.frames;
    }
    r.sleeps = clock.sleeps;
    r.yields = clock.yields;
    return r;
  };
  const Run spinning = run(false, false), active = run(true, false), unseen = run(true, true);
  EXPECT_EQ(spinning.frames, 59);
  EXPECT_EQ(active.frames, spinning.frames);
  EXPECT_EQ(unseen.frames, spinning.frames);
  // About one sleep a frame; the active loop yields only for the last half millisecond.
  EXPECT_LE(active.sleeps, active.frames + 1);
  EXPECT_LE(unseen.sleeps, 2 * unseen.frames + 1);
  EXPECT_LT(active.passes * 20, spinning.passes);
  EXPECT_LT(unseen.passes * 20, active.passes);
  // Every pass without a frame waits once, on the counter's own hooks.
  for (const Run& r : {spinning, active, unseen}) EXPECT_EQ(r.sleeps + r.yields, r.passes - r.frames);
  EXPECT_EQ(spinning.sleeps, 0);
}

void exitFive(int) { _exit(5); }

TEST(FatalSignals, NameTheSignalAndEndWithStatusOneButKeepAHandlerAlreadyThere) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct { int sig; const char* name; } cases[] = {
      {SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGILL, "SIGILL"}, {SIGFPE, "SIGFPE"}};
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          std::signal(c.sig, SIG_DFL);
          installFatalSignalHandlers();
          std::raise(c.sig);
          std::exit(7);
        },
        ::testing::ExitedWithCode(1), std::string("Fatal signal ") + c.name)
        << "signal " << c.sig;
  }
  // A sanitizer's handler is installed before ours would be: it stays.
  EXPECT_EXIT(
      {
        std::signal(SIGSEGV, &exitFive);
        installFatalSignalHandlers();
        std::raise(SIGSEGV);
        std::exit(7);
      },
      ::testing::ExitedWithCode(5), "");
}

}  // namespace
