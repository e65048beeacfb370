// The DCT decoder's every path (portable and, where the processor has it,
// the 256-bit one) against a plain sample-by-sample reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/sound/QelSoundCodec.h"
#include "tools/sound/QelSoundEncoder.h"

namespace {

// What a part of known coefficients must decode to, computed sample by
// sample: band-order float sums, rounding halves away from zero in double,
// 16-bit wrap, then the stereo sum and difference.
std::vector<int16_t> referenceDct(const QelDctCoefficients& c) {
  float table[16][16];
  qelBuildDctTable(c.scale, table);
  std::vector<int16_t> pcm;
  for (const auto& block : c.blocks) {
    int16_t s[2][16] = {};
    for (uint32_t ch = 0; ch < c.channels; ++ch)
      for (uint32_t n = 0; n < 16; ++n) {
        float x = 0.0f;
        for (uint32_t k = 0; k < c.bands; ++k) x += float(block[ch][k]) * table[k][n];
        double d = x;
        s[ch][n] = int16_t(int64_t(d + std::copysign(0.5, d)));
      }
    for (uint32_t n = 0; n < 16; ++n) {
      if (c.channels == 2) {
        pcm.push_back(int16_t(s[0][n] + s[1][n]));
        pcm.push_back(int16_t(s[0][n] - s[1][n]));
      } else {
        pcm.push_back(s[0][n]);
      }
    }
  }
  pcm.resize(size_t(c.totalFrames) * c.channels);
  return pcm;
}

TEST(DctDecoder, MatchesAPlainReferenceOnVariedParts) {
  struct Case {
    uint32_t channels, bands;
    uint8_t scale;
    int32_t step;  // largest change of a coefficient between blocks
    uint32_t frames;
  };
  // Quiet to far past 16 bits (wrapping), few and all bands, whole and
  // partial last blocks; long enough for every stream to inflate many windows.
  const Case cases[] = {
      {1, 16, 1, 40, 16 * 1500},   {2, 16, 3, 300, 16 * 1500 + 5}, {2, 7, 1, 4000, 16 * 1200 + 15},
      {1, 3, 255, 32767, 16 * 700}, {2, 16, 255, 32767, 16 * 900 + 1}, {2, 1, 9, 20, 16 * 100},
  };
  uint32_t seed = 12345;
  auto rnd = [&seed]() { return seed = seed * 1664525u + 1013904223u; };
  for (const Case& t : cases) {
    QelDctCoefficients c;
    c.channels = t.channels;
    c.bands = t.bands;
    c.scale = t.scale;
    c.totalFrames = t.frames;
    std::vector<std::vector<int32_t>> level(2, std::vector<int32_t>(16, 0));
    for (uint32_t b = 0; b < (t.frames + 15) / 16; ++b) {
      c.blocks.emplace_back(2, std::vector<int16_t>(16, 0));
      for (uint32_t ch = 0; ch < t.channels; ++ch)
        for (uint32_t k = 0; k < t.bands; ++k) {
          int32_t& v = level[ch][k];
          v = std::clamp(v + int32_t(rnd() % (2 * uint32_t(t.step) + 1)) - t.step, -32768, 32767);
          // Now and then a sudden jump, so residuals of every size occur.
          if (rnd() % 97 == 0) v = int32_t(rnd() % 65536) - 32768;
          c.blocks.back()[ch][k] = int16_t(v);
        }
    }
    QelBytes part = qelEncodeDctCoefficients(c);
    std::vector<int16_t> want = referenceDct(c);
    // Every decoding path this processor has.
    for (int path = 0; path <= int(qelDctWidestPath()); ++path) {
      qelDctLimitPath(QelDctPath(path));
      QelSoundCodecDecoderDCT d;
      ASSERT_TRUE(d.setup(part.data(), uint32_t(part.size())));
      qelDctLimitPath(QelDctPath::Avx2);
      for (int pass = 0; pass < 2; ++pass) {  // and again after a rewind
        std::vector<int16_t> got;
        const uint32_t chunks[] = {1, 15, 16, 33, 800, 7, 48};
        std::vector<int16_t> buf(800 * 2);
        bool done = false;
        for (uint32_t i = 0; !done; ++i) {
          uint32_t n = 0;
          done = d.decode(buf.data(), chunks[i % 7], n);
          got.insert(got.end(), buf.begin(), buf.begin() + n * t.channels);
        }
        ASSERT_EQ(got.size(), want.size()) << "channels " << t.channels << " bands " << t.bands;
        size_t mismatch = 0;
        while (mismatch < got.size() && got[mismatch] == want[mismatch]) ++mismatch;
        EXPECT_EQ(mismatch, got.size()) << "first difference at sample " << mismatch << " (channels " << t.channels
                                        << " bands " << t.bands << " scale " << int(t.scale) << ", path " << path
                                        << ")";
        d.rewind();
      }
    }
  }
}

}  // namespace
