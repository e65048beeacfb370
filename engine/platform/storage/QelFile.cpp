#include "engine/platform/storage/QelFile.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/platform/storage/QelDataFolder.h"

QelFile::QelFile(const std::string& name, int mode, int openKind) { resolvePath(name, mode, openKind); }

void QelFile::resolvePath(const std::string& name, int mode, int openKind) {
  mStream = nullptr;
  mPath = qelResolveDataPath(name, mode);
  if (mPath.empty()) return;
  if (openKind == kOpenRead) {
    mStream = std::fopen(mPath.c_str(), "rb");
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
    if (mStream == nullptr) mTempPath.clear();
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

bool QelFile::commitWrite() {
  if (mStream == nullptr || mTempPath.empty()) return false;
  bool ok = std::fflush(mStream) == 0 && ::fsync(::fileno(mStream)) == 0;
  ok = std::fclose(mStream) == 0 && ok;
  mStream = nullptr;
  if (ok) ok = std::rename(mTempPath.c_str(), mPath.c_str()) == 0;
  if (!ok) std::remove(mTempPath.c_str());
  mTempPath.clear();
  return ok;
}
