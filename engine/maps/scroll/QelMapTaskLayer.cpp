/*
 * Turns the view position into a cell of a byte grid and calls the callback when the cell's value
 * changes. The task the callback returns runs as a child of the scroll until the next change or
 * the layer's end.
 */
#include "engine/maps/scroll/QelMapTaskLayer.h"

#include <cstring>

QelScroll::QelMapTaskLayer::QelMapTaskLayer(QelScroll* scroll, const uint8_t* cells, uint32_t across, uint32_t down)
    : mScroll(scroll), mCells(new QelSharedBuffer(static_cast<int32_t>(across * down))), mAcross(across), mDown(down) {
  // A private copy, so the caller's bytes need not outlive the layer.
  std::memcpy(mCells->data(), cells, size_t{across} * down);
}

QelScroll::QelMapTaskLayer::~QelMapTaskLayer() {
  if (mCellTask) mCellTask->detach(true);
}

QelTask::SPtr QelScroll::QelMapTaskLayer::runCommands(QelMapTaskLayer*, QelScroll* scroll, uint32_t, uint8_t value) {
  scroll->runCommandList(value);
  return nullptr;
}

void QelScroll::QelMapTaskLayer::update(const QelVec3& view) {
  mLastView = view;
  const qelscb::Layout& f = mScroll->layout();
  const float cellW = static_cast<float>(f.screenWidth * mScroll->tileWidth());
  const float cellH = static_cast<float>(f.screenHeight * mScroll->tileHeight());
  // Clamps to the grid: with n = 4, -2 gives 0 and 9 gives 3.
  const auto index = [](float v, uint32_t n) {
    const int32_t i = qelTruncSat(v);
    return i < 0 ? 0u : (static_cast<uint32_t>(i) >= n ? n - 1 : static_cast<uint32_t>(i));
  };
  const uint32_t column = index(view.x / cellW, mAcross), row = index(view.y / cellH, mDown);
  const uint8_t value = mCells->data()[size_t{row} * mAcross + column];
  // mLastValue starts as kNoValue, so entering a cell of 255 first calls nothing.
  if (value == mLastValue) return;
  if (mCellTask) {
    // The old cell's task is detached before the callback makes the new one.
    mCellTask->detach(true);
    mCellTask.reset();
  }
  mCellTask = mCallback(this, mScroll, mUser, value);
  if (mCellTask) mScroll->addChild(mCellTask.get());
  mLastValue = value;
}
