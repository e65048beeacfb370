#pragma once
// The demo's data folder for the game's tests.
#include <string>

// Writes the demo's data folder into `folder`: once per test program and
// build, then copied (see qelWriteSharedData).
bool writeDemoDataOnce(const std::string& folder, std::string* error);
