/*
 * Builds the demo save in memory and puts it on disk without replacing anything. The bytes go to a
 * temporary file in the save folder, are synced, and get the final name through a hard link; then
 * the temporary name is removed and the folder synced. Each outcome sets both the result and the
 * player's message.
 */
#include "tools/savefile/QelDemoSave.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cTaskBackup.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace qelsave {

namespace {

namespace fs = std::filesystem;

// Writes all of `bytes` to a new file and syncs it; false with errno set.
bool writeNew(const std::string& path, const Bytes& bytes) {
  // O_EXCL makes the open fail when the name exists, so a leftover file is never written into.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // A write may take only part of the bytes; the loop goes on from there.
    done += static_cast<size_t>(n);
  }
  // Synced before the caller links it, so the final name does not appear ahead of its contents.
  bool ok = done == bytes.size() && ::fsync(fd) == 0;
  // Kept because close may change errno, which the caller turns into the message.
  const int error = errno;
  ok = ::close(fd) == 0 && ok;
  if (!ok) errno = error != 0 ? error : EIO;
  return ok;
}

std::string keptMessage(const std::string& path) {
  return "A save file is already at " + path +
         "; it is left as it is. To get the demo save, move that file elsewhere first.";
}

// Syncing the folder makes the new name itself durable; it is best effort, and a failure does not
// change the result.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void buildPlayerDemoImage(cDataManager& data) {
  // Must come first: it initialises the whole image and would wipe the two settings below.
  buildDemoImage(data);
  setSetting(data, cDataManager::kSetLanguage, static_cast<uint8_t>(cApplication::getSteamLanguage()));
  setSetting(data, cDataManager::kSetCalibrated, 1);
}

DemoSaveResult installDemoSave(const std::string& folder, std::string& message) {
  const std::string path = (fs::path(folder) / cTaskBackup::kFileName).string();
  std::error_code ec;
  // symlink_status does not follow links, so even a dangling link counts as something there.
  if (fs::symlink_status(path, ec).type() != fs::file_type::not_found) {
    message = keptMessage(path);
    return DemoSaveResult::kKept;
  }
  // A failure here is not examined; without the folder, the open in writeNew fails and is
  // reported.
  fs::create_directories(folder, ec);
  cDataManager data;
  buildPlayerDemoImage(data);
  // The temporary's name is the game's own form for a write in progress, so
  // that a run killed here leaves nothing the game's next load keeps.
  const std::string temporary = path + ".tmp" + std::to_string(::getpid()) + "-0";
  if (!writeNew(temporary, encodeSaveFile(data))) {
    message = "The demo save could not be written to " + path + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
    return DemoSaveResult::kFailed;
  }
  // A link never replaces a name: a save that came in the meantime wins.
  const bool linked = ::link(temporary.c_str(), path.c_str()) == 0;
  // Saved before unlink, which may overwrite errno; EEXIST below means another file took the name
  // after the first look.
  const int error = errno;
  ::unlink(temporary.c_str());
  if (!linked && error == EEXIST) {
    message = keptMessage(path);
    return DemoSaveResult::kKept;
  }
  if (!linked) {
    message = "The demo save could not be written to " + path + ": " + std::strerror(error);
    return DemoSaveResult::kFailed;
  }
  syncFolder(folder);
  const bool japanese = data.setting(cDataManager::kSetLanguage, 0) == 0;
  message = "The demo save was written to " + path + " (in " + (japanese ? "Japanese" : "English") +
            ", the controller settings done): the file select shows its files.";
  return DemoSaveResult::kWritten;
}

}  // namespace qelsave
