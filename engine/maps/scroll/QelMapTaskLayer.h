#pragma once
// A map task layer: a byte per screen of the map. When the view enters a
// screen whose value differs from the last one, the layer calls its callback
// with the new value; the default callback runs the scroll's command list of
// that value.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/maps/scroll/QelScroll.h"

class QelScroll::QelMapTaskLayer : public QelTSharedInstance<QelScroll::QelMapTaskLayer> {
 public:
  using SPtr = QelTSharedPointer<QelMapTaskLayer>;
  // Returns a task to run under the scroll while the view stays, or null.
  using Callback = QelTask::SPtr (*)(QelMapTaskLayer* layer, QelScroll* scroll, uint32_t user, uint8_t value);
  static constexpr uint8_t kNoValue = 255;

  QelMapTaskLayer(QelScroll* scroll, const uint8_t* cells, uint32_t across, uint32_t down);
  ~QelMapTaskLayer() override;
  void update(const QelVec3& view);

  static QelTask::SPtr runCommands(QelMapTaskLayer* layer, QelScroll* scroll, uint32_t user, uint8_t value);

  QelScroll* mScroll;
  QelSharedBuffer::SPtr mCells;
  uint32_t mAcross, mDown;
  Callback mCallback = &runCommands;
  uint32_t mUser = 0;
  QelTask::SPtr mCellTask;
  QelVec3 mLastView;
  uint8_t mLastValue = kNoValue;
};
