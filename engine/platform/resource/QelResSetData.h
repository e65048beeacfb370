#pragma once
// The object-set resource: the bytes of one ".stb" file, read by set layers.
//
// Layout (little-endian, offsets from the start): u32 unread, u32 set count,
// u32 offset of the scroll map's file name (0: none), u32 unread, u32
// marker-table offset, then 24-byte set records {u32
// unread, u32 name hash, u32 kind count, u32 kind-list offset, u32 entry
// count, u32 entry-table offset}. An entry table holds records of the stride
// its first record gives, sorted by ascending x, between two sentinel
// entries whose kind has all bits set. Markers are 24-byte records of a
// search tree rooted at record 0, running to the end of the data.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/resource/QelRes.h"
#include "engine/platform/storage/QelSharedBuffer.h"

// A set entry's kind that places nothing.
constexpr uint32_t kQelSetKindNone = 0xffffffffu;

struct QelSetEntry {
  uint32_t size = 0;
  uint32_t kind = kQelSetKindNone;
  uint8_t respawn = 0;
  uint8_t param = 0;
  int32_t a = 0, b = 0, c = 0;
  float x = 0, y = 0;
  uint32_t extra = 0;
};

struct QelSetMarker {
  uint32_t nameHash = 0;
  float x = 0, y = 0;
  int32_t direction = 0;
};

struct QelSetRecord {
  uint32_t nameHash = 0;
  uint32_t kindCount = 0;
  uint32_t kindOffset = 0;
  uint32_t entryCount = 0;
  uint32_t entryOffset = 0;
  uint32_t stride = 0;
};

class QelResSetData : public QelRes {
 public:
  using SPtr = QelTSharedPointer<QelResSetData>;
  explicit QelResSetData(const std::string& name) : QelRes(name) {}
  ~QelResSetData() override;

  // Checks every count, offset and the sort order against the size; false
  // with the reason when a set layer could not use the data.
  static bool validate(const uint8_t* bytes, uint64_t size, std::string& reason);

  // Takes the buffer itself (not a copy) and caches its bytes.
  void setData(const QelSharedBuffer::SPtr& data);
  const QelSharedBuffer::SPtr& data() const { return mData; }
  const uint8_t* bytes() const { return mBytes; }
  int32_t size() const { return mData ? mData->size() : 0; }

  int32_t setCount() const;
  // The index of the first set named by `nameHash`, or -1.
  int32_t findSet(uint32_t nameHash) const;
  // Null-safe reads: out of range gives an empty record.
  QelSetRecord set(int32_t index) const;
  uint32_t setKind(const QelSetRecord& set, uint32_t i) const;
  QelSetEntry entry(const QelSetRecord& set, uint32_t i) const;
  // Overwrites the kind of one entry in the loaded bytes.
  void disableEntry(const QelSetRecord& set, uint32_t i);

  // The file name of the area's scroll map: the zero-ended text at the
  // header's offset; empty when there is none or it runs past the data.
  std::string scrollMapName() const;

  // Tree search by the hash of the name (unsigned order).
  std::optional<QelSetMarker> findMarker(const char* name) const;

 private:
  QelSharedBuffer::SPtr mData;
  uint8_t* mBytes = nullptr;
};
