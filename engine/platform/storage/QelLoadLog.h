#pragma once
// One line on standard error for every data file that failed to load, so that
// a missing or damaged file is named instead of showing as a black window,
// a blank sprite or silence.
#include <string>

#include "engine/platform/storage/QelStorageEngine.h"

// "Cannot load <logical name> (<file under the data root>): <reason>"
void qelLogLoadFailure(const std::string& logicalName, int pathMode, const std::string& reason);
// The same for a failed storage read, with the reason the read kept. Reads
// cut short by the engine's shutdown are not failures of the file: no line.
void qelLogReadFailure(const QelSStorageEng::QelReader& reader);
// Why a finished read failed, in words.
std::string qelReadFailureText(const QelSStorageEng::QelReader& reader);
