#include "tests/support/QelTestScratch.h"

#include <cstdlib>
#include <filesystem>
#include <map>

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

bool qelWriteCachedData(QelDataWriter write, const std::string& folder, std::string* error) {
  namespace fs = std::filesystem;
  // The cache lies in the process's scratch root, where a test's own
  // scratch folders never reach; it is written whole or not kept.
  static std::map<QelDataWriter, std::string> cached;
  auto it = cached.find(write);
  if (it == cached.end()) {
    const std::string cache = qelTestScratchFolder("data-cache-" + std::to_string(cached.size()));
    if (!write(cache, error)) return false;
    it = cached.emplace(write, cache).first;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  fs::copy(it->second, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec && error) *error = "cannot copy the data folder into " + folder + ": " + ec.message();
  return !ec;
}
