#pragma once
// MD5 message digest (RFC 1321); data files are stored under the hex digest of
// their logical path.
#include <cstddef>
#include <cstdint>
#include <string>

class QelMD5 {
 public:
  QelMD5();
  void update(const void* data, size_t length);
  // Finishes the message and writes the 16 digest bytes.
  void finish(uint8_t digest[16]);

  static void digest(const void* data, size_t length, uint8_t out[16]);
  // 32 lower-case hexadecimal characters, high nibble first.
  static std::string toHex(const uint8_t digest[16]);

 private:
  void block(const uint8_t* p);

  uint32_t mState[4];
  uint64_t mBytes = 0;
  uint8_t mBuffer[64];
};
