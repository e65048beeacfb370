/*
 * Runs a QelBlockHeap over a 1 MiB byte vector and checks it through the offsets of returned
 * pointers and through freeBlocks(), its list of free (offset, size) pairs. The expected numbers
 * follow from the block layout: the first block starts at 20, a payload lies 8 bytes into its
 * block, and a request grows by 20 bytes and is rounded up to a multiple of 8.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/graphics/scene/QelBlockHeap.h"

namespace {

constexpr uint32_t kRegion = 0x100000;
using Free = std::vector<std::pair<uint32_t, uint32_t>>;

class BlockHeapTest : public ::testing::Test {
 protected:
  void SetUp() override { heap.init(memory.data(), memory.size()); }
  uint32_t offsetOf(void* p) const { return static_cast<uint32_t>(static_cast<uint8_t*>(p) - memory.data()); }

  // Declared before heap, so the memory is there before the heap and outlives it.
  std::vector<uint8_t> memory = std::vector<uint8_t>(kRegion);
  QelBlockHeap heap;
};

TEST_F(BlockHeapTest, FreshHeapServesTheFrontAndMergesBackOnFree) {
  EXPECT_EQ(heap.freeBlocks(), (Free{{20, kRegion - 36}}));
  void* p = heap.alloc(8);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(offsetOf(p), 20u + 8);
  // 8 + 20 rounds up to a 32-byte block.
  EXPECT_EQ(heap.freeBlocks(), (Free{{52, kRegion - 68}}));
  heap.free(p);
  EXPECT_EQ(heap.freeBlocks(), (Free{{20, kRegion - 36}}));

  void* z = heap.alloc(0);
  EXPECT_EQ(heap.freeBlocks(), (Free{{44, kRegion - 36 - 24}}));
  heap.free(z);
}

TEST_F(BlockHeapTest, LeftoversBelowTheSplitThresholdStayWithTheBlock) {
  // Leave exactly one free block of known size in front: A | hole | B | rest.
  void* a = heap.alloc(100);
  void* hole = heap.alloc(8000 - 20);  // an 8000-byte block
  // b keeps the freed hole from merging with the free rest behind it.
  void* b = heap.alloc(100);
  heap.free(hole);
  ASSERT_EQ(heap.freeBlocks().front().second, 8000u);
  const uint32_t holeStart = heap.freeBlocks().front().first;

  // 8000 - 3888 = 4112: split; the rest keeps the hole's place in the list.
  void* split = heap.alloc(3888 - 20);
  EXPECT_EQ(offsetOf(split), holeStart + 8);
  EXPECT_EQ(heap.freeBlocks().front(), std::make_pair(holeStart + 3888, 4112u));
  heap.free(split);

  // 8000 - 3896 = 4104, the largest leftover below 4112 that 8-byte block
  // sizes allow: the whole hole is taken.
  void* whole = heap.alloc(3896 - 20);
  EXPECT_EQ(offsetOf(whole), holeStart + 8);
  EXPECT_NE(heap.freeBlocks().front().first, holeStart);
  heap.free(whole);
  heap.free(a);
  heap.free(b);
  EXPECT_EQ(heap.freeBlocks(), (Free{{20, kRegion - 36}}));
}

TEST_F(BlockHeapTest, LargeRequestsComeFromTheBackAndSmallOnesStillFromTheFront) {
  void* big = heap.alloc(0x20000);
  ASSERT_NE(big, nullptr);
  // Adds the 20 bytes of overhead and 7 for rounding up: 0x20000 + 27 cut to a multiple of 8 is
  // 0x20018. The block ends 16 bytes before the region does.
  const uint32_t bigBlock = (0x20000 + 27) & ~7u;
  EXPECT_EQ(offsetOf(big), kRegion - 16 - bigBlock + 8);
  void* small = heap.alloc(16);
  EXPECT_EQ(offsetOf(small), 28u);
  heap.free(big);
  heap.free(small);
  EXPECT_EQ(heap.freeBlocks(), (Free{{20, kRegion - 36}}));
}

TEST_F(BlockHeapTest, FreeingFirstThirdSecondLeavesOneBlock) {
  void* guard = heap.alloc(8);
  // A request of 40 takes 60 bytes, rounded up to 64, so the three neighbours merge to 192. tail
  // keeps them apart from the free rest.
  void* p[3] = {heap.alloc(40), heap.alloc(40), heap.alloc(40)};
  void* tail = heap.alloc(8);
  heap.free(p[0]);
  heap.free(p[2]);
  EXPECT_EQ(heap.freeBlocks().size(), 3u);
  heap.free(p[1]);
  const Free f = heap.freeBlocks();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f.front(), std::make_pair(offsetOf(p[0]) - 8, 3u * 64));
  heap.free(guard);
  heap.free(tail);
  EXPECT_EQ(heap.freeBlocks(), (Free{{20, kRegion - 36}}));
}

TEST_F(BlockHeapTest, RequestsThatDoNotFitFailWithoutChangingTheHeap) {
  const Free before = heap.freeBlocks();
  // kRegion - 59 just misses: with 20 added and rounded up it needs kRegion - 32, and kRegion - 36
  // are free. For the huge sizes the added 20 would wrap in 32 or 64 bits, 0xfffffffc to 16, and
  // look like a small request.
  for (uint64_t n : {uint64_t{kRegion}, uint64_t{kRegion - 59}, uint64_t{0xffffffffu}, uint64_t{0xfffffffcu},
                     ~uint64_t{0}})
    EXPECT_EQ(heap.alloc(n), nullptr) << n;
  EXPECT_EQ(heap.freeBlocks(), before);
  // The largest request that fits takes everything.
  void* all = heap.alloc(kRegion - 60);
  EXPECT_NE(all, nullptr);
  EXPECT_TRUE(heap.freeBlocks().empty());
  EXPECT_EQ(heap.alloc(0), nullptr);
  // Pointers the heap never gave out are ignored.
  int outside = 0;
  heap.free(&outside);
  heap.free(static_cast<uint8_t*>(all) + 4);
  EXPECT_TRUE(heap.freeBlocks().empty());
  heap.free(all);
  EXPECT_EQ(heap.freeBlocks(), before);
}

}  // namespace
