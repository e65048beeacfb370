/*
 * Runs the program's entry point from start to end inside a test, then steps its loop pass by
 * pass. In the first test the game hooks do the watching: they note what they see in file-level
 * variables, and the tenth frame posts the close request that lets engineMain return. The second
 * test ends a start without a display in a child process, and the third drives engineLoopPass with
 * a clock moved by hand.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/object/QelSingleton.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"
#include "engine/platform/app/QelEngineMain.h"
#include "engine/platform/app/QelFrameGraphics.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelSApplication.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/input/QelSInputEng.h"
#include "engine/platform/resource/QelRes.h"
#include "engine/platform/app/QelStartConfig.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "port/store/QelPortStore.h"
#include "port/window/QelPortWindow.h"
#include "port/window/QelSettingsFile.h"
#include "tests/support/QelTestEngine.h"

namespace fs = std::filesystem;

namespace {

// A store client that is installed but does not start.
class RefusingStore : public QelStoreBackend {
 public:
  bool init() override { calls.push_back("init"); return false; }
  void shutdown() override { calls.push_back("shutdown"); }
  void runCallbacks() override { calls.push_back("runCallbacks"); }
  QelStoreUserStats* userStats() override { calls.push_back("userStats"); return nullptr; }
  QelStoreApps* apps() override { calls.push_back("apps"); return nullptr; }
  // Holds the calls in order; comparing the whole list also shows that no callbacks were run and
  // no interface was asked for.
  std::vector<std::string> calls;
};

int gFrames = 0;
int gBoots = 0;
bool gDevice = false;
bool gRenderersAtBoot = false;

// The first frame makes the scene graph's renderers and default pass before
// the game boots.
void boot() {
  ++gBoots;
  QelSSceneGraphEng* eng = QelSSceneGraphEng::getInstance();
  gRenderersAtBoot = eng != nullptr && eng->defaultRenderingPass() != nullptr && eng->renderer(2) != nullptr &&
                     QelSResPool::getInstance()->find("RenderingPassIMPEDefault") != nullptr;
}

// gDevice is overwritten in each frame, so the test ends up with the tenth frame's answer. It has
// to be sampled here because the graphics engine is gone once engineMain has returned.
void closeAfterTenFrames() {
  // The first frame's commands created the device on the graphics engine.
  gDevice = QelSGraEng::getInstance() != nullptr && QelSGraEng::getInstance()->device().hasDevice();
  // Posts a single request; a frame that ran after it would push the count to 11 and fail the
  // test.
  if (++gFrames != 10) return;
  // What a player's click on the close button produces.
  qelPortPostCloseRequest();
}

TEST(EngineMain, RunsPacedFramesAndEndsWhenTheWindowIsClosed) {
  const char* base = std::getenv("QEL_TEST_TMP");
  fs::path config = fs::path(base ? base : fs::temp_directory_path().string()) / "h4app" / "xdg";
  fs::remove_all(config);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  const std::string folder = QelSettingsFile::folderFor("Varsk", qelExecutableName());
  fs::create_directories(folder);
  // The stream is a temporary, so the file is flushed and closed before engineMain starts.
  std::ofstream(fs::path(folder) / "settings.ini") << "WinPosX=12\nWinPosY=34\nWinWidth=640\nWinHeight=360\n";

  gFrames = 0;
  gBoots = 0;
  gRenderersAtBoot = false;
  qelGameHooks().bootApp = &boot;
  qelGameHooks().postUpdateApp = &closeAfterTenFrames;
  qelGameHooks().initAppStartConfig = [](QelStartConfig& c) { c.listSeparator = "|"; };
  RefusingStore store;
  qelStoreSetBackend(&store);
  const uint32_t counterBefore = qelFrameCounter();

  engineMain();

  // The store client was asked once and shut down although it never started.
  EXPECT_EQ(store.calls, (std::vector<std::string>{"init", "shutdown"}));
  // The store is a local object, so its address must not stay registered after the test.
  qelStoreSetBackend(nullptr);
  EXPECT_EQ(gBoots, 1);
  EXPECT_TRUE(gRenderersAtBoot);
  EXPECT_TRUE(gDevice);
  EXPECT_EQ(QelSGraEng::getInstance(), nullptr);
  EXPECT_EQ(gFrames, 10);  // the close arrives at the next pump, before another frame
  // The frame that boots the game adds nothing here: ten post-update calls go with ten counts.
  EXPECT_EQ(qelFrameCounter() - counterBefore, 10u);
  EXPECT_EQ(qelStartConfig().listSeparator, "|");
  EXPECT_TRUE(QelSingletonBase::liveList().empty());
  EXPECT_EQ(qelMainWindow(), nullptr);
  QelSettingsFile saved(folder);
  ASSERT_TRUE(saved.load());
  int32_t x = 0, w = 0;
  saved.getInt("WinPosX", x);
  saved.getInt("WinWidth", w);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(w, 640);
  const std::string root = getDataRootPath();
  EXPECT_EQ(root.substr(root.size() - 9), "/DataHash");
  EXPECT_EQ(QelDataFolder::context().dataRoot, root);
  EXPECT_EQ(QelDataFolder::context().platformName, "Win");

  qelGameHooks() = qelDefaultGameHooks();
  qelFrameState() = QelFrameState();
  unsetenv("XDG_CONFIG_HOME");
}

TEST(EngineMain, WithoutADisplayItSaysSoAndEndsWithStatusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* base = std::getenv("QEL_TEST_TMP");
  const fs::path config = fs::path(base ? base : fs::temp_directory_path().string()) / "h4app" / "nodisplay";
  // Status 3 from the boot hook tells a start that got as far as the game from the expected
  // refusal with status 1. The environment changes happen in the child and leave this process
  // alone.
  EXPECT_EXIT(
      {
        // Only a caller that asks for it gets a window nobody can see.
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        qelGameHooks().bootApp = [] { std::exit(3); };
        std::exit(engineMain());
      },
      ::testing::ExitedWithCode(1), "No display was found");
}

}  // namespace

namespace {

struct ManualClock {
  int64_t ms = 0;
  static int64_t read(void* u) { return static_cast<ManualClock*>(u)->ms; }
};

int gPassFrames = 0;

TEST(EngineLoop, EachPassDrainsTheQueueThenRunsAtMostOnePacedFrame) {
  QelDiscardFrameGraphics graphics;
  qelSetFrameGraphics(&graphics);
  gPassFrames = 0;
  QelTestEngineSetup setup;
  setup.name = "engine-loop";
  setup.singletons = {"QelSFrameWindow", "QelSInputEng", "QelSApplication"};
  setup.frameExact = false;  // paced by the test's own clock below
  setup.controllers = false;
  setup.installHooks = [] { qelGameHooks().postUpdateApp = [] { ++gPassFrames; }; };
  QelTestEngine engine(setup);
  ASSERT_TRUE(engine.start());
  ASSERT_TRUE(engine.running());
  QelSInputEng* input = QelSInputEng::getInstance();
  QelSApplication* app = QelSApplication::getInstance();
  QelSFrameWindow* fw = QelSFrameWindow::getInstance();
  qelPortPumpMessages();
  std::vector<QelWindowEvent> win;
  std::vector<QelTextEvent> text;
  std::vector<QelKeyEvent> keys;
  // takeEvents hands over what has gathered and leaves the input engine empty, so the start-up
  // events do not count towards the first burst.
  input->takeEvents(win, text, keys);

  ManualClock clock;
  QelTimer timer(QelCounterSource{&ManualClock::read, &clock, 1000});
  timer.start();
  auto burst = [&] {
    for (int i = 0; i < 5; ++i) qelPortPostMouseMove(10 + i, 10);
  };
  struct Step { int64_t advanceMs; float frameStep; int framesAfter; };
  // At step 1 a frame is not due after 16 ms but is after 17, and a further pass at the same time
  // runs none. At step 2, 17 ms after the last frame is too early and 34 ms is enough.
  const Step steps[] = {
      {0, 1.0f, 0}, {16, 1.0f, 0}, {1, 1.0f, 1}, {0, 1.0f, 1}, {30, 1.0f, 2},
      {17, 2.0f, 2}, {17, 2.0f, 3},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    burst();
    clock.ms += steps[i].advanceMs;
    app->setFrameStep(steps[i].frameStep);
    ASSERT_TRUE(engineLoopPass(timer));
    input->takeEvents(win, text, keys);
    // A pass that handled one message at a time would leave four of the five behind; the count
    // must also hold in passes that run no frame.
    EXPECT_EQ(win.size(), 5u) << "pass " << i << ": the whole burst is drained";
    EXPECT_EQ(gPassFrames, steps[i].framesAfter) << "pass " << i;
  }
  // The quit message ends the loop before anything else of the pass.
  fw->window()->destroy();
  EXPECT_FALSE(engineLoopPass(timer));

  engine.stop();
}

}  // namespace
