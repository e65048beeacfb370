// Size-prefixed zlib blocks of any content: inflating one either succeeds
// with exactly the announced size or fails with no buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/platform/storage/QelSharedBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QelSharedBuffer::SPtr out;
  const QelInflateError e = inflateSharedBuffer(out, data, size);
  if (e == QelInflateError::kNone) {
    const uint32_t announced = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                               uint32_t(data[3]) << 24;
    if (!out || static_cast<uint32_t>(out->size()) != announced) std::abort();
  } else if (out) {
    std::abort();
  }
  return 0;
}
