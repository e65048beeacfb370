/*
 * Reads set tables and a marker tree directly from one shared byte buffer, without unpacking them.
 * A caller gets a record from set() and passes it back to the entry and kind readers, so a record
 * must be used only with the data it came from. validate() judges a whole buffer and explains a
 * refusal, while the readers do their own bounds checks and answer bad offsets with empty or
 * default results.
 */
#include "engine/platform/resource/QelResSetData.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/data/QelByteReader.h"
#include "engine/core/text/QelHashName.h"

namespace {

constexpr uint64_t kHeaderSize = 20;
constexpr uint64_t kSetRecordSize = 24;
constexpr uint64_t kMarkerSize = 24;
// An entry needs its size and kind; x and y lie at 24 and 28.
constexpr uint32_t kMinStride = 8;

uint32_t rd32(const uint8_t* p) {
  // Copied byte by byte because offsets come from the data and need not be aligned.
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
float rdf(const uint8_t* p) {
  float v;
  std::memcpy(&v, p, 4);
  return v;
}

std::string hex(uint64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(v));
  return buf;
}

}  // namespace

QelResSetData::~QelResSetData() {
  QelSharedLockScope lock;
  mBytes = nullptr;
  mData.reset();
}

void QelResSetData::setData(const QelSharedBuffer::SPtr& data) {
  QelSharedLockScope lock;
  mData = data;
  // A cached pointer into the buffer that mData holds; the two must change together.
  mBytes = mData ? mData->data() : nullptr;
}

bool QelResSetData::validate(const uint8_t* bytes, uint64_t size, std::string& reason) {
  QelByteReader r(bytes, size);
  const uint32_t sets = r.u32(4, "set count");
  const uint32_t markers = r.u32(16, "marker table offset");
  if (!r.ok()) {
    reason = r.failure().describe();
    return false;
  }
  // The read at offset 16 succeeded, so size is at least 20 and the subtraction cannot wrap. A
  // buffer of 100 bytes has room for (100 - 20) / 24 = 3 sets.
  if (sets > (size - kHeaderSize) / kSetRecordSize) {
    reason = "set count " + std::to_string(sets) + " does not fit " + std::to_string(size) + " bytes";
    return false;
  }
  // The marker table starts behind the set records and runs to the end of the data, so its length
  // gives the marker count. With two sets it can start at 68 at the earliest, and 116 bytes then
  // hold two markers.
  if (markers < kHeaderSize + sets * kSetRecordSize || markers > size || (size - markers) % kMarkerSize != 0) {
    reason = "marker table at " + hex(markers) + " does not fit the data";
    return false;
  }
  const uint64_t markerCount = (size - markers) / kMarkerSize;
  for (uint64_t m = 0; m < markerCount; ++m) {
    for (int side = 0; side < 2; ++side) {
      const int32_t child = static_cast<int32_t>(r.u32(markers + m * kMarkerSize + 4 + side * 4, "marker child"));
      // A child of -1 means there is none; other values are record indexes.
      if (child < -1 || child >= static_cast<int64_t>(markerCount)) {
        reason = "marker " + std::to_string(m) + " points at record " + std::to_string(child);
        return false;
      }
    }
  }
  for (uint32_t s = 0; s < sets; ++s) {
    const uint64_t rec = kHeaderSize + s * kSetRecordSize;
    const std::string which = "set " + std::to_string(s);
    const uint64_t kindCount = r.u32(rec + 8, "kind count");
    const uint64_t kindOffset = r.u32(rec + 12, "kind list offset");
    const uint64_t count = r.u32(rec + 16, "entry count");
    const uint64_t offset = r.u32(rec + 20, "entry table offset");
    // Counts and offsets were widened to 64 bits, so the product cannot wrap and slip under the
    // size.
    if (!r.has(kindOffset, kindCount * 4)) {
      reason = which + ": kind list of " + std::to_string(kindCount) + " at " + hex(kindOffset) + " runs past the data";
      return false;
    }
    if (count < 2) {
      reason = which + ": " + std::to_string(count) + " entries, no room for the two sentinels";
      return false;
    }
    // The size field of the first entry serves as the stride of the whole table.
    const uint32_t stride = r.u32(offset, "entry stride");
    if (!r.ok() || stride < kMinStride || stride % 4 != 0) {
      reason = which + ": entry stride " + std::to_string(stride) + " at " + hex(offset) + " is unusable";
      return false;
    }
    if (!r.has(offset, count * stride)) {
      reason = which + ": " + std::to_string(count) + " entries of " + std::to_string(stride) + " bytes at " +
               hex(offset) + " run past the data";
      return false;
    }
    float lastX = -INFINITY;
    for (uint64_t i = 0; i < count; ++i) {
      const uint8_t* e = bytes + offset + i * stride;
      const uint32_t own = rd32(e);
      // An entry too short to hold x counts as 0 in the order check.
      const float x = own >= 28 && stride >= 28 ? rdf(e + 24) : 0.0f;
      // Written as a negation so that a NaN is refused as well. Equal x values are allowed.
      if (!(x >= lastX)) {
        reason = which + ": entry " + std::to_string(i) + " is out of x order";
        return false;
      }
      lastX = x;
    }
    // The first and the last entry must have the empty kind. The minimum stride of 8 guarantees
    // that the kind field lies inside each entry.
    if (rd32(bytes + offset + 4) != kQelSetKindNone || rd32(bytes + offset + (count - 1) * stride + 4) != kQelSetKindNone) {
      reason = which + ": the entry table lacks its sentinels";
      return false;
    }
  }
  return true;
}

std::string QelResSetData::scrollMapName() const {
  if (!mBytes || size() < static_cast<int32_t>(kHeaderSize)) return {};
  const uint64_t at = rd32(mBytes + 8);
  const uint64_t end = static_cast<uint64_t>(size());
  // Offset 0 means that there is no name.
  if (at == 0 || at >= end) return {};
  const uint8_t* p = mBytes + at;
  // The search stops at the end of the buffer, so a name without a terminator gives an empty
  // result.
  const void* zero = std::memchr(p, 0, end - at);
  if (!zero) return {};
  return std::string(reinterpret_cast<const char*>(p), static_cast<const uint8_t*>(zero) - p);
}

int32_t QelResSetData::setCount() const {
  if (!mBytes || size() < static_cast<int32_t>(kHeaderSize)) return 0;
  const uint64_t n = rd32(mBytes + 4);
  const uint64_t fit = (static_cast<uint64_t>(size()) - kHeaderSize) / kSetRecordSize;
  // The stated count is cut to what fits: 200 sets claimed in 68 bytes come out as 2. Loops up to
  // this count can therefore read whole set records.
  return static_cast<int32_t>(n < fit ? n : fit);
}

int32_t QelResSetData::findSet(uint32_t nameHash) const {
  const int32_t n = setCount();
  // When several sets share a hash, the first one wins.
  for (int32_t i = 0; i < n; ++i)
    if (rd32(mBytes + kHeaderSize + i * kSetRecordSize + 4) == nameHash) return i;
  return -1;
}

QelSetRecord QelResSetData::set(int32_t index) const {
  QelSetRecord s;
  if (index < 0 || index >= setCount()) return s;
  const uint8_t* p = mBytes + kHeaderSize + index * kSetRecordSize;
  s.nameHash = rd32(p + 4);
  s.kindCount = rd32(p + 8);
  s.kindOffset = rd32(p + 12);
  s.entryCount = rd32(p + 16);
  s.entryOffset = rd32(p + 20);
  QelByteReader r(mBytes, static_cast<uint64_t>(size()));
  // Reads that do not fit leave the set empty rather than trusting them.
  if (!r.has(s.kindOffset, uint64_t(s.kindCount) * 4)) s.kindCount = 0;
  s.stride = r.has(s.entryOffset, 4) ? rd32(mBytes + s.entryOffset) : 0;
  // A stride of 0 from an unreadable table also ends here, and an entry count of 0 makes entry()
  // and disableEntry() refuse every index.
  if (s.stride < kMinStride || !r.has(s.entryOffset, uint64_t(s.entryCount) * s.stride)) s.entryCount = 0;
  return s;
}

uint32_t QelResSetData::setKind(const QelSetRecord& set, uint32_t i) const {
  // The list was checked in set(), which zeroes the count when it does not fit, so this comparison
  // is the only one needed.
  return i < set.kindCount ? rd32(mBytes + set.kindOffset + i * 4) : kQelSetKindNone;
}

QelSetEntry QelResSetData::entry(const QelSetRecord& set, uint32_t i) const {
  QelSetEntry e;
  if (i >= set.entryCount) return e;
  const uint8_t* p = mBytes + set.entryOffset + uint64_t(i) * set.stride;
  e.size = rd32(p);
  // Fields beyond the record's own size (or the stride) read as defaults.
  const uint32_t have = e.size < set.stride ? e.size : set.stride;
  e.kind = rd32(p + 4);
  // Each threshold is the end of the field it guards. An entry of size 24 in a table of stride 36
  // yields a, b and c, while x, y and extra keep their defaults.
  if (have >= 10) {
    e.respawn = p[8];
    e.param = p[9];
  }
  if (have >= 16) e.a = static_cast<int32_t>(rd32(p + 12));
  if (have >= 20) e.b = static_cast<int32_t>(rd32(p + 16));
  if (have >= 24) e.c = static_cast<int32_t>(rd32(p + 20));
  if (have >= 28) e.x = rdf(p + 24);
  if (have >= 32) e.y = rdf(p + 28);
  if (have >= 36) e.extra = rd32(p + 32);
  return e;
}

void QelResSetData::disableEntry(const QelSetRecord& set, uint32_t i) {
  if (i >= set.entryCount) return;
  const uint32_t none = kQelSetKindNone;
  // Changes the buffer itself, so whoever shares it sees the entry disabled too. The other fields
  // stay, and the x order is not disturbed.
  std::memcpy(mBytes + set.entryOffset + uint64_t(i) * set.stride + 4, &none, 4);
}

std::optional<QelSetMarker> QelResSetData::findMarker(const char* name) const {
  if (!mBytes || size() < static_cast<int32_t>(kHeaderSize)) return std::nullopt;
  const uint64_t table = rd32(mBytes + 16);
  if (table > static_cast<uint64_t>(size())) return std::nullopt;
  const uint64_t count = (static_cast<uint64_t>(size()) - table) / kMarkerSize;
  const uint32_t hash = hashName(name);
  // Record 0 is the root of the tree; an empty table starts at -1 and skips the loop.
  int64_t at = count > 0 ? 0 : -1;
  // Bounded by the record count, so a tree with a cycle cannot hang us.
  for (uint64_t steps = 0; at >= 0 && at < static_cast<int64_t>(count) && steps <= count; ++steps) {
    const uint8_t* p = mBytes + table + at * kMarkerSize;
    const uint32_t h = rd32(p);
    if (h == hash) return QelSetMarker{h, rdf(p + 12), rdf(p + 16), static_cast<int32_t>(rd32(p + 20))};
    // Smaller hashes lie under the child at offset 4, larger ones under the child at offset 8. The
    // value is read as signed, so a child of -1 ends the loop.
    at = static_cast<int32_t>(rd32(p + (hash < h ? 4 : 8)));
  }
  return std::nullopt;
}
