// How the program ends when nobody answers the quit box: the program itself,
// started headless on the demo data and signalled from outside, and data it
// cannot run without. Waits are bounded by the child's own end (its standard
// error closing), with a generous limit that only catches a hang.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/app/QelProgramEnd.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "game/setup/cGameHooks.h"
#include "tests/support/QelTestEngine.h"
#include "tests/support/QelTestScratch.h"
#include "tools/demo/QelDemoWriter.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Far beyond what a start or an end takes on a loaded machine under the
// sanitizers; reached only by a program that hangs.
constexpr int kHangSeconds = 120;

// The file a logical package name of the demo data lies in.
fs::path packageFile(const fs::path& folder, const std::string& name) {
  return folder / "DataHash" / makeHashedFileName("Win/" + name);
}

// Keeps only the first bytes of a package of the data folder; a negative
// count removes it.
void damage(const fs::path& file, intmax_t keep) {
  ASSERT_TRUE(fs::exists(file)) << file;
  if (keep < 0) fs::remove(file);
  else fs::resize_file(file, static_cast<uintmax_t>(keep));
}

// The program as a player starts it, from the data folder, headless, with
// its settings and saves in the scratch folder.
class Program {
 public:
  ~Program() {
    if (mPid > 0) {
      kill(mPid, SIGKILL);
      waitpid(mPid, nullptr, 0);
    }
    if (mErr >= 0) close(mErr);
  }

  ::testing::AssertionResult start(const fs::path& folder) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return ::testing::AssertionFailure() << "no pipe";
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string v = *e;
      for (const char* drop : {"SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME=",
                               "QEL_GPU_DEVICE="})
        if (v.rfind(drop, 0) == 0) goto skip;
      env.push_back(v);
    skip:;
    }
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("XDG_DATA_HOME=" + (folder / "xdg-data").string());
    env.push_back("XDG_CONFIG_HOME=" + (folder / "xdg-config").string());
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = QEL_PROGRAM_PATH;
    char* argv[] = {program.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    const int rc = posix_spawn(&mPid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    mErr = pipeFds[0];
    if (rc != 0) {
      mPid = 0;
      return ::testing::AssertionFailure() << "the program " << program << " could not be started: " << strerror(rc);
    }
    return ::testing::AssertionSuccess();
  }

  // Reads standard error until `done` says so or it closes; false when the
  // program hung.
  bool readErr(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(kHangSeconds);
    while (!done()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{mErr, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      char buffer[4096];
      const ssize_t n = read(mErr, buffer, sizeof buffer);
      if (n <= 0) {
        mClosed = true;
        return true;
      }
      mText.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }
  // The program has started: it said something.
  bool waitStarted() { return readErr([&] { return !mText.empty() || mClosed; }) && !mClosed; }
  // Waits for the end; the wait status, or -1 after a hang (the program is
  // then killed).
  int waitEnded() {
    if (!readErr([&] { return mClosed; })) return -1;
    int status = 0;
    if (waitpid(mPid, &status, 0) != mPid) return -1;
    mPid = 0;
    return status;
  }
  void signal(int sig) const { kill(mPid, sig); }
  const std::string& err() const { return mText; }

 private:
  pid_t mPid = 0;
  int mErr = -1;
  bool mClosed = false;
  std::string mText;
};

fs::path demoFolder(const char* name) {
  const fs::path dir = qelTestScratchFolder(name);
  std::string error;
  EXPECT_TRUE(qelWriteSharedData("demo", &qeldemo::writeDemoData, dir.string(), &error)) << error;
  return dir;
}

std::string describe(int status) {
  if (status == -1) return "still running after " + std::to_string(kHangSeconds) + " s";
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
  return "wait status " + std::to_string(status);
}

TEST(ProgramEnd, AStopSignalEndsTheProgramWithoutTheQuitBox) {
  for (const int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    const fs::path dir = demoFolder("program-stop-signal");
    Program program;
    ASSERT_TRUE(program.start(dir));
    ASSERT_TRUE(program.waitStarted()) << program.err();
    program.signal(sig);
    const int status = program.waitEnded();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe(status) << "\n" << program.err();
  }
}

TEST(ProgramEnd, ASecondStopSignalWhileEndingEndsItAtOnce) {
  const fs::path dir = demoFolder("program-second-signal");
  Program program;
  ASSERT_TRUE(program.start(dir));
  ASSERT_TRUE(program.waitStarted()) << program.err();
  // Two different signals: two of one kind may arrive as one. Both are sent
  // while the program is stopped, so a loaded machine cannot let it finish
  // its clean end between the two.
  program.signal(SIGSTOP);
  program.signal(SIGINT);
  program.signal(SIGTERM);
  program.signal(SIGCONT);
  const int status = program.waitEnded();
  EXPECT_TRUE(WIFSIGNALED(status) && (WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGTERM))
      << describe(status) << "\n" << program.err();
}

TEST(ProgramEnd, AnEmptiedRenderPassPackageEndsTheProgramWithStatusOne) {
  const fs::path dir = demoFolder("program-no-shaders");
  const fs::path file = packageFile(dir, "Shader.osb");
  damage(file, 0);
  Program program;
  ASSERT_TRUE(program.start(dir));
  const int status = program.waitEnded();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << describe(status) << "\n" << program.err();
  EXPECT_NE(program.err().find("Error: The data file Shader.osb (" + file.string() + ") could not be loaded"),
            std::string::npos)
      << program.err();
}

// The packages of the boot and the title, damaged in the ways a player's
// copy gets damaged, end the run in the frame loop with the missing-data box.
TEST(ProgramEnd, ADamagedBootOrTitlePackageEndsTheRunNamingIt) {
  struct Case {
    const char* what;
    std::vector<std::string> names;  // both languages' forms where there are two
    intmax_t keep;
  };
  const Case cases[] = {
      {"a truncated title package", {"Title.osb", "Title_En.osb"}, 40},
      {"an emptied boot logo package", {"Boot01.osb", "Boot01_En.osb"}, 0},
      {"a truncated second boot package", {"Boot02.osb"}, 16},
      {"a removed title menu package", {"parts.osb"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QelTestEngineSetup setup;
    setup.name = "program-damaged-package";
    setup.writeData = [&](const std::string& folder, std::string* error) {
      if (!qelWriteSharedData("demo", &qeldemo::writeDemoData, folder, error)) return false;
      for (const std::string& name : c.names) damage(packageFile(folder, name), c.keep);
      return true;
    };
    setup.installHooks = &installGameHooks;
    setup.pixels = false;
    QelTestEngine engine(setup);
    ASSERT_TRUE(engine.start());
    ::testing::internal::CaptureStderr();
    // Escape and Start move past the calibration and the opening.
    uint32_t frames = 0;
    while (frames < 3000 && engine.stepFrames(1) == 1) {
      ++frames;
      if (frames % 20 == 10) engine.keyDown(frames % 40 == 10 ? 0x1B : 'P');
      if (frames % 20 == 11) engine.releaseKeys();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_LT(frames, 3000u) << "the run went on";
    EXPECT_EQ(qelProgramExitStatus(), 1);
    bool named = false;
    for (const std::string& name : c.names)
      named = named || said.find("Error: The data file " + name + " (" + packageFile(engine.folder(), name).string() +
                                 ") could not be loaded") != std::string::npos;
    EXPECT_TRUE(named) << said;
  }
}

}  // namespace
