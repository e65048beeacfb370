#pragma once
// One layer of a stage scroll: its tile grid (a private copy, bottom row
// first) and the map chip that draws the window of it around the camera.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/object/QelSharedInstance.h"
#include "engine/graphics/scene/QelSOMapChip.h"
#include "engine/maps/scroll/QelScroll.h"

class QelScroll::QelLayer : public QelTSharedInstance<QelScroll::QelLayer> {
 public:
  using SPtr = QelTSharedPointer<QelLayer>;
  static constexpr float kUnplaced = -10000.0f;

  QelLayer(QelScroll* scroll, uint32_t index);
  ~QelLayer() override;

  // Automatic scrolling and the wave phase, by the frame step.
  void advanceScroll(float dt);
  // Places the layer for view point `view` and rewrites the chip's window.
  void updateChip(const QelVec3& view);

  uint8_t id() const { return mRecord[2]; }
  uint16_t tile(uint32_t column, uint32_t row) const { return mGrid[size_t{row} * mColumns + column]; }
  void setTileAt(uint32_t column, uint32_t row, uint16_t t) {
    mGrid[size_t{row} * mColumns + column] = t;
    mChipStale = true;
  }
  const uint16_t* gridData() const { return mGrid.data(); }
  uint32_t columns() const { return mColumns; }
  uint32_t rows() const { return mRows; }
  uint32_t screensDown() const { return mRecord[1]; }
  QelSOMapChip* chip() const { return mChip.get(); }

  QelScroll* mScroll;
  QelObjParams mParams;
  uint8_t mVisible = 1;
  QelVec3 mScrolled{kUnplaced, kUnplaced, 0};
  QelVec3 mOffset;
  float mFactorX = 1, mFactorY = 1;
  QelVec3 mAutoVelocity;
  float mWrapX = 0, mWrapY = 0;
  QelVec3 mAutoOffset;
  float mWaveAmpX = 0, mWaveAmpY = 0, mWaveSpeedX = 0, mWaveSpeedY = 0;
  float mWaveFreqX = 0, mWaveFreqY = 0, mWavePhaseX = 0, mWavePhaseY = 0;
  uint8_t mDrawLayer;

 private:
  void buildChipMesh();
  void restorePositions();

  QelSOMapChip::SPtr mChip;
  const uint8_t* mRecord;
  std::vector<uint16_t> mGrid;
  uint32_t mColumns, mRows;
  // The mesh as built, so a wave shifts from it and can be taken back.
  std::vector<float> mBasePositions;
  bool mWaveShown = false;
  // What the chip's texture coordinates were last written for: the window's
  // first column and row and the scroll's texture-coordinate version. While
  // they stand and no tile changed, the chip already holds the window.
  bool mChipStale = true;
  int64_t mChipColumn = 0, mChipRow = 0;
  uint32_t mChipUvVersion = 0;
};
