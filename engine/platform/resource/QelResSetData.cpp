#include "engine/platform/resource/QelResSetData.h"

QelResSetData::~QelResSetData() {
  QelSharedLockScope lock;
  mBytes = nullptr;
  mData.reset();
}

void QelResSetData::setData(const QelSharedBuffer::SPtr& data) {
  QelSharedLockScope lock;
  mData = data;
  mBytes = mData ? mData->data() : nullptr;
}
