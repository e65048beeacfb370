#pragma once
// The demo's save as a player gets it: written into the game's save folder
// only where no save is, never over one.
#include <string>

class cDataManager;

namespace qelsave {

// The executable whose save folder the demo save goes into.
inline constexpr const char* kGameProgram = "qelgame";

// The demo's save as a first start of the game would leave its settings:
// the language a first start takes (the system locale's, without the store)
// and the controller settings marked done, so the game goes straight to its
// logos in the player's language.
void buildPlayerDemoImage(cDataManager& data);

enum class DemoSaveResult { kWritten, kKept, kFailed };

// Writes the player's demo save as "SystemData.bin" into `folder`, making the
// folder when it is missing, only when nothing of that name is there: an
// existing save (or anything else by that name) is left as it is, even one
// that appears while the demo save is being written. `message` tells the
// player what happened and names the file.
DemoSaveResult installDemoSave(const std::string& folder, std::string& message);

}  // namespace qelsave
