#pragma once
// Scratch folders of the running test process: every test executable runs
// in a folder of its own under the build tree (see QelTestMain.cpp).
#include <string>

// The process's scratch folder.
std::string qelTestScratchRoot();
// A fresh, empty sub-folder of it (removed first when it exists).
std::string qelTestScratchFolder(const std::string& name);
// Writes into `folder` the data folder `write` makes. The first call of a
// process for a writer runs it into a scratch folder of its own; every later
// one copies that folder, which costs far less than writing it again. A
// writer whose output depends on anything but the folder gets no cache.
using QelDataWriter = bool (*)(const std::string& folder, std::string* error);
bool qelWriteCachedData(QelDataWriter write, const std::string& folder, std::string* error);
// The same, shared by every process of this test program: the first process
// that asks writes the folder once (under a lock, so those that ask at the
// same time wait for it) into the folder that holds the processes' scratch
// roots, keyed by the program file, so a rebuilt program writes it anew;
// the others copy it. `name` tells the writers apart. Under ctest the run
// has written it already for every program (QEL_SHARED_DATA/<name>, from the
// same writer's program), and that folder is copied.
bool qelWriteSharedData(const std::string& name, QelDataWriter write, const std::string& folder, std::string* error);
