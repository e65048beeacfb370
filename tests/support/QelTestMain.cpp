// Entry point of every test executable: tests run headless, so SDL gets its
// offscreen video and dummy audio drivers unless the caller chose others.
// Scratch files go under the build folder, in a folder of this process's own:
// ctest runs tests of one executable side by side, each in its own process.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const char* base = std::getenv("QEL_TEST_TMP");
  std::string scratch = base ? base : QEL_BINARY_DIR "/testtmp";
  scratch += "/" + std::to_string(static_cast<long>(getpid()));
  std::error_code ec;
  std::filesystem::create_directories(scratch, ec);
  setenv("QEL_TEST_TMP", scratch.c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
