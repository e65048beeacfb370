#include "engine/platform/storage/QelFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/platform/storage/QelDataFolder.h"

QelFile::QelFile(const std::string& name, int mode, int openKind) { resolvePath(name, mode, openKind); }

void QelFile::resolvePath(const std::string& name, int mode, int openKind) {
  mStream = nullptr;
  mPath = qelResolveDataPath(name, mode);
  if (mPath.empty()) return;
  if (openKind == kOpenRead) {
    mStream = std::fopen(mPath.c_str(), "rb");
    if (mStream == nullptr) mError = errno;
  } else if (openKind == kOpenWrite) {
    // The writable folder is made on the first write; a failure shows as a
    // failed open below.
    if (mode == kQelPathWritable) {
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(mPath).parent_path(), ec);
    }
    static std::atomic<uint32_t> counter{0};
    mTempPath = mPath + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    mStream = std::fopen(mTempPath.c_str(), "wb");
    if (mStream == nullptr) {
      mError = errno;
      mTempPath.clear();
    }
  }
}

QelFile::QelFile(FILE* stream) : mStream(stream) {}

QelFile::~QelFile() { close(); }

int64_t QelFile::getSize() {
  if (mStream == nullptr) return 0;
  const long at = std::ftell(mStream);
  if (std::fseek(mStream, 0, SEEK_END) != 0) return 0;
  const long size = std::ftell(mStream);
  std::fseek(mStream, at < 0 ? 0 : at, SEEK_SET);
  return size < 0 ? 0 : size;
}

void QelFile::close() {
  if (mStream != nullptr) {
    std::fclose(mStream);
    mStream = nullptr;
  }
  if (!mTempPath.empty()) {
    std::remove(mTempPath.c_str());
    mTempPath.clear();
  }
}

namespace {
// The rename is in the folder's own data: until the folder reaches the disk,
// a power cut may bring the old file back.
bool syncFolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // A file system that cannot sync a folder says so with EINVAL; its renames
  // are as durable as it makes them.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return ok;
}

// The pid of a temporary's name "<file>.tmp<pid>-<n>", or 0 when the name
// is not of that form.
pid_t temporaryPid(std::string_view name, std::string_view file) {
  const std::string_view tag = ".tmp";
  if (name.size() <= file.size() + tag.size() || name.substr(0, file.size()) != file ||
      name.substr(file.size(), tag.size()) != tag)
    return 0;
  name.remove_prefix(file.size() + tag.size());
  const size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 9 || dash + 1 == name.size()) return 0;
  pid_t pid = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (i == dash) continue;
    if (c < '0' || c > '9') return 0;
    if (i < dash) pid = pid * 10 + (c - '0');
  }
  return pid;
}

bool processRuns(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }
}  // namespace

bool QelFile::commitWrite() {
  if (mStream == nullptr || mTempPath.empty()) return false;
  // The first failing step's error is the one kept.
  auto step = [this](bool ok) {
    if (!ok && mError == 0) mError = errno;
    return ok;
  };
  bool ok = step(std::fflush(mStream) == 0) && step(::fsync(::fileno(mStream)) == 0);
  ok = step(std::fclose(mStream) == 0) && ok;
  mStream = nullptr;
  if (ok) ok = step(std::rename(mTempPath.c_str(), mPath.c_str()) == 0);
  if (!ok) std::remove(mTempPath.c_str());
  mTempPath.clear();
  return ok && step(syncFolderOf(mPath));
}

void QelFile::removeStaleTemporaries(const std::string& path) {
  const std::filesystem::path target(path);
  const std::string file = target.filename().string();
  if (file.empty()) return;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const pid_t pid = temporaryPid(it->path().filename().string(), file);
    if (pid <= 0 || processRuns(pid) || !it->is_regular_file(ec)) continue;
    std::error_code removeError;
    std::filesystem::remove(it->path(), removeError);
  }
}
