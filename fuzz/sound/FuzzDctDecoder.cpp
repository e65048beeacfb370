// DCT decoder, two ways in. With the first byte's top bit clear the rest is
// an arbitrary part (head, stream table and streams), which mostly tests the
// reader's refusals. With it set, the next bytes pick the channels, bands
// and scale and the rest is PCM, which our encoder turns into a well-formed
// part: its streams stay in step, so the wide path really runs, for mono and
// for stereo, and a last byte may damage one byte of the part. Either way
// the widest decoding path this processor has and the portable one must
// agree sample for sample.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/platform/sound/QelSoundCodec.h"
#include "tools/sound/QelSoundEncoder.h"

namespace {

std::vector<uint8_t> encodedPart(const uint8_t* data, size_t size) {
  if (size < 5) return {};
  const uint32_t channels = 1 + (data[1] & 1);
  const uint32_t bands = data[2] % (kQelDctMaxBands + 1);
  const uint8_t scale = static_cast<uint8_t>(1 + data[3] % 8);
  const uint8_t damage = data[4];
  data += 5;
  size -= 5;
  // A few hundred blocks at most keep an input fast.
  const uint32_t frames = static_cast<uint32_t>(std::min<size_t>(size / 2 / channels, 16 * 256));
  std::vector<int16_t> pcm(size_t{frames} * channels);
  if (!pcm.empty()) std::memcpy(pcm.data(), data, pcm.size() * sizeof(int16_t));
  QelBytes part = qelEncodeDct(pcm.data(), frames, channels, scale, bands);
  if (damage != 0 && !part.empty()) part[(size_t{damage} * 7919u) % part.size()] ^= damage;
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint32_t want = 1 + data[0] % 40;
  std::vector<uint8_t> part = (data[0] & 0x80) ? encodedPart(data, size) : std::vector<uint8_t>(data + 1, data + size);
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
