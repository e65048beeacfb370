#include "tests/support/QelTestScratch.h"

#include <cstdlib>
#include <filesystem>

std::string qelTestScratchRoot() {
  const char* base = std::getenv("QEL_TEST_TMP");
  return base ? base : std::filesystem::temp_directory_path().string();
}

std::string qelTestScratchFolder(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(qelTestScratchRoot()) / name;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  return dir.string();
}
