#pragma once
// The demo's data folder for the game's tests.
#include <string>

// Writes the demo's data folder into `folder`: once per test process, then
// copied (see qelWriteCachedData).
bool writeDemoDataOnce(const std::string& folder, std::string* error);
