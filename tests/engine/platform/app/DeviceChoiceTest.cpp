// Which drawing device a run gets: a headless run takes the software device
// by itself, before and after its video system starts, and a test gets the
// OpenGL device only when it asks for it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "port/gpu/QelGpuGl.h"
#include "port/window/QelPortWindow.h"
#include "tests/support/QelTestEngine.h"

namespace {

// Sets an environment variable for one scope, then puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : mName(name) {
    const char* old = std::getenv(name);
    mHad = old != nullptr;
    if (mHad) mOld = old;
    if (value != nullptr) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (mHad) setenv(mName, mOld.c_str(), 1);
    else unsetenv(mName);
  }

 private:
  const char* mName;
  std::string mOld;
  bool mHad = false;
};

std::string deviceOfARun(QelGpuDeviceChoice device, bool mainWindow) {
  QelTestEngineSetup setup;
  setup.name = "device-choice";
  setup.singletons = {"QelSGraEng", "QelSApplication", "QelSFrameWindow"};
  setup.mainWindow = mainWindow;
  setup.controllers = false;
  setup.device = device;
  QelTestEngine engine(setup);
  EXPECT_TRUE(engine.start());
  QelSGraEng* g = QelSGraEng::getInstance();
  if (g == nullptr || !g->device().hasDevice()) return "no device";
  return g->device().mDevice->backendName();
}

TEST(DeviceChoice, TheHeadlessDriversAreKnownBeforeTheVideoSystemStarts) {
  qelPortVideoQuit();
  const struct { const char* driver; bool headless; } cases[] = {
      {"offscreen", true}, {"dummy", true}, {"x11", false}, {"wayland", false}};
  for (const auto& c : cases) {
    ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
    EXPECT_EQ(qelPortVideoHeadless(), c.headless) << c.driver;
  }
  // Once started, the driver it took answers.
  ASSERT_TRUE(qelPortVideoInit());
  EXPECT_TRUE(qelPortVideoHeadless());
  qelPortVideoQuit();
}

TEST(DeviceChoice, AHeadlessRunLeftToItselfDrawsOnTheSoftwareDeviceWithOrWithoutItsWindow) {
  ScopedEnv unasked("QEL_GPU_DEVICE", nullptr);
  for (bool window : {false, true}) {
    EXPECT_EQ(deviceOfARun(QelGpuDeviceChoice::Automatic, window), "software") << "window " << window;
  }
}

TEST(DeviceChoice, TestsDrawOnTheSoftwareDeviceWhateverTheEnvironmentAsks) {
  ScopedEnv asked("QEL_GPU_DEVICE", "opengl");
  EXPECT_EQ(deviceOfARun(QelTestEngineSetup().device, true), "software");
}

TEST(DeviceChoice, ATestThatAsksForOpenGlGetsIt) {
  std::string why;
  if (!qelGpuOpenGlAvailable(why)) GTEST_SKIP() << "no OpenGL 3.3 core context can be made here (" << why << ")";
  EXPECT_EQ(deviceOfARun(QelGpuDeviceChoice::OpenGl, true), "opengl");
}

}  // namespace
