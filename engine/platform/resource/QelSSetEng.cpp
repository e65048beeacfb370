/*
 * Indexes the set-kind table by kind number, in a map that points at the records instead of
 * copying them.
 */
#include "engine/platform/resource/QelSSetEng.h"

QelSSetEng::~QelSSetEng() {
  mIndex.clear();
  mCurrent = nullptr;
}

void QelSSetEng::registerSetKinds() {
  const QelSetKindRecord* table = qelSetKindTable();
  for (int i = 0; i < qelSetKindCount(); ++i) mIndex[table[i].kind] = &table[i];
}

const QelSetKindRecord* QelSSetEng::find(uint32_t kind) const {
  auto it = mIndex.find(kind);
  return it != mIndex.end() ? it->second : nullptr;
}

// Category 6 with number 0x1F gives kind 0x6001F. Only the table is searched, so a record from
// overrideRecord() is not found.
QelSetKindRecord QelSSetEng::findSetKind(uint32_t category, uint32_t number) {
  const uint32_t kind = (category << 16) | number;
  const QelSetKindRecord* table = qelSetKindTable();
  for (int i = qelSetKindCount() - 1; i >= 0; --i)
    if (table[i].kind == kind) return table[i];
  return QelSetKindRecord{0, 0, nullptr, nullptr, 0.0f};
}
