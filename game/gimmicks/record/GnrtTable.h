#pragma once
// The ".gtb" generator table: an 8-byte head nothing reads, a group count
// byte, then per group its id byte, its row count byte and its rows of seven
// little-endian 4-byte fields (enemy number, the enemy's four creation ints,
// the mark index, the delay as an IEEE single). Bytes after the last group
// are ignored. A library of its own, so the fuzz target reads tables without
// the game.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace GmkWorkGnrt {

// One row in memory: word 0 the spawn request's category (always 1), words
// 1 to 7 the file's seven fields unchanged (word 7 keeps the float's bits).
struct cGnrtRow {
  static constexpr uint32_t kCategory = 1;
  uint32_t mWords[8] = {kCategory, 0, 0, 0, 0, 0, 0, 0};

  int32_t category() const { return static_cast<int32_t>(mWords[0]); }
  int32_t enemy() const { return static_cast<int32_t>(mWords[1]); }
  // Creation int i (0 to 3) of the enemy.
  int32_t arg(int i) const { return i >= 0 && i < 4 ? static_cast<int32_t>(mWords[2 + i]) : 0; }
  int32_t mark() const { return static_cast<int32_t>(mWords[6]); }
  float delay() const {
    float f;
    std::memcpy(&f, &mWords[7], 4);
    return f;
  }
};

using cGnrtGroupMap = std::map<uint8_t, std::vector<cGnrtRow>>;

constexpr uint64_t kGnrtHeadSize = 8;
constexpr uint64_t kGnrtRowSize = 28;
// The longest file whose counts can all be read: more is never looked at.
constexpr uint64_t kGnrtMaxBytes = kGnrtHeadSize + 1 + 255 * (2 + 255 * kGnrtRowSize);

// Reads the table's groups into `groups` in file order: a group id seen
// again resizes that group to the new block's count and overwrites it.
// When the bytes end inside the counts the complete rows read stay, the
// partial row and everything after it are dropped, and the result is false
// with `error` saying where the file ended.
bool parseGnrtTable(const uint8_t* data, uint64_t size, cGnrtGroupMap& groups, std::string* error);

}  // namespace GmkWorkGnrt
