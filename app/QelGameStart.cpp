/*
 * Tests the engine's own choice of data root on disk and reports a failure with that path.
 */
#include "app/QelGameStart.h"

#include <filesystem>
#include <string>

#include "engine/platform/app/QelEngineMain.h"
#include "port/window/QelPortWindow.h"

bool qelCheckDataFolder() {
  const std::string root = engineChooseDataRoot();
  std::error_code ec;
  // Passing ec makes a failed lookup return false instead of throwing, so it reaches the message
  // box, as a plain file does.
  if (std::filesystem::is_directory(root, ec)) return true;
  qelPortMessageBox("Error", "The data folder " + root +
                                 " was not found. Start the game from a folder that holds DataHash, "
                                 "or put DataHash beside the program.");
  return false;
}
