#pragma once
// Writes and reads data folders the way the engine reads them: a file's bytes
// are compressed into one size-prefixed zlib block, then scrambled with its
// kind's key, and stored under the hashed name of its logical path.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"

namespace qeldatatool {

using Bytes = std::vector<uint8_t>;

// How the engine reads one kind of data file.
struct Kind {
  const char* name;  // "osb", "scb", "stb", ...
  int mode;          // path mode
  int flags;         // kQelReadScrambled / kQelReadCompressed
  const char* key;   // scrambler key; null when plain
};
// The known kinds; null when `name` is none of them.
const Kind* findKind(const std::string& name);
const std::vector<Kind>& kinds();

// u32 little-endian size + zlib stream.
Bytes compressBlock(const Bytes& raw, int level = 9);
// File bytes for `raw` with the given read flags and key.
Bytes encode(const Bytes& raw, int flags, const char* key);
// The reverse; false with a reason when the bytes do not decode.
bool decode(const Bytes& file, int flags, const char* key, Bytes& out, std::string* error);

// A data folder rooted at `dataRoot` (the engine's <base>/DataHash), patch
// names on as the engine runs.
QelDataPathContext folderContext(const std::string& dataRoot, const std::string& programFolder = ".");

bool writeFile(const std::string& path, const Bytes& bytes, std::string* error);
bool readFile(const std::string& path, Bytes& out, std::string* error);

// Encodes `raw` and stores it under the resolved name, creating the folders
// the name needs (the add-on folder of "Addon:" names).
bool writeDataFile(const QelDataPathContext& ctx, const std::string& name, int mode, const Bytes& raw, int flags,
                   const char* key, std::string* error);
bool readDataFile(const QelDataPathContext& ctx, const std::string& name, int mode, int flags, const char* key,
                  Bytes& out, std::string* error);
// Every path writeDataFile has stored in this process, once each, so that a
// test can tell what a writer made from what lies in its folder.
std::vector<std::string> writtenDataPaths();

}  // namespace qeldatatool
