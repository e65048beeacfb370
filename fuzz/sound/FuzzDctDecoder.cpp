// DCT decoder over an arbitrary part (head, stream table and streams).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/sound/QelSoundCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint32_t want = 1 + data[0] % 40;
  std::vector<uint8_t> part(data + 1, data + size);
  QelSoundCodecDecoderDCT d;
  d.setup(part.data(), static_cast<uint32_t>(part.size()));
  std::vector<int16_t> out(want * 2);
  // The head's frame count may be huge; a bounded stretch covers every path.
  uint32_t total = 0;
  for (int i = 0; i < 4096; ++i) {
    uint32_t got = 0;
    bool end = d.decode(out.data(), want, got);
    if (got > want) __builtin_trap();
    total += got;
    if (end) break;
    if (got == 0) __builtin_trap();
  }
  if (total > d.totalFrames()) __builtin_trap();
  d.rewind();
  uint32_t got = 0;
  d.decode(out.data(), want, got);
  return 0;
}
