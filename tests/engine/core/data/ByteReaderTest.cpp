/*
 * Checks bounds-checked reads over one shared eight-byte buffer, through explicit offsets and
 * through a moving cursor. The first failure sticks to the reader, and the tests then inspect its
 * recorded field, offset and sizes. Because it sticks, each case that needs a clean start builds a
 * new reader. Views cut from a reader report into the same status.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/data/QelByteReader.h"

namespace {

const std::vector<uint8_t> kBytes = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};

TEST(ByteReader, ReadsLittleAndBigEndianInsideTheView) {
  QelByteReader r(kBytes.data(), kBytes.size());
  EXPECT_EQ(r.u8(7, "a"), 0x88);
  EXPECT_EQ(r.u16(0, "a"), 0x2211);
  EXPECT_EQ(r.u32(4, "a"), 0x88776655u);
  EXPECT_EQ(r.u16be(0, "a"), 0x1122);
  EXPECT_EQ(r.u32be(4, "a"), 0x55667788u);
  // The cursor goes from 2 to 4 and then to 8, so nothing remains.
  r.seek(2);
  EXPECT_EQ(r.readU16("a"), 0x4433);
  EXPECT_EQ(r.readU32be("a"), 0x55667788u);
  EXPECT_EQ(r.remaining(), 0u);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.failure().describe(), "");
}

TEST(ByteReader, FirstFailedReadIsKeptAndEveryLaterReadFails) {
  QelByteReader r(kBytes.data(), kBytes.size());
  EXPECT_EQ(r.u32(6, "count"), 0u);
  EXPECT_EQ(r.u8(0, "flag"), 0u);  // in range, but the reader has failed
  EXPECT_EQ(r.readU32("next"), 0u);
  EXPECT_EQ(r.pos(), 0u);
  ASSERT_FALSE(r.ok());
  EXPECT_STREQ(r.failure().field, "count");
  EXPECT_EQ(r.failure().offset, 6u);
  EXPECT_EQ(r.failure().bytes, 4u);
  EXPECT_EQ(r.failure().available, 2u);
  EXPECT_EQ(r.failure().describe(), "count at 6: wanted 4 bytes, 2 left");
}

TEST(ByteReader, OffsetsNearTheTopOfTheRangeFailWithoutWrapping) {
  struct Case {
    uint64_t offset, bytes;
  };
  // Added naively, UINT64_MAX - 2 plus 4 wraps to 1 and would look in range. The last case wants
  // no bytes, but its offset 9 lies past the size of 8.
  for (Case c : {Case{UINT64_MAX, 1}, Case{UINT64_MAX - 2, 4}, Case{4, UINT64_MAX - 1}, Case{9, 0}}) {
    QelByteReader r(kBytes.data(), kBytes.size());
    EXPECT_EQ(r.bytes(c.offset, c.bytes, "blob"), nullptr) << c.offset << " + " << c.bytes;
    EXPECT_FALSE(r.ok());
  }
  QelByteReader r(kBytes.data(), kBytes.size());
  EXPECT_NE(r.bytes(8, 0, "empty tail"), nullptr);
  EXPECT_TRUE(r.ok());
}

TEST(ByteReader, SubViewsReportOffsetsFromTheOuterViewAndShareItsStatus) {
  QelByteReader file(kBytes.data(), kBytes.size());
  QelByteReader part = file.sub(2, 4, "part");
  EXPECT_EQ(part.size(), 4u);
  EXPECT_EQ(part.u8(0, "first"), 0x33);
  QelByteReader inner = part.sub(1, 2, "inner");
  EXPECT_EQ(inner.u16(0, "word"), 0x5544);
  // The inner view starts at 2 + 1 = 3 in the file, so its offset 1 is reported as 4. The file has
  // bytes there, but the two-byte view ends first.
  EXPECT_EQ(inner.u16(1, "word past the inner view"), 0u);
  EXPECT_FALSE(file.ok());
  EXPECT_STREQ(file.failure().field, "word past the inner view");
  EXPECT_EQ(file.failure().offset, 4u);

  QelByteReader other(kBytes.data(), kBytes.size());
  QelByteReader outside = other.sub(6, 4, "table");
  EXPECT_EQ(outside.size(), 0u);
  EXPECT_STREQ(other.failure().field, "table");
  // A copy of an outermost view keeps a status of its own.
  QelByteReader fresh(kBytes.data(), kBytes.size());
  QelByteReader copy = fresh;
  copy.u8(100, "far");
  EXPECT_TRUE(fresh.ok());
  EXPECT_FALSE(copy.ok());
}

}  // namespace
