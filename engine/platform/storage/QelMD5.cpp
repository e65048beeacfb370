/*
 * Computes a 16-byte digest over input that may arrive in pieces of any length. update() cuts the
 * input into 64-byte blocks, keeping an unfinished one in mBuffer, and block() folds each full
 * block into the four words of mState. finish() sends the padding and the message length through
 * update() as well, then writes the state out. It does not reset the object, so each message needs
 * a new one, as in the static digest().
 */
#include "engine/platform/storage/QelMD5.h"

#include <cstring>

namespace {
constexpr uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// The counts in kShift run from 4 to 23, so neither shift reaches 32, which would be undefined.
inline uint32_t rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }
}  // namespace

QelMD5::QelMD5() : mState{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

void QelMD5::block(const uint8_t* p) {
  uint32_t m[16];
  for (int i = 0; i < 16; ++i) {
    // Assembled byte by byte as little-endian, so neither the host's byte order nor the alignment
    // of p matters.
    m[i] = uint32_t(p[i * 4]) | uint32_t(p[i * 4 + 1]) << 8 | uint32_t(p[i * 4 + 2]) << 16 |
           uint32_t(p[i * 4 + 3]) << 24;
  }
  uint32_t a = mState[0], b = mState[1], c = mState[2], d = mState[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      // Each round takes the 16 words in a different order; here i = 16, 17, 18 picks words 1, 6,
      // 11.
      g = (5 * i + 1) & 15;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) & 15;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) & 15;
    }
    const uint32_t t = d;
    d = c;
    c = b;
    b = b + rotl(a + f + kT[i] + m[g], kShift[i]);
    a = t;
  }
  mState[0] += a;
  mState[1] += b;
  mState[2] += c;
  mState[3] += d;
}

void QelMD5::update(const void* data, size_t length) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  size_t have = static_cast<size_t>(mBytes & 63);
  mBytes += length;
  if (have != 0) {
    const size_t take = length < 64 - have ? length : 64 - have;
    std::memcpy(mBuffer + have, p, take);
    p += take;
    length -= take;
    have += take;
    if (have < 64) return;
    block(mBuffer);
  }
  for (; length >= 64; p += 64, length -= 64) block(p);
  if (length != 0) std::memcpy(mBuffer, p, length);
}

void QelMD5::finish(uint8_t digest[16]) {
  // Taken before padding, because update() counts the padding in mBytes too.
  const uint64_t bits = mBytes * 8;
  static const uint8_t kPad[64] = {0x80};
  const size_t have = static_cast<size_t>(mBytes & 63);
  // Pads to 56 bytes modulo 64, so that the 8 length bytes complete a block. With 10 bytes
  // pending, 46 are added; with 60 the length no longer fits, so 60 are added and the padding runs
  // into a further block.
  update(kPad, have < 56 ? 56 - have : 120 - have);
  uint8_t len[8];
  for (int i = 0; i < 8; ++i) len[i] = static_cast<uint8_t>(bits >> (8 * i));
  update(len, 8);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) digest[i * 4 + j] = static_cast<uint8_t>(mState[i] >> (8 * j));
}

void QelMD5::digest(const void* data, size_t length, uint8_t out[16]) {
  QelMD5 md5;
  md5.update(data, length);
  md5.finish(out);
}

std::string QelMD5::toHex(const uint8_t digest[16]) {
  static const char kHex[] = "0123456789abcdef";
  std::string s(32, '0');
  for (int i = 0; i < 16; ++i) {
    s[i * 2] = kHex[digest[i] >> 4];
    s[i * 2 + 1] = kHex[digest[i] & 15];
  }
  return s;
}
