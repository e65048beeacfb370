/*
 * Allocates the byte buffers and inflates zlib data into them, accepting only output of exactly
 * the announced size. inflateSharedBuffer() reads the size, bounds it, allocates, then drives a
 * QelBlockInflater until its state is final. The inflater needs a successful begin() before
 * feed(), and once done or failed it ignores further input.
 */
#include "engine/platform/storage/QelSharedBuffer.h"

#include <zlib.h>

#include <cstring>

#include "engine/core/data/QelByteReader.h"

QelSharedBufferBase::QelSharedBufferBase(int32_t size) : mData(new uint8_t[size]), mSize(size) {}

QelSharedBufferBase::~QelSharedBufferBase() { delete[] mData; }

uint64_t qelInflateBound(uint64_t compressedBytes) { return compressedBytes * 1032u + 1024u; }

QelBlockInflater::QelBlockInflater() : mStream(new z_stream_s{}) {}

QelBlockInflater::~QelBlockInflater() {
  // inflateEnd is owed only after a successful inflateInit.
  if (mInitialised) inflateEnd(mStream);
  delete mStream;
}

bool QelBlockInflater::begin(uint8_t* out, uint32_t outSize) {
  *mStream = z_stream_s{};
  if (inflateInit(mStream) != Z_OK) {
    mState = State::kFailed;
    mError = QelInflateError::kBadStream;
    return false;
  }
  mInitialised = true;
  // zlib wants a real pointer even for an empty output.
  mStream->next_out = outSize != 0 ? out : &mSink;
  mStream->avail_out = outSize;
  return true;
}

QelBlockInflater::State QelBlockInflater::feed(const uint8_t* in, uint32_t n, bool last) {
  if (mState != State::kNeedInput) return mState;
  if (n != 0) {
    // Input left over from earlier calls is still in front of next_in.
    if (mStream->avail_in == 0) mStream->next_in = const_cast<uint8_t*>(in);
    // With input left over only the count grows, so successive pieces must lie back to back in
    // memory.
    mStream->avail_in += n;
  }
  const int rc = inflate(mStream, Z_NO_FLUSH);
  if (rc == Z_STREAM_END) {
    if (mStream->avail_out == 0) {
      mState = State::kDone;
    } else {
      mState = State::kFailed;
      mError = QelInflateError::kSizeMismatch;
    }
  } else if (rc == Z_OK || rc == Z_BUF_ERROR) {
    // A full output with no input left is not yet an error: the stream's end and check value may
    // come with the next piece.
    if (mStream->avail_out == 0 && mStream->avail_in != 0) {
      // Output full but the stream goes on: more bytes than announced.
      mState = State::kFailed;
      mError = QelInflateError::kSizeMismatch;
    } else if (last) {
      mState = State::kFailed;
      mError = mStream->avail_out == 0 ? QelInflateError::kSizeMismatch : QelInflateError::kBadStream;
    }
  } else {
    mState = State::kFailed;
    mError = QelInflateError::kBadStream;
  }
  return mState;
}

QelInflateError inflateSharedBuffer(QelSharedBuffer::SPtr& out, const uint8_t* block, size_t length) {
  out.reset();
  QelByteReader head(block, length);
  const uint32_t size = head.u32(0, "block size");
  if (!head.ok()) return QelInflateError::kTooShort;
  const size_t compressed = length - kQelBlockHeaderSize;
  // Checked before allocating: 10 compressed bytes allow at most 11344, and a buffer's size is a
  // signed 32-bit value.
  if (size > 0x7fffffffu || size > qelInflateBound(compressed)) return QelInflateError::kTooLarge;
  QelSharedBuffer::SPtr buffer(new QelSharedBuffer(static_cast<int32_t>(size)));
  QelBlockInflater inflater;
  if (!inflater.begin(buffer->data(), size)) return inflater.error();
  // Fed in pieces zlib's 32-bit counts can hold.
  const uint8_t* p = block + kQelBlockHeaderSize;
  size_t left = compressed;
  QelBlockInflater::State st;
  do {
    const uint32_t n = left > 0x40000000u ? 0x40000000u : static_cast<uint32_t>(left);
    left -= n;
    // The last piece makes the state final, which ends the loop: 0x50000000 bytes go in as
    // 0x40000000, then 0x10000000. With nothing after the header, one empty last feed still runs
    // and fails.
    st = inflater.feed(p, n, left == 0);
    p += n;
  } while (st == QelBlockInflater::State::kNeedInput);
  if (st != QelBlockInflater::State::kDone) return inflater.error();
  // Handed over only on success, so out stays empty after every failure.
  out = buffer;
  return QelInflateError::kNone;
}
