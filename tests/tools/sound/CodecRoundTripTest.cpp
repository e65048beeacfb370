// Encoders against the engine's decoders: what the encoders write decodes
// back to the signal within each codec's quantisation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/platform/sound/QelSoundCodec.h"
#include "tools/sound/QelSoundEncoder.h"

namespace {

std::vector<int16_t> testSignal(uint32_t frames, uint32_t channels, double amplitude) {
  std::vector<int16_t> pcm(frames * channels);
  for (uint32_t f = 0; f < frames; ++f)
    for (uint32_t c = 0; c < channels; ++c)
      pcm[f * channels + c] = static_cast<int16_t>(
          amplitude * std::sin(f * (0.03 + 0.05 * c)) + amplitude * 0.3 * std::sin(f * 0.4 + c));
  return pcm;
}

// Decodes a whole part in uneven requests; checks that the end is reported
// exactly when the last frame has been produced.
std::vector<int16_t> decodeAll(QelSoundCodecDecoderBase& d, uint32_t total, uint32_t channels) {
  std::vector<int16_t> out(total * channels + 64 * channels);
  uint32_t done = 0;
  const uint32_t sizes[] = {1, 7, 16, 33, 5};
  for (int i = 0; done < total; ++i) {
    uint32_t got = 0;
    bool end = d.decode(out.data() + done * channels, sizes[i % 5], got);
    done += got;
    EXPECT_EQ(end, done >= total) << "after " << done << " frames";
    if (got == 0) break;
  }
  EXPECT_EQ(done, total);
  out.resize(total * channels);
  return out;
}

int maxError(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  int e = 0;
  for (size_t i = 0; i < a.size(); ++i) e = std::max(e, std::abs(a[i] - b[i]));
  return e;
}

TEST(RangeCodec, RoundTripWithinTheBlockStep) {
  // 1000 frames in blocks of 64: the last block is shorter.
  for (uint32_t channels : {1u, 2u}) {
    for (uint32_t width : {4u, 8u}) {
      auto pcm = testSignal(1000, channels, 9000);
      QelBytes data = qelEncodeRange(pcm.data(), 1000, channels, 64, width);
      QelSoundCodecDecoderRange d;
      d.setup(data.data(), uint32_t(data.size()), 1000, 64, 16, channels);
      auto out = decodeAll(d, 1000, channels);
      // A block spans at most 2 × 1.3 × 9000 plus the 32/64 rounding of its
      // limits; a value's step is span / (2^width - 1), and truncation can
      // cost up to one step.
      const int span = int(2 * 1.3 * 9000) + 96;
      EXPECT_LE(maxError(pcm, out), span / ((1 << width) - 1) + 1) << channels << " ch, width " << width;
      d.rewind();
      EXPECT_EQ(decodeAll(d, 1000, channels), out) << "rewind restarts the part";
    }
  }
}

TEST(DctCodec, RoundTripWithinTheQuantisation) {
  for (uint32_t channels : {1u, 2u}) {
    for (uint8_t scale : {uint8_t(1), uint8_t(3)}) {
      const uint32_t frames = 500;
      auto pcm = testSignal(frames, channels, 8000);
      QelBytes part = qelEncodeDct(pcm.data(), frames, channels, scale, 16);
      QelSoundCodecDecoderDCT d;
      ASSERT_TRUE(d.setup(part.data(), uint32_t(part.size())));
      EXPECT_EQ(d.totalFrames(), frames);
      auto out = decodeAll(d, frames, channels);
      // Each coefficient is off by at most half its step scale × w[k]; a basis
      // value is at most a[k]; one more for the final rounding. Stereo adds the
      // sum and difference channels' errors and the halving of L ± R.
      double bound = 0.5;
      for (int k = 0; k < 16; ++k) bound += 0.5 * scale * kQelDctWeights[k] * (k == 0 ? 0.25 : std::sqrt(2.0) / 4);
      if (channels == 2) bound = 2 * bound + 1;
      EXPECT_LE(maxError(pcm, out), int(bound)) << channels << " ch, scale " << int(scale);
    }
  }
}

}  // namespace
