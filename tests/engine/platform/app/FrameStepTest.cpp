/*
 * Runs single frames of the application object and compares what happened, in order, with a list
 * written out in the test. Hooks, frame services and a child task append words to one shared log,
 * while the graphics object keeps the commands it was given, so a frame leaves two records: the
 * game's side and the device's side. SetUp fills the process-wide hook and service tables and
 * TearDown resets them, which keeps one test's entries out of the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/app/QelFrameGraphics.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelSApplication.h"
#include "engine/platform/app/QelStartConfig.h"
#include "engine/platform/input/QelSInputEng.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/input/QelPortKeys.h"

namespace {

// Lambdas without captures reach the running test's log through this pointer; it is null before
// SetUp and after TearDown.
std::vector<std::string>* gLog = nullptr;

// A child task that logs each of its updates with the frame counter it sees.
class CountingTask : public QelTask {
 public:
  bool update() override {
    gLog->push_back("task " + std::to_string(qelFrameCounter()) + (qelUpdatePhase() ? " update" : " draw"));
    return QelTask::update();
  }
};

class FrameStep : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog = &log;
    qelStartConfig().setDefaults();
    qelFrameState() = QelFrameState();
    graphics.keepLog = true;
    qelSetFrameGraphics(&graphics);
    QelGameHooks& h = qelGameHooks();
    h.bootApp = [] { gLog->push_back("boot"); };
    h.preUpdateApp = [] { gLog->push_back("pre"); };
    h.postUpdateApp = [] { gLog->push_back("post"); };
    QelFrameServices& s = qelFrameServices();
    s.createDefaultRenderers = [] { gLog->push_back("renderers"); };
    s.buildSkinTexture = [] { gLog->push_back("skin"); };
    s.updateWindows = [] { gLog->push_back("windows"); };
    // The other wording makes the comparison fail if drawing starts before the update phase has
    // ended.
    s.drawRoot = [] { gLog->push_back(qelUpdatePhase() ? "draw in update" : "draw"); };
    qelPortSetScriptedKeys(true);
    input = QelSInputEng::create();
    app = QelSApplication::create();
  }
  // The application goes first, while the input engine, hooks and services it uses still exist;
  // gLog is cleared last because those callbacks write through it.
  void TearDown() override {
    QelSApplication::destroy();
    QelSInputEng::destroy();
    qelPortSetScriptedKeys(false);
    qelGameHooks() = qelDefaultGameHooks();
    qelFrameServices() = QelFrameServices();
    qelSetFrameGraphics(nullptr);
    qelFrameState() = QelFrameState();
    gLog = nullptr;
  }
  std::vector<uint32_t> ids() const {
    std::vector<uint32_t> v;
    for (const auto& e : graphics.executed) v.push_back(e.id);
    return v;
  }
  std::vector<std::string> log;
  QelDiscardFrameGraphics graphics;
  QelSInputEng* input = nullptr;
  QelSApplication* app = nullptr;
};

TEST_F(FrameStep, FirstFrameCreatesTheDeviceAndBootsTheGameInsideTheScene) {
  // The game boots after the renderers and the skin texture are made, and no pre, post or draw
  // entry appears: the first frame runs no update and is not counted.
  app->runFirstFrame();
  EXPECT_EQ(ids(), (std::vector<uint32_t>{kQelCmdInit, kQelCmdBeginScene, kQelCmdEndScene, kQelCmdFlip}));
  EXPECT_EQ(log, (std::vector<std::string>{"renderers", "skin", "boot"}));
  EXPECT_EQ(graphics.buffers, 1);
  EXPECT_EQ(graphics.waits, 1);
  EXPECT_EQ(qelFrameCounter(), 0u);
}

TEST_F(FrameStep, FrameRunsTheUpdateInOrderThenDrawsAndCountsOnce) {
  QelTask::SPtr child(new CountingTask());
  app->rootTask()->addChild(child.get());
  qelPortSetScriptedKey(qelvk::kA, true);
  app->runFrame();
  EXPECT_TRUE(input->findDevice(0).pressed(kQelSlotA));  // input ran inside the update
  EXPECT_EQ(log, (std::vector<std::string>{"pre", "task 0 update", "windows", "post", "draw"}));
  EXPECT_EQ(ids(), (std::vector<uint32_t>{kQelCmdBeginScene, kQelCmdEndScene, kQelCmdFlip}));
  EXPECT_EQ(qelFrameCounter(), 1u);
  EXPECT_FALSE(qelUpdatePhase());
  log.clear();
  app->runFrame();
  // The count goes up after the update: the first frame's task saw 0, this one sees 1. Index 0 is
  // the pre hook.
  EXPECT_EQ(log[1], "task 1 update");
  EXPECT_EQ(qelFrameCounter(), 2u);
}

TEST_F(FrameStep, AFrameWithoutPixelsLeavesTheSceneOutOnlyWhenAsked) {
  struct Case {
    bool sceneSkipped, pixelsSkipped;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {false, false, {"pre", "windows", "post", "draw"}},
      {false, true, {"pre", "windows", "post", "draw"}},
      {true, false, {"pre", "windows", "post", "draw"}},
      {true, true, {"pre", "windows", "post"}},
  };
  for (const Case& c : cases) {
    qelSetSceneSkippedWithPixels(c.sceneSkipped);
    qelGpuSetPixelsSkipped(c.pixelsSkipped);
    log.clear();
    graphics.executed.clear();
    app->runFrame();
    EXPECT_EQ(log, c.log) << c.sceneSkipped << c.pixelsSkipped;
    // The frame itself is recorded and flipped either way.
    EXPECT_EQ(ids(), (std::vector<uint32_t>{kQelCmdBeginScene, kQelCmdEndScene, kQelCmdFlip}));
  }
  qelSetSceneSkippedWithPixels(false);
  qelGpuSetPixelsSkipped(false);
}

TEST_F(FrameStep, SecondRenderDoneWaitFollowsFlagBitZero) {
  app->runFrame();
  EXPECT_EQ(graphics.waits, 1);
  qelStartConfig().flags &= ~kQelStartWaitRenderDoneAgain;
  app->runFrame();
  // The wait count is not reset, so 1 after two submitted frames means that the second frame, with
  // the bit cleared, did not wait.
  EXPECT_EQ(graphics.waits, 1);
  EXPECT_EQ(graphics.submits, 2);
}

TEST_F(FrameStep, MissingServicesAreSkippedButTheFrameIsStillFlipped) {
  qelFrameServices() = QelFrameServices();
  app->runFrame();
  EXPECT_EQ(ids(), (std::vector<uint32_t>{kQelCmdBeginScene, kQelCmdEndScene, kQelCmdFlip}));
  EXPECT_FLOAT_EQ(app->frameStep(), 1.0f);
  app->setFrameStep(0.5f);
  EXPECT_FLOAT_EQ(qelFrameStep(), 0.5f);
}

}  // namespace
