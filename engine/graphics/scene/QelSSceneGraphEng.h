#pragma once
// The scene-graph engine: one renderer per scene-object kind, the default
// rendering pass and shader set, the block heap of per-object uniform values
// and the clock of the "TIMER" uniform.
#include <cstdint>
#include <map>

#include "engine/core/object/QelSingleton.h"
#include "engine/graphics/scene/QelBlockHeap.h"
#include "engine/graphics/scene/QelSceneObject.h"
#include "engine/graphics/scene/QelShaderSet.h"
#include "engine/platform/app/QelTimer.h"
#include "engine/platform/storage/QelSharedBuffer.h"

class QelSSceneGraphEng : public QelTSingleton<QelSSceneGraphEng> {
 public:
  static constexpr uint32_t kHeapBytes = 0x100000;

  QelSSceneGraphEng();
  ~QelSSceneGraphEng() override;

  // The pass-list, sprite and map-chip renderers and the default pass
  // "RenderingPassIMPEDefault" with its shader set "Default". Records the
  // renderers' creation commands: call it inside a frame.
  void createDefaultRenderers();

  QelSceneGraph::QelSORenderer* renderer(int32_t kind) const;
  void setRenderer(int32_t kind, QelSceneGraph::QelSORenderer* renderer);
  QelSceneGraph::QelResRenderingPass* defaultRenderingPass() const { return mDefaultPass.get(); }
  QelSceneGraph::QelShaderSet* defaultShaderSet() const { return mDefaultShaderSet.get(); }

  // Records the binding of a shader-set entry for one draw: each shader, the
  // values of its uniforms (engine values, then the object's own) and the
  // textures of its slots.
  void applyShaderSet(QelSceneGraph::QelPassContext* context, const QelSceneGraph::QelShaderSet::Entry& entry,
                      QelSGraEng::QelTextureSet* textures, const QelUniformMap* uniforms);

  // Uniform value blocks: the word before a block's 8-aligned start holds its
  // distance from the heap allocation. A new block has count 0; null when the
  // heap is full.
  uint32_t* newUniformBlock(uint32_t wordCount);
  static void retainUniformBlock(uint32_t* block) { ++block[0]; }
  void releaseUniformBlock(uint32_t* block);

  QelBlockHeap& blockHeap() { return mHeap; }

  // Shader-set groups under 32-bit keys: each maps a name hash to a set.
  using ShaderSetGroup = std::map<uint32_t, QelSceneGraph::QelShaderSet::SPtr>;
  ShaderSetGroup& shaderSetGroup(uint32_t key) { return mShaderSetGroups[key]; }
  // Null when no group has the key.
  const ShaderSetGroup* findShaderSetGroup(uint32_t key) const {
    auto it = mShaderSetGroups.find(key);
    return it != mShaderSetGroups.end() ? &it->second : nullptr;
  }
  float timerSeconds() const { return mTimer.elapsedSeconds(); }

 private:
  QelSceneGraph::QelSORenderer::SPtr mRenderers[QelSceneGraph::QelSO::kKindCount];
  QelTSharedPointer<QelSceneGraph::QelResRenderingPass> mDefaultPass;
  QelSceneGraph::QelShaderSet::SPtr mDefaultShaderSet;
  QelSharedBuffer::SPtr mHeapMemory;
  QelBlockHeap mHeap;
  QelTimer mTimer;
  std::map<uint32_t, ShaderSetGroup> mShaderSetGroups;
};
