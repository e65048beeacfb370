#include "engine/platform/sound/QelSoundCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#define QEL_DCT_SSE2 1
#else
#define QEL_DCT_SSE2 0
#endif

// ---------------------------------------------------------------- inflate

struct QelSoundInflate::State {
  z_stream z{};
  bool initialised = false;  // zlib's state and window are allocated
  bool finished = true;
};

QelSoundInflate::QelSoundInflate() : mState(std::make_unique<State>()) {}

QelSoundInflate::~QelSoundInflate() {
  if (mState->initialised) inflateEnd(&mState->z);
}

void QelSoundInflate::end() { mState->finished = true; }

void QelSoundInflate::begin(const uint8_t* data, uint32_t size) {
  // A restart reuses zlib's state and window: parts loop often, and a fresh
  // state per stream would allocate 40 KB each time.
  mState->finished = true;
  if (data == nullptr || size <= 4) return;
  if (mState->initialised) {
    if (inflateReset(&mState->z) != Z_OK) return;
  } else {
    mState->z = z_stream{};
    if (inflateInit(&mState->z) != Z_OK) return;
    mState->initialised = true;
  }
  mState->z.next_in = const_cast<Bytef*>(data + 4);
  mState->z.avail_in = size - 4;
  mState->finished = false;
}

uint32_t QelSoundInflate::read(uint8_t* out, uint32_t capacity) {
  if (mState->finished || capacity == 0) return 0;
  mState->z.next_out = out;
  mState->z.avail_out = capacity;
  int rc = inflate(&mState->z, Z_NO_FLUSH);
  uint32_t got = capacity - mState->z.avail_out;
  // Any state other than progress means no further bytes will come.
  if (rc != Z_OK) mState->finished = true;
  return got;
}

// ---------------------------------------------------------------- range

void QelSoundCodecDecoderRange::setup(const uint8_t* data, uint32_t size, uint32_t totalFrames,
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

void QelSoundCodecDecoderRange::rewind() {
  mInflate.begin(mData, mSize);
  mWindowFill = 0;
  mWindowPos = 0;
  mFramesDone = 0;
  mFramesLeftInBlock = 0;
  mBitPos = 8;
  mExhausted = !mValid;
}

bool QelSoundCodecDecoderRange::fetchByte(uint8_t& b) {
  if (mWindowPos >= mWindowFill) {
    mWindowFill = mInflate.read(mWindow, kWindowBytes);
    mWindowPos = 0;
    if (mWindowFill == 0) return false;
  }
  b = mWindow[mWindowPos++];
  return true;
}

uint32_t QelSoundCodecDecoderRange::readBits(uint32_t width) {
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

bool QelSoundCodecDecoderRange::decode(int16_t* out, uint32_t wanted, uint32_t& produced) {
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

namespace {
uint32_t rd32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
}  // namespace

bool QelSoundCodecDecoderDCT::setup(const uint8_t* part, uint32_t partSize) {
  mPart = part;
  mPartSize = partSize;
  mValid = false;
  mTotalFrames = 0;
  if (part != nullptr && partSize >= kQelDctHeadSize) {
    mBands = part[5];
    mChannels = part[6];
    if (mBands <= kQelDctMaxBands && mChannels >= 1 && mChannels <= kQelDctMaxChannels) {
      mValid = true;
      mTotalFrames = rd32(part + 8);
      qelBuildDctTable(part[4], mTable);
      for (int i = 0; i < 32; ++i) {
        uint32_t off = rd32(part + 12 + i * 4);
        uint32_t size = rd32(part + 140 + i * 4);
        // A stream reaching outside the part is treated as absent.
        if (static_cast<uint64_t>(off) + size > partSize) off = size = 0;
        mStreamOffset[i] = off;
        mStreamSize[i] = size;
      }
      uint32_t sideOff = rd32(part + 268);
      uint32_t sideSize = rd32(part + 272);
      if (static_cast<uint64_t>(sideOff) + sideSize > partSize) sideOff = sideSize = 0;
      mSide = part + sideOff;
      mSideBytes = sideSize;
    }
  }
  rewind();
  return mValid;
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
  mSideNext = 0;
  mSideBuf = 0;
  mSideBufBits = 0;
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
// Rounds to the nearest integer, halves away from zero, and wraps to 16 bits.
// In double precision x ± 0.5 is exact for every float sum the table can
// produce, so truncating it rounds exactly, without a branch.
inline int16_t roundToSample(float x) {
  const double d = static_cast<double>(x);
  return static_cast<int16_t>(static_cast<int64_t>(d + std::copysign(0.5, d)));
}

#if QEL_DCT_SSE2
// The same rounding for four lanes, kept in 32 bits. The fraction x - trunc(x)
// is exact in float, so comparing it with ±0.5 rounds exactly as above. Every
// sum fits 32 bits: 16-bit coefficients times a row of at most
// 255 × (4/4 + 297 × sqrt(2)/4) stay below 2^30.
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
}  // namespace

static_assert(std::endian::native == std::endian::little, "side bits are read as little-endian words");

namespace {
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
}  // namespace

inline void QelSoundCodecDecoderDCT::refillSide(uint64_t& buf, uint32_t& bits, uint32_t& next) const {
  if (mSideBytes - next >= 8) {
    uint64_t word;
    std::memcpy(&word, mSide + next, 8);
    buf |= word << bits;
    const uint32_t taken = (63 - bits) >> 3;
    next += taken;
    bits += taken * 8;
    return;
  }
  while (bits <= 56 && next < mSideBytes) {
    buf |= static_cast<uint64_t>(mSide[next++]) << bits;
    bits += 8;
  }
  // Past the stream's end the buffer above the bits held is all zero, and
  // those zeros are the bits that follow.
  if (next >= mSideBytes) bits = 64;
}

void QelSoundCodecDecoderDCT::emitBlock(const float x[2][16], int16_t* out) const {
#if QEL_DCT_SSE2
  __m128i* dst = reinterpret_cast<__m128i*>(out);
  if (mChannels == 2) {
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
  return;
#endif
  if (mChannels == 2) {
    for (uint32_t n = 0; n < 16; ++n) {
      const int16_t x0 = roundToSample(x[0][n]);
      const int16_t x1 = roundToSample(x[1][n]);
      out[n * 2] = static_cast<int16_t>(x0 + x1);
      out[n * 2 + 1] = static_cast<int16_t>(x0 - x1);
    }
  } else {
    for (uint32_t n = 0; n < 16; ++n) out[n] = roundToSample(x[0][n]);
  }
}

bool QelSoundCodecDecoderDCT::decodeBlock(int16_t* out) {
  const uint32_t cur = mBlockCounter & 3;
  const uint32_t prev = (mBlockCounter + 3) & 3;
  const uint32_t prev2 = (mBlockCounter + 2) & 3;
  const uint32_t bands = mBands;
  alignas(16) float x[2][16];
  if (mStepBlocks == 0 && bands != 0) mStepBlocks = blocksInStep();
  // In step, every stream's symbol sits at one position; otherwise each
  // reader checks and inflates its own window.
  const bool inStep = mStepBlocks != 0;
  const uint32_t stepPos = mStepPos;
  if (inStep) {
    mStepPos += 4;
    if (--mStepBlocks == 0)
      for (uint32_t c = 0; c < mChannels; ++c)
        for (uint32_t k = 0; k < bands; ++k) mReaders[c][k].setBitPos(mStepPos);
  }
  for (uint32_t c = 0; c < mChannels; ++c) {
    int16_t* coef = mHistory[c][cur];
    const int16_t* h1 = mHistory[c][prev];
    const int16_t* h2 = mHistory[c][prev2];
    // Residuals first: the side bits form one serial chain, and the
    // prediction below then runs over whole rows.
    int32_t r[16];
    QelDctStreamReader* readers = mReaders[c];
    // The bit buffer lives in registers for the whole row.
    uint64_t buf = mSideBuf;
    uint32_t bits = mSideBufBits;
    uint32_t next = mSideNext;
    // Symbol 0 carries one bit: 0 or -1; symbol e carries e bits, the upper
    // half of the values standing for themselves and the lower half for
    // themselves minus 2^e. Worked in arithmetic rather than branches: the
    // symbols follow the signal.
    auto residual = [&](uint8_t e) {
      const QelDctSymbolCode& code = kSymbolCodes[e];
      if (bits < code.count) refillSide(buf, bits, next);
      const int32_t v = static_cast<int32_t>(buf & code.mask);
      buf >>= code.count;
      bits -= code.count;
      const int32_t below = -static_cast<int32_t>(static_cast<uint32_t>(v - code.half) >> 31);
      return ((v ^ code.negate) - code.negate) - (code.full & below);
    };
    if (inStep) {
      for (uint32_t k = 0; k < bands; ++k) r[k] = residual(readers[k].symbolAt(stepPos));
    } else {
      for (uint32_t k = 0; k < bands; ++k) {
        uint8_t e;
        if (!readers[k].next(e)) return false;
        r[k] = residual(e);
      }
    }
    mSideBuf = buf;
    mSideBufBits = bits;
    mSideNext = next;
    for (uint32_t k = 0; k < bands; ++k) coef[k] = static_cast<int16_t>(2 * h1[k] - h2[k] + r[k]);
    for (uint32_t k = bands; k < 16; ++k) coef[k] = 0;
    // Sums in band order for every sample.
    float* sum = x[c & 1];  // c < 2: the head was checked
#if QEL_DCT_SSE2
    // Four lanes of samples per register, each summed in band order as below.
    __m128 a0 = _mm_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
    for (uint32_t k = 0; k < bands; ++k) {
      const __m128 ck = _mm_set1_ps(static_cast<float>(coef[k]));
      const float* row = mTable[k];
      a0 = _mm_add_ps(a0, _mm_mul_ps(ck, _mm_load_ps(row)));
      a1 = _mm_add_ps(a1, _mm_mul_ps(ck, _mm_load_ps(row + 4)));
      a2 = _mm_add_ps(a2, _mm_mul_ps(ck, _mm_load_ps(row + 8)));
      a3 = _mm_add_ps(a3, _mm_mul_ps(ck, _mm_load_ps(row + 12)));
    }
    _mm_store_ps(sum, a0);
    _mm_store_ps(sum + 4, a1);
    _mm_store_ps(sum + 8, a2);
    _mm_store_ps(sum + 12, a3);
#else
    float acc[16] = {};
    for (uint32_t k = 0; k < bands; ++k) {
      const float ck = coef[k];
      const float* row = mTable[k];
      for (uint32_t n = 0; n < 16; ++n) acc[n] += ck * row[n];
    }
    std::memcpy(sum, acc, sizeof acc);
#endif
  }
  mBlockCounter = (mBlockCounter + 1) & 3;
  emitBlock(x, out);
  return true;
}

bool QelSoundCodecDecoderDCT::decode(int16_t* out, uint32_t wanted, uint32_t& produced) {
  produced = 0;
  if (mExhausted) return true;
  wanted = std::min(wanted, mTotalFrames - std::min(mDelivered, mTotalFrames));
  while (produced < wanted) {
    uint32_t inBlock = mDelivered % kQelDctBlockFrames;
    if (inBlock == 0 && wanted - produced >= kQelDctBlockFrames) {
      // A whole block goes straight to the caller.
      if (!decodeBlock(out + produced * mChannels)) {
        mExhausted = true;
        return true;
      }
      mDelivered += kQelDctBlockFrames;
      produced += kQelDctBlockFrames;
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
