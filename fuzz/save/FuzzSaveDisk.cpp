// The save file as the boot takes it from disk: the load task's look at the
// path, its size limit and its read through the storage engine, the decode
// into the image, then, as the boot does, the system data on success or the
// keep-aside of a file that failed to load. Nothing the file holds may make
// the game write over it: a failed load leaves the image as it was, and the
// file either moves to a free kept name with every byte or stays where it is
// with every save refused.
//
// The first byte picks the case, the rest is the file. Bit 0 set: the rest
// is the plain file, given its checksums and scrambling first, as a save
// writes it. Bits 1-2: what lies at the path: the file, nothing, a folder, or
// the file grown past the size limit. Bits 3-4: kept files already there:
// none, the first, or every kept name.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelStorageEngine.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskBackup.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

enum class AtPath { kFile, kNothing, kFolder, kTooLarge };
enum class Kept { kNone, kFirst, kEvery };

void check(bool ok) {
  if (!ok) std::abort();
}

// In one call: the file grown past the limit is a megabyte.
Bytes readAll(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return {};
  Bytes bytes(static_cast<size_t>(size));
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in) bytes.clear();
  return bytes;
}

bool writeAll(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Runs a save task to its end; the storage engine's threads do the disk work.
uint32_t run(cTaskBackup* task) {
  cTaskBackup::SPtr hold(task);
  while (!task->isDone()) {
    task->update();
    std::this_thread::yield();
  }
  return task->takeStatus();
}

// One image for every input, put back after each.
struct Image {
  Image() : data(new cDataManager) {
    data->init();
    pristine.assign(data->image(), data->image() + data->imageSize());
  }
  bool unchanged() const { return std::memcmp(pristine.data(), data->image(), pristine.size()) == 0; }
  cDataManager::SPtr data;
  Bytes pristine;
};

// A writable data folder of its own for one input, and the one before it
// back afterwards.
struct Folder {
  Folder() : before(QelDataFolder::context().writableFolder) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "qel_fuzz_save_disk.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
    QelDataFolder::setWritableFolder(path);
  }
  ~Folder() {
    QelDataFolder::setWritableFolder(before);
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string before;
  std::string path;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in, size_t size) {
  if (size == 0 || size - 1 > static_cast<size_t>(cTaskBackup::kMaxFileSize)) return 0;
  static Image* image = new Image;
  static QelSStorageEng* storage = QelSStorageEng::create();
  (void)storage;
  const AtPath at = static_cast<AtPath>((in[0] >> 1) & 3);
  const Kept kept = static_cast<Kept>(((in[0] >> 3) & 3) % 3);
  Bytes file(in + 1, in + size);
  if ((in[0] & 1) && !file.empty()) cTaskBackup::encodeSystemFile(file.data(), static_cast<uint32_t>(file.size()));

  Folder folder;
  const std::string path = cTaskBackup::filePath();
  std::error_code ec;
  switch (at) {
    case AtPath::kFile: check(writeAll(path, file)); break;
    case AtPath::kNothing: break;
    case AtPath::kFolder: check(fs::create_directory(path, ec)); break;
    case AtPath::kTooLarge:
      check(writeAll(path, file));
      fs::resize_file(path, static_cast<std::uintmax_t>(cTaskBackup::kMaxFileSize) + 1, ec);
      check(!ec);
      break;
  }
  const Bytes stored = at == AtPath::kFolder ? Bytes() : readAll(path);
  const Bytes earlier = {'k', 'e', 'p', 't'};
  if (kept != Kept::kNone) check(writeAll(cTaskBackup::keptFilePath(1), earlier));
  if (kept == Kept::kEvery)
    for (uint32_t n = 2; n <= cTaskBackup::kMaxKeptFiles; ++n)
      check(::link(cTaskBackup::keptFilePath(1).c_str(), cTaskBackup::keptFilePath(n).c_str()) == 0);

  cDataManager& data = *image->data;
  data.mFileProtected = 0;
  const uint32_t status = run(new cTaskBackupSystemLoad(&data));
  if (status == cTaskBackup::kOk) {
    check(at == AtPath::kFile && data.imageSize() == cDataManager::kImageSize);
    cGameManager game;
    game.loadSystemData(data, -1);
    std::memcpy(data.image(), image->pristine.data(), image->pristine.size());
    return 0;
  }
  check(image->unchanged());
  // The boot writes a new file for this status alone.
  if (status == cTaskBackup::kNoFile) {
    check(at == AtPath::kNothing);
    return 0;
  }
  check(at != AtPath::kNothing);

  const bool moved = cTaskBackup::keepUnloadableFile(data);
  check(moved != (data.mFileProtected != 0));
  if (kept != Kept::kNone) check(readAll(cTaskBackup::keptFilePath(1)) == earlier);
  if (moved) {
    // At the first free kept name, every byte of it, and nothing left at
    // the path for a new save to replace.
    check(kept != Kept::kEvery && !fs::exists(path, ec));
    check(readAll(cTaskBackup::keptFilePath(kept == Kept::kNone ? 1 : 2)) == stored);
    return 0;
  }
  // Kept in place: a save of this run must not replace it.
  check(run(new cTaskBackupCreate(&data, 1)) == cTaskBackup::kIoError);
  data.mModified = 1;
  check(run(new cTaskBackupAutoSave(&data, 1)) == cTaskBackup::kIoError);
  data.mModified = 0;
  if (at != AtPath::kFolder) check(readAll(path) == stored);
  check(image->unchanged());
  return 0;
}
