/*
 * Pins the string hash to fixed values, so a change to its arithmetic shows up here.
 */
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"

namespace {

TEST(HashName, KnownValues) {
  EXPECT_EQ(hashName(nullptr), 0u);
  EXPECT_EQ(hashName(""), 0xcde723a5u);
  EXPECT_EQ(hashName("abc"), 0x92ec89b7u);
  static_assert(hashName("abc") == 0x92ec89b7u, "usable at compile time");
  EXPECT_EQ(hashName("abc", 3), hashName("abc"));
}

TEST(HashName, HighBytesCountAsNegative) {
  // 0xE3 adds -29 at its step, not 227.
  uint32_t expected = (0xcde723a5u + static_cast<uint32_t>(-29)) * 141u;
  EXPECT_EQ(hashName("\xE3"), expected);
  // This is the unsigned reading, so the hash must sign-extend even where plain char is unsigned.
  EXPECT_NE(hashName("\xE3"), (0xcde723a5u + 227u) * 141u);
}

}  // namespace
