/*
 * Checks inflating a block, which is a four-byte size followed by a zlib stream, into a
 * reference-counted buffer. Good blocks are built with the data tool and then damaged one way at a
 * time, so each error code can be tied to its cause. The handle passed in is replaced on success
 * and emptied on failure.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/platform/storage/QelSharedBuffer.h"
#include "tools/datafile/QelDataTool.h"

using qeldatatool::Bytes;

namespace {
// A repeating ramp with its two low bits disturbed; the fixed seed gives the same bytes on each
// run.
Bytes pattern(size_t n) {
  Bytes v(n);
  std::mt19937 rng(1);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>((i % 251) ^ (rng() & 3));
  return v;
}
// Overwrites the size field, low byte first: 5001 is 0x1389 and is stored as 89 13 00 00.
void setSize(Bytes& block, uint32_t size) {
  for (int i = 0; i < 4; ++i) block[i] = static_cast<uint8_t>(size >> (8 * i));
}
}  // namespace

TEST(QelInflateBlock, InflatesToTheAnnouncedBytes) {
  for (size_t n : {size_t(0), size_t(1), size_t(100000)}) {
    const Bytes raw = pattern(n);
    const Bytes block = qeldatatool::compressBlock(raw);
    QelSharedBuffer::SPtr out(new QelSharedBuffer(3));  // replaced
    ASSERT_EQ(inflateSharedBuffer(out, block.data(), block.size()), QelInflateError::kNone) << n;
    ASSERT_TRUE(out);
    EXPECT_EQ(Bytes(out->data(), out->data() + out->size()), raw) << n;
  }
}

TEST(QelInflateBlock, BadBlocksFailAndLeaveNoBuffer) {
  const Bytes good = qeldatatool::compressBlock(pattern(5000));
  Bytes corrupt = good;
  // Index 10 lies past the size field and the two-byte zlib header, inside the compressed data.
  corrupt[10] ^= 0xff;
  Bytes badCheck = good;
  // A zlib stream ends with its checksum, so here the data inflates in full and just the final
  // check fails.
  badCheck.back() ^= 1;
  Bytes truncated(good.begin(), good.end() - 20);
  Bytes bigger = good;
  setSize(bigger, 5001);
  Bytes smaller = good;
  setSize(smaller, 4999);
  Bytes huge = good;
  setSize(huge, 0x7fffff00u);
  Bytes notZlib = {8, 0, 0, 0, 1, 2, 3, 4, 5, 6};
  const Bytes shortBlock = {1, 0, 0};
  const struct {
    const char* what;
    const Bytes& block;
    QelInflateError error;
  } cases[] = {
      {"corrupt", corrupt, QelInflateError::kBadStream},
      {"bad check value", badCheck, QelInflateError::kBadStream},
      {"truncated", truncated, QelInflateError::kBadStream},
      {"announced too big", bigger, QelInflateError::kSizeMismatch},
      {"announced too small", smaller, QelInflateError::kSizeMismatch},
      {"announced beyond any ratio", huge, QelInflateError::kTooLarge},
      {"not zlib", notZlib, QelInflateError::kBadStream},
      {"shorter than the size field", shortBlock, QelInflateError::kTooShort},
  };
  for (const auto& c : cases) {
    // Starts with a live buffer, so the test below shows that a failure clears the handle.
    QelSharedBuffer::SPtr out(new QelSharedBuffer(1));
    EXPECT_EQ(inflateSharedBuffer(out, c.block.data(), c.block.size()), c.error) << c.what;
    EXPECT_FALSE(out) << c.what;
  }
}

TEST(QelSharedBuffer, AssigningAHandleItsOwnBufferKeepsIt) {
  QelSharedBuffer::SPtr a(new QelSharedBuffer(4));
  QelSharedBuffer* raw = a.get();
  // The handle owns the sole reference: releasing the old buffer before taking the new one would
  // free the buffer being assigned.
  a.assign(raw);
  ASSERT_EQ(a.get(), raw);
  EXPECT_EQ(raw->refCount(), 1);
  EXPECT_EQ(a->size(), 4);
}
