// Entry point of every test executable: tests run headless, so SDL gets its
// offscreen video and dummy audio drivers unless the caller chose others, and
// scratch files go under the build folder.
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("QEL_TEST_TMP", QEL_BINARY_DIR "/testtmp", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
