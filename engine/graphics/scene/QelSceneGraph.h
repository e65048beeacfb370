#pragma once
// A scene graph: 64 layer rings of scene objects, drawn in layer order and,
// within a layer, in the order the objects were linked (oldest first). The
// nested types live in their own headers.
#include <cstdint>

#include "engine/core/object/QelSharedInstance.h"

class QelSceneGraph : public QelTSharedInstance<QelSceneGraph> {
 public:
  using SPtr = QelTSharedPointer<QelSceneGraph>;
  static constexpr int kLayerCount = 64;

  class QelSO;                  // QelSceneObject.h
  class QelSORenderer;          // QelSceneObject.h
  class QelShaderSet;           // QelShaderSet.h
  struct QelPassParams;         // QelRenderPass.h
  class QelPassContext;         // QelRenderPass.h
  class QelSOPassList;          // QelRenderPass.h
  class QelSORendererPassList;  // QelRenderPass.h
  class QelResRenderingPass;    // QelRenderPass.h
  struct GeneratedPassInfo;     // QelPassGenerator.h
  class QelPassGenerator;       // QelPassGenerator.h
  struct GeneratedShaderSetInfo;  // QelPassGenerator.h
  class QelShaderSetGenerator;  // QelPassGenerator.h

  QelSceneGraph();
  ~QelSceneGraph() override;

  // Moves the object out of its current ring to the newest place of the layer
  // (0-63; other values are ignored). Linking takes no reference.
  void linkToPassList(QelSO* object, int layer);
  // Takes the object out of the ring it is in, joining its neighbours, and
  // leaves it linked to itself. Nothing for null.
  static void unlinkFromPassList(QelSO* object);
  QelSO* layerHead(int layer) const { return mLayers[layer & 63].get(); }

  // Hands every visible object, layer by layer and oldest first, to the
  // renderer of its kind; runs of one kind share one begin/end pair. Objects
  // whose shader set has no entry for the pass key are left out.
  static void drawPass(QelSceneGraph* graph, QelPassContext* context);
  // While set, told of every object drawPass hands to a renderer, with its
  // pass and layer: what a frame drew, for checks of the picture. Null (the
  // default) in play.
  using DrawWatch = void (*)(QelSO* object, QelPassContext* context, int layer, void* user);
  static void setDrawWatch(DrawWatch watch, void* user);

  // Blend-mode names of scripts and packages to mode numbers; unknown names
  // give 0 ("Normal").
  static uint32_t parseBlendMode(const char* name);

 private:
  QelTSharedPointer<QelSO> mLayers[kLayerCount];
};
