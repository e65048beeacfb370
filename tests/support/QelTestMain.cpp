// Entry point of every test executable: tests run headless, so SDL gets its
// offscreen video and dummy audio drivers unless the caller chose others.
// Scratch files go under the build folder, in a folder of this process's own:
// ctest runs tests of one executable side by side, each in its own process.
// A process whose cases all passed removes its folder; one that failed keeps
// it for a look at what the cases wrote.
// The machine's locale never reaches a test: a first start without the store
// takes the system's language, and every test sees the one of a machine
// without a locale.
//
// Run as one of ctest's shards (gtest's GTEST_TOTAL_SHARDS is set), a process
// runs several cases: QEL_TEST_TIMEOUT then limits each case, and the cases
// that failed are named again at the end, as ctest's log shows them.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// What the alarm writes: built when a case starts, since a signal handler
// may not format.
char sTimeoutMessage[1024];
size_t sTimeoutMessageSize = 0;

void onCaseTimeout(int) {
  if (write(STDOUT_FILENO, sTimeoutMessage, sTimeoutMessageSize) < 0) _exit(1);
  _exit(1);
}

class ShardReport : public ::testing::EmptyTestEventListener {
 public:
  explicit ShardReport(unsigned timeoutSeconds) : mTimeout(timeoutSeconds) {}

  void OnTestStart(const ::testing::TestInfo& info) override {
    if (mTimeout == 0) return;
    const int n = std::snprintf(sTimeoutMessage, sizeof sTimeoutMessage, "\nFailed: %s.%s timed out after %u s\n",
                                info.test_suite_name(), info.name(), mTimeout);
    sTimeoutMessageSize = n < 0 ? 0 : std::min(size_t(n), sizeof sTimeoutMessage - 1);
    alarm(mTimeout);
  }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    if (mTimeout != 0) alarm(0);
    if (info.result() != nullptr && info.result()->Failed())
      mFailed.push_back(std::string(info.test_suite_name()) + "." + info.name());
  }
  void OnTestProgramEnd(const ::testing::UnitTest&) override {
    for (const std::string& name : mFailed) std::printf("Failed: %s\n", name.c_str());
    std::fflush(stdout);
  }

 private:
  unsigned mTimeout;
  std::vector<std::string> mFailed;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (const char* locale : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(locale);
  const char* base = std::getenv("QEL_TEST_TMP");
  std::string scratch = base ? base : QEL_BINARY_DIR "/testtmp";
  scratch += '/';
  scratch += std::to_string(static_cast<long>(getpid()));
  std::error_code ec;
  std::filesystem::create_directories(scratch, ec);
  setenv("QEL_TEST_TMP", scratch.c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  if (std::getenv("GTEST_TOTAL_SHARDS") != nullptr) {
    const char* timeout = std::getenv("QEL_TEST_TIMEOUT");
    const unsigned seconds = timeout != nullptr ? unsigned(std::strtoul(timeout, nullptr, 10)) : 0;
    if (seconds != 0) signal(SIGALRM, &onCaseTimeout);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ShardReport(seconds));
  }
  const int result = RUN_ALL_TESTS();
  if (result == 0) std::filesystem::remove_all(scratch, ec);
  return result;
}
