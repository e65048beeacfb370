#pragma once
// The handlers every window starts with: the default one (clip and visible
// rectangles, anchored layout, hit test, face quad, draw order) and the root
// view's, which takes the focus.
#include "engine/graphics/wnd/QelWnd.h"

class QelWndHandler : public QelWnd::QelHandler {
 public:
  void update(QelWnd* w) override;
  void layout(QelWnd* w) override;
  void hitTest(QelWnd* w, float sx, float sy, float lx, float ly, QelWnd*& out) override;
  void onMouseLeave(QelWnd* w, const QelWindowEvent& e, float lx, float ly) override;
  void rebuild(QelWnd* w) override;
  void draw(QelWnd* w) override;
};

class QelWndRootHandler : public QelWnd::QelHandler {
 public:
  void canFocus(QelWnd*, uint8_t& accept) override { accept = 1; }
};

// The skin part of the name as a quad of the given centre, size and colour;
// false when no such part is registered.
bool qelWndPartQuad(const char* part, float cx, float cy, float w, float h, const float color[4],
                    QelSOSprite::PartQuad& out);
