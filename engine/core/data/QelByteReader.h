#pragma once
// Bounds-checked reads over a byte view, shared by every loader. A read past
// the view fails, yields 0 (or null) and is remembered: the first failed read
// (what field, at which offset, how many bytes) stays in the reader's status
// for the log and the tests, and every later read fails as well, so a loader
// can read a whole head and check once. Offsets are 64-bit and every range
// check is written so that it cannot wrap. Sub-views share their parent's
// status (so the outermost view must outlive them) and report offsets from
// the start of the outermost view.
#include <cstdint>
#include <string>

struct QelReadFailure {
  const char* field = nullptr;  // null while every read succeeded
  uint64_t offset = 0;          // from the start of the outermost view
  uint64_t bytes = 0;           // how many bytes the read wanted
  uint64_t available = 0;       // how many the view had from that offset
  explicit operator bool() const { return field != nullptr; }
  // "smf track length at 22: wanted 4 bytes, 2 left"; empty when no read failed.
  std::string describe() const;
};

class QelByteReader {
 public:
  QelByteReader() = default;
  QelByteReader(const void* data, uint64_t size);
  // A copy of a sub-view shares its status; a copy of an outermost view
  // starts with a copy of that view's status and keeps its own.
  QelByteReader(const QelByteReader& other);
  QelByteReader& operator=(const QelByteReader& other);

  const uint8_t* data() const { return mData; }
  uint64_t size() const { return mSize; }
  bool ok() const { return !mStatus->field; }
  const QelReadFailure& failure() const { return *mStatus; }

  // True when `bytes` bytes lie at `offset`; never fails the reader.
  bool has(uint64_t offset, uint64_t bytes) const { return offset <= mSize && bytes <= mSize - offset; }

  // Positional reads, little-endian unless named otherwise.
  uint8_t u8(uint64_t offset, const char* field);
  uint16_t u16(uint64_t offset, const char* field);
  uint32_t u32(uint64_t offset, const char* field);
  uint16_t u16be(uint64_t offset, const char* field);
  uint32_t u32be(uint64_t offset, const char* field);
  // The address of `bytes` bytes at `offset`, or null.
  const uint8_t* bytes(uint64_t offset, uint64_t bytes, const char* field);
  // The view of `length` bytes at `offset`; an empty view (and a failure)
  // when the range is outside this one.
  QelByteReader sub(uint64_t offset, uint64_t length, const char* field);
  // From `offset` to the end of the view.
  QelByteReader tail(uint64_t offset, const char* field);

  // Sequential reads from the cursor, which only a successful read moves.
  uint64_t pos() const { return mPos; }
  void seek(uint64_t offset) { mPos = offset; }
  uint64_t remaining() const { return mPos <= mSize ? mSize - mPos : 0; }
  uint8_t readU8(const char* field) { return advance(1, u8(mPos, field)); }
  uint16_t readU16(const char* field) { return advance(2, u16(mPos, field)); }
  uint32_t readU32(const char* field) { return advance(4, u32(mPos, field)); }
  uint16_t readU16be(const char* field) { return advance(2, u16be(mPos, field)); }
  uint32_t readU32be(const char* field) { return advance(4, u32be(mPos, field)); }

  // Records a failure that is not a short read (a bad tag, a bad count), so
  // the first fault is kept the same way; the first one wins.
  void fail(uint64_t offset, const char* field, uint64_t bytes = 0);

 private:
  QelByteReader(const uint8_t* data, uint64_t size, uint64_t base, QelReadFailure* status);
  const uint8_t* need(uint64_t offset, uint64_t bytes, const char* field);
  template <typename T>
  T advance(uint64_t n, T value) {
    if (ok()) mPos += n;
    return value;
  }

  const uint8_t* mData = nullptr;
  uint64_t mSize = 0;
  uint64_t mBase = 0;  // where this view starts in the outermost one
  uint64_t mPos = 0;
  QelReadFailure mOwn;
  QelReadFailure* mStatus = &mOwn;
};
