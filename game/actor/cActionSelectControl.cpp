#include "game/actor/cActionSelectControl.h"

QEL_DEFINE_DTI(cActionSelectControl, QelObject)

template <class Data>
uint32_t cSelectDataTable<Data>::getTotalWeight() const {
  uint32_t total = 0;
  for (uint32_t i = 0; i < count(); ++i) total += mData[i].mWeight;
  return total;
}

template <class Data>
Data cSelectDataTable<Data>::pick(uint32_t random) {
  const uint32_t total = getTotalWeight();
  if (total == 0 || count() == 0) return Data();
  // The walk sums in single precision, as the stored tables were tuned with;
  // very large weights can round the last sum below r and choose nothing.
  const float r = static_cast<float>(random % total);
  float sum = 0.0f;
  for (uint32_t i = 0; i < count(); ++i) {
    sum += static_cast<float>(mData[i].mWeight);
    if (sum > r) {
      mLastIndex = i;
      return mData[i];
    }
  }
  return Data();
}

template <class Data>
Data cSelectDataTable<Data>::pickNext() {
  if (count() == 0) return Data();
  mLastIndex = (mLastIndex + 1) % count();
  return mData[mLastIndex];
}

template class cSelectDataTable<cActionSelectData>;

int32_t cActionSelectControl::selectAction(uint32_t random) {
  int32_t id = mTable.pick(random).mActionId;
  if (mRepeatLimit > 0) {
    if (id == mLastAction) {
      ++mRepeatCount;
      if (mRepeatCount >= mRepeatLimit) {
        // An empty table has no entry to follow: id 0 stands.
        id = mTable.pickNext().mActionId;
        mRepeatCount = 0;
      }
    } else {
      mRepeatCount = 0;
    }
  }
  mLastAction = id;
  return id;
}
