#pragma once
// The sprite scene object: one cell of a cell block drawn with a texture set,
// colours, blend, filter, stencil and scissor settings; and its renderer,
// which gathers the triangles of consecutive sprites in the same state into
// one draw.
//
// Cell block: u32 cell count, then 24-byte cell records {24, vertex kind,
// vertex offset, index offset, vertex count, index count} whose offsets are
// relative to the record. Vertex kind 0 is x, y, z, u, v (20 bytes); kind 1
// adds a colour (36 bytes). Indices are u16, three per triangle.
#include <cstdint>
#include <vector>

#include "engine/graphics/device/QelGfxBuiltinShaders.h"
#include "engine/graphics/device/QelGfxResources.h"
#include "engine/graphics/scene/QelSceneObject.h"
#include "engine/graphics/scene/QelShaderSet.h"
#include "engine/platform/storage/QelSharedBuffer.h"

class QelSOSprite : public QelSceneGraph::QelSO {
 public:
  using SPtr = QelTSharedPointer<QelSOSprite>;
  class QelSORendererSprite;

  // The state of one piece of geometry a sprite draws.
  struct DrawState {
    int32_t colorBlend = 1, alphaBlend = 0;
    int32_t stencilFunc = 7, stencilRef = 0, stencilMask = 255;
    int32_t stencilFail = 0, stencilDepthFail = 0, stencilPass = 0;
    uint8_t clearStencilFirst = 0;
    uint8_t stencilTest = 0;
    uint8_t colorMask = 0x0f;
  };
  // An extra cell drawn before the sprite's own one (pages of text).
  struct Batch {
    QelSharedBuffer::SPtr cells;
    int32_t cell = -1;
    QelTSharedPointer<QelSGraEng::QelTextureSet> textures;
    float modColor[4];
    float addColor[4];
    DrawState state;
  };

  QelSOSprite();
  ~QelSOSprite() override;

  // Keeps the buffer and selects the cell when the index is in range; a null
  // buffer clears both.
  void setCell(QelSharedBuffer* cells, uint32_t index);
  void clearCell();
  void setTextureSet(QelSGraEng::QelTextureSet* set);
  // Stores the current cell, textures, colours and state as a batch and
  // resets them to the defaults.
  void commitBatch();
  // One quad the size of the set's "diffuse" texture, centred on the origin.
  void setTextureQuad(const float color[4], QelSGraEng::QelTextureSet* set);
  // A rectangle of an atlas drawn as a tinted quad; the texture coordinates
  // stay one texel inside the rectangle, so linear filtering never reaches a
  // neighbour in the atlas.
  struct PartQuad {
    int32_t px, py, pw, ph;  // the part's texels in the atlas
    float cx, cy, width, height;
    float color[4];
  };
  // Replaces the cell with one kind-1 quad per record (none: no cell) and
  // selects the texture set.
  void setCellQuads(const std::vector<PartQuad>& quads, QelSGraEng::QelTextureSet* set);

  // The box its current cell covers through its world matrix, as left,
  // bottom, right, top in the world's units; false without a valid cell.
  bool worldBounds(float out[4]);

  QelSharedBuffer* cells() const { return mCells.get(); }
  int32_t cellIndex() const { return mCell; }
  QelSGraEng::QelTextureSet* textureSet() const { return mTextures.get(); }

  QelSharedBuffer::SPtr mCells;
  // Index of the current cell record, -1 for none.
  int32_t mCell = -1;
  QelTSharedPointer<QelSGraEng::QelTextureSet> mTextures;
  std::vector<Batch> mBatches;
  // Blend pair, stencil settings and colour mask.
  DrawState mState;
  int32_t mMinFilter = 1, mMagFilter = 1;
  float mColor2[4] = {0, 0, 0, 0};
  float mColor3[4] = {0, 0, 0, 0};
  // Width 0 = the pass's rectangle.
  float mScissor[4] = {0, 0, 0, 0};
  uint8_t mPixelSnap = 0;
  // The owner's ordering hint; sprites of one layer still draw in the order
  // they were linked.
  int32_t mDrawPriority = 0;
};

// A cell block of one kind-1 quad (indices 0, 1, 2, 0, 2, 3); corners in the
// order bottom-left, top-left, top-right, bottom-right.
QelSharedBuffer* qelNewQuadCells(const float corners[4][2], const float uvs[4][2], const float color[4]);

class QelSOSprite::QelSORendererSprite : public QelSceneGraph::QelSORenderer {
 public:
  static constexpr uint32_t kMaxVertices = 1020;

  // Records the creation of its vertex buffer and shader.
  QelSORendererSprite();
  ~QelSORendererSprite() override;

  void begin(QelSceneGraph::QelPassContext* context) override;
  void draw(QelSceneGraph::QelPassContext* context, QelSceneGraph::QelSO* object) override;
  void end(QelSceneGraph::QelPassContext* context) override;

  uint32_t pendingVertices() const { return mCount; }

 private:
  void addCell(QelSceneGraph::QelPassContext* ctx, QelSOSprite* sprite, const DrawState& state,
               const QelSharedBuffer* cells, int32_t cell, QelSGraEng::QelTextureSet* textures,
               const float* mod, const float* add);
  void flush(QelSceneGraph::QelPassContext* ctx);
  QelSharedBuffer* vertexBytes(int32_t size);
  void takeBatchBytes();

  // Vertex bytes travel with each draw command. Buffers that every executed
  // command buffer has let go of are filled again instead of allocating new
  // ones, so a steady frame neither allocates nor touches fresh pages. The
  // batch is written straight into a whole-batch buffer, which a full batch
  // hands over as it stands; a shorter one is copied into one of its size.
  static constexpr size_t kMaxSpareBuffers = 64;
  std::vector<QelTSharedPointer<QelSharedBuffer>> mVertexBytes;
  QelTSharedPointer<QelSharedBuffer> mBatchBytes;
  QelTSharedPointer<QelSGraEng::QelResVB> mVB;
  QelTSharedPointer<QelSGraEng::QelResShader> mShader;
  QelSpriteVertex* mVertices = nullptr;  // kMaxVertices, in mBatchBytes
  uint32_t mCount = 0;
  // The batch being filled.
  QelTSharedPointer<QelSGraEng::QelTextureSet> mTextures;
  DrawState mState;
  int32_t mMinFilter = 1, mMagFilter = 1;
  QelSceneGraph::QelShaderSet::Entry mEntry;
  const QelUniformMap* mUniforms = nullptr;
  float mScissor[4] = {0, 0, 0, 0};
  uint8_t mViewDirty = 1;
};
