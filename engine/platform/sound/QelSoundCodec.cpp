#include "engine/platform/sound/QelSoundCodec.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>

#include <zlib.h>

#include "engine/platform/sound/QelSoundDctRun.h"

#if QEL_DCT_SSE2
#include <emmintrin.h>
#endif
#if QEL_DCT_X86_DISPATCH
#include <immintrin.h>
#endif

// ---------------------------------------------------------------- inflate

struct QelSoundInflate::State {
  z_stream z{};
  bool initialised = false;  // zlib's state and window are allocated
  bool finished = true;
  bool damaged = false;
};

QelSoundInflate::QelSoundInflate() : mState(std::make_unique<State>()) {}

QelSoundInflate::~QelSoundInflate() {
  if (mState->initialised) inflateEnd(&mState->z);
}

void QelSoundInflate::end() { mState->finished = true; }

void QelSoundInflate::begin(const uint8_t* data, uint32_t size) {
  mState->finished = true;
  mState->damaged = false;
  if (data == nullptr || size <= 6) return;
  mState->damaged = true;  // until the head is taken
  // The two-byte zlib head is checked here as zlib would, and the deflate
  // data behind it inflated raw: its trailing checksum could only fail
  // after every byte was delivered, so it is not computed, and the window
  // is the size the head declares. A preset dictionary is never supplied.
  const uint32_t cmf = data[4], flg = data[5];
  if ((cmf & 0x0F) != Z_DEFLATED || (cmf >> 4) > 7 || ((cmf << 8) | flg) % 31 != 0 || (flg & 0x20) != 0) return;
  const int windowBits = -static_cast<int>((cmf >> 4) + 8);
  // A restart reuses zlib's state, and its window while the size is the
  // same: parts loop often.
  if (mState->initialised) {
    if (inflateReset2(&mState->z, windowBits) != Z_OK) return;
  } else {
    mState->z = z_stream{};
    if (inflateInit2(&mState->z, windowBits) != Z_OK) return;
    mState->initialised = true;
  }
  mState->damaged = false;
  mState->z.next_in = const_cast<Bytef*>(data + 6);
  mState->z.avail_in = size - 6;
  mState->finished = false;
}

uint32_t QelSoundInflate::read(uint8_t* out, uint32_t capacity) {
  if (mState->finished || capacity == 0) return 0;
  mState->z.next_out = out;
  mState->z.avail_out = capacity;
  int rc = inflate(&mState->z, Z_NO_FLUSH);
  uint32_t got = capacity - mState->z.avail_out;
  // Any state other than progress means no further bytes will come.
  if (rc != Z_OK) {
    mState->finished = true;
    mState->damaged = rc != Z_STREAM_END;
  }
  return got;
}

bool QelSoundInflate::damaged() const { return mState->damaged; }

// ---------------------------------------------------------------- range

void QelSoundCodecDecoderRange::Stream::setup(const uint8_t* data, uint32_t size, uint32_t totalFrames,
                                      uint32_t framesPerBlock, uint32_t bitsPerSample, uint32_t channels) {
  mData = data;
  mSize = size;
  mTotalFrames = totalFrames;
  mFramesPerBlock = framesPerBlock;
  mBitsPerSample = bitsPerSample;
  mChannels = channels;
  mValid = framesPerBlock != 0 && (channels == 1 || channels == 2);
  rewind();
}

void QelSoundCodecDecoderRange::Stream::rewind() {
  mInflate.begin(mData, mSize);
  mWindowFill = 0;
  mWindowPos = 0;
  mFramesDone = 0;
  mFramesLeftInBlock = 0;
  mBitPos = 8;
  mExhausted = !mValid;
}

bool QelSoundCodecDecoderRange::Stream::fetchByte(uint8_t& b) {
  if (mWindowPos >= mWindowFill) {
    mWindowFill = mInflate.read(mWindow, kWindowBytes);
    mWindowPos = 0;
    if (mWindowFill == 0) return false;
  }
  b = mWindow[mWindowPos++];
  return true;
}

uint32_t QelSoundCodecDecoderRange::Stream::readBits(uint32_t width) {
  uint32_t value = 0;
  uint32_t got = 0;
  while (got < width) {
    if (mBitPos >= 8) {
      if (!fetchByte(mCurByte)) {
        mExhausted = true;
        return value;
      }
      mBitPos = 0;
    }
    uint32_t take = std::min(8 - mBitPos, width - got);
    value |= ((static_cast<uint32_t>(mCurByte) >> mBitPos) & ((1u << take) - 1)) << got;
    mBitPos += take;
    got += take;
  }
  return value;
}

bool QelSoundCodecDecoderRange::Stream::decode(int16_t* out, uint32_t wanted, uint32_t& produced) {
  produced = 0;
  while (mFramesDone < mTotalFrames) {
    if (mExhausted) {
      // The stream ran dry before the part's frame count: end the part.
      mFramesDone = mTotalFrames;
      break;
    }
    if (mFramesLeftInBlock == 0) {
      mBitPos = 8;
      for (uint32_t c = 0; c < mChannels; ++c) {
        uint8_t b[3];
        if (!fetchByte(b[0]) || !fetchByte(b[1]) || !fetchByte(b[2])) {
          mExhausted = true;
          break;
        }
        uint32_t g = b[0] | (b[1] << 8) | (static_cast<uint32_t>(b[2]) << 16);
        mWidth[c] = (g & 7) + 1;
        mMin[c] = static_cast<int16_t>(static_cast<uint16_t>((g >> 3) << 5));
        mMax[c] = static_cast<int16_t>(static_cast<uint16_t>((g >> 14) << 6));
      }
      if (mExhausted) continue;
      mFramesLeftInBlock = std::min(mFramesPerBlock, mTotalFrames - mFramesDone);
    }
    while (mFramesLeftInBlock > 0) {
      for (uint32_t c = 0; c < mChannels; ++c) {
        int32_t mask = (1 << mWidth[c]) - 1;
        int32_t v = static_cast<int32_t>(readBits(mWidth[c]));
        int32_t s = mMin[c] + (mMax[c] - mMin[c]) * v / mask;
        out[produced * mChannels + c] = static_cast<int16_t>(s);
      }
      ++mFramesDone;
      --mFramesLeftInBlock;
      ++produced;
      if (produced >= wanted) return mFramesDone >= mTotalFrames;
    }
  }
  return mFramesDone >= mTotalFrames;
}

// ---------------------------------------------------------------- DCT

const uint8_t kQelDctWeights[16] = {4, 6, 8, 10, 12, 12, 13, 15, 16, 16, 20, 24, 28, 35, 41, 41};

void qelBuildDctTable(uint8_t scale, float table[16][16]) {
  const double pi = 3.14159265358979323846;
  for (int k = 0; k < 16; ++k) {
    double a = k == 0 ? 0.25 : std::sqrt(2.0) / 4.0;
    for (int n = 0; n < 16; ++n)
      table[k][n] = static_cast<float>(scale * kQelDctWeights[k] * a * std::cos((2 * n + 1) * k * pi / 32.0));
  }
}

void QelDctStreamReader::begin(const uint8_t* data, uint32_t size) {
  mInflate.begin(data, size);
  mBitPos = 0;
  mBitsAvailable = 0;
}

bool QelDctStreamReader::refill() {
  mBitsAvailable = mInflate.read(mWindow, kQelDctReaderWindow) * 8;
  mBitPos = 0;
  return mBitsAvailable != 0;
}

bool QelSoundCodecDecoderDCT::setup(const uint8_t* part, uint32_t partSize) {
  mPart = part;
  mPartSize = partSize;
  mWideRun = chooseWideRun();
  mValid = false;
  mTotalFrames = 0;
  mHeadFailure = {};
  QelByteReader file(part, partSize);
  QelByteReader head = file.sub(0, kQelDctHeadSize, "dct head");
  if (!file.ok()) {
    qelSoundNoteFailure(mHeadFailure, QelSoundFileError::Truncated, file);
  } else {
    mBands = head.u8(5, "dct bands");
    mChannels = head.u8(6, "dct channels");
    if (mBands > kQelDctMaxBands || mChannels < 1 || mChannels > kQelDctMaxChannels) {
      head.fail(mBands > kQelDctMaxBands ? 5 : 6, mBands > kQelDctMaxBands ? "dct bands" : "dct channels");
      qelSoundNoteFailure(mHeadFailure, QelSoundFileError::Unsupported, head);
    } else {
      mValid = true;
      mTotalFrames = head.u32(8, "dct frames");
      qelBuildDctTable(head.u8(4, "dct scale"), mTable);
      for (int i = 0; i < 32; ++i) {
        uint32_t off = head.u32(12 + i * 4, "dct stream offset");
        uint32_t size = head.u32(140 + i * 4, "dct stream size");
        // A stream reaching outside the part is treated as absent.
        if (!file.has(off, size)) off = size = 0;
        mStreamOffset[i] = off;
        mStreamSize[i] = size;
      }
      uint32_t sideOff = head.u32(268, "dct side offset");
      uint32_t sideSize = head.u32(272, "dct side size");
      if (!file.has(sideOff, sideSize)) sideOff = sideSize = 0;
      mSide = part + sideOff;
      mSideBytes = sideSize;
    }
  }
  rewind();
  return mValid;
}

bool QelSoundCodecDecoderDCT::streamDamaged() const {
  if (!mValid) return false;
  for (uint32_t c = 0; c < mChannels; ++c)
    for (uint32_t b = 0; b < mBands; ++b)
      if (mReaders[c][b].damaged()) return true;
  return false;
}

void QelSoundCodecDecoderDCT::rewind() {
  mExhausted = !mValid;
  if (mValid) {
    for (uint32_t c = 0; c < mChannels; ++c)
      for (uint32_t b = 0; b < mBands; ++b) {
        uint32_t i = c * 16 + b;
        mReaders[c][b].begin(mStreamSize[i] ? mPart + mStreamOffset[i] : nullptr, mStreamSize[i]);
      }
  }
  mSideBit = 0;
  std::memset(mHistory, 0, sizeof(mHistory));
  mDelivered = 0;
  mBlockCounter = 0;
  mStepBlocks = 0;
}

uint32_t QelSoundCodecDecoderDCT::blocksInStep() {
  const uint32_t pos = mReaders[0][0].bitPos();
  uint32_t end = mReaders[0][0].bitsAvailable();
  for (uint32_t c = 0; c < mChannels; ++c)
    for (uint32_t b = 0; b < mBands; ++b) {
      if (mReaders[c][b].bitPos() != pos) return 0;
      end = std::min(end, mReaders[c][b].bitsAvailable());
    }
  mStepPos = pos;
  return end > pos ? (end - pos) / 4 : 0;
}

namespace {
#if !QEL_DCT_SSE2
// Rounds to the nearest integer, halves away from zero, and wraps to 16 bits.
// In double precision x ± 0.5 is exact for every float sum the table can
// produce, so truncating it rounds exactly, without a branch.
inline int16_t roundToSample(float x) {
  const double d = static_cast<double>(x);
  return static_cast<int16_t>(static_cast<int64_t>(d + std::copysign(0.5, d)));
}
#else
// Rounds four lanes to the nearest integer, halves away from zero, kept in
// 32 bits. The fraction x - trunc(x) is exact in float, so comparing it with
// ±0.5 rounds exactly. Every sum fits 32 bits: 16-bit coefficients times a
// row of at most 255 × (4/4 + 297 × sqrt(2)/4) stay below 2^30.
inline __m128i roundLanes(__m128 x) {
  const __m128i t = _mm_cvttps_epi32(x);
  const __m128 frac = _mm_sub_ps(x, _mm_cvtepi32_ps(t));
  const __m128i up = _mm_castps_si128(_mm_cmpge_ps(frac, _mm_set1_ps(0.5f)));
  const __m128i down = _mm_castps_si128(_mm_cmple_ps(frac, _mm_set1_ps(-0.5f)));
  return _mm_add_epi32(_mm_sub_epi32(t, up), down);  // masks are -1 where set
}

// Low 16 bits of each 32-bit lane, packed without saturation.
inline __m128i wrapPack(__m128i a, __m128i b) {
  return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16), _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
}
#endif

// The block's samples from each channel's 16 sums: rounded, wrapped, and for
// two channels stored as their sum and difference.
void emitBlock(const float x[2][16], uint32_t channels, int16_t* out) {
#if QEL_DCT_SSE2
  __m128i* dst = reinterpret_cast<__m128i*>(out);
  if (channels == 2) {
    for (int i = 0; i < 16; i += 8) {
      const __m128i a0 = roundLanes(_mm_load_ps(x[0] + i)), a1 = roundLanes(_mm_load_ps(x[0] + i + 4));
      const __m128i b0 = roundLanes(_mm_load_ps(x[1] + i)), b1 = roundLanes(_mm_load_ps(x[1] + i + 4));
      // 16-bit sums and differences wrap just as the 32-bit ones do.
      const __m128i sum = wrapPack(_mm_add_epi32(a0, b0), _mm_add_epi32(a1, b1));
      const __m128i diff = wrapPack(_mm_sub_epi32(a0, b0), _mm_sub_epi32(a1, b1));
      _mm_storeu_si128(dst++, _mm_unpacklo_epi16(sum, diff));
      _mm_storeu_si128(dst++, _mm_unpackhi_epi16(sum, diff));
    }
  } else {
    for (int i = 0; i < 16; i += 8)
      _mm_storeu_si128(dst++, wrapPack(roundLanes(_mm_load_ps(x[0] + i)), roundLanes(_mm_load_ps(x[0] + i + 4))));
  }
#else
  if (channels == 2) {
    for (uint32_t n = 0; n < 16; ++n) {
      const int16_t x0 = roundToSample(x[0][n]);
      const int16_t x1 = roundToSample(x[1][n]);
      out[n * 2] = static_cast<int16_t>(x0 + x1);
      out[n * 2 + 1] = static_cast<int16_t>(x0 - x1);
    }
  } else {
    for (uint32_t n = 0; n < 16; ++n) out[n] = roundToSample(x[0][n]);
  }
#endif
}

// Every synthesis sums each sample's products in band order, in float and
// without fused multiply-adds, so all of them give the same samples.
void synthesizePortable(const float (*table)[16], const float (*coef)[16], uint32_t bands, uint32_t channels,
                        int16_t* out) {
  alignas(16) float x[2][16];
  for (uint32_t c = 0; c < channels; ++c) {
#if QEL_DCT_SSE2
    // Four lanes of samples per register.
    __m128 a0 = _mm_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
    for (uint32_t k = 0; k < bands; ++k) {
      const __m128 ck = _mm_set1_ps(coef[c][k]);
      const float* row = table[k];
      a0 = _mm_add_ps(a0, _mm_mul_ps(ck, _mm_loadu_ps(row)));
      a1 = _mm_add_ps(a1, _mm_mul_ps(ck, _mm_loadu_ps(row + 4)));
      a2 = _mm_add_ps(a2, _mm_mul_ps(ck, _mm_loadu_ps(row + 8)));
      a3 = _mm_add_ps(a3, _mm_mul_ps(ck, _mm_loadu_ps(row + 12)));
    }
    _mm_store_ps(x[c], a0);
    _mm_store_ps(x[c] + 4, a1);
    _mm_store_ps(x[c] + 8, a2);
    _mm_store_ps(x[c] + 12, a3);
#else
    float acc[16] = {};
    for (uint32_t k = 0; k < bands; ++k)
      for (uint32_t n = 0; n < 16; ++n) acc[n] += coef[c][k] * table[k][n];
    std::memcpy(x[c], acc, sizeof acc);
#endif
  }
  emitBlock(x, channels, out);
}

// How each 4-bit symbol reads its side bits and turns them into a residual.
struct QelDctSymbolCode {
  uint32_t count;  // side bits
  uint32_t mask;
  int32_t half;    // values below stand for value - full
  int32_t full;
  int32_t negate;  // -1: the value is negated (symbol 0)
};

constexpr auto kSymbolCodes = [] {
  std::array<QelDctSymbolCode, 16> t{};
  t[0] = {1, 1, 0, 0, -1};
  for (uint32_t e = 1; e < 16; ++e)
    t[e] = {e, (1u << e) - 1, int32_t(1) << (e - 1), int32_t(1) << e, 0};
  return t;
}();

// The side-bit word starting at byte `at`; bytes past the stream read as zero,
// which are the bits that follow its end.
inline uint32_t sideWordChecked(const uint8_t* side, uint64_t bytes, uint64_t at) {
  uint32_t w = 0;
  if (at + 4 <= bytes) {
    std::memcpy(&w, side + at, 4);
    return w;
  }
  for (uint32_t i = 0; i < 4 && at + i < bytes; ++i) w |= static_cast<uint32_t>(side[at + i]) << (8 * i);
  return w;
}

static_assert(std::endian::native == std::endian::little, "side bits are read as little-endian words");

// One channel's row: residuals, then coefficient = 2 × previous − the one
// before + residual (16-bit arithmetic), kept in the history and as floats
// for synthesis. Symbol 0 carries one bit: 0 or -1; symbol e carries e bits,
// the upper half of the values standing for themselves and the lower half
// for themselves minus 2^e. Each value is read at its own bit position, so
// only the running position chains from one band to the next, and the
// values are worked out in arithmetic rather than branches: the symbols
// follow the signal. Bands not in use keep coefficients of zero.
template <bool kChecked, typename SymbolOf>
inline void readRow(const uint8_t* side, uint64_t bytes, uint64_t& bitPos, SymbolOf symbolOf, uint32_t bands,
                    int16_t* cur, const int16_t* h1, const int16_t* h2, float* coef) {
  uint64_t pos = bitPos;
  for (uint32_t k = 0; k < bands; ++k) {
    const QelDctSymbolCode& code = kSymbolCodes[symbolOf(k)];
    uint32_t w;
    if constexpr (kChecked) {
      w = sideWordChecked(side, bytes, pos >> 3);
    } else {
      std::memcpy(&w, side + (pos >> 3), 4);
    }
    // At most 7 bits of offset and 15 of value: they lie inside the word.
    const int32_t v = static_cast<int32_t>((w >> (pos & 7)) & code.mask);
    pos += code.count;
    const int32_t below = -static_cast<int32_t>(static_cast<uint32_t>(v - code.half) >> 31);
    const int32_t r = ((v ^ code.negate) - code.negate) - (code.full & below);
    const int16_t c = static_cast<int16_t>(2 * h1[k] - h2[k] + r);
    cur[k] = c;
    coef[k] = c;
  }
  bitPos = pos;
}
}  // namespace


namespace {
std::atomic<QelDctPath> sPathLimit{QelDctPath::Avx2};
}  // namespace

QelDctPath qelDctWidestPath() {
#if QEL_DCT_X86_DISPATCH
  if (__builtin_cpu_supports("avx2")) return QelDctPath::Avx2;
#endif
  return QelDctPath::Portable;
}

void qelDctLimitPath(QelDctPath widest) { sPathLimit.store(widest); }

QelDctWideRunFn QelSoundCodecDecoderDCT::chooseWideRun() {
  const QelDctPath path = std::min(qelDctWidestPath(), sPathLimit.load());
#if QEL_DCT_X86_DISPATCH
  if (path == QelDctPath::Avx2) return &qelDctDecodeRunAvx2;
#endif
  (void)path;
  return nullptr;
}

#if QEL_DCT_X86_DISPATCH
namespace {
// Transposes 16 rows of 16 bytes: out[j] byte k = in[k] byte j.
void transpose16x16(const __m128i in[16], __m128i out[16]) {
  __m128i a[16], b[16], c[16];
  // Rows 2i, 2i + 1 interleaved: columns 0-7 at a[2i], 8-15 at a[2i + 1].
  for (int i = 0; i < 8; ++i) {
    a[2 * i] = _mm_unpacklo_epi8(in[2 * i], in[2 * i + 1]);
    a[2 * i + 1] = _mm_unpackhi_epi8(in[2 * i], in[2 * i + 1]);
  }
  // Rows 4q .. 4q + 3, columns 4h .. 4h + 3 at b[4q + h].
  for (int q = 0; q < 4; ++q) {
    b[4 * q] = _mm_unpacklo_epi16(a[4 * q], a[4 * q + 2]);
    b[4 * q + 1] = _mm_unpackhi_epi16(a[4 * q], a[4 * q + 2]);
    b[4 * q + 2] = _mm_unpacklo_epi16(a[4 * q + 1], a[4 * q + 3]);
    b[4 * q + 3] = _mm_unpackhi_epi16(a[4 * q + 1], a[4 * q + 3]);
  }
  // Rows 8o .. 8o + 7, columns 2p, 2p + 1 at c[8o + p].
  for (int o = 0; o < 2; ++o)
    for (int h = 0; h < 4; ++h) {
      c[8 * o + 2 * h] = _mm_unpacklo_epi32(b[8 * o + h], b[8 * o + 4 + h]);
      c[8 * o + 2 * h + 1] = _mm_unpackhi_epi32(b[8 * o + h], b[8 * o + 4 + h]);
    }
  for (int p = 0; p < 8; ++p) {
    out[2 * p] = _mm_unpacklo_epi64(c[p], c[8 + p]);
    out[2 * p + 1] = _mm_unpackhi_epi64(c[p], c[8 + p]);
  }
}
}  // namespace
#endif

void QelSoundCodecDecoderDCT::startStep() {
  mStepBlocks = blocksInStep();
  if (mStepBlocks == 0 || mWideRun == nullptr) return;
  // The wide path reads one row per block: lay the windows side by side.
  // Bands not in use read as zero.
#if QEL_DCT_X86_DISPATCH
  const uint32_t from = mStepPos >> 3;
  const uint32_t to = (mStepPos + 4 * mStepBlocks + 7) >> 3;
  // Sixteen bytes of each window at a time; a window's last sixteen end at
  // its end, and rows past the step are never read.
  for (uint32_t c = 0; c < mChannels; ++c)
    for (uint32_t j = from & ~15u; j < to; j += 16) {
      __m128i in[16], out[16];
      for (uint32_t k = 0; k < kQelDctMaxBands; ++k)
        in[k] = k < mBands ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(mReaders[c][k].window() + j))
                           : _mm_setzero_si128();
      transpose16x16(in, out);
      for (uint32_t i = 0; i < 16; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&mRows[j + i][c * kQelDctMaxBands]), out[i]);
    }
#endif
}

void QelSoundCodecDecoderDCT::leaveStepBlocks(uint32_t blocks) {
  mStepPos += 4 * blocks;
  mStepBlocks -= blocks;
  // The readers take the shared position back when the run ends.
  if (mStepBlocks == 0)
    for (uint32_t c = 0; c < mChannels; ++c)
      for (uint32_t k = 0; k < mBands; ++k) mReaders[c][k].setBitPos(mStepPos);
}

bool QelSoundCodecDecoderDCT::decodeBlock(int16_t* out) {
  const uint32_t cur = mBlockCounter & 3;
  const uint32_t prev = (mBlockCounter + 3) & 3;
  const uint32_t prev2 = (mBlockCounter + 2) & 3;
  const uint32_t bands = mBands;
  if (mStepBlocks == 0 && bands != 0) startStep();
  // In step, every stream's symbol sits at one position; otherwise each
  // reader checks and inflates its own window.
  const bool inStep = mStepBlocks != 0;
  const uint32_t stepPos = mStepPos;
  if (inStep) leaveStepBlocks(1);
  alignas(16) float coef[2][16];
  for (uint32_t c = 0; c < mChannels; ++c) {
    const QelDctStreamReader* readers = mReaders[c];
    int16_t* row[3] = {mHistory[c][cur], mHistory[c][prev], mHistory[c][prev2]};
    if (!inStep) {
      uint8_t symbols[16];
      for (uint32_t k = 0; k < bands; ++k)
        if (!mReaders[c][k].next(symbols[k])) return false;
      auto listed = [&symbols](uint32_t k) { return symbols[k]; };
      readRow<true>(mSide, mSideBytes, mSideBit, listed, bands, row[0], row[1], row[2], coef[c]);
      continue;
    }
    // In step the symbols are read where they lie, in the same loop. A row
    // takes at most 16 × 15 bits: with 30 bytes and a word ahead, no read in
    // it can pass the end.
    auto inPlace = [readers, stepPos](uint32_t k) { return readers[k].symbolAt(stepPos); };
    if ((mSideBit >> 3) + 34 <= mSideBytes)
      readRow<false>(mSide, mSideBytes, mSideBit, inPlace, bands, row[0], row[1], row[2], coef[c]);
    else
      readRow<true>(mSide, mSideBytes, mSideBit, inPlace, bands, row[0], row[1], row[2], coef[c]);
  }
  mBlockCounter = (mBlockCounter + 1) & 3;
  synthesizePortable(mTable, coef, bands, mChannels, out);
  return true;
}

uint32_t QelSoundCodecDecoderDCT::decodeBlocks(int16_t* out, uint32_t blocks) {
  if (mWideRun != nullptr && mBands != 0) {
    if (mStepBlocks == 0) {
      // Windows used up are inflated now rather than one by one as the
      // block reads them, so that the block can be decoded in step too.
      for (uint32_t c = 0; c < mChannels; ++c)
        for (uint32_t k = 0; k < mBands; ++k) mReaders[c][k].fill();
      startStep();
    }
    if (mStepBlocks != 0) {
      QelDctRun run{.rows = mRows, .stepPos = mStepPos, .blocks = std::min(blocks, mStepBlocks), .bands = mBands,
                    .channels = mChannels, .side = mSide, .sideBytes = mSideBytes, .sideBit = mSideBit,
                    .history = mHistory, .counter = mBlockCounter, .table = mTable, .out = out};
      const uint32_t done = mWideRun(run);
      if (done != 0) {
        leaveStepBlocks(done);
        mSideBit = run.sideBit;
        mBlockCounter = run.counter;
        return done;
      }
    }
  }
  return decodeBlock(out) ? 1 : 0;
}

bool QelSoundCodecDecoderDCT::decode(int16_t* out, uint32_t wanted, uint32_t& produced) {
  produced = 0;
  if (mExhausted) return true;
  wanted = std::min(wanted, mTotalFrames - std::min(mDelivered, mTotalFrames));
  while (produced < wanted) {
    uint32_t inBlock = mDelivered % kQelDctBlockFrames;
    if (inBlock == 0 && wanted - produced >= kQelDctBlockFrames) {
      // Whole blocks go straight to the caller.
      const uint32_t done = decodeBlocks(out + produced * mChannels, (wanted - produced) / kQelDctBlockFrames);
      if (done == 0) {
        mExhausted = true;
        return true;
      }
      mDelivered += done * kQelDctBlockFrames;
      produced += done * kQelDctBlockFrames;
      continue;
    }
    if (inBlock == 0 && !decodeBlock(mBlock)) {
      // A symbol stream ended before the part's frame count: end the part.
      mExhausted = true;
      return true;
    }
    uint32_t n = std::min(kQelDctBlockFrames - inBlock, wanted - produced);
    std::memcpy(out + produced * mChannels, mBlock + inBlock * mChannels, n * mChannels * sizeof(int16_t));
    mDelivered += n;
    produced += n;
  }
  return mDelivered >= mTotalFrames;
}
