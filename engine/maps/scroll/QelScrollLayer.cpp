#include "engine/maps/scroll/QelScrollLayer.h"

#include <cmath>

using qelscb::rd16;
using qelscb::rd32;

QelScroll::QelLayer::QelLayer(QelScroll* scroll, uint32_t index)
    : mScroll(scroll), mRecord(scroll->mBytes + scroll->mLayout.layerRecords + index * qelscb::kLayerRecord) {
  const qelscb::Layout& f = scroll->mLayout;
  mParams.mParent = &scroll->mParams;
  mChip = new QelSOMapChip(scroll->mWindowAcross * scroll->mWindowDown);
  mChip->mParams.mParent = &scroll->mParams;
  mChip->mTextures = scroll->mTextures;
  mChip->mMinFilter = scroll->mMinFilter;
  mChip->mMagFilter = scroll->mMagFilter;
  buildChipMesh();

  const uint32_t across = mRecord[0], down = mRecord[1];
  mColumns = across * f.screenWidth;
  mRows = down * f.screenHeight;
  mGrid.assign(size_t{mColumns} * mRows, 0);
  // The screen map lists screen rows from the top of the map, and a screen
  // its tile rows from the top: both are turned over into the grid.
  const uint8_t* map = scroll->mBytes + rd32(mRecord + 4);
  for (uint32_t s = 0; s < down; ++s) {
    const uint32_t baseRow = (down - 1 - s) * f.screenHeight;
    for (uint32_t c = 0; c < across; ++c) {
      const uint32_t screen = rd16(map + 2 * (s * across + c));
      const uint8_t* tiles = scroll->mBytes + f.screenTable + size_t{screen} * scroll->mScreenTiles * 2;
      for (uint32_t k = 0; k < f.screenHeight; ++k) {
        const uint32_t row = baseRow + (f.screenHeight - 1 - k);
        for (uint32_t x = 0; x < f.screenWidth; ++x)
          mGrid[size_t{row} * mColumns + c * f.screenWidth + x] = rd16(tiles + 2 * (k * f.screenWidth + x));
      }
    }
  }
  mDrawLayer = id() < 128 ? 16 : 0;
}

QelScroll::QelLayer::~QelLayer() { mChip->unlink(); }

void QelScroll::QelLayer::buildChipMesh() {
  const uint32_t n = mScroll->mWindowAcross;
  const float w = static_cast<float>(mScroll->mTileWidth);
  const float c = -static_cast<float>(mScroll->mWindowSize) / 2;
  mBasePositions.resize(size_t{n} * n * 12);
  // Corners in vertex order: bottom-left, top-left, top-right, bottom-right.
  const float cx[4] = {0, 0, 1, 1}, cy[4] = {0, 1, 1, 0};
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) {
      const uint32_t q = i * n + j;
      // Hidden until the first window is written into it.
      mChip->setQuadState(q, QelSOMapChip::kQuadHidden);
      for (int k = 0; k < 4; ++k) {
        float* v = mChip->vertex(4 * q + k);
        v[0] = c + j * w + cx[k] * w;
        v[1] = c + i * w + cy[k] * w;
        v[2] = 0;
        float* b = &mBasePositions[(size_t{q} * 4 + k) * 3];
        b[0] = v[0];
        b[1] = v[1];
        b[2] = 0;
      }
    }
  }
}

void QelScroll::QelLayer::restorePositions() {
  const uint32_t vertices = mChip->quadCount() * 4;
  for (uint32_t i = 0; i < vertices; ++i) {
    float* v = mChip->vertex(i);
    v[0] = mBasePositions[size_t{i} * 3];
    v[1] = mBasePositions[size_t{i} * 3 + 1];
  }
}

namespace {

// The wrap of one axis, as repeated adding or subtracting of the wrap size
// would give it: -3 wraps become -1 wrap, 2.5 wraps 0.5. A few steps are
// taken one by one, so the usual case is exact; a long way is done at once.
float wrapAxis(float v, float wrap) {
  if (!(wrap > 0) || !std::isfinite(v) || !std::isfinite(wrap)) return v;
  for (int i = 0; i < 8; ++i) {
    if (v < -wrap) v += wrap;
    else if (v > wrap) v -= wrap;
    else return v;
  }
  if (v < -wrap) v += wrap * std::ceil((-wrap - v) / wrap);
  else if (v > wrap) v -= wrap * std::ceil((v - wrap) / wrap);
  return v;
}

}  // namespace

void QelScroll::QelLayer::advanceScroll(float dt) {
  if (mWrapX != 0 || mWrapY != 0) {
    mAutoOffset = mAutoOffset + mAutoVelocity * dt;
    // An axis without a wrap size is not wrapped (its loop could never end).
    mAutoOffset.x = wrapAxis(mAutoOffset.x, mWrapX);
    mAutoOffset.y = wrapAxis(mAutoOffset.y, mWrapY);
  } else {
    mAutoOffset = {};
  }
  if (mWaveAmpX != 0 || mWaveAmpY != 0) {
    mWavePhaseX += mWaveSpeedX * dt;
    mWavePhaseY += mWaveSpeedY * dt;
  }
}

void QelScroll::QelLayer::updateChip(const QelVec3& view) {
  QelScroll& s = *mScroll;
  const int32_t w = static_cast<int32_t>(s.mTileWidth), h = static_cast<int32_t>(s.mTileHeight);
  mScrolled = {mFactorX * view.x + mOffset.x + mAutoOffset.x, mFactorY * view.y + mOffset.y + mAutoOffset.y,
               view.z + mOffset.z + mAutoOffset.z};
  mParams.mLocalMatrix.setTranslation(view - mScrolled);
  // The chip moves by the sub-tile part of the position; its depth is the
  // draw layer's.
  const int32_t px = qelTruncSat(mScrolled.x), py = qelTruncSat(mScrolled.y);
  mChip->mParams.mLocalMatrix.setTranslation({static_cast<float>(-((w - 1) & px)), static_cast<float>(-((h - 1) & py)),
                                              mDrawLayer * s.mDepthStep + s.mDepthBase});
  const int32_t n = static_cast<int32_t>(s.mWindowAcross);
  const int64_t col0 = int64_t{qelTruncSat(mScrolled.x / static_cast<float>(w))} - n / 2;
  const int64_t row0 = int64_t{qelTruncSat(mScrolled.y / static_cast<float>(h))} - static_cast<int32_t>(s.mWindowDown) / 2;
  const float eu = (1.0f / 256) / s.mLayout.textureWidth, ev = (1.0f / 256) / s.mLayout.textureHeight;
  const float wuv = static_cast<float>(w) / s.mLayout.textureWidth - 2 * eu;
  const float huv = static_cast<float>(h) / s.mLayout.textureHeight - 2 * ev;
  const bool wave = mWaveAmpX != 0 || mWaveAmpY != 0;
  if (!wave && mWaveShown) restorePositions();
  mWaveShown = wave;
  const QelScroll& cs = s;
  if (!wave && !mChipStale && col0 == mChipColumn && row0 == mChipRow && cs.uvVersion() == mChipUvVersion) return;
  mChipStale = false;
  mChipColumn = col0;
  mChipRow = row0;
  mChipUvVersion = cs.uvVersion();
  // The loop reads and writes through plain pointers taken once: a member
  // read inside it would be checked against the object's type at every tile
  // in the checked build.
  QelSOMapChip* const chip = mChip.get();
  uint8_t* const vertices = reinterpret_cast<uint8_t*>(chip->vertex(0));
  const float* const base = mBasePositions.data();
  const float* const uvTable = cs.mUV.data();
  const uint16_t* const grid = mGrid.data();
  const int64_t columns = mColumns, rows = mRows;
  const float ampX = mWaveAmpX, ampY = mWaveAmpY, freqX = mWaveFreqX, freqY = mWaveFreqY;
  const float phaseX = mWavePhaseX, phaseY = mWavePhaseY;
  float lastWaveY = 0;
  for (int32_t i = 0; i < n; ++i) {
    const float waveX = ampX != 0 ? std::sin(freqX * static_cast<float>(i) + phaseX) * ampX : 0;
    const float waveY = ampY != 0 ? std::sin(freqY * static_cast<float>(i) + phaseY) * ampY : 0;
    const float prevWaveY = lastWaveY;
    lastWaveY = waveY;
    const int64_t row = row0 + i;
    const bool rowOnGrid = row >= 0 && row < rows;
    for (int32_t j = 0; j < n; ++j) {
      const int64_t column = col0 + j;
      const uint32_t q = static_cast<uint32_t>(i * n + j);
      // A quad off the grid keeps the texture coordinates of the tile it
      // showed in an earlier window: it is not drawn.
      const bool onGrid = rowOnGrid && column >= 0 && column < columns;
      if (!onGrid) {
        chip->setQuadState(q, QelSOMapChip::kQuadHidden);
        continue;
      }
      const uint16_t shown = grid[static_cast<size_t>(row * columns + column)];
      chip->setQuadState(q, cs.isClearTile(shown) ? QelSOMapChip::kQuadClearTile : QelSOMapChip::kQuadTile);
      const float* t = uvTable + 2 * size_t{shown};
      const float u = t[0] + eu, v = t[1] - ev;
      const float uvs[4][2] = {{u, v}, {u, v - huv}, {u + wuv, v - huv}, {u + wuv, v}};
      for (int k = 0; k < 4; ++k) {
        float* vx = reinterpret_cast<float*>(vertices + (size_t{q} * 4 + k) * QelSOMapChip::kVertexBytes);
        vx[3] = uvs[k][0];
        vx[4] = uvs[k][1];
        if (wave) {
          const float* b = base + (size_t{q} * 4 + k) * 3;
          vx[0] = b[0] + waveX;
          vx[1] = b[1] + (k == 1 || k == 2 ? waveY : prevWaveY);
        }
      }
    }
  }
}
