#include "app/QelGameStart.h"

#include <filesystem>
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "port/window/QelPortWindow.h"

namespace {

std::string programFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

}  // namespace

bool qelCheckDataFolder() {
  std::error_code ec;
  const std::filesystem::path current = std::filesystem::current_path(ec);
  // The same choice as the engine's start-up makes.
  const std::string root = chooseDataRoot(ec ? std::string(".") : current.string(), programFolder());
  if (std::filesystem::is_directory(root, ec)) return true;
  qelPortMessageBox("Error", "The data folder " + root +
                                 " was not found. Start the game from a folder that holds DataHash, "
                                 "or put DataHash beside the program.");
  return false;
}
