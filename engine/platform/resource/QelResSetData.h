#pragma once
// The object-set resource: the bytes of one ".stb" file, read by set layers.
#include <cstdint>

#include "engine/platform/resource/QelRes.h"
#include "engine/platform/storage/QelSharedBuffer.h"

class QelResSetData : public QelRes {
 public:
  using SPtr = QelTSharedPointer<QelResSetData>;
  explicit QelResSetData(const std::string& name) : QelRes(name) {}
  ~QelResSetData() override;

  // Takes the buffer itself (not a copy) and caches its bytes.
  void setData(const QelSharedBuffer::SPtr& data);
  const QelSharedBuffer::SPtr& data() const { return mData; }
  const uint8_t* bytes() const { return mBytes; }
  int32_t size() const { return mData ? mData->size() : 0; }

 private:
  QelSharedBuffer::SPtr mData;
  const uint8_t* mBytes = nullptr;
};
