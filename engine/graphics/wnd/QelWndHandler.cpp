/*
 * Works out a window's clip and visible rectangles, its anchored position, its hit test and the
 * single quad of its face. The clip is copied from the parent's mClip, so a parent has to be
 * updated before its children, and hitTest reads the visible rectangle the last update left
 * behind. rebuild fills the window's sprite; draw merely links that sprite into the scene graph.
 */
#include "engine/graphics/wnd/QelWndHandler.h"

#include <algorithm>

#include "engine/graphics/wnd/QelSWndEng.h"

// On false, out is left untouched, so the caller must drop the quad instead of using it.
bool qelWndPartQuad(const char* part, float cx, float cy, float w, float h, const float color[4],
                    QelSOSprite::PartQuad& out) {
  QelSWndEng* eng = QelSWndEng::getInstance();
  QelSWndEng::Rect* r = eng != nullptr ? eng->findIconPart(part) : nullptr;
  if (r == nullptr) return false;
  out = {r->x, r->y, static_cast<int32_t>(r->width), static_cast<int32_t>(r->height), cx, cy, w, h,
         {color[0], color[1], color[2], color[3]}};
  return true;
}

void QelWndHandler::update(QelWnd* w) {
  if (QelWnd* p = w->parentWnd()) {
    std::copy(p->mClip, p->mClip + 4, w->mClip);
  } else {
    float sw = 0, sh = 0;
    if (QelSWndEng* eng = QelSWndEng::getInstance()) eng->screenSize(sw, sh);
    const float screen[4] = {-sw / 2, -sh / 2, sw / 2, sh / 2};
    std::copy(screen, screen + 4, w->mClip);
  }
  // Elements 12 and 13 hold the window's centre, so half the size goes to either side. A window
  // wholly outside its clip ends up with a minimum above its maximum, which no point passes in
  // hitTest.
  const QelMatrix& m = w->getWorldMatrix();
  const float x = m[12], y = m[13];
  w->mVisibleRect[0] = std::max(w->mClip[0], x - w->mWidth / 2);
  w->mVisibleRect[1] = std::max(w->mClip[1], y - w->mHeight / 2);
  w->mVisibleRect[2] = std::min(w->mClip[2], x + w->mWidth / 2);
  w->mVisibleRect[3] = std::min(w->mClip[3], y + w->mHeight / 2);
}

namespace {

// One axis of the anchored layout: the new size and centre along it.
void layoutAxis(uint8_t stretch, int32_t anchor, float parentSize, float lowMargin, float highMargin, float offset,
                float& size, float& centre) {
  // Centres are relative to the parent's centre: a parent of 200 with margins 10 and 30 gives size
  // 160 and centre -10.
  if (stretch != 0) {
    size = std::max(0.0f, parentSize - lowMargin - highMargin);
    centre = (lowMargin - highMargin) / 2;
    return;
  }
  // A positive offset moves inwards from either edge: with parent 200, size 50 and offset 5, low
  // gives -70 and high gives 70. An unknown anchor keeps the present centre.
  switch (anchor) {
    case QelWnd::kAnchorLow: centre = size / 2 - parentSize / 2 + offset; break;
    case QelWnd::kAnchorCentre: centre = offset; break;
    case QelWnd::kAnchorHigh: centre = parentSize / 2 - size / 2 - offset; break;
    default: break;
  }
}

}  // namespace

void QelWndHandler::layout(QelWnd* w) {
  QelWnd* p = w->parentWnd();
  if (p == nullptr) return;
  float x = w->x(), y = w->y(), width = w->mWidth, height = w->mHeight;
  layoutAxis(w->mStretchX, w->mAnchorX, p->mWidth, w->mMargins[0], w->mMargins[1], w->mOffsetX, width, x);
  layoutAxis(w->mStretchY, w->mAnchorY, p->mHeight, w->mMargins[2], w->mMargins[3], w->mOffsetY, height, y);
  w->setRect(x, y, width, height);
}

// A miss leaves out as it was, so when several windows are tested in turn the last hit wins.
void QelWndHandler::hitTest(QelWnd* w, float sx, float sy, float, float, QelWnd*& out) {
  if (!w->isWorldVisible()) return;
  const float* r = w->mVisibleRect;
  if (sx >= r[0] && sx <= r[2] && sy >= r[1] && sy <= r[3]) out = w;
}

void QelWndHandler::onMouseLeave(QelWnd*, const QelWindowEvent&, float, float) {
  if (QelSWndEng* eng = QelSWndEng::getInstance()) eng->setCursor(0);
}

void QelWndHandler::rebuild(QelWnd* w) {
  QelSWndEng* eng = QelSWndEng::getInstance();
  std::vector<QelSOSprite::PartQuad> quads(1);
  if (w->mFacePart.c_str()[0] == '\0' ||
      !qelWndPartQuad(w->mFacePart.c_str(), 0, 0, w->mWidth, w->mHeight, w->mFaceColor, quads[0]))
    quads.clear();
  w->mSprite->setCellQuads(quads, eng != nullptr ? eng->skinTextureSet() : nullptr);
}

void QelWndHandler::draw(QelWnd* w) {
  if (QelSceneGraph* g = w->sceneGraph()) g->linkToPassList(w->mSprite.get(), w->mLayer);
}
