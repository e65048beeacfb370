#pragma once
// Read-only record tables used in place: a header of five u32 words (record
// count, record size, label index offset, records offset, string area
// offset), a binary search tree of 16-byte label nodes {hash, lower, higher,
// record index} rooted at node 0, fixed-size records and zero-terminated
// texts. A view checks every index and offset against the image it was made
// from, so a broken image yields nothing rather than a stray read.
#include <cstddef>
#include <cstdint>
#include <string>

class QelRecordTable {
 public:
  static constexpr uint32_t kHeaderSize = 20;
  static constexpr uint32_t kNodeSize = 16;

  QelRecordTable() = default;
  QelRecordTable(const void* image, size_t size);

  // False for an image whose header does not fit or whose areas lie outside.
  bool valid() const { return mImage != nullptr; }
  uint32_t recordCount() const { return valid() ? word(0) : 0; }
  uint32_t recordSize() const { return valid() ? word(4) : 0; }
  // Null past the last record.
  const uint8_t* record(uint32_t index) const;
  // The label node of a hash, or null; the walk never leaves the image and
  // stops on a loop.
  const uint8_t* findNode(uint32_t labelHash) const;
  const uint8_t* recordByLabelHash(uint32_t labelHash) const;
  const uint8_t* recordByLabel(const char* label) const;
  // The text at an offset of the string area; null outside it or when the
  // text runs off the end of the image.
  const char* string(uint32_t offset) const;
  // Record index of a record address of this table.
  int64_t indexOf(const uint8_t* record) const;

 private:
  uint32_t word(size_t at) const;
  const uint8_t* mImage = nullptr;
  size_t mSize = 0;
};

// Checks a table image: the areas lie inside, every reachable label node and
// its record index are in range, the tree is acyclic and ordered by hash.
// Returns an empty text when it is sound, else what is wrong.
std::string qelCheckRecordTable(const void* image, size_t size);
