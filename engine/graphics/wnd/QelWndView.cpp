/*
 * Shows a separate scene inside a window by rendering it through a pass list that is linked into
 * the parent's scene graph like a sprite. Each update sets the clip rectangle and then rebuilds
 * the pass's camera and scissor from the window's place on the screen. It reads the parent's
 * mClip, so the parent must be updated first.
 */
#include "engine/graphics/wnd/QelWndView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"
#include "engine/graphics/wnd/QelSWndEng.h"
#include "engine/platform/resource/QelRes.h"

QelWndView::QelWndView(QelWnd* parent) : QelWnd(parent) {
  addHandler(new QelWndViewHandler());
  QelSResPool* pool = QelSResPool::getInstance();
  auto* pass = dynamic_cast<QelSceneGraph::QelResRenderingPass*>(
      pool != nullptr ? pool->find("RenderingPassIMPEDefault") : nullptr);
  // Reached when the pool is absent, the name is unknown or the resource is of another type.
  if (pass == nullptr)
    if (QelSSceneGraphEng* sg = QelSSceneGraphEng::getInstance()) pass = sg->defaultRenderingPass();
  setSceneGraph(new QelSceneGraph());
  mOwnScene = 1;
  // Without a pass the window still has its scene graph, but passContext and passList stay null,
  // which update and draw both check.
  if (pass == nullptr) return;
  mPassList = pass->createPassList(nullptr, nullptr, sceneGraph());
  mPassList->mParams.mParent = this;
  mPassContext = mPassList->findPass(hashName("Diffuse"));
  if (mPassContext) {
    QelSWndEng* eng = QelSWndEng::getInstance();
    const float* m = eng != nullptr ? eng->metrics() : nullptr;
    const float clear[4] = {0.11f, 0.11f, 0.13f, 1.0f};
    std::memcpy(mPassContext->mClearColor, m != nullptr ? m + 34 : clear, sizeof clear);
  }
}

QelWndView::~QelWndView() = default;

void QelWndViewHandler::update(QelWnd* w) {
  auto* view = static_cast<QelWndView*>(w);
  const QelMatrix& world = w->getWorldMatrix();
  const float X = world[12], Y = world[13], width = w->mWidth, height = w->mHeight;
  float r[4] = {X - width / 2, Y - height / 2, X + width / 2, Y + height / 2};
  if (QelWnd* p = w->parentWnd()) {
    r[0] = std::max(r[0], p->mClip[0]);
    r[1] = std::max(r[1], p->mClip[1]);
    r[2] = std::min(r[2], p->mClip[2]);
    r[3] = std::min(r[3], p->mClip[3]);
  }
  // The clip is narrowed to the view's own rectangle, whereas QelWndHandler hands its parent's
  // clip on unchanged. Children that copy it are therefore cut at the view's edges.
  std::copy(r, r + 4, w->mClip);
  std::copy(r, r + 4, w->mVisibleRect);
  QelSceneGraph::QelPassContext* ctx = view->passContext();
  // Both rectangles are already set at this point. Going on with a size of zero would divide by
  // zero in the projection.
  if (ctx == nullptr || width <= 0 || height <= 0) return;
  float sw = 0, sh = 0;
  if (QelSWndEng* eng = QelSWndEng::getInstance()) eng->screenSize(sw, sh);
  const uint32_t ws = static_cast<uint32_t>(sw), hs = static_cast<uint32_t>(sh);
  if (ws == 0 || hs == 0) return;
  // The view's centre lands 700 units in front of the eye, where the field
  // of view shows exactly its height: one unit is one pixel.
  const float fovY = 2.0f * std::atan((height / 2) / 700.0f);
  const float yScale = 1.0f / std::tan(fovY / 2), xScale = yScale / (width / height);
  const float zn = 100.0f, zf = 1900.0f;
  const float proj[16] = {xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, -zn * zf / (zf - zn), 0};
  QelMatrix m;
  m.assign(proj);
  m.preTranslate({-X, -Y, 700});
  const float fws = static_cast<float>(ws), fhs = static_cast<float>(hs);
  // The projection alone would fill the whole screen, so it is shrunk to the window's share and
  // then shifted, in that order. On a screen 800 wide, a window 200 wide at X = 100 is scaled by
  // 0.25 and shifted by 0.25, so it spans 0 to 0.5.
  m.scale({width / fws, height / fhs, 1});
  m.translate({2 * X / fws, 2 * Y / fhs, 0});
  // Half a pixel on even sizes, so that texel centres meet pixel centres.
  const float dx = (ws % 2 == 0) ? -1.0f / fws : 0.0f, dy = (hs % 2 == 0) ? 1.0f / fhs : 0.0f;
  m.translate({dx, dy, 0});
  ctx->mCameraMatrix.assign(m);
  ctx->mMatricesDirty = 1;
  // The scissor wants a position and a size, so the clipped corners are converted.
  const float scissor[4] = {r[0], r[1], r[2] - r[0], r[3] - r[1]};
  std::memcpy(ctx->mScissor, scissor, sizeof scissor);
}

void QelWndViewHandler::draw(QelWnd* w) {
  auto* view = static_cast<QelWndView*>(w);
  QelSWndEng* eng = QelSWndEng::getInstance();
  // The root view is left out, as its pass list is not to be linked into a parent's scene.
  if (eng != nullptr && eng->rootView() == view) return;
  QelWnd* p = w->parentWnd();
  if (p != nullptr && p->sceneGraph() != nullptr && view->passList() != nullptr)
    p->sceneGraph()->linkToPassList(view->passList(), w->mLayer);
}
