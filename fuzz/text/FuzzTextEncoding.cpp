// Text of any content through every conversion route: the first byte picks
// the route, the rest is the source. A size query must agree with the
// conversion it sizes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/text/QelString.h"
#include "engine/core/text/QelUnicode.h"
#include "engine/platform/storage/QelTextEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 16 * 1024) return 0;
  const int from = data[0] & 3, to = (data[0] >> 2) & 3;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  QelString source(bytes), output;
  QelString::convertEncoding(source, output, from, to);

  const std::string text(bytes.c_str());  // the routines read up to a terminator
  const uint32_t need32 = utf8ToUtf32(nullptr, text.c_str());
  std::vector<uint32_t> u32(need32 / 4 + 1);
  if (utf8ToUtf32(u32.data(), text.c_str()) != need32) __builtin_trap();
  const uint32_t need16 = utf8ToUtf16(nullptr, text.c_str());
  std::vector<uint16_t> u16(need16 / 2 + 1);
  if (utf8ToUtf16(u16.data(), text.c_str()) != need16) __builtin_trap();
  const uint32_t units = need16 / 2 - 1;
  const uint32_t need8 = utf16ToUtf8(nullptr, u16.data(), units);
  std::vector<char> u8(need8 + 1);
  if (utf16ToUtf8(u8.data(), u16.data(), units) != need8) __builtin_trap();

  for (uint32_t at = 0; at < bytes.size();) {
    uint32_t used = 0;
    qelShiftJisToUnit(reinterpret_cast<const unsigned char*>(bytes.data()) + at,
                      static_cast<uint32_t>(bytes.size() - at), used);
    if (used == 0 || used > bytes.size() - at) __builtin_trap();
    at += used;
  }
  return 0;
}
