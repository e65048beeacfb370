/*
 * Turns stored pass descriptions into contexts that can be drawn, and records the device commands
 * that run them. A rendering-pass resource is first filled with shaders, shader sets and pass
 * records; createPassList then builds one context per usable record, with its target, scissor and
 * camera, and collects them in a pass list. When the list is drawn, each context selects its
 * target, clears it if asked and has the graph drawn into it. Contexts cache their combined
 * matrix, so whoever changes a matrix must also mark it dirty.
 */
#include "engine/graphics/scene/QelRenderPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/device/QelTextureSet.h"
#include "engine/graphics/scene/QelSOSprite.h"

using G = QelSGraEng;
using Flags = QelSceneGraph::QelPassParams::Flags;

// --- Pass context ------------------------------------------------------------------

void QelSceneGraph::QelPassContext::begin() {
  QelGraCmd::QelCmdBuffer::push(G::CmdSetCurrentDisplay(mDisplay));
  QelGraCmd::QelCmdBuffer::push(G::CmdSetCurrentRTarget(mRenderTarget ? mRenderTarget->handle() : nullptr));
  QelGraCmd::QelCmdBuffer::push(G::CmdSetCissorRect(mScissor[0], mScissor[1], mScissor[2], mScissor[3]));
  QelGraCmd::QelCmdBuffer::push(G::CmdSetRenderState(1, mDepthTest != 0 ? 1 : 0));
}

void QelSceneGraph::QelPassContext::clear() {
  if (!clears()) return;
  // The command names no target, so begin must have selected this pass's first. The mask drops the
  // unrelated flags: 0x93 clears colour and depth only.
  QelGraCmd::QelCmdBuffer::push(G::CmdClear(mClearColor[0], mClearColor[1], mClearColor[2], mClearColor[3],
                                            mClearDepth, mClearStencil, mFlags & 7));
}

const QelMatrix& QelSceneGraph::QelPassContext::viewProjMatrix() {
  // Changing the view, the camera or the kViewTimesCamera bit has no effect here until
  // mMatricesDirty is set. The returned reference is to the cached member, so a later
  // recomputation changes what it shows.
  if (mMatricesDirty != 0) {
    if (mFlags & Flags::kViewTimesCamera)
      mViewProjMatrix = mViewMatrix.multiply(mCameraMatrix);
    else
      mViewProjMatrix = mCameraMatrix;
    mMatricesDirty = 0;
  }
  return mViewProjMatrix;
}

void QelSceneGraph::QelPassContext::targetSize(float& width, float& height) const {
  if (mRenderTarget) {
    width = static_cast<float>(mRenderTarget->mWidth);
    height = static_cast<float>(mRenderTarget->mHeight);
    return;
  }
  // Both stay 0 when there is no engine instance, so callers must test the size before dividing by
  // it.
  width = height = 0;
  if (QelSGraEng* g = QelSGraEng::getInstance()) {
    width = static_cast<float>(g->device().mParams.backBufferWidth);
    height = static_cast<float>(g->device().mParams.backBufferHeight);
  }
}

// --- Rendering-pass resource -----------------------------------------------------------

void QelSceneGraph::QelResRenderingPass::setShader(uint32_t nameHash, G::QelResSeparateShader* shader) {
  mShaders.erase(nameHash);
  mShaders[nameHash] = shader;
}

void QelSceneGraph::QelResRenderingPass::setPassRecords(const uint8_t* records, uint32_t stride, uint32_t count) {
  mPasses.assign(count, QelPassParams());
  if (records == nullptr) return;
  // Short records keep the defaults for the fields they lack: a 48-byte record ends after the
  // scissor, so its flags stay 0 and the pass clears nothing. Bytes beyond the structure are
  // skipped.
  const uint32_t n = std::min<uint32_t>(stride, sizeof(QelPassParams));
  for (uint32_t i = 0; i < count; ++i)
    std::memcpy(&mPasses[i], records + static_cast<size_t>(i) * stride, n);
}

void QelSceneGraph::QelResRenderingPass::addShaderSet(uint32_t setHash, uint32_t stride, const uint8_t* records,
                                                      uint32_t count) {
  mShaderSets.erase(setHash);
  QelShaderSet::SPtr set(new QelShaderSet());
  // Records shorter than an entry cannot name its shaders.
  if (records != nullptr && stride >= 16) {
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t rec[4];
      std::memcpy(rec, records + static_cast<size_t>(i) * stride, sizeof rec);
      QelShaderSet::Entry entry;
      // Hashes are resolved now, not at draw time, so shaders must be set before the sets that
      // name them. An unknown hash leaves that side of the entry as it was constructed.
      auto vs = mShaders.find(rec[1]);
      auto ps = mShaders.find(rec[2]);
      if (vs != mShaders.end()) entry.vertex = vs->second;
      if (ps != mShaders.end()) entry.pixel = ps->second;
      entry.flags = rec[3];
      set->setEntry(rec[0], entry);
    }
  }
  // Stored even when the records were missing or too short, so the old set of this hash gives way
  // to an empty one.
  mShaderSets[setHash] = set;
}

QelSceneGraph::QelShaderSet* QelSceneGraph::QelResRenderingPass::shaderSet(uint32_t setHash) const {
  auto it = mShaderSets.find(setHash);
  return it != mShaderSets.end() ? it->second.get() : nullptr;
}

QelTSharedPointer<QelSceneGraph::QelSOPassList> QelSceneGraph::QelResRenderingPass::createPassList(
    QelObjParams* parentParams, QelSceneGraph* parentGraph, QelSceneGraph* graph, void*) {
  QelSOPassList::SPtr list(new QelSOPassList(graph));
  if (parentGraph != nullptr) parentGraph->linkToPassList(list.get(), 0);
  list->setRenderingPass(this);
  QelSResPool* pool = QelSResPool::getInstance();
  for (const QelPassParams& d : mPasses) {
    QelPassContext::SPtr ctx(new QelPassContext());
    G::QelResRTarget* target = nullptr;
    if (d.renderTargetHash != 0) {
      target = dynamic_cast<G::QelResRTarget*>(pool != nullptr ? pool->findHash(d.renderTargetHash) : nullptr);
      // A named target that is missing, or is a resource of another type, drops the whole pass
      // instead of falling back to the back buffer. The list can thus hold fewer contexts than
      // there are records.
      if (target == nullptr) continue;
    }
    ctx->mPassKey = d.passKey;
    ctx->mFlags = d.flags;
    std::memcpy(ctx->mClearColor, d.clearColor, sizeof ctx->mClearColor);
    ctx->mClearDepth = d.clearDepth;
    ctx->mClearStencil = d.clearStencil;
    if (d.flags & Flags::kExplicitScissor) {
      std::memcpy(ctx->mScissor, d.scissor, sizeof ctx->mScissor);
    } else if (target != nullptr) {
      const float w = static_cast<float>(target->mWidth), h = static_cast<float>(target->mHeight);
      // Centred on the target: 640 x 360 gives -320, -180, 640, 360. A back-buffer pass without an
      // explicit scissor keeps the context's default rectangle.
      const float s[4] = {-w / 2, -h / 2, w, h};
      std::memcpy(ctx->mScissor, s, sizeof s);
    }
    ctx->mRenderTarget = target;
    ctx->mForcedColorBlend = d.forcedColorBlend;
    ctx->mForcedAlphaBlend = d.forcedAlphaBlend;
    // The key must be set by now, because the list files the context under it at once.
    list->addPassContext(ctx.get());
    if (target == nullptr) continue;
    if ((d.flags & Flags::kTargetSprite) && parentGraph != nullptr) {
      QelTSharedPointer<QelSOSprite> sprite(new QelSOSprite());
      sprite->mParams.mParent = parentParams;
      const float white[4] = {1, 1, 1, 1};
      sprite->setTextureQuad(white, target->getTextureSet());
      sprite->mState.colorBlend = static_cast<int32_t>(d.targetSpriteBlend);
      QelMatrix& m = sprite->mParams.mLocalMatrix;
      m.scale({d.spriteScale[0], d.spriteScale[1], d.spriteScale[2]});
      m.rotateX(d.spriteRotation[0]);
      m.rotateY(d.spriteRotation[1]);
      m.rotateZ(d.spriteRotation[2]);
      m.translate({d.spriteTranslation[0], d.spriteTranslation[1], d.spriteTranslation[2]});
      ctx->mTargetSprite = sprite;
      parentGraph->linkToPassList(sprite.get(), 0);
    }
    // At distance 700 the perspective shows exactly h units vertically, so the
    // plane z = 0 maps one unit to one texel.
    const float w = static_cast<float>(target->mWidth), h = static_cast<float>(target->mHeight);
    // A zero size would divide by zero below; such a pass keeps the camera it was built with.
    if (w > 0 && h > 0) {
      const float fovY = 2.0f * std::atan((h / 2) / 700.0f);
      // For 640 x 360, yScale is 700 / 180 = 3.89 and xScale 2.19, so at distance 700 the point
      // (320, 180) lands on the corner (1, 1). Near and far count from the eye, so z from -600 to
      // 1200 is in range.
      const float yScale = 1.0f / std::tan(fovY / 2), xScale = yScale / (w / h);
      const float zn = 100.0f, zf = 1900.0f;
      const float proj[16] = {xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, -zn * zf / (zf - zn), 0};
      ctx->mCameraMatrix.assign(proj);
      ctx->mCameraMatrix.preTranslate({0, 0, 700});
      ctx->mCameraMatrix.translate({-0.5f / w, 0.5f / h, 0});
    }
    ctx->mMatricesDirty = 1;
  }
  return list;
}

// --- Pass list -----------------------------------------------------------------------

void QelSceneGraph::QelSOPassList::addPassContext(QelPassContext* context) {
  if (context == nullptr) return;
  // The list holds the reference and the map only a plain pointer, so a context taken out of
  // mContexts must leave mByKey too.
  mContexts.emplace_back(context);
  mByKey[context->mPassKey] = context;
}

QelSceneGraph::QelPassContext* QelSceneGraph::QelSOPassList::findPass(uint32_t passKey) const {
  auto it = mByKey.find(passKey);
  return it != mByKey.end() ? it->second : nullptr;
}

void QelSceneGraph::QelSORendererPassList::draw(QelPassContext* parent, QelSO* object) {
  auto* list = static_cast<QelSOPassList*>(object);
  if (list == nullptr || list->kind() != QelSO::kPassList || !list->mGraph) return;
  for (const QelPassContext::SPtr& x : list->mContexts) {
    if ((x->mFlags & Flags::kParentScissor) && parent != nullptr)
      std::memcpy(x->mScissor, parent->mScissor, sizeof x->mScissor);
    x->begin();
    x->clear();
    drawPass(list->mGraph.get(), x.get());
    if (x->clears()) QelGraCmd::QelCmdBuffer::push(G::CmdTransferBuffer());
  }
  // The passes above selected their own target, scissor and depth test, and the parent may have
  // more objects to draw. Only begin is repeated: a clear would wipe what the parent has already
  // drawn.
  if (parent != nullptr) parent->begin();
}
