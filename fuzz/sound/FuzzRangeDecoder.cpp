// Range decoder over arbitrary settings and data; the first byte chooses
// whether the rest is taken as stored (a zlib stream) or as inflated block
// bytes that the harness compresses first, so the block parser is reached.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/sound/QelSoundCodec.h"
#include "tools/sound/QelSoundEncoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  const bool compress = data[0] & 1;
  const uint32_t channels = (data[0] >> 1) & 3;
  const uint32_t framesPerBlock = data[1] | ((data[2] & 0x0F) << 8);
  const uint32_t totalFrames = (data[3] | (data[4] << 8)) & 0x3FFF;
  const uint32_t want = 1 + data[5] % 97;
  std::vector<uint8_t> part = compress ? qelSoundZlibStream(data + 6, size - 6)
                                       : std::vector<uint8_t>(data + 6, data + size);
  QelSoundCodecDecoderRange d;
  d.setup(part.data(), static_cast<uint32_t>(part.size()), totalFrames, framesPerBlock, 16, channels);
  std::vector<int16_t> out(want * 2);
  uint32_t total = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (;;) {
      uint32_t got = 0;
      bool end = d.decode(out.data(), want, got);
      if (got > want) __builtin_trap();
      total += got;
      if (end) break;
      if (got == 0) __builtin_trap();  // neither progress nor end: a caller would spin
    }
    if (total > 2 * totalFrames) __builtin_trap();
    d.rewind();
  }
  return 0;
}
