/*
 * Turns 16-bit PCM into two compressed forms. The range path finds the limits of a block,
 * quantises its samples between them into packed bits and deflates the result as one stream. The
 * DCT path transforms 16-frame blocks into quantised coefficients, then codes their prediction
 * residuals as size symbols, deflated per channel and band, plus raw side bits. Both fill fixed
 * arrays for two channels, so the channel count must be 1 or 2.
 */
#include "tools/sound/QelSoundEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <zlib.h>

#include "engine/platform/sound/QelSoundCodec.h"

namespace {
// Stores the low byte first and doesn't grow the buffer: the four bytes must already exist.
void put32(QelBytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Packs values lowest bit first. mBit is the next free bit of the last byte, and 0 means that the
// next bit opens a new byte. put(5, 3) followed by put(1, 2) gives 0x0D.
class BitWriter {
 public:
  void put(uint32_t value, uint32_t width) {
    for (uint32_t i = 0; i < width; ++i) {
      if (mBit == 0) mBytes.push_back(0);
      mBytes.back() |= static_cast<uint8_t>(((value >> i) & 1) << mBit);
      mBit = (mBit + 1) & 7;
    }
  }
  // The unused high bits of the last byte stay zero; on a byte boundary this changes nothing.
  void align() { mBit = 0; }
  QelBytes& bytes() { return mBytes; }
 private:
  QelBytes mBytes;
  uint32_t mBit = 0;
};
}  // namespace

QelBytes qelSoundZlibStream(const uint8_t* data, size_t size, int windowBits) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can complete
  // without a loop to enlarge the output.
  QelBytes out(4 + deflateBound(&z, static_cast<uLong>(size)));
  put32(out, 0, static_cast<uint32_t>(size));
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = out.data() + 4;
  z.avail_out = static_cast<uInt>(out.size() - 4);
  const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
  out.resize(4 + z.total_out);
  deflateEnd(&z);
  return done ? out : QelBytes{};
}

// Packs 24 bits: width - 1 in bits 0-2, minimum / 32 in bits 3-13 and maximum / 64 in bits 14-23.
// The signed limits keep their two's complement form, so a minimum of -6016 is -188, stored as
// 1860 in 11 bits.
uint32_t qelRangeBlockHead(uint32_t width, int16_t minimum, int16_t maximum) {
  uint32_t m11 = (static_cast<uint16_t>(minimum) >> 5) & 0x7FF;
  uint32_t m10 = (static_cast<uint16_t>(maximum) >> 6) & 0x3FF;
  return ((width - 1) & 7) | (m11 << 3) | (m10 << 14);
}

QelBytes qelEncodeRange(const int16_t* pcm, uint32_t frames, uint32_t channels, uint32_t framesPerBlock,
                        uint32_t width) {
  BitWriter w;
  const int32_t mask = (1 << width) - 1;
  for (uint32_t start = 0; start < frames; start += framesPerBlock) {
    uint32_t n = std::min(framesPerBlock, frames - start);
    // A block starts on a byte boundary; the last one may hold fewer frames than framesPerBlock.
    w.align();
    int32_t lo[2], hi[2];
    for (uint32_t c = 0; c < channels; ++c) {
      int32_t mn = 32767, mx = -32768;
      for (uint32_t f = 0; f < n; ++f) {
        mn = std::min<int32_t>(mn, pcm[(start + f) * channels + c]);
        mx = std::max<int32_t>(mx, pcm[(start + f) * channels + c]);
      }
      // Minimum rounds down to a multiple of 32, maximum up to one of 64
      // (limited to what the 10-bit field holds).
      lo[c] = static_cast<int32_t>(std::floor(mn / 32.0)) * 32;
      // 32704 is 511 * 64, the highest positive value of a signed 10-bit field; 512 would read
      // back as negative.
      hi[c] = std::min(static_cast<int32_t>(std::ceil(mx / 64.0)) * 64, 32704);
      lo[c] = std::min(lo[c], hi[c]);  // only near full scale: keeps the range non-negative
      uint32_t g = qelRangeBlockHead(width, static_cast<int16_t>(lo[c]), static_cast<int16_t>(hi[c]));
      w.put(g, 24);
    }
    for (uint32_t f = 0; f < n; ++f)
      for (uint32_t c = 0; c < channels; ++c) {
        int32_t s = pcm[(start + f) * channels + c];
        int32_t range = hi[c] - lo[c];
        int32_t v = 0;
        // When both limits are equal, as in a block of zeros, the values stay 0, which also avoids
        // dividing by zero above the fraction.
        if (range > 0) {
          // Pick the value whose truncated reconstruction lands nearest.
          double ideal = static_cast<double>(s - lo[c]) * mask / range;
          // Plain rounding can miss, because the reconstruction truncates. With limits -128 and
          // 128, width 4 and sample 51, ideal is 10.49, but 10 rebuilds to 42 and 11 to 59, so 11
          // is nearer.
          int32_t best = 0, bestErr = 1 << 30;
          for (int32_t cand = std::max(0, static_cast<int32_t>(ideal) - 1);
               cand <= std::min(mask, static_cast<int32_t>(ideal) + 2); ++cand) {
            int32_t rec = lo[c] + range * cand / mask;
            int32_t err = std::abs(rec - s);
            if (err < bestErr) { bestErr = err; best = cand; }
          }
          v = best;
        }
        w.put(static_cast<uint32_t>(v), width);
      }
  }
  return qelSoundZlibStream(w.bytes().data(), w.bytes().size());
}

QelBytes qelEncodeDctCoefficients(const QelDctCoefficients& c) {
  // Residuals against the decoder's second-order prediction, per stream.
  std::vector<uint8_t> symbols[2][16];
  BitWriter side;
  // A ring of the last four blocks' coefficients, indexed by block number modulo 4. It starts at
  // zero, so the first block is predicted as 0.
  int16_t hist[2][4][16] = {};
  for (size_t blk = 0; blk < c.blocks.size(); ++blk) {
    uint32_t cur = blk & 3, prev = (blk + 3) & 3, prev2 = (blk + 2) & 3;
    for (uint32_t ch = 0; ch < c.channels; ++ch)
      for (uint32_t k = 0; k < c.bands; ++k) {
        int16_t coef = c.blocks[blk][ch][k];
        // Extends the line through the two previous values: 10 then 14 predicts 18. The prediction
        // and residual both wrap to 16 bits, so adding them in 16 bits gives back the exact
        // coefficient.
        int16_t pred = static_cast<int16_t>(2 * hist[ch][prev][k] - hist[ch][prev2][k]);
        int32_t r = static_cast<int16_t>(coef - pred);
        // Residuals 0 and -1 share symbol 0, and one side bit tells them apart.
        if (r == 0 || r == -1) {
          symbols[ch][k].push_back(0);
          side.put(r == -1 ? 1 : 0, 1);
        } else {
          // The symbol is the number of side bits, and the top one gives the sign: set for
          // positive, clear for negative. 5 becomes size 3 with bits 101; -5 has magnitude 4, also
          // size 3, and is stored as -5 + 8 = 3, bits 011. A 16-bit residual needs at most 15
          // bits, so the symbol fits a nibble.
          uint32_t mag = r > 0 ? static_cast<uint32_t>(r) : static_cast<uint32_t>(-r - 1);
          uint32_t e = 0;
          while ((1u << e) <= mag) ++e;
          uint32_t v = r > 0 ? static_cast<uint32_t>(r) : static_cast<uint32_t>(r + (1 << e));
          symbols[ch][k].push_back(static_cast<uint8_t>(e));
          side.put(v, e);
        }
        hist[ch][cur][k] = coef;
      }
  }
  QelBytes part(kQelDctHeadSize, 0);
  part[4] = c.scale;
  part[5] = static_cast<uint8_t>(c.bands);
  part[6] = static_cast<uint8_t>(c.channels);
  put32(part, 8, c.totalFrames);
  for (uint32_t ch = 0; ch < c.channels; ++ch)
    for (uint32_t k = 0; k < c.bands; ++k) {
      // Two symbols per byte, the first in the low nibble: 3 then 1 gives 0x13. With an odd count
      // the last high nibble stays zero.
      QelBytes packed((symbols[ch][k].size() + 1) / 2, 0);
      for (size_t i = 0; i < symbols[ch][k].size(); ++i)
        packed[i / 2] |= static_cast<uint8_t>(symbols[ch][k][i] << ((i & 1) * 4));
      QelBytes z = qelSoundZlibStream(packed.data(), packed.size());
      // A channel has 16 table slots whatever the band count, so slots of unused bands stay zero.
      // Offsets count from the start of the part.
      uint32_t idx = ch * 16 + k;
      put32(part, 12 + idx * 4, static_cast<uint32_t>(part.size()));
      put32(part, 140 + idx * 4, static_cast<uint32_t>(z.size()));
      part.insert(part.end(), z.begin(), z.end());
    }
  put32(part, 268, static_cast<uint32_t>(part.size()));
  put32(part, 272, static_cast<uint32_t>(side.bytes().size()));
  part.insert(part.end(), side.bytes().begin(), side.bytes().end());
  return part;
}

QelBytes qelEncodeDct(const int16_t* pcm, uint32_t frames, uint32_t channels, uint8_t scale, uint32_t bands) {
  const double pi = 3.14159265358979323846;
  double basis[16][16];
  for (uint32_t k = 0; k < 16; ++k)
    for (uint32_t n = 0; n < 16; ++n)
      basis[k][n] = (k == 0 ? 0.25 : std::sqrt(2.0) / 4.0) * std::cos((2 * n + 1) * k * pi / 32.0);
  QelDctCoefficients c;
  c.channels = channels;
  c.bands = bands;
  c.scale = scale;
  c.totalFrames = frames;
  uint32_t blocks = (frames + 15) / 16;
  for (uint32_t blk = 0; blk < blocks; ++blk) {
    double x[2][16] = {};
    for (uint32_t n = 0; n < 16; ++n) {
      // Repeats the last frame to fill the final block: 200 frames make 13 blocks, whose last 8
      // positions use frame 199. With no frames the loop doesn't run, so frames - 1 isn't reached.
      uint32_t f = std::min(blk * 16 + n, frames - 1);
      if (channels == 2) {
        double l = pcm[f * 2], r = pcm[f * 2 + 1];
        // Stereo is coded as half sum and half difference; left is their sum and right is the
        // first minus the second.
        x[0][n] = (l + r) / 2;
        x[1][n] = (l - r) / 2;
      } else {
        x[0][n] = pcm[f];
      }
    }
    std::vector<std::vector<int16_t>> per(channels, std::vector<int16_t>(bands));
    for (uint32_t ch = 0; ch < channels; ++ch)
      for (uint32_t k = 0; k < bands; ++k) {
        double X = 0;
        for (uint32_t n = 0; n < 16; ++n) X += x[ch][n] * basis[k][n];
        // scale must not be 0, as it is part of the divisor. Larger steps round more coefficients
        // to zero; the clamp keeps the cast within 16 bits.
        double q = std::round(X / (static_cast<double>(scale) * kQelDctWeights[k]));
        per[ch][k] = static_cast<int16_t>(std::clamp(q, -32768.0, 32767.0));
      }
    c.blocks.push_back(std::move(per));
  }
  return qelEncodeDctCoefficients(c);
}
