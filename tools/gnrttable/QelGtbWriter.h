#pragma once
// Builds ".gtb" generator tables: an 8-byte head, a group count byte, then
// each group's id byte, row count byte and rows of seven little-endian
// 4-byte fields (enemy number, its four creation ints, the mark index and
// the delay). The delay field is written as a float or, to show what a
// table holding integers there does, as the bits of an integer.
#include <array>
#include <cstdint>
#include <vector>

namespace qelgtb {

struct Delay {
  uint32_t bits = 0;
  // A delay in frames (0 none, negative until the wave is gone).
  static Delay frames(float f);
  // The integer's bits in the float field.
  static Delay integer(int32_t v) { return Delay{static_cast<uint32_t>(v)}; }
};

struct Row {
  int32_t enemy = 0;
  int32_t args[4] = {0, 0, 0, 0};
  int32_t mark = 0;
  Delay delay;
};

struct Group {
  uint8_t id = 0;
  std::vector<Row> rows;
};

inline constexpr std::array<uint8_t, 8> kDefaultHead = {'G', 'N', 'R', 'T', 'T', 'B', 'L', 0};

// The file's bytes; empty when there are more than 255 groups or a group
// has more than 255 rows, which the count bytes cannot hold.
std::vector<uint8_t> writeGeneratorTable(const std::vector<Group>& groups,
                                         const std::array<uint8_t, 8>& head = kDefaultHead);

}  // namespace qelgtb
