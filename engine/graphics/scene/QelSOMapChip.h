#pragma once
// The map-chip scene object: one tile layer's geometry in its own vertex and
// index buffers (x, y, z, u, v per vertex, 16-bit indices), drawn with one
// indexed draw. The scroll engine fills it; the renderer only draws it.
#include <cstdint>

#include "engine/graphics/device/QelGfxResources.h"
#include "engine/graphics/scene/QelSceneObject.h"

class QelSOMapChip : public QelSceneGraph::QelSO {
 public:
  using SPtr = QelTSharedPointer<QelSOMapChip>;
  class QelSORendererMapChip;

  QelSOMapChip() : QelSO(kMapChip) {}

  QelTSharedPointer<QelSGraEng::QelResVB> mVertexBuffer;
  QelTSharedPointer<QelSGraEng::QelResIB> mIndexBuffer;
  uint32_t mIndexCount = 0;
  QelTSharedPointer<QelSGraEng::QelTextureSet> mTextures;
  int32_t mColorBlend = 1, mAlphaBlend = 0;
  int32_t mMinFilter = 0, mMagFilter = 0;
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
