/*
 * Reads a binary record table through its view: records by index or label, strings by offset.
 * Inside the table's bounds the lookups give pointers into the image, outside them null. The
 * second test damages single words of a copied image, expects the checker to report the matching
 * fault, and then runs the same lookups on the damaged copy to show that they still end and stay
 * inside it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/kvr/QelRecordTable.h"

extern const uint8_t kSampleTable[];
extern const size_t kSampleTableSize;

namespace {

// Copies the bytes because a field in the image need not be aligned for a direct uint32_t read.
uint32_t u32At(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

TEST(RecordTable, LabelsFindTheirRecordsAndIndicesAndOffsetsAreBounded) {
  QelRecordTable t(kSampleTable, kSampleTableSize);
  ASSERT_TRUE(t.valid());
  EXPECT_TRUE(qelCheckRecordTable(kSampleTable, kSampleTableSize).empty());
  EXPECT_EQ(t.recordCount(), 6u);
  EXPECT_EQ(t.recordSize(), 24u);
  EXPECT_EQ(t.indexOf(t.recordByLabel("EMH01_01")), 1);
  EXPECT_EQ(t.indexOf(t.recordByLabel("EMH03_01")), 5);
  EXPECT_EQ(t.indexOf(t.recordByLabel("PLAYER")), 4);
  EXPECT_EQ(t.recordByLabel("DUMMY"), nullptr);
  const uint8_t* zero = t.record(0);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(zero, zero + 24), std::vector<uint8_t>(24, 0));
  EXPECT_EQ(t.record(6), nullptr);
  EXPECT_EQ(t.record(0xffffffffu), nullptr);
  const uint8_t* big = t.recordByLabel("EMH01_02");
  // The word at byte 12 of a record is a string offset, not a pointer, so it has to go through
  // string().
  EXPECT_STREQ(t.string(u32At(big + 12)), "big slime");
  // Equal texts share one place.
  EXPECT_EQ(u32At(t.recordByLabel("EMH01_01") + 12), u32At(t.recordByLabel("EMH03_01") + 12));
  EXPECT_STREQ(t.string(0), "");
  // Offset 0 is a valid empty string, while an offset past the image gives null, so callers can
  // tell the two apart.
  EXPECT_EQ(t.string(0x7fffffffu), nullptr);
}

// Broken images: the check names the fault, and the view never reads outside.
TEST(RecordTable, BrokenImagesAreRefusedAndNeverReadOutside) {
  const std::vector<uint8_t> good(kSampleTable, kSampleTable + kSampleTableSize);
  auto setWord = [](std::vector<uint8_t>& img, size_t at, uint32_t v) { std::memcpy(img.data() + at, &v, 4); };
  // The first tree node starts at byte 20, after the header words, with its lower child at +4,
  // higher child at +8 and record index at +12. Each case overwrites one word.
  struct Case { const char* what; size_t at; uint32_t value; const char* fault; } cases[] = {
      {"root's lower child is the root", 20 + 4, 0, "cycle"},
      {"root's higher child outside", 20 + 8, 100000, "outside"},
      {"root names record 99", 20 + 12, 99, "names record"},
      {"record count past the image", 0, 100000, "outside"},
      {"string area past the image", 16, 100000, "outside"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> img = good;
    setWord(img, c.at, c.value);
    EXPECT_NE(qelCheckRecordTable(img.data(), img.size()).find(c.fault), std::string::npos) << c.what;
    QelRecordTable t(img.data(), img.size());
    // The results don't matter here. The lookups must return at all, even when the root is its own
    // child.
    for (const char* label : {"EMH01_01", "EMH02_01", "PLAYER", "DUMMY", "ZZZ"}) t.recordByLabel(label);
    for (uint32_t i = 0; i < 8; ++i) t.record(i);
    t.string(0);
  }
  // Twelve bytes cannot hold the header, whose word at byte 16 is changed above.
  EXPECT_FALSE(QelRecordTable(good.data(), 12).valid());
  EXPECT_EQ(QelRecordTable(good.data(), 12).recordByLabel("EMH01_01"), nullptr);
}

}  // namespace
