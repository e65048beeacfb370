#pragma once
// The two streamed-audio codecs of sound cues. Both pull their bytes from
// zlib streams inflated in small windows while decoding, so a part is never
// inflated whole and working memory per decoder is fixed.
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/platform/sound/QelSoundFormat.h"

// One zlib stream read through a fixed window. Every stored stream starts
// with a 4-byte value that readers skip.
class QelSoundInflate {
 public:
  QelSoundInflate();
  ~QelSoundInflate();
  QelSoundInflate(const QelSoundInflate&) = delete;
  QelSoundInflate& operator=(const QelSoundInflate&) = delete;

  // Ends any running stream and starts one over [data, data + size).
  void begin(const uint8_t* data, uint32_t size);
  void end();
  // Inflates up to `capacity` bytes; 0 when the stream has nothing more.
  uint32_t read(uint8_t* out, uint32_t capacity);
  // True once the stream broke off: a head zlib refuses, data that is not
  // deflate data, or data that ends before the stream's end mark.
  bool damaged() const;

 private:
  struct State;
  std::unique_ptr<State> mState;
};

class QelSoundCodecDecoderBase {
 public:
  virtual ~QelSoundCodecDecoderBase() = default;
  // Writes at most `wanted` frames of interleaved 16-bit PCM; true once the
  // part's last frame has been produced.
  virtual bool decode(int16_t* out, uint32_t wanted, uint32_t& produced) = 0;
  virtual void rewind() = 0;
  // True when a compressed stream of the part broke off (see QelSoundInflate).
  virtual bool streamDamaged() const = 0;
};

// Blocks of bit-packed values scaled between a per-block minimum and maximum.
class QelSoundCodecDecoderRange : public QelSoundCodecDecoderBase {
 public:
  static constexpr uint32_t kWindowBytes = 2048;

  // Settings from the cue record; rewinds. A zero block size or a channel
  // count other than 1 or 2 leaves a decoder that delivers nothing.
  void setup(const uint8_t* data, uint32_t size, uint32_t totalFrames, uint32_t framesPerBlock,
             uint32_t bitsPerSample, uint32_t channels) {
    mStream.setup(data, size, totalFrames, framesPerBlock, bitsPerSample, channels);
  }
  bool decode(int16_t* out, uint32_t wanted, uint32_t& produced) override {
    return mStream.decode(out, wanted, produced);
  }
  void rewind() override { mStream.rewind(); }
  bool streamDamaged() const override { return mStream.mInflate.damaged(); }

 private:
  // The part and how far it has been read. The per-sample loop touches this
  // state on every value; kept apart from the polymorphic decoder, it is
  // reached without a dynamic type check each time in checked builds.
  struct Stream {
    void setup(const uint8_t* data, uint32_t size, uint32_t totalFrames, uint32_t framesPerBlock,
               uint32_t bitsPerSample, uint32_t channels);
    bool decode(int16_t* out, uint32_t wanted, uint32_t& produced);
    void rewind();
    bool fetchByte(uint8_t& b);
    uint32_t readBits(uint32_t width);

    const uint8_t* mData = nullptr;
    uint32_t mSize = 0;
    uint32_t mTotalFrames = 0;
    uint32_t mFramesPerBlock = 0;
    uint32_t mBitsPerSample = 16;
    uint32_t mChannels = 1;
    bool mValid = false;
    bool mExhausted = false;
    QelSoundInflate mInflate;
    uint8_t mWindow[kWindowBytes];
    uint32_t mWindowFill = 0;
    uint32_t mWindowPos = 0;
    uint32_t mFramesDone = 0;
    uint32_t mFramesLeftInBlock = 0;
    uint32_t mBitPos = 0;  // bits of mCurByte already used; 8 = need a new byte
    uint8_t mCurByte = 0;
    int32_t mMin[2] = {};
    int32_t mMax[2] = {};
    uint32_t mWidth[2] = {};
  };
  Stream mStream;
};

// Sixteen-frame blocks of DCT coefficients with second-order prediction;
// residuals are coded as 4-bit magnitude classes plus raw side bits.
constexpr uint32_t kQelDctHeadSize = 276;
constexpr uint32_t kQelDctMaxBands = 16;
constexpr uint32_t kQelDctMaxChannels = 2;
constexpr uint32_t kQelDctBlockFrames = 16;
constexpr uint32_t kQelDctReaderWindow = 256;
extern const uint8_t kQelDctWeights[16];

// Reconstruction basis: T[k][n] = scale * w[k] * a[k] * cos((2n + 1) k pi / 32).
void qelBuildDctTable(uint8_t scale, float table[16][16]);

class QelDctStreamReader {
 public:
  void begin(const uint8_t* data, uint32_t size);
  // Inflates the next window once this one is used up; false when the
  // stream has nothing more.
  bool fill() { return mBitPos < mBitsAvailable || refill(); }
  // The next 4-bit symbol, low nibble first; false when the stream is used up.
  bool next(uint8_t& symbol) {
    if (mBitPos >= mBitsAvailable && !refill()) return false;
    symbol = static_cast<uint8_t>((mWindow[mBitPos >> 3] >> (mBitPos & 4)) & 0x0F);
    mBitPos += 4;
    return true;
  }
  // Symbols held in the window, read or not yet.
  uint32_t bitPos() const { return mBitPos; }
  uint32_t bitsAvailable() const { return mBitsAvailable; }
  // The symbol at `bitPos` within the window, unchecked: the caller has
  // made sure it lies inside what was inflated.
  uint8_t symbolAt(uint32_t bitPos) const { return static_cast<uint8_t>((mWindow[bitPos >> 3] >> (bitPos & 4)) & 0x0F); }
  void setBitPos(uint32_t bitPos) { mBitPos = bitPos; }
  const uint8_t* window() const { return mWindow; }
  bool damaged() const { return mInflate.damaged(); }

 private:
  bool refill();
  QelSoundInflate mInflate;
  uint8_t mWindow[kQelDctReaderWindow] = {};
  uint32_t mBitPos = 0;
  uint32_t mBitsAvailable = 0;
};

// Decodes a run of blocks whose streams are all in step with the
// processor's wider vector instructions; returns the blocks decoded
// (QelSoundDctRun.h).
struct QelDctRun;
using QelDctWideRunFn = uint32_t (*)(QelDctRun& run);

// How blocks in step are decoded: the portable path, or 256-bit vectors
// where the processor has them. Both give the same samples; decoders take
// the widest the processor has, up to a limit that tests lower to compare.
enum class QelDctPath : uint8_t { Portable, Avx2 };
QelDctPath qelDctWidestPath();
// For decoders set up from now on.
void qelDctLimitPath(QelDctPath widest);

class QelSoundCodecDecoderDCT : public QelSoundCodecDecoderBase {
 public:
  // Binds the part (its head and streams) and rewinds; false when the head
  // is short or its band or channel count exceeds the decoder's tables.
  bool setup(const uint8_t* part, uint32_t partSize);
  bool decode(int16_t* out, uint32_t wanted, uint32_t& produced) override;
  void rewind() override;
  bool streamDamaged() const override;
  uint32_t totalFrames() const { return mTotalFrames; }
  uint32_t channels() const { return mChannels; }
  // Why the last setup refused the head; empty while valid.
  const QelSoundLoadFailure& headFailure() const { return mHeadFailure; }

 private:
  // Decodes the next block into `out` (16 frames); false when a symbol
  // stream has ended.
  bool decodeBlock(int16_t* out);
  // Counts the blocks every reader can serve from its window at one shared
  // position; 0 when they are not in step or one needs inflating.
  uint32_t blocksInStep();
  // Up to `blocks` whole blocks into `out`; the count decoded, 0 when a
  // symbol stream has ended.
  uint32_t decodeBlocks(int16_t* out, uint32_t blocks);
  // Finds the blocks in step and, for the wide path, lays out their rows.
  void startStep();
  // Moves the shared position past blocks decoded in step.
  void leaveStepBlocks(uint32_t blocks);
  static QelDctWideRunFn chooseWideRun();

 private:
  const uint8_t* mPart = nullptr;
  uint32_t mPartSize = 0;
  bool mValid = false;
  bool mExhausted = false;
  QelSoundLoadFailure mHeadFailure;
  uint32_t mBands = 0;
  uint32_t mChannels = 1;
  uint32_t mTotalFrames = 0;
  uint32_t mStreamOffset[32] = {};
  uint32_t mStreamSize[32] = {};
  const uint8_t* mSide = nullptr;
  uint32_t mSideBytes = 0;
  uint64_t mSideBit = 0;  // next side bit to read, least significant first
  QelDctStreamReader mReaders[kQelDctMaxChannels][kQelDctMaxBands];
  alignas(32) int16_t mHistory[kQelDctMaxChannels][4][16] = {};
  uint32_t mBlockCounter = 0;
  // Blocks left that read every stream at mStepPos without checks; the
  // readers' own positions are stale while it is not 0.
  uint32_t mStepBlocks = 0;
  uint32_t mStepPos = 0;
  uint32_t mDelivered = 0;
  int16_t mBlock[kQelDctBlockFrames * 2] = {};
  alignas(32) float mTable[16][16] = {};
  QelDctWideRunFn mWideRun = nullptr;
  // The in-step windows side by side for the wide path: byte j of stream
  // (c, b) at mRows[j][c * 16 + b].
  alignas(32) uint8_t mRows[kQelDctReaderWindow][kQelDctMaxChannels * kQelDctMaxBands] = {};
};
