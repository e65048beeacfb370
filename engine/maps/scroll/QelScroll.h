#pragma once
// The stage scroll: one task per loaded scroll file. It owns one layer per
// map layer (each draws a window of its tile grid around the camera through a
// map chip, with its own parallax, offset, automatic scrolling and wave), the
// scroll's own copy of the tile UVs that tile animations rewrite, the running
// tile, cell and palette animations, and the task layers that run the file's
// command lists as the view moves from screen to screen. Layer 0 is the
// collision layer of the terrain queries.
//
// Grids are bottom-up: row 0 is the bottom row of the map, while the file
// lists screens and tile rows from the top.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/math/QelSaturate.h"
#include "engine/core/task/QelTask.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/graphics/device/QelTextureSet.h"
#include "engine/graphics/scene/QelSceneGraph.h"
#include "engine/maps/mapcode/QelTileLayerView.h"
#include "engine/maps/palette/QelPaletteAnimePlayer.h"
#include "engine/maps/scroll/QelScrollFormat.h"
#include "engine/platform/storage/QelSharedBuffer.h"

class QelSOMapChip;

class QelScroll : public QelTask {
 public:
  using SPtr = QelTSharedPointer<QelScroll>;
  class QelLayer;
  class QelMapTaskLayer;
  class QelSequencePlayer;
  class QelCAnimePlayer;

  static constexpr uint32_t kStageWindow = 896;
  // Scrolls attached to object-sequence nodes.
  static constexpr uint32_t kObjSeqWindow = 512;

  // Checks the file for a window of `windowSize` pixels and builds the
  // scroll; null with the failed check in `reason` when the file cannot be
  // used. `textures` holds the layer texture ("diffuse") and the palette
  // texture ("PALETTE").
  static SPtr create(QelSharedBuffer* data, QelSGraEng::QelTextureSet* textures, uint32_t windowSize, float depthStep,
                     float depthBase, std::string& reason);
  ~QelScroll() override;

  bool main(QEL_CO_PARAMS) override;
  // One frame of main: the view point, the task layers, the layers and the
  // animations.
  void updateFrame();

  // Where the layers are linked for drawing; the scene hands its graph over.
  void setSceneGraph(QelSceneGraph* graph) { mSceneGraph = graph; }
  QelSceneGraph* sceneGraph() const { return mSceneGraph.get(); }

  // Tile grid access; out-of-range layers, cells and tile indices read 0 or
  // are ignored.
  uint16_t getTile(uint32_t layer, int32_t column, int32_t row) const;
  void setTile(uint32_t layer, int32_t column, int32_t row, uint16_t tile);
  uint32_t getLayerIndex(uint8_t id) const;
  float getMapHeight() const;
  uint32_t getScreenCell(const QelVec3& point) const;
  void setMinFilterPoint();
  void setMagFilterPoint();

  // The terrain queries, on layer 0 (a scroll without layers answers 0).
  uint32_t getMapCode(const QelVec3& point) const { return mTerrain.getMapCode(point.x, point.y); }
  float getSolidExitUp(const QelVec3& point, uint32_t stopMask, bool& moved) const {
    return mTerrain.getSolidExitUp(point.x, point.y, stopMask, moved);
  }
  float getSolidExitDown(const QelVec3& point, uint32_t stopMask, bool& moved) const {
    return mTerrain.getSolidExitDown(point.x, point.y, stopMask, moved);
  }
  float getSolidExitRight(const QelVec3& point, uint32_t stopMask, bool& moved) const {
    return mTerrain.getSolidExitRight(point.x, point.y, stopMask, moved);
  }
  float getSolidExitLeft(const QelVec3& point, uint32_t stopMask, bool& moved) const {
    return mTerrain.getSolidExitLeft(point.x, point.y, stopMask, moved);
  }
  const QelTileLayerView& terrain() const { return mTerrain; }

  // Tile and cell animations by name hash; palette animations by start row
  // and hashes (keyed as the layer commands key them).
  QelSequencePlayer* startSequence(uint32_t hash);
  void stopSequence(uint32_t hash);
  bool isSequencePlaying(uint32_t hash) const;
  QelCAnimePlayer* startCAnime(uint32_t hash);
  void stopCAnime(uint32_t hash);
  bool isCAnimePlaying(uint32_t hash) const;
  static uint64_t paletteAnimeKey(uint8_t row, uint32_t group, uint32_t anime);
  void startPaletteAnime(uint8_t row, uint32_t group, uint32_t anime);
  void stopPaletteAnime(uint8_t row, uint32_t group, uint32_t anime);
  size_t paletteAnimeCount() const { return mPaletteAnimes.size(); }

  // Command lists and task layers.
  void addMapTaskLayer(const uint8_t* cells, uint32_t across, uint32_t down);
  // The node of the key's list, or null.
  const uint8_t* findCommandList(uint8_t key) const;
  void runCommandList(uint8_t key);
  const std::list<QelTSharedPointer<QelMapTaskLayer>>& taskLayers() const { return mTaskLayers; }

  // What the layers and the terrain queries read.
  const qelscb::Layout& layout() const { return mLayout; }
  const uint8_t* bytes() const { return mBytes; }
  uint32_t tileWidth() const { return mTileWidth; }
  uint32_t tileHeight() const { return mTileHeight; }
  uint32_t layerCount() const { return static_cast<uint32_t>(mLayers.size()); }
  QelLayer* layer(uint32_t index) const;
  // The layer drawn under an id (the later of two layers of one id).
  QelLayer* layerById(uint8_t id) const;
  // The scroll's UVs: u of the left edge and v of the bottom edge per tile.
  // Writable access counts as a change, so the layers know to rewrite their
  // chips' texture coordinates.
  float* uv(uint32_t tile) {
    ++mUvVersion;
    return &mUV[2 * size_t{tile}];
  }
  uint32_t uvVersion() const { return mUvVersion; }
  const float* uv(uint32_t tile) const { return &mUV[2 * size_t{tile}]; }
  uint32_t mapCodeOf(uint16_t tile) const;
  // The layer texture's fully transparent texels, one bit each, row by row
  // from the top (bit k of byte i is texel 8i + k); none known without it.
  void setClearTexels(QelSharedBuffer* bits) { mClearTexels = bits; }
  // Whether every texel of the tile's picture is fully transparent.
  bool isClearTile(uint16_t tile) const;
  uint32_t windowTiles() const { return mWindowAcross; }
  uint8_t drawnLayers() const { return mDrawnLayers; }
  const QelVec3& viewPoint() const { return mViewPoint; }
  QelSGraEng::QelTextureSet* textures() const { return mTextures.get(); }
  QelSGraEng::QelResTexture* paletteTexture() const { return mPaletteTexture.get(); }

  // The scroll's transform: the scene parents it to its camera node.
  QelObjParams mParams;
  uint8_t mCurrentLayer = 0;  // of the command interpreter, an index into the layers
  int32_t mMinFilter = 1, mMagFilter = 1;
  float mDepthStep = 0, mDepthBase = 0;

 private:
  QelScroll(QelSharedBuffer* data, const qelscb::Layout& layout, QelSGraEng::QelTextureSet* textures,
            uint32_t windowSize, float depthStep, float depthBase);
  void runCommand(const uint8_t* p);
  void advanceAnimes(float dt);

  QelSharedBuffer::SPtr mData;
  const uint8_t* mBytes;
  qelscb::Layout mLayout;
  QelSceneGraph::SPtr mSceneGraph;
  uint32_t mTileWidth, mTileHeight, mTileProduct, mScreenTiles;
  std::vector<float> mUV;
  uint32_t mUvVersion = 0;
  // The code table, aligned for the terrain view.
  std::vector<uint32_t> mCodes;
  QelTileLayerView mTerrain;
  std::vector<QelTSharedPointer<QelLayer>> mLayers;
  // Keyed by the complement of the id: the highest id comes first.
  std::map<uint32_t, QelTSharedPointer<QelLayer>> mLayerMap;
  std::list<QelTSharedPointer<QelMapTaskLayer>> mTaskLayers;
  std::map<uint32_t, QelTSharedPointer<QelSequencePlayer>> mSequences;
  std::map<uint32_t, QelTSharedPointer<QelCAnimePlayer>> mCAnimes;
  std::map<uint64_t, QelPaletteAnimePlayer::SPtr> mPaletteAnimes;
  uint32_t mWindowSize, mWindowAcross, mWindowDown;
  QelTSharedPointer<QelSGraEng::QelTextureSet> mTextures;
  QelTSharedPointer<QelSGraEng::QelResTexture> mPaletteTexture;
  QelVec3 mViewPoint;
  uint8_t mDrawnLayers = 0;
  QelSharedBuffer::SPtr mClearTexels;
  // Whether the tile picture at a texel corner (x in the high word, y in the
  // low) is clear: tiles move over the texture with their UVs.
  mutable std::map<uint64_t, bool> mClearAt;

  friend class QelLayer;
};

