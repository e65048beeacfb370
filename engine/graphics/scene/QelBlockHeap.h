#pragma once
// A boundary-tag allocator over one caller-owned region, for the small value
// blocks of scene objects. Free blocks sit in one doubly linked list between
// two sentinel blocks: small blocks near the front (served first fit from the
// front), blocks of kLargeBlock bytes and more near the back (served from the
// back). Freed blocks merge with free neighbours at once.
//
// Block layout, in 32-bit words: owner (this heap's tag while allocated or a
// sentinel, 0 while free), block size, then while free the previous and next
// free block, and the block size again in the last word, so the following
// block finds this one's start. Links are byte offsets from the region start,
// which keeps every record at its 32-bit size on any machine. The caller's
// pointer is the block start + 8 (4-byte aligned only).
#include <cstdint>
#include <utility>
#include <vector>

class QelBlockHeap {
 public:
  static constexpr uint32_t kLargeBlock = 0x20000;
  // Leftovers smaller than this stay with the block instead of being split off.
  static constexpr uint32_t kSplitThreshold = 0x1010;

  QelBlockHeap();

  // Lays the region out as head sentinel, one free block and tail sentinel.
  // The size is rounded down to a multiple of 8; regions under 64 bytes (or
  // over 4 GiB) leave the heap empty, so every request fails.
  void init(uint8_t* region, uint64_t size);
  // A block of at least n bytes, or null when no free block can hold it.
  void* alloc(uint64_t n);
  // Returns a block. Pointers this heap did not hand out are ignored.
  void free(void* p);

  // Inspection for tests: (offset, size) of each free block in list order.
  std::vector<std::pair<uint32_t, uint32_t>> freeBlocks() const;
  uint8_t* region() const { return mBase; }

 private:
  uint32_t word(uint32_t at) const;
  void setWord(uint32_t at, uint32_t v);
  uint32_t sizeOf(uint32_t block) const { return word(block + 4); }
  uint32_t prevOf(uint32_t block) const { return word(block + 8); }
  uint32_t nextOf(uint32_t block) const { return word(block + 12); }
  void setSize(uint32_t block, uint32_t size);
  void unlink(uint32_t block);
  void insert(uint32_t block);

  uint8_t* mBase = nullptr;
  uint32_t mSize = 0;
  uint32_t mHead = 0;
  uint32_t mTail = 0;
  // Stands in the owner word for this heap; never 0.
  uint32_t mTag;
};
