#pragma once
// The map-chip scene object: one tile layer's geometry in its own vertex and
// index buffers (x, y, z, u, v per vertex, 16-bit indices), drawn with one
// indexed draw. The index buffer is written once; the scroll engine rewrites
// the vertex data, and each draw uploads the quads that can touch its target
// in one write.
#include <cstdint>
#include <vector>

#include "engine/graphics/device/QelGfxResources.h"
#include "engine/graphics/scene/QelSceneObject.h"
#include "engine/platform/storage/QelSharedBuffer.h"

class QelMatrix;

// A run of consecutive quads of a map chip.
struct QelQuadRun {
  uint32_t first = 0, count = 0;
};

class QelSOMapChip : public QelSceneGraph::QelSO {
 public:
  using SPtr = QelTSharedPointer<QelSOMapChip>;
  class QelSORendererMapChip;
  // Vertex: position (x, y, z) and uv (u, v); a quad is four vertices in
  // the order bottom-left, top-left, top-right, bottom-right.
  static constexpr uint32_t kVertexBytes = 20;
  static constexpr uint32_t kQuadBytes = 4 * kVertexBytes;

  // Creates the buffers for `quads` quads and records their creation and the
  // index data (16-bit: 4q, 4q+1, 4q+2, 4q, 4q+2, 4q+3); the vertex data is
  // the owner's to fill. Without quads nothing is created.
  explicit QelSOMapChip(uint32_t quads = 0);

  uint32_t quadCount() const { return mQuads; }
  // What a quad shows: nothing (it is not drawn), a tile, or a tile all of
  // whose texels are fully transparent, which leaves no pixel where the
  // built-in shader draws it with point sampling and no added alpha.
  enum QuadState : uint8_t { kQuadHidden = 0, kQuadTile = 1, kQuadClearTile = 2 };

  // The quads of `vertices` (the chip's layout) that can cover a pixel of a
  // `width` x `height` target under `clip` (object to clip space), as runs
  // in order; returns their count. With `states`, a hidden quad is left out
  // as well, and with `dropClear` a clear tile's too.
  static uint32_t collectVisibleQuads(const float* vertices, uint32_t quads, const QelMatrix& clip, float width,
                                      float height, std::vector<QelQuadRun>& runs, const uint8_t* states = nullptr,
                                      bool dropClear = false);

  // Every quad shows a tile until its owner says otherwise. A scroll layer
  // hides the quads of its window that lie off its grid, as their texture
  // coordinates are left from an earlier window.
  void setQuadState(uint32_t quad, QuadState state) {
    if (quad < mStates.size()) mStates[quad] = state;
  }
  // How many quads the last draw sent.
  uint32_t lastSentQuads() const { return mLastSent; }

  float* vertex(uint32_t index) { return reinterpret_cast<float*>(mVertexData->data() + size_t{index} * kVertexBytes); }

  QelTSharedPointer<QelSGraEng::QelTextureSet> mTextures;
  int32_t mColorBlend = 1, mAlphaBlend = 0;
  int32_t mMinFilter = 1, mMagFilter = 1;
  int32_t mSettingA = 0, mSettingB = 0;
  QelTSharedPointer<QelSGraEng::QelResVB> mVertexBuffer;
  QelTSharedPointer<QelSGraEng::QelResIB> mIndexBuffer;
  // Its quads that can touch a draw's target are uploaded with every draw.
  QelSharedBuffer::SPtr mVertexData;
  uint32_t mIndexCount = 0;
  // Draws at whole units of the world translation.
  int32_t mPixelSnap = 0;

 private:
  // The copies of the vertex data the draws hand to the device. A copy the
  // device holds no more is written again in place rather than allocated
  // anew: a layer's vertex data is one of the largest buffers of a frame.
  QelSharedBuffer::SPtr mUploads[2];
  std::vector<QelQuadRun> mVisibleRuns;
  std::vector<uint8_t> mStates;
  uint32_t mQuads = 0;
  uint32_t mLastSent = 0;
};

// The vertex layout of map-chip geometry.
QelVertexAttrList qelMapChipVertexLayout();

class QelSOMapChip::QelSORendererMapChip : public QelSceneGraph::QelSORenderer {
 public:
  // Records the creation of its shader.
  QelSORendererMapChip();
  ~QelSORendererMapChip() override;

  void begin(QelSceneGraph::QelPassContext* context) override;
  void draw(QelSceneGraph::QelPassContext* context, QelSceneGraph::QelSO* object) override;
  void end(QelSceneGraph::QelPassContext*) override {}

 private:
  QelTSharedPointer<QelSGraEng::QelResShader> mShader;
};
