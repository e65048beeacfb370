#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/text/QelUnicode.h"

namespace {

TEST(Unicode, SizesAndCountingModeAgree) {
  struct Case { const char* text; uint32_t u32; uint32_t u16; };
  const Case cases[] = {
      {"", 4, 2},
      {"abc", 16, 8},
      {"\xC3\xA9", 8, 4},
      {"\xE3\x81\x82", 8, 4},
      {"\xF0\x9F\x98\x80", 8, 6},
      {"a\x80" "b", 12, 6},  // stray continuation byte dropped
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> d32(64);
    std::vector<uint16_t> d16(64);
    EXPECT_EQ(utf8ToUtf32(nullptr, c.text), c.u32) << c.text;
    EXPECT_EQ(utf8ToUtf32(d32.data(), c.text), c.u32) << c.text;
    EXPECT_EQ(utf8ToUtf16(nullptr, c.text), c.u16) << c.text;
    EXPECT_EQ(utf8ToUtf16(d16.data(), c.text), c.u16) << c.text;
    EXPECT_EQ(d32[c.u32 / 4 - 1], 0u);
    EXPECT_EQ(d16[c.u16 / 2 - 1], 0u);
  }
  uint16_t none = 0;
  EXPECT_EQ(utf16ToUtf8(nullptr, &none, 0), 1u);
}

TEST(Unicode, StrayContinuationDoesNotDisturbNeighbours) {
  uint32_t d[8];
  utf8ToUtf32(d, "a\x80\xC3\xA9");
  EXPECT_EQ(d[0], 'a');
  EXPECT_EQ(d[1], 0xE9u);
  EXPECT_EQ(d[2], 0u);
}

TEST(Unicode, PictographRoundTripsThroughSurrogatePair) {
  uint16_t d16[4];
  utf8ToUtf16(d16, "\xF0\x9F\x98\x80");
  EXPECT_EQ(d16[0], 0xD83D);
  EXPECT_EQ(d16[1], 0xDE00);
  char back[8];
  EXPECT_EQ(utf16ToUtf8(nullptr, d16, 2), 5u);
  EXPECT_EQ(utf16ToUtf8(back, d16, 2), 5u);
  EXPECT_STREQ(back, "\xF0\x9F\x98\x80");
}

TEST(Unicode, TruncatedInputStopsAtItsEnd) {
  // A lead byte whose continuation bytes run into the terminator ends the text.
  uint32_t d[4];
  EXPECT_EQ(utf8ToUtf32(d, "a\xE3\x81"), 8u);
  EXPECT_EQ(d[0], 'a');
  // A lone high surrogate in the last position is written as itself and nothing
  // past the counted source is read (ASan checks the read).
  std::vector<uint16_t> src{0x41, 0xD83D};
  char out[8];
  EXPECT_EQ(utf16ToUtf8(out, src.data(), 2), 5u);
  EXPECT_EQ(out[0], 'A');
  EXPECT_EQ(static_cast<unsigned char>(out[1]), 0xED);
}

}  // namespace
