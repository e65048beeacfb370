#include "engine/platform/sound/QelSoundCodec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <zlib.h>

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
}

namespace {
// Rounds to the nearest integer, halves away from zero, and wraps to 16 bits.
// In double precision x ± 0.5 is exact for every float sum the table can
// produce, so truncating it rounds exactly, without a branch.
inline int16_t roundToSample(float x) {
  const double d = static_cast<double>(x);
  return static_cast<int16_t>(static_cast<int64_t>(d + std::copysign(0.5, d)));
}
}  // namespace

static_assert(std::endian::native == std::endian::little, "side bits are read as little-endian words");

void QelSoundCodecDecoderDCT::refillSide() {
  if (mSideBytes - mSideNext >= 8) {
    uint64_t word;
    std::memcpy(&word, mSide + mSideNext, 8);
    mSideBuf |= word << mSideBufBits;
    const uint32_t taken = (63 - mSideBufBits) >> 3;
    mSideNext += taken;
    mSideBufBits += taken * 8;
    return;
  }
  while (mSideBufBits <= 56 && mSideNext < mSideBytes) {
    mSideBuf |= static_cast<uint64_t>(mSide[mSideNext++]) << mSideBufBits;
    mSideBufBits += 8;
  }
}

bool QelSoundCodecDecoderDCT::decodeBlock() {
  const uint32_t cur = mBlockCounter & 3;
  const uint32_t prev = (mBlockCounter + 3) & 3;
  const uint32_t prev2 = (mBlockCounter + 2) & 3;
  float x[2][16];
  for (uint32_t c = 0; c < mChannels; ++c) {
    int16_t* coef = mHistory[c][cur];
    for (uint32_t k = 0; k < mBands; ++k) {
      uint8_t e;
      if (!mReaders[c][k].next(e)) return false;
      // Symbol 0 carries one bit: 0 or -1; symbol e carries e bits.
      const int32_t v = static_cast<int32_t>(sideBits(e ? e : 1));
      const int32_t full = 1 << e;
      const int32_t r = e == 0 ? -v : (v >= (full >> 1) ? v : v - full);
      coef[k] = static_cast<int16_t>(2 * mHistory[c][prev][k] - mHistory[c][prev2][k] + r);
    }
    for (uint32_t k = mBands; k < 16; ++k) coef[k] = 0;
    // Sums in band order for every sample; a local accumulator stays in
    // registers across the bands.
    float acc[16] = {};
    for (uint32_t k = 0; k < mBands; ++k) {
      const float ck = coef[k];
      const float* row = mTable[k];
      for (uint32_t n = 0; n < 16; ++n) acc[n] += ck * row[n];
    }
    std::memcpy(x[c & 1], acc, sizeof acc);  // c < 2: the head was checked
  }
  mBlockCounter = (mBlockCounter + 1) & 3;
  if (mChannels == 2) {
    for (uint32_t n = 0; n < 16; ++n) {
      const int16_t x0 = roundToSample(x[0][n]);
      const int16_t x1 = roundToSample(x[1][n]);
      mBlock[n * 2] = static_cast<int16_t>(x0 + x1);
      mBlock[n * 2 + 1] = static_cast<int16_t>(x0 - x1);
    }
  } else {
    for (uint32_t n = 0; n < 16; ++n) mBlock[n] = roundToSample(x[0][n]);
  }
  return true;
}

bool QelSoundCodecDecoderDCT::decode(int16_t* out, uint32_t wanted, uint32_t& produced) {
  produced = 0;
  if (mExhausted) return true;
  wanted = std::min(wanted, mTotalFrames - std::min(mDelivered, mTotalFrames));
  while (produced < wanted) {
    uint32_t inBlock = mDelivered % kQelDctBlockFrames;
    if (inBlock == 0 && !decodeBlock()) {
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
