/*
 * Keeps the per-scene layer tasks and camera, and answers questions about the current scene
 * through a singleton. A context is filled by initialize and then made current with setCurrent;
 * the singleton stores a plain pointer and does not own it. The off-screen tests project a point
 * through the camera matrix and measure how far it passes half the view size.
 */
#include "engine/graphics/scene/QelSceneContext.h"

#include <algorithm>

QelSceneContext::QelSceneContext() : mJsonWorking(new QelJSONValue()), mJsonSource(new QelJSONValue()) {}

QelSceneContext::~QelSceneContext() {
  mTaskRingCount = 0;
  mJsonWorking.reset();
  mJsonSource.reset();
  mNamedSets.clear();
  for (auto& layer : mLayers) layer.reset();
  mAreaHolder.reset();
  mScroll.mStageScroll.reset();
}

void QelSceneContext::initialize(float viewWidth, float viewHeight, QelTaskNode* parent, QelSceneGraph* graph,
                                 QelObjParams* viewParams) {
  mSceneGraph = graph;
  mLightGraph = nullptr;
  mViewParams = viewParams;
  mViewParams2 = viewParams;
  mViewWidth = viewWidth;
  mViewHeight = viewHeight;
  mTaskRingCount = 0;
  for (auto& layer : mLayers) {
    // Assigning a new root drops the context's reference to an earlier one. With no parent, the
    // context's reference is what holds the new layer.
    layer = new QelSceneTaskRoot();
    layer->mParams.mParent = viewParams;
    if (parent != nullptr) parent->addChild(layer.get());
  }
}

QelSceneTaskRoot* QelSceneContext::layerTask(int layer) const {
  return layer >= 0 && layer < kLayerCount ? mLayers[layer].get() : nullptr;
}

QelObjParams* QelSSceneContext::getLayerParams(int layer) const {
  QelSceneTaskRoot* t = mCurrent != nullptr ? mCurrent->layerTask(layer) : nullptr;
  return t != nullptr ? &t->mParams : nullptr;
}

void QelSSceneContext::addToLayer(QelTaskNode* task, int layer) const {
  QelSceneTaskRoot* t = mCurrent != nullptr ? mCurrent->layerTask(layer) : nullptr;
  if (t != nullptr && task != nullptr) t->addChild(task);
}

bool QelSSceneContext::viewPoint(const QelVec3& p, float& x, float& y) const {
  if (mCurrent == nullptr) return false;
  const QelObjParams* view = mCurrent->mViewParams;
  // Without a camera the world x and y already count as view coordinates.
  if (view == nullptr) {
    x = p.x;
    y = p.y;
    return true;
  }
  // As a point, with the w divide.
  const float* m = view->mLocalMatrix.values();
  const float tx = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
  const float ty = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
  const float tw = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
  // A w of 0 leaves the coordinates undivided instead of producing infinities.
  x = tw != 0 ? tx / tw : tx;
  y = tw != 0 ? ty / tw : ty;
  return true;
}

namespace {
// View coordinates have their origin at the centre. With a width of 960, half is 480, so x = 500
// and x = -500 both give 20.
float excess(float v, float half) {
  if (v < -half) return -v - half;
  if (v > half) return v - half;
  return 0;
}
}  // namespace

float QelSSceneContext::getOffScreenDistance(const QelVec3& point) const {
  float x, y;
  if (!viewPoint(point, x, y)) return 0;
  return std::max(excess(x, mCurrent->mViewWidth / 2), excess(y, mCurrent->mViewHeight / 2));
}

float QelSSceneContext::getOffScreenY(const QelVec3& point) const {
  float x, y;
  if (!viewPoint(point, x, y)) return 0;
  return excess(y, mCurrent->mViewHeight / 2);
}

void QelSSceneContext::resetScene() {
  if (mCurrent == nullptr) return;
  for (auto& layer : mCurrent->mLayers)
    if (layer) layer->removeAllChildren();
  // The local pointer takes over the reference, keeping the task alive until detach returns. The
  // layer roots themselves stay, ready for new works.
  if (QelTaskNode::SPtr scroll = std::move(mCurrent->mScroll.mStageScroll)) scroll->detach(true);
  mCurrent->mNamedSets.clear();
}
