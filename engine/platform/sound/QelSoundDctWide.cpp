#include "engine/platform/sound/QelSoundDctRun.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/platform/sound/QelSoundCodec.h"

#if QEL_DCT_X86_DISPATCH
#include <immintrin.h>

namespace {
// How many of the run's next blocks, at most `most`, a wide path may decode
// from side bit `bit` on. A block reads at most 2 × 16 × 15 bits and each
// row's window 32 bytes from its first: 64 bytes per block keep every read
// inside the stream.
[[maybe_unused]] inline uint32_t blocksThatFit(const QelDctRun& run, uint64_t bit, uint32_t done, uint32_t most) {
  const uint64_t room = run.sideBytes - std::min<uint64_t>(bit >> 3, run.sideBytes);
  return static_cast<uint32_t>(std::min<uint64_t>({run.blocks - done, most, room / 64}));
}

// Where each of a row's values starts, in bits from the first side bit's
// byte, from the sixteen bands' bit counts n (bytes; a row's counts sum to at
// most 240); `used` receives the row's total.
inline __m128i valueStarts(__m128i n, uint32_t sideBit, uint32_t& used) {
  __m128i p = _mm_add_epi8(n, _mm_slli_si128(n, 1));  // running sums
  p = _mm_add_epi8(p, _mm_slli_si128(p, 2));
  p = _mm_add_epi8(p, _mm_slli_si128(p, 4));
  p = _mm_add_epi8(p, _mm_slli_si128(p, 8));
  used = static_cast<uint32_t>(_mm_extract_epi16(p, 7)) >> 8;
  return _mm_add_epi8(_mm_sub_epi8(p, n), _mm_set1_epi8(static_cast<char>(sideBit)));
}

#define QEL_DCT_AVX2 __attribute__((target("avx2")))

// roundLanes for eight lanes.
QEL_DCT_AVX2 inline __m256i roundLanes8(__m256 x) {
  const __m256i t = _mm256_cvttps_epi32(x);
  const __m256 frac = _mm256_sub_ps(x, _mm256_cvtepi32_ps(t));
  const __m256i up = _mm256_castps_si256(_mm256_cmp_ps(frac, _mm256_set1_ps(0.5f), _CMP_GE_OS));
  const __m256i down = _mm256_castps_si256(_mm256_cmp_ps(frac, _mm256_set1_ps(-0.5f), _CMP_LE_OS));
  return _mm256_add_epi32(_mm256_sub_epi32(t, up), down);
}

// Eight frames of sum and difference: each 32-bit lane holds one frame's
// two 16-bit samples, left in the low half.
QEL_DCT_AVX2 inline __m256i stereoFrames8(__m256 x0, __m256 x1) {
  const __m256i a = roundLanes8(x0), b = roundLanes8(x1);
  return _mm256_or_si256(_mm256_and_si256(_mm256_add_epi32(a, b), _mm256_set1_epi32(0xFFFF)),
                         _mm256_slli_epi32(_mm256_sub_epi32(a, b), 16));
}

// Each lane's n side bits from bit o of a 32-byte window held as its two
// halves (o / 8 + 2 < 32).
QEL_DCT_AVX2 inline __m256i sideValues(__m256i lo, __m256i hi, __m256i o, __m256i n) {
  // Bytes b, b + 1, b + 2 and a zero into each lane, from whichever half holds them.
  const __m256i idx = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(o, 3), _mm256_set1_epi32(0x00010101)),
                                       _mm256_set1_epi32(static_cast<int32_t>(0x80020100u)));
  const __m256i w = _mm256_blendv_epi8(_mm256_shuffle_epi8(lo, idx), _mm256_shuffle_epi8(hi, idx),
                                       _mm256_cmpgt_epi8(idx, _mm256_set1_epi8(15)));
  const __m256i one = _mm256_set1_epi32(1);
  return _mm256_and_si256(_mm256_srlv_epi32(w, _mm256_and_si256(o, _mm256_set1_epi32(7))),
                          _mm256_sub_epi32(_mm256_sllv_epi32(one, n), one));
}

// Residuals from side values v of symbols e; z is -1 where the symbol is 0.
QEL_DCT_AVX2 inline __m256i residualLanes(__m256i v, __m256i e, __m256i z) {
  const __m256i full = _mm256_sllv_epi32(_mm256_set1_epi32(1), e);
  const __m256i below = _mm256_cmpgt_epi32(_mm256_srli_epi32(full, 1), v);
  return _mm256_sub_epi32(_mm256_sub_epi32(_mm256_xor_si256(v, z), z), _mm256_and_si256(full, below));
}

// One row as readRow does it, sixteen bands at once: the symbols (one byte
// per band, zero outside the bands in use, inBand) turned into bit counts and
// summed into bit positions while still bytes (a row's counts sum to at most
// 240), then each value taken from a 32-byte window of side bits in a 32-bit
// lane of its own. Returns the bits used; r0 and r1 receive the residuals of
// bands 0-7 and 8-15.
QEL_DCT_AVX2 inline uint32_t residualRowAvx2(__m128i symbols, __m128i inBand, const uint8_t* side, uint32_t sideBit,
                                             __m256i& r0, __m256i& r1) {
  const __m128i z = _mm_and_si128(_mm_cmpeq_epi8(symbols, _mm_setzero_si128()), inBand);  // -1 for symbol 0
  const __m128i n = _mm_sub_epi8(symbols, z);                                               // bit counts
  uint32_t used;
  // A value starts at most 7 + 15 × 15 bits into the window: b + 2 < 32.
  const __m128i o = valueStarts(n, sideBit, used);
  const __m256i window = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(side));
  const __m256i lo = _mm256_permute2x128_si256(window, window, 0x00);
  const __m256i hi = _mm256_permute2x128_si256(window, window, 0x11);
  r0 = residualLanes(sideValues(lo, hi, _mm256_cvtepu8_epi32(o), _mm256_cvtepu8_epi32(n)), _mm256_cvtepu8_epi32(symbols),
                     _mm256_cvtepi8_epi32(z));
  r1 = residualLanes(sideValues(lo, hi, _mm256_cvtepu8_epi32(_mm_srli_si128(o, 8)), _mm256_cvtepu8_epi32(_mm_srli_si128(n, 8))),
                     _mm256_cvtepu8_epi32(_mm_srli_si128(symbols, 8)), _mm256_cvtepi8_epi32(_mm_srli_si128(z, 8)));
  return used;
}

// Samples of kBlocks consecutive blocks: eight per register, every block and
// channel with its own sums so that they run side by side.
template <uint32_t kBlocks, uint32_t kChannels>
QEL_DCT_AVX2 inline void synthesizeAvx2(const float (*table)[16], const float (*coef)[2][16], uint32_t bands,
                                        int16_t* out) {
  __m256 acc[kBlocks][kChannels][2];
  for (uint32_t b = 0; b < kBlocks; ++b)
    for (uint32_t c = 0; c < kChannels; ++c) acc[b][c][0] = acc[b][c][1] = _mm256_setzero_ps();
  for (uint32_t k = 0; k < bands; ++k) {
    const __m256 t0 = _mm256_loadu_ps(table[k]), t1 = _mm256_loadu_ps(table[k] + 8);
    for (uint32_t b = 0; b < kBlocks; ++b)
      for (uint32_t c = 0; c < kChannels; ++c) {
        const __m256 ck = _mm256_broadcast_ss(&coef[b][c][k]);
        acc[b][c][0] = _mm256_add_ps(acc[b][c][0], _mm256_mul_ps(ck, t0));
        acc[b][c][1] = _mm256_add_ps(acc[b][c][1], _mm256_mul_ps(ck, t1));
      }
  }
  __m256i* dst = reinterpret_cast<__m256i*>(out);
  for (uint32_t b = 0; b < kBlocks; ++b) {
    if constexpr (kChannels == 2) {
      _mm256_storeu_si256(dst++, stereoFrames8(acc[b][0][0], acc[b][1][0]));
      _mm256_storeu_si256(dst++, stereoFrames8(acc[b][0][1], acc[b][1][1]));
    } else {
      const __m256i lo = _mm256_srai_epi32(_mm256_slli_epi32(roundLanes8(acc[b][0][0]), 16), 16);
      const __m256i hi = _mm256_srai_epi32(_mm256_slli_epi32(roundLanes8(acc[b][0][1]), 16), 16);
      // Packing works within 128-bit halves; put the quarters back in order.
      _mm256_storeu_si256(dst++, _mm256_permute4x64_epi64(_mm256_packs_epi32(lo, hi), 0xD8));
    }
  }
}

}  // namespace

QEL_DCT_AVX2 uint32_t qelDctDecodeRunAvx2(QelDctRun& run) {
  const uint32_t channels = run.channels;
  const __m128i inBand = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(run.bands)),
                                         _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
  uint32_t counter = run.counter;
  __m256i h1[2], h2[2];  // the previous block's coefficients and the one's before
  for (uint32_t c = 0; c < channels; ++c) {
    h1[c] = _mm256_load_si256(reinterpret_cast<const __m256i*>(run.history[c][(counter + 3) & 3]));
    h2[c] = _mm256_load_si256(reinterpret_cast<const __m256i*>(run.history[c][(counter + 2) & 3]));
  }
  uint64_t bit = run.sideBit;
  uint32_t pos = run.stepPos;
  int16_t* out = run.out;
  uint32_t done = 0;
  while (done < run.blocks) {
    const uint32_t count = blocksThatFit(run, bit, done, 4);
    if (count == 0) break;
    alignas(32) float coef[4][2][16];
    uint32_t nonzero = 0;  // bands with a coefficient other than 0 in any row
    for (uint32_t b = 0; b < count; ++b) {
      const uint8_t* row = run.rows[pos >> 3];
      const __m128i nibble = _mm_cvtsi32_si128(static_cast<int>(pos & 4));
      for (uint32_t c = 0; c < channels; ++c) {
        const __m128i s = _mm_and_si128(_mm_srl_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 16 * c)),
                                                      nibble),
                                        _mm_set1_epi8(15));
        __m256i r0, r1;
        bit += residualRowAvx2(_mm_and_si128(s, inBand), inBand, run.side + (bit >> 3), static_cast<uint32_t>(bit & 7),
                               r0, r1);
        // Residuals fit 16 bits; packing works within 128-bit halves.
        const __m256i r = _mm256_permute4x64_epi64(_mm256_packs_epi32(r0, r1), 0xD8);
        const __m256i k = _mm256_add_epi16(_mm256_sub_epi16(_mm256_add_epi16(h1[c], h1[c]), h2[c]), r);
        h2[c] = h1[c];
        h1[c] = k;
        _mm256_store_si256(reinterpret_cast<__m256i*>(run.history[c][counter]), k);
        nonzero |= ~static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(k, _mm256_setzero_si256())));
        _mm256_store_ps(coef[b][c], _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm256_castsi256_si128(k))));
        _mm256_store_ps(coef[b][c] + 8, _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm256_extracti128_si256(k, 1))));
      }
      counter = (counter + 1) & 3;
      pos += 4;
    }
    // Bands above the last coefficient other than 0 would only add zeros,
    // which can change the sign of a zero sum but never a rounded sample.
    const uint32_t bands = nonzero == 0 ? 0 : (32 - std::countl_zero(nonzero) + 1) / 2;
    // Two blocks at a time: sixteen registers hold the sums of two.
    for (uint32_t b = 0; b < count; b += 2) {
      int16_t* blockOut = out + b * kQelDctBlockFrames * channels;
      if (channels == 2) {
        if (count - b >= 2)
          synthesizeAvx2<2, 2>(run.table, coef + b, bands, blockOut);
        else
          synthesizeAvx2<1, 2>(run.table, coef + b, bands, blockOut);
      } else {
        if (count - b >= 2)
          synthesizeAvx2<2, 1>(run.table, coef + b, bands, blockOut);
        else
          synthesizeAvx2<1, 1>(run.table, coef + b, bands, blockOut);
      }
    }
    out += count * kQelDctBlockFrames * channels;
    done += count;
  }
  run.sideBit = bit;
  run.stepPos = pos;
  run.counter = counter;
  return done;
}
#endif
