/*
 * Serves allocations out of a caller's memory region, keeping its bookkeeping inside that region
 * as 32-bit words around each block. init must succeed before anything can be handed out. alloc
 * then searches the free list from the end that suits the request, splits or unlinks a block and
 * stamps it with the heap's tag; free checks that stamp, joins the block with free neighbours and
 * files the result again. A block whose owner word is 0 must be linked in the list, because free
 * unlinks such neighbours without searching for them.
 */
#include "engine/graphics/scene/QelBlockHeap.h"

#include <cstring>

namespace {
uint32_t sNextTag = 0x51e10000u;
}  // namespace

QelBlockHeap::QelBlockHeap() : mTag(++sNextTag) {}

uint32_t QelBlockHeap::word(uint32_t at) const {
  uint32_t v;
  std::memcpy(&v, mBase + at, 4);
  return v;
}

void QelBlockHeap::setWord(uint32_t at, uint32_t v) { std::memcpy(mBase + at, &v, 4); }

void QelBlockHeap::setSize(uint32_t block, uint32_t size) {
  setWord(block + 4, size);
  setWord(block + size - 4, size);
}

void QelBlockHeap::init(uint8_t* region, uint64_t size) {
  mBase = nullptr;
  mSize = 0;
  size &= ~uint64_t{7};
  if (region == nullptr || size < 64 || size > 0xfffffff8u) return;
  mBase = region;
  mSize = static_cast<uint32_t>(size);
  mHead = 0;
  const uint32_t block = 20;
  mTail = mSize - 16;
  setWord(mHead, mTag);
  setSize(mHead, 20);
  setWord(mHead + 8, mTail);
  setWord(mHead + 12, block);
  setWord(block, 0);
  setSize(block, mSize - 36);
  setWord(block + 8, mHead);
  setWord(block + 12, mTail);
  setWord(mTail, mTag);
  setSize(mTail, 16);
  setWord(mTail + 8, block);
  // The order matters: setSize has just put the tail's size in this same word, and the link must
  // overwrite it. No block follows the tail, so nothing looks for a trailing size here.
  setWord(mTail + 12, mHead);
}

void QelBlockHeap::unlink(uint32_t block) {
  const uint32_t prev = prevOf(block), next = nextOf(block);
  setWord(prev + 12, next);
  setWord(next + 8, prev);
}

void QelBlockHeap::insert(uint32_t block) {
  uint32_t prev, next;
  if (sizeOf(block) < kLargeBlock) {
    prev = mHead;
    next = nextOf(mHead);
  } else {
    next = mTail;
    prev = prevOf(mTail);
  }
  setWord(block + 8, prev);
  setWord(block + 12, next);
  setWord(prev + 12, block);
  setWord(next + 8, block);
}

void* QelBlockHeap::alloc(uint64_t n) {
  if (mBase == nullptr || n > mSize) return nullptr;
  // Room for the 8 bytes before the data, the size word after it and, once freed, both links: n =
  // 0 gives 24, n = 5 gives 32, n = 100 gives 120.
  const uint32_t b = static_cast<uint32_t>((n + 27) & ~uint64_t{7});
  uint32_t taken = 0;
  bool found = false;
  if (b < kLargeBlock) {
    for (uint32_t blk = nextOf(mHead); blk != mTail; blk = nextOf(blk)) {
      const uint32_t size = sizeOf(blk);
      if (size < b) continue;
      if (size - b >= kSplitThreshold) {
        // The rest takes the block's place in the list.
        const uint32_t rest = blk + b;
        const uint32_t prev = prevOf(blk), next = nextOf(blk);
        setWord(rest, 0);
        setSize(rest, size - b);
        setWord(rest + 8, prev);
        setWord(rest + 12, next);
        setWord(prev + 12, rest);
        setWord(next + 8, rest);
        setSize(blk, b);
      } else {
        // The size word keeps the full size, so free later gives back the unsplit leftover too.
        unlink(blk);
      }
      taken = blk;
      found = true;
      break;
    }
  } else {
    for (uint32_t blk = prevOf(mTail); blk != mHead; blk = prevOf(blk)) {
      const uint32_t size = sizeOf(blk);
      if (size < b) continue;
      if (size - b >= kSplitThreshold) {
        // Carved from the end: the front stays free where it is.
        setSize(blk, size - b);
        taken = blk + size - b;
        setSize(taken, b);
      } else {
        unlink(blk);
        taken = blk;
      }
      found = true;
      break;
    }
  }
  if (!found) return nullptr;
  setWord(taken, mTag);
  return mBase + taken + 8;
}

void QelBlockHeap::free(void* p) {
  if (p == nullptr || mBase == nullptr) return;
  const uint8_t* bytes = static_cast<const uint8_t*>(p);
  if (bytes < mBase + 28 || bytes >= mBase + mTail) return;
  uint32_t block = static_cast<uint32_t>(bytes - mBase) - 8;
  if (word(block) != mTag || block == mHead) return;
  setWord(block, 0);
  uint32_t size = sizeOf(block);
  // The word just below a block is its predecessor's size. For the first block, at 20, it reads
  // the head's 20 and gives 0, whose tag stops the merge.
  const uint32_t pred = block - word(block - 4);
  const uint32_t succ = block + size;
  if (word(pred) == 0) {
    uint32_t merged = sizeOf(pred) + size;
    if (word(succ) == 0) {
      unlink(succ);
      merged += sizeOf(succ);
    }
    unlink(pred);
    // Filed afresh because the merged size may have crossed kLargeBlock and belong at the other
    // end.
    setSize(pred, merged);
    insert(pred);
    return;
  }
  if (word(succ) == 0) {
    unlink(succ);
    size += sizeOf(succ);
    setSize(block, size);
  }
  insert(block);
}

std::vector<std::pair<uint32_t, uint32_t>> QelBlockHeap::freeBlocks() const {
  std::vector<std::pair<uint32_t, uint32_t>> out;
  if (mBase == nullptr) return out;
  for (uint32_t blk = nextOf(mHead); blk != mTail; blk = nextOf(blk)) out.emplace_back(blk, sizeOf(blk));
  return out;
}
