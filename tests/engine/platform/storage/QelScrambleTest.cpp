/*
 * Checks the in-place scrambling of data files: a key string is absorbed into a 64-bit state,
 * which then yields a key for each byte and moves on with the data. Scrambling and unscrambling
 * run over a whole buffer in one call, while QelScrambleStream unscrambles the same bytes in steps
 * of at most kChunkLimit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/storage/QelScramble.h"
#include "engine/platform/storage/QelScrambleKeys.h"
#include "tests/engine/platform/storage/StorageTestBytes.h"

TEST(QelScramble, RoundTripsAndChunkingGivesTheSameBytes) {
  const uint32_t chunk = QelScrambleStream::kChunkLimit;
  for (uint32_t size : {0u, 1u, 31u, 33u, chunk, chunk + 1, 3 * chunk + 17}) {
    SCOPED_TRACE(size);
    const std::vector<uint8_t> plain = storageRandomBytes(size, size);
    std::vector<uint8_t> scrambled = plain;
    scrambleData(kQelKeySpritePackage, scrambled.data(), size);
    // A very short buffer can come out unchanged by chance, and an empty one must, so the
    // difference is asked for from 8 bytes up.
    if (size >= 8) {
      EXPECT_NE(scrambled, plain);
    }

    std::vector<uint8_t> whole = scrambled;
    unscrambleData(kQelKeySpritePackage, whole.data(), size);
    EXPECT_EQ(whole, plain);

    std::vector<uint8_t> chunked = scrambled;
    QelScrambleStream s;
    s.init(kQelKeySpritePackage, chunked.data(), size);
    uint32_t steps = 0;
    while (!s.step()) ++steps;
    // The step that finishes the data returns true and is not counted by the loop, hence the + 1.
    // A size of chunk + 1 takes two steps, and an empty buffer still takes one.
    EXPECT_EQ(steps + 1, size == 0 ? 1u : (size + chunk - 1) / chunk);
    EXPECT_EQ(chunked, plain);
  }
}

TEST(QelScramble, KeystreamDependsOnKeyAndOnEveryEarlierByte) {
  std::vector<uint8_t> a(64, 0), b(64, 0);
  scrambleData(kQelKeySpritePackage, a.data(), 64);
  scrambleData(kQelKeyObjectSet, b.data(), 64);
  EXPECT_NE(a, b);

  // Changing one byte changes every scrambled byte after it.
  std::vector<uint8_t> c(64, 0), d(64, 0);
  d[10] = 1;
  scrambleData(kQelKeyObjectSet, c.data(), 64);
  scrambleData(kQelKeyObjectSet, d.data(), 64);
  EXPECT_TRUE(std::equal(c.begin(), c.begin() + 10, d.begin()));
  int differing = 0;
  // Byte 10 is skipped because its own data differs. Of the 53 bytes after it a few may match by
  // chance, so the bound is 40.
  for (int i = 11; i < 64; ++i) differing += c[i] != d[i];
  EXPECT_GT(differing, 40);
}

TEST(QelScramble, KeyAbsorption) {
  EXPECT_EQ(qelScrambleKeyState(""), kQelScrambleStart);
  // A byte of 0x80 or above enters as a negative value.
  const uint64_t signedState = (kQelScrambleStart + uint64_t(int64_t(-0x7f))) * kQelScrambleMultiplier;
  const uint64_t unsignedState = (kQelScrambleStart + 0x81u) * kQelScrambleMultiplier;
  EXPECT_EQ(qelScrambleKeyState("\x81"), signedState);
  EXPECT_NE(qelScrambleKeyState("\x81"), unsignedState);
  // The first byte's key is the low byte of the state (shift 0).
  uint8_t byte = 0;
  scrambleData("", &byte, 1);
  EXPECT_EQ(byte, static_cast<uint8_t>(kQelScrambleStart));
}

TEST(QelScramble, EmptyInputs) {
  // A zero length must leave even the byte at the pointer alone.
  uint8_t sentinel = 0x5a;
  scrambleData(kQelKeyTextTable, &sentinel, 0);
  unscrambleData(kQelKeyTextTable, &sentinel, 0);
  EXPECT_EQ(sentinel, 0x5a);
  QelScrambleStream s;
  s.init(kQelKeyTextTable, nullptr, 0);
  EXPECT_TRUE(s.step());
}

// The second pass ran over the output of the first, so it has to be taken off first.
TEST(QelScramble, TwoPassSaveKeysUndoInReverseOrder) {
  const std::vector<uint8_t> plain = storageRandomBytes(1000, 7);
  std::vector<uint8_t> v = plain;
  scrambleData(kQelKeySaveA, v.data(), 1000);
  scrambleData(kQelKeySaveB, v.data(), 1000);
  unscrambleData(kQelKeySaveB, v.data(), 1000);
  unscrambleData(kQelKeySaveA, v.data(), 1000);
  EXPECT_EQ(v, plain);
}
