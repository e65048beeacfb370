/*
 * Turns offsets into checked pointers and assembles integers from single bytes, so neither the
 * alignment of the data nor the host's byte order matters. The reads and sub-views all pass
 * through need(), which refuses once a failure is recorded, tests the range and reports a miss to
 * fail(). Sub-views carry a base offset and a pointer to the status they share.
 */
#include "engine/core/data/QelByteReader.h"

std::string QelReadFailure::describe() const {
  if (field == nullptr) return {};
  return std::string(field) + " at " + std::to_string(offset) + ": wanted " + std::to_string(bytes) +
         " bytes, " + std::to_string(available) + " left";
}

// Null data forces the size to 0, so a read of one byte or more fails instead of touching the
// pointer.
QelByteReader::QelByteReader(const void* data, uint64_t size)
    : mData(static_cast<const uint8_t*>(data)), mSize(data != nullptr ? size : 0) {}

QelByteReader::QelByteReader(const uint8_t* data, uint64_t size, uint64_t base, QelReadFailure* status)
    : mData(data), mSize(size), mBase(base), mStatus(status) {}

QelByteReader::QelByteReader(const QelByteReader& other)
    : mData(other.mData), mSize(other.mSize), mBase(other.mBase), mPos(other.mPos), mOwn(*other.mStatus) {
  // A pointer to the other reader's own status must be turned to ours, or it would dangle once
  // that reader is gone.
  mStatus = other.mStatus == &other.mOwn ? &mOwn : other.mStatus;
}

QelByteReader& QelByteReader::operator=(const QelByteReader& other) {
  if (this == &other) return *this;
  mData = other.mData;
  mSize = other.mSize;
  mBase = other.mBase;
  mPos = other.mPos;
  // Also holds for `r = r.sub(...)` on an outermost reader: the status is assigned to itself and
  // mStatus still points at mOwn.
  mOwn = *other.mStatus;
  mStatus = other.mStatus == &other.mOwn ? &mOwn : other.mStatus;
  return *this;
}

void QelByteReader::fail(uint64_t offset, const char* field, uint64_t bytes) {
  if (mStatus->field != nullptr) return;
  // A null field means "no failure", so an unnamed fault needs a placeholder to count as one.
  mStatus->field = field != nullptr ? field : "?";
  // Saturates instead of wrapping when an offset read from the data is huge.
  mStatus->offset = offset > UINT64_MAX - mBase ? UINT64_MAX : mBase + offset;
  mStatus->bytes = bytes;
  // Four bytes wanted at offset 8 of a 10-byte view leave 2 available; an offset past the end
  // leaves 0.
  mStatus->available = offset <= mSize ? mSize - offset : 0;
}

const uint8_t* QelByteReader::need(uint64_t offset, uint64_t bytes, const char* field) {
  if (!ok()) return nullptr;
  if (!has(offset, bytes)) {
    fail(offset, field, bytes);
    return nullptr;
  }
  return mData + offset;
}

uint8_t QelByteReader::u8(uint64_t offset, const char* field) {
  const uint8_t* p = need(offset, 1, field);
  return p ? p[0] : 0;
}

uint16_t QelByteReader::u16(uint64_t offset, const char* field) {
  const uint8_t* p = need(offset, 2, field);
  return p ? static_cast<uint16_t>(p[0] | p[1] << 8) : 0;
}

uint32_t QelByteReader::u32(uint64_t offset, const char* field) {
  const uint8_t* p = need(offset, 4, field);
  // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would
  // overflow int.
  return p ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24 : 0;
}

uint16_t QelByteReader::u16be(uint64_t offset, const char* field) {
  const uint8_t* p = need(offset, 2, field);
  return p ? static_cast<uint16_t>(p[0] << 8 | p[1]) : 0;
}

uint32_t QelByteReader::u32be(uint64_t offset, const char* field) {
  const uint8_t* p = need(offset, 4, field);
  return p ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]) : 0;
}

const uint8_t* QelByteReader::bytes(uint64_t offset, uint64_t bytes, const char* field) {
  return need(offset, bytes, field);
}

QelByteReader QelByteReader::sub(uint64_t offset, uint64_t length, const char* field) {
  const uint8_t* p = need(offset, length, field);
  if (p == nullptr) return QelByteReader(nullptr, 0, mBase, mStatus);
  // Bases add up: offset 4 in a view at 20 inside a view at 100 is reported as 124.
  return QelByteReader(p, length, mBase + offset, mStatus);
}

QelByteReader QelByteReader::tail(uint64_t offset, const char* field) {
  // An offset equal to the size gives a valid empty view. One beyond it asks for 1 byte, so the
  // failure names a nonzero want.
  return sub(offset, offset <= mSize ? mSize - offset : 1, field);
}
