/*
 * Checks the MD5 digest behind hashed file names against known values, both through
 * makeHashedFileName in one call and through QelMD5 fed piece by piece. Stored data files are
 * found by these names, so a changed digest would make them unreachable.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelMD5.h"

TEST(QelMD5, Rfc1321TestSuite) {
  const struct {
    const char* text;
    const char* hex;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(makeHashedFileName(c.text), c.hex) << '"' << c.text << '"';
    // Fed in uneven pieces across block boundaries, the digest is the same.
    QelMD5 md5;
    const std::string t = c.text;
    // The 80-byte text goes in as eleven pieces of 7 and one of 3; the tenth covers bytes 63 to 69
    // and so crosses the 64-byte block edge. The empty text skips the loop and finishes a fresh
    // object.
    for (size_t i = 0; i < t.size(); i += 7) md5.update(t.data() + i, std::min<size_t>(7, t.size() - i));
    uint8_t d[16];
    md5.finish(d);
    EXPECT_EQ(QelMD5::toHex(d), c.hex) << '"' << c.text << '"';
  }
}

// Padding adds at least one byte and an 8-byte length: 55 + 1 + 8 fills one block of 64 exactly,
// while 56 needs a second.
TEST(QelMD5, PaddingBoundaries) {
  // 55, 56 and 64 bytes put the length field in the same or the next block.
  const struct {
    size_t n;
    const char* hex;
  } cases[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"},
      {56, "3b0c8ac703f828b04c6c197006d17218"},
      {64, "014842d480b571495a4a0363793f7367"},
  };
  for (const auto& c : cases) EXPECT_EQ(makeHashedFileName(std::string(c.n, 'a')), c.hex) << c.n;
}
