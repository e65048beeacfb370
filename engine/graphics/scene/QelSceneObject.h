#pragma once
// Scene objects and their renderers. A scene object is a transform-and-colour
// node with a kind; the renderer registered for the kind draws it.
#include <cstdint>
#include <map>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/object/QelSharedInstance.h"
#include "engine/graphics/scene/QelSceneGraph.h"

// Uniform name hash -> value block in the scene-graph engine's block heap
// (reference count, word count, then the 32-bit words).
using QelUniformMap = std::map<uint32_t, uint32_t*>;

class QelSceneGraph::QelSO : public QelTSharedInstance<QelSceneGraph::QelSO> {
 public:
  using SPtr = QelTSharedPointer<QelSO>;
  enum Kind : int32_t { kLayerHead = 0, kPassList = 1, kSprite = 2, kMapChip = 3, kPointLight = 4 };
  static constexpr int32_t kKindCount = 16;

  explicit QelSO(int32_t kind);
  ~QelSO() override;
  QelSO(const QelSO&) = delete;
  QelSO& operator=(const QelSO&) = delete;

  int32_t kind() const { return mKind; }
  void unlink();

  // Stores n words under the hash. A value of the same count is overwritten
  // in place; otherwise a new block replaces the old one. When the block heap
  // is full the value is not stored and the previous one stays.
  void setUniformData(uint32_t nameHash, const uint32_t* words, uint32_t count);
  const QelUniformMap& uniforms() const { return mUniforms; }
  // Words of the value under the hash (count in `count`), or null.
  const uint32_t* uniformWords(uint32_t nameHash, uint32_t& count) const;

  void setShaderSet(QelShaderSet* set);
  QelShaderSet* shaderSet() const { return mShaderSet.get(); }

  QelObjParams mParams;
  // Ring links; a lone object links to itself.
  QelSO* mNext;
  QelSO* mPrev;

 private:
  const int32_t mKind;
  QelTSharedPointer<QelShaderSet> mShaderSet;
  QelUniformMap mUniforms;
};

class QelSceneGraph::QelSORenderer : public QelTSharedInstance<QelSceneGraph::QelSORenderer> {
 public:
  using SPtr = QelTSharedPointer<QelSORenderer>;
  explicit QelSORenderer(int32_t kind) : mKind(kind) {}
  ~QelSORenderer() override = default;

  virtual void begin(QelPassContext* context) = 0;
  virtual void draw(QelPassContext* context, QelSO* object) = 0;
  virtual void end(QelPassContext* context) = 0;

  int32_t kind() const { return mKind; }

 private:
  int32_t mKind;
};
