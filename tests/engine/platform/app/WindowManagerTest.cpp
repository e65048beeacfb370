// The window placement on a real X server, first bare and then under a small
// window manager, which frames the window and tells the frame's size late.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/app/QelFrameGraphics.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/input/QelSInputEng.h"
#include "port/input/QelPortKeys.h"
#include "port/window/QelPortWindow.h"
#include "port/window/QelSettingsFile.h"

extern char** environ;

// The platform's desktop-bus client keeps a buffer for the whole process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace fs = std::filesystem;

// Failures show the rectangle, not its bytes.
void PrintTo(const QelRect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string dir = rest.substr(0, colon);
    if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    if (colon == std::string::npos) break;
    rest = rest.substr(colon + 1);
  }
  return false;
}

// A child process whose standard output the test reads; ended when the test is.
class Child {
 public:
  bool start(std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawnp(&mPid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    mOut = out[0];
    return rc == 0;
  }
  // Blocks until the child writes a line holding `text` (or ends).
  bool waitForLine(const std::string& text, std::string* line = nullptr) {
    std::string buf;
    char c;
    while (read(mOut, &c, 1) == 1) {
      if (c != '\n') {
        buf += c;
        continue;
      }
      if (buf.find(text) != std::string::npos) {
        if (line) *line = buf;
        return true;
      }
      buf.clear();
    }
    return false;
  }
  ~Child() {
    if (mPid > 0) {
      kill(mPid, SIGTERM);
      waitpid(mPid, nullptr, 0);
    }
    if (mOut >= 0) close(mOut);
  }

 private:
  pid_t mPid = -1;
  int mOut = -1;
};

class WindowManagerPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!onPath("Xvfb") || !onPath("openbox")) {
      GTEST_SKIP() << "Xvfb and openbox are not installed (scripts/deps installs them): "
                      "the placement under a window manager is not tested";
    }
    // Xvfb writes the display number it took on the given descriptor, which
    // is standard output here.
    std::string number;
    ASSERT_TRUE(server.start({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}));
    ASSERT_TRUE(server.waitForLine("", &number));
    // The tests after this one in the process run headless again.
    for (SavedEnv& e : outerEnv) {
      const char* old = std::getenv(e.name);
      e.had = old != nullptr;
      if (e.had) e.value = old;
    }
    envSaved = true;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const char* base = std::getenv("QEL_TEST_TMP");
    folder = fs::path(base ? base : fs::temp_directory_path().string()) / "wm" / "settings";
    qelPortSetScriptedKeys(true);
    qelSetFrameGraphics(&graphics);
    input = QelSInputEng::create();
  }
  void TearDown() override {
    for (const SavedEnv& e : outerEnv) {
      if (!envSaved) break;
      if (e.had) {
        setenv(e.name, e.value.c_str(), 1);
      } else {
        unsetenv(e.name);
      }
    }
    if (input == nullptr) return;
    QelSInputEng::destroy();
    qelSetFrameGraphics(nullptr);
    qelPortSetScriptedKeys(false);
    qelGameHooks() = qelDefaultGameHooks();
    qelDisplayMode() = QelDisplayMode();
    qelPortVideoQuit();
  }
  struct SavedEnv {
    const char* name;
    bool had = false;
    std::string value;
  };
  SavedEnv outerEnv[2] = {{"DISPLAY", false, ""}, {"SDL_VIDEODRIVER", false, ""}};
  bool envSaved = false;
  void startWindowManager() {
    // Openbox runs the start-up command once it manages the screen.
    ASSERT_TRUE(manager.start({"openbox", "--sm-disable", "--startup", "echo qel-wm-ready"}));
    ASSERT_TRUE(manager.waitForLine("qel-wm-ready"));
  }

  void open() {
    qelPortResetQuit();
    fw = QelTSingleton<QelSFrameWindow>::create();
    fw->setSettingsFolder(folder.string());
    ASSERT_TRUE(fw->create(false));
    qelPortPumpMessages();
  }
  // What the player's click on the close button does.
  void close() {
    qelPortPostCloseRequest();
    EXPECT_FALSE(qelPortPumpMessages());
    QelTSingleton<QelSFrameWindow>::destroy();
    fw = nullptr;
  }
  void pressF11() {
    QelWinMsg m;
    m.kind = QelWinMsgKind::KeyDown;
    m.virtualKey = qelvk::kF11;
    fw->window()->dispatch(m);
    fw->update();
    qelPortPumpMessages();
  }
  QelRect saved() {
    QelSettingsFile file(folder.string());
    int32_t x = 0, y = 0, w = 0, h = 0;
    EXPECT_TRUE(file.load());
    file.getInt("WinPosX", x);
    file.getInt("WinPosY", y);
    file.getInt("WinWidth", w);
    file.getInt("WinHeight", h);
    return QelRect{x, y, x + w, y + h};
  }

  // Start, close, start: the same outer rectangle each time; ten trips to
  // full screen and back leave it as it was.
  void checkPlacementKeepsItsSize(const char* setting) {
    const QelRect want{100, 80, 740, 560};
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "settings.ini") << "WinPosX=100\nWinPosY=80\nWinWidth=640\nWinHeight=480\n";
    for (int start = 0; start < 2; ++start) {
      open();
      EXPECT_EQ(fw->window()->outerRect(), want) << setting << ", start " << start;
      close();
      EXPECT_EQ(saved(), want) << setting << ", close " << start;
    }
    open();
    for (int trip = 0; trip < 10; ++trip) {
      pressF11();
      EXPECT_EQ(qelDisplayMode().windowed, 0) << setting << ", trip " << trip;
      pressF11();
      EXPECT_EQ(qelDisplayMode().windowed, 1) << setting << ", trip " << trip;
      EXPECT_EQ(fw->window()->outerRect(), want) << setting << ", trip " << trip;
    }
    close();
    EXPECT_EQ(saved(), want) << setting << ", after the trips";
  }

  Child server, manager;
  fs::path folder;
  QelDiscardFrameGraphics graphics;
  QelSInputEng* input = nullptr;
  QelSFrameWindow* fw = nullptr;
};

TEST_F(WindowManagerPlacement, OuterRectangleStaysTheSameAcrossStartsAndFullScreenTrips) {
  checkPlacementKeepsItsSize("bare X server");
  qelPortVideoQuit();
  startWindowManager();
  checkPlacementKeepsItsSize("under a window manager");
  // The manager's frame is outside the stored rectangle, the client inside it.
  open();
  int32_t w = 0, h = 0;
  fw->window()->clientSize(w, h);
  EXPECT_LT(w * h, 640 * 480);
  close();
}

}  // namespace
