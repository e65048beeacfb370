#include "tests/support/QelTestScratch.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

namespace {

// Copies a finished data folder into `folder`.
bool copyDataFolder(const std::string& from, const std::string& folder, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(folder, ec);
  fs::copy(from, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec && error) *error = "cannot copy the data folder into " + folder + ": " + ec.message();
  return !ec;
}

// The running program's file: which one (a hash of its path) and which
// build of it (its size and modification time); empty when unknown.
bool programStamp(std::string& which, std::string& build) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  struct stat st {};
  if (ec || ::stat(exe.c_str(), &st) != 0) return false;
  which = std::to_string(std::hash<std::string>{}(exe.string()));
  build = std::to_string(static_cast<long long>(st.st_size)) + "-" + std::to_string(static_cast<long long>(st.st_mtim.tv_sec)) +
          "-" + std::to_string(static_cast<long long>(st.st_mtim.tv_nsec));
  return true;
}

// An exclusive lock on a file, held for the object's life.
struct FileLock {
  explicit FileLock(const std::string& path) : fd(::open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644)) {
    if (fd >= 0 && ::flock(fd, LOCK_EX) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ~FileLock() {
    if (fd >= 0) ::close(fd);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  int fd;
};

}  // namespace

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
  return copyDataFolder(it->second, folder, error);
}

bool qelWriteSharedData(const std::string& name, QelDataWriter write, const std::string& folder, std::string* error) {
  namespace fs = std::filesystem;
  static std::map<std::string, std::string> shared;
  auto it = shared.find(name);
  if (it == shared.end()) {
    // A test run writes the data once for all its programs, before any of
    // them starts (the run's fixture); the folder exists only when whole.
    if (const char* run = std::getenv("QEL_SHARED_DATA")) {
      std::error_code ec;
      const fs::path written = fs::path(run) / name;
      if (fs::is_directory(written, ec)) return copyDataFolder(shared.emplace(name, written.string()).first->second, folder, error);
    }
    // Without the program's stamp or a folder above the scratch root the
    // process keeps its own copy.
    const fs::path root = fs::path(qelTestScratchRoot());
    std::string which, build;
    if (!root.has_parent_path() || !programStamp(which, build)) return qelWriteCachedData(write, folder, error);
    const fs::path base = root.parent_path();
    const std::string prefix = "shared-" + name + "-" + which + "-";
    const fs::path done = base / (prefix + build);
    FileLock lock((base / ("shared-" + name + "-" + which + ".lock")).string());
    if (lock.fd < 0) return qelWriteCachedData(write, folder, error);
    std::error_code ec;
    if (!fs::is_directory(done, ec)) {
      // The folders of earlier builds of this program go; the new one is
      // written aside and renamed whole, so a folder by that name is always
      // complete.
      for (const fs::directory_entry& e : fs::directory_iterator(base, ec)) {
        const std::string entry = e.path().filename().string();
        if (entry.rfind(prefix, 0) == 0 && entry.find(".lock") == std::string::npos) fs::remove_all(e.path(), ec);
      }
      const fs::path partial = base / (prefix + build + ".part-" + std::to_string(static_cast<long>(::getpid())));
      fs::remove_all(partial, ec);
      fs::create_directories(partial, ec);
      if (!write(partial.string(), error)) {
        fs::remove_all(partial, ec);
        return false;
      }
      fs::rename(partial, done, ec);
      if (ec) {
        fs::remove_all(partial, ec);
        return qelWriteCachedData(write, folder, error);
      }
    }
    it = shared.emplace(name, done.string()).first;
  }
  return copyDataFolder(it->second, folder, error);
}
