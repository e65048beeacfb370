// DCT decoder over an arbitrary part (head, stream table and streams). The
// widest decoding path this processor has and the portable one must agree
// sample for sample.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/platform/sound/QelSoundCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint32_t want = 1 + data[0] % 40;
  std::vector<uint8_t> part(data + 1, data + size);
  QelSoundCodecDecoderDCT wide, portable;
  qelDctLimitPath(QelDctPath::Portable);
  portable.setup(part.data(), static_cast<uint32_t>(part.size()));
  qelDctLimitPath(QelDctPath::Avx2);
  wide.setup(part.data(), static_cast<uint32_t>(part.size()));
  std::vector<int16_t> out(want * 2), check(want * 2);
  // The head's frame count may be huge; a bounded stretch covers every path.
  uint32_t total = 0;
  for (int i = 0; i < 4096; ++i) {
    uint32_t got = 0, checked = 0;
    const bool end = wide.decode(out.data(), want, got);
    if (portable.decode(check.data(), want, checked) != end || checked != got) __builtin_trap();
    if (std::memcmp(out.data(), check.data(), got * wide.channels() * sizeof(int16_t)) != 0) __builtin_trap();
    if (got > want) __builtin_trap();
    total += got;
    if (end) break;
    if (got == 0) __builtin_trap();
  }
  if (total > wide.totalFrames()) __builtin_trap();
  wide.rewind();
  uint32_t got = 0;
  wide.decode(out.data(), want, got);
  return 0;
}
