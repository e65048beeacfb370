#pragma once
// Scratch folders of the running test process: every test executable runs
// in a folder of its own under the build tree (see QelTestMain.cpp).
#include <string>

// The process's scratch folder.
std::string qelTestScratchRoot();
// A fresh, empty sub-folder of it (removed first when it exists).
std::string qelTestScratchFolder(const std::string& name);
