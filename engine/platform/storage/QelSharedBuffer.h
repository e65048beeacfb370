#pragma once
// Reference-counted byte arrays: the unit in which bytes pass between reader
// threads, loaders, resources and the graphics engine.
#include <cstddef>
#include <cstdint>

#include "engine/core/object/QelSharedInstance.h"

class QelSharedBufferBase {
 public:
  explicit QelSharedBufferBase(int32_t size);
  virtual ~QelSharedBufferBase();
  QelSharedBufferBase(const QelSharedBufferBase&) = delete;
  QelSharedBufferBase& operator=(const QelSharedBufferBase&) = delete;

  uint8_t* data() const { return mData; }
  int32_t size() const { return mSize; }

 protected:
  uint8_t* mData;
  int32_t mSize;
};

// The bytes are not initialised; whoever creates a buffer fills it.
class QelSharedBuffer : public QelSharedBufferBase, public QelTSharedInstanceAtomic<QelSharedBuffer> {
 public:
  using SPtr = QelTSharedPointer<QelSharedBuffer>;
  explicit QelSharedBuffer(int32_t size) : QelSharedBufferBase(size < 0 ? 0 : size) {}
};

// Why a block or a compressed file could not be inflated.
enum class QelInflateError : uint8_t {
  kNone,
  kTooShort,      // fewer bytes than the 4-byte size field
  kTooLarge,      // the announced size cannot come from input this short
  kBadStream,     // not a valid zlib stream (or its check value is wrong)
  kSizeMismatch,  // the stream ends before, or goes on after, the announced size
};

// Size-prefixed zlib blocks: u32 little-endian uncompressed size, then a zlib
// stream (RFC 1950).
inline constexpr uint32_t kQelBlockHeaderSize = 4;

// The largest size a zlib stream of `compressedBytes` bytes can inflate to
// (deflate cannot expand beyond 1032:1), so a lying size field never makes
// us allocate more than the input could ever fill.
uint64_t qelInflateBound(uint64_t compressedBytes);

// Inflates one size-prefixed block into a new buffer held by `out`. On any
// failure `out` is emptied and the reason returned.
QelInflateError inflateSharedBuffer(QelSharedBuffer::SPtr& out, const uint8_t* block, size_t length);

struct z_stream_s;

// An inflate that can be fed its input piece by piece into a fixed output
// buffer; both the one-call block form and the storage engine's chunked stage
// use it, so they give the same bytes and the same verdicts.
class QelBlockInflater {
 public:
  enum class State : uint8_t { kNeedInput, kDone, kFailed };

  QelBlockInflater();
  ~QelBlockInflater();
  QelBlockInflater(const QelBlockInflater&) = delete;
  QelBlockInflater& operator=(const QelBlockInflater&) = delete;

  // Output buffer of exactly the announced size.
  bool begin(uint8_t* out, uint32_t outSize);
  // Feeds the next `n` input bytes (earlier bytes must stay valid until fed
  // through). `last` says no input follows; the state is then final.
  State feed(const uint8_t* in, uint32_t n, bool last);
  QelInflateError error() const { return mError; }

 private:
  z_stream_s* mStream = nullptr;
  bool mInitialised = false;
  State mState = State::kNeedInput;
  QelInflateError mError = QelInflateError::kNone;
  uint8_t mSink = 0;
};
