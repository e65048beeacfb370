#pragma once
// Builds ".stb" set data from a few lines: sets with their kind lists and
// entries (sorted by x, between two sentinels, unless told otherwise) and
// named markers laid out as a search tree rooted at record 0, and the name
// of the scroll map the set belongs to.
#include <cstdint>
#include <string>
#include <vector>

namespace qelsetdata {

struct Entry {
  uint32_t kind = 0;
  float x = 0, y = 0;
  uint8_t respawn = 0;
  uint8_t param = 0;
  int32_t a = 0, b = 0, c = 0;
  uint32_t extra = 0;
};

struct Set {
  std::string name;
  std::vector<uint32_t> kinds;
  std::vector<Entry> entries;
  // Record size of every entry; 36 holds the extra parameter, 32 leaves it out.
  uint32_t recordSize = 36;
  bool sorted = true;
  bool sentinels = true;
};

struct Marker {
  std::string name;
  float x = 0, y = 0;
  int32_t direction = 0;
};

// `scrollMap`, when given, is the file name of the area's scroll map the
// header's third word points at.
std::vector<uint8_t> writeSetData(const std::vector<Set>& sets, const std::vector<Marker>& markers = {},
                                  const std::string& scrollMap = "");

}  // namespace qelsetdata

// Compiled once, in the writer (QelSetDataWriter.cpp).
extern template class std::vector<qelsetdata::Entry>;
extern template class std::vector<qelsetdata::Set>;
extern template class std::vector<qelsetdata::Marker>;
