#pragma once
// Gimmick 10's package "Set10_01.osb", drawn by code: the shutter gate in
// its four heights (3, 4, 5 and 8 cells), each open, closing, closed and
// broken. The closed gate's cells carry a guard rectangle, so hits on it are
// held off unless they break it.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kGmk10Package = "Set10_01.osb";
// Lengths in frames of the closing and breaking tracks.
inline constexpr float kGmk10StartFrames = 12.0f, kGmk10BreakFrames = 16.0f;

qelosbwriter::Package gmk10Package();
bool writeGmk10Data(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
