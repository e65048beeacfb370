#pragma once
// Render passes: pass descriptions, the rendering-pass resource that holds
// them with their shaders and shader sets, the pass context a pass draws with,
// and the pass list (a scene object) that runs a graph's passes in order.
#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "engine/core/math/QelMatrix.h"
#include "engine/graphics/device/QelGfxResources.h"
#include "engine/graphics/scene/QelSceneObject.h"
#include "engine/graphics/scene/QelShaderSet.h"
#include "engine/platform/resource/QelRes.h"

// One pass description; also the layout of a package's pass record.
struct QelSceneGraph::QelPassParams {
  enum Flags : uint32_t {
    kClearColor = 0x1,
    kClearDepth = 0x2,
    kClearStencil = 0x4,
    kParentScissor = 0x8,
    kTargetSprite = 0x10,
    kForceColorBlend = 0x20,
    kForceAlphaBlend = 0x40,
    kExplicitScissor = 0x80,
    kViewTimesCamera = 0x100,
  };
  uint32_t passKey = 0;
  // Name hash of the render target in the resource pool; 0 = the back buffer.
  uint32_t renderTargetHash = 0;
  float clearColor[4] = {0, 0, 0, 1};
  float clearDepth = 1.0f;
  uint8_t clearStencil = 0;
  uint8_t unused[3] = {0, 0, 0};
  // x, y, width, height from the target's centre, y up.
  float scissor[4] = {0, 0, 256, 256};
  uint32_t flags = 0;
  uint32_t forcedColorBlend = 0;
  uint32_t forcedAlphaBlend = 0;
  uint32_t targetSpriteBlend = 0;
  float spriteScale[3] = {1, 1, 1};
  float spriteRotation[3] = {0, 0, 0};
  float spriteTranslation[3] = {0, 0, 0};
};
static_assert(sizeof(QelSceneGraph::QelPassParams) == 100, "pass record layout");

class QelSceneGraph::QelPassContext : public QelTSharedInstance<QelSceneGraph::QelPassContext> {
 public:
  using SPtr = QelTSharedPointer<QelPassContext>;

  // Selects the target, scissor and depth test of the pass.
  void begin();
  // Clears what flags bits 0-2 ask for.
  void clear();
  bool clears() const { return (mFlags & 7) != 0; }
  // View x camera when flags bit 0x100 is set, else the camera; cached until
  // the matrices are marked dirty.
  const QelMatrix& viewProjMatrix();
  // The pass's target size: its render target's, else the back buffer's.
  void targetSize(float& width, float& height) const;

  uint32_t mPassKey = 0;
  QelMatrix mCameraMatrix;
  QelMatrix mViewMatrix;
  QelMatrix mViewProjMatrix;
  float mClearColor[4] = {0, 0, 0, 1};
  float mClearDepth = 1.0f;
  uint8_t mClearStencil = 0;
  float mScissor[4] = {0, 0, 256, 256};
  uint32_t mDisplay = 0;
  uint32_t mFlags = 3;
  QelTSharedPointer<QelSGraEng::QelResRTarget> mRenderTarget;
  QelTSharedPointer<QelSO> mTargetSprite;
  // Set by drawPass for each object it hands to a renderer.
  QelShaderSet::Entry mShaderEntry;
  uint32_t mForcedColorBlend = 0;
  uint32_t mForcedAlphaBlend = 0;
  uint8_t mMatricesDirty = 0;
  uint8_t mDepthTest = 0;
};

class QelSceneGraph::QelResRenderingPass : public QelRes {
 public:
  using SPtr = QelTSharedPointer<QelResRenderingPass>;
  explicit QelResRenderingPass(const std::string& name) : QelRes(name) {}

  void setShader(uint32_t nameHash, QelSGraEng::QelResSeparateShader* shader);
  // Resizes the descriptions to `count` defaults and copies the first
  // min(stride, 100) bytes of each record over them.
  void setPassRecords(const uint8_t* records, uint32_t stride, uint32_t count);
  // Records of `stride` bytes: u32 pass key, vertex shader hash, pixel shader
  // hash, flags. Replaces a set of the same hash.
  void addShaderSet(uint32_t setHash, uint32_t stride, const uint8_t* records, uint32_t count);
  QelShaderSet* shaderSet(uint32_t setHash) const;

  // A pass list rendering `graph`, linked into layer 0 of `parentGraph` when
  // one is given, together with the target sprites its passes ask for.
  QelTSharedPointer<QelSOPassList> createPassList(QelObjParams* parentParams, QelSceneGraph* parentGraph,
                                                  QelSceneGraph* graph, void* unused = nullptr);

  std::map<uint32_t, QelTSharedPointer<QelSGraEng::QelResSeparateShader>> mShaders;
  std::vector<QelPassParams> mPasses;
  std::map<uint32_t, QelShaderSet::SPtr> mShaderSets;
};

class QelSceneGraph::QelSOPassList : public QelSO {
 public:
  using SPtr = QelTSharedPointer<QelSOPassList>;
  explicit QelSOPassList(QelSceneGraph* graph) : QelSO(kPassList), mGraph(graph) {}

  // Appends the context and files it under its pass key (a later context of
  // the same key replaces the earlier one in the map only).
  void addPassContext(QelPassContext* context);
  void setRenderingPass(QelResRenderingPass* pass) { mRenderingPass = pass; }
  QelPassContext* findPass(uint32_t passKey) const;

  QelSceneGraph::SPtr mGraph;
  std::list<QelPassContext::SPtr> mContexts;
  std::map<uint32_t, QelPassContext*> mByKey;
  QelResRenderingPass::SPtr mRenderingPass;
};

class QelSceneGraph::QelSORendererPassList : public QelSORenderer {
 public:
  QelSORendererPassList() : QelSORenderer(QelSO::kPassList) {}
  void begin(QelPassContext*) override {}
  // Runs the list's passes in order inside the parent context (or at the top
  // level without one), then selects the parent's target again.
  void draw(QelPassContext* parent, QelSO* object) override;
  void end(QelPassContext*) override {}
};
