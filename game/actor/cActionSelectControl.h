#pragma once
// The weighted choice of an enemy's or boss's next action: a table of
// weighted ids owned by the behaviour class, drawn with a random number the
// caller supplies, with a limit on how often one id may come in a row.
#include <cstdint>

#include "engine/core/object/QelObject.h"

class cBaseSelectData {
 public:
  virtual ~cBaseSelectData() = default;
  uint32_t mWeight = 0;
};

class cActionSelectData : public cBaseSelectData {
 public:
  cActionSelectData() = default;
  cActionSelectData(uint32_t weight, int32_t actionId) : mActionId(actionId) { mWeight = weight; }
  int32_t mActionId = 0;
};

// A view over `mNum` consecutive entries the owner keeps; nothing is owned.
template <class Data>
class cSelectDataTable {
 public:
  virtual ~cSelectDataTable() = default;

  // The entry a draw with `random` chooses, or a zero entry (leaving
  // `mLastIndex` alone) when the weights add up to nothing.
  Data pick(uint32_t random);
  // The entry after the last one drawn, cyclically, which becomes the last
  // one; a zero entry when the table is empty.
  Data pickNext();
  // Summed modulo 2^32.
  uint32_t getTotalWeight() const;

  const Data* mData = nullptr;
  uint32_t mNum = 0;
  uint32_t mLastIndex = 0;

 private:
  uint32_t count() const { return mData != nullptr ? mNum : 0; }
};

extern template class cSelectDataTable<cActionSelectData>;

class cActionSelectControl : public QelObject {
  QEL_DECLARE_DTI(cActionSelectControl)
 public:
  using SPtr = QelTSharedPointer<cActionSelectControl>;

  cActionSelectControl() = default;

  // The next action id. With a positive repeat limit n, the draw that would
  // return one id an (n + 1)-th time in a row is replaced by the entry after
  // the drawn one, whatever its weight. The last action starts as id 0, so a
  // first draw of id 0 already counts as a repeat.
  int32_t selectAction(uint32_t random);

  cSelectDataTable<cActionSelectData> mTable;
  int32_t mLastAction = 0;
  // -1 (or 0): no limit.
  int16_t mRepeatLimit = -1;
  uint16_t mRepeatCount = 0;
};
