#pragma once
// A movable, resizable framed window with a title bar, a close button and a
// client view. It is moved by its title bar and resized by its edges with
// the left button.
#include "engine/graphics/font/QelSFontEng.h"
#include "engine/graphics/wnd/QelWnd.h"

class QelWndButton;
class QelWndView;

class QelWndFrame : public QelWnd {
 public:
  QelWndFrame(QelWnd* parent, const char* title);
  ~QelWndFrame() override;

  bool wndMain(QEL_CO_PARAMS) override;

  QelString mTitle;
  QelString mIconPart;
  QelSFontEng::QelTextSprite::SPtr mTitleSprite;
  QelSOSprite::SPtr mFrameSprite;
  QelWndView* mClientView = nullptr;
  QelWndButton* mCloseButton = nullptr;
  uint8_t mResizable = 1;
  uint8_t mShadow = 1;
};

class QelWndFrameHandler : public QelWnd::QelHandler {
 public:
  // Zones: 1 title bar, 2-9 the corners and edges (see hitZone), 0 elsewhere.
  static int32_t hitZone(QelWndFrame* f, float x, float y);

  void onLeftDown(QelWnd* w, const QelWindowEvent& e, float lx, float ly) override;
  void onLeftUp(QelWnd* w, const QelWindowEvent& e, float lx, float ly) override;
  void onMouseMove(QelWnd* w, const QelWindowEvent& e, float lx, float ly) override;
  void rebuild(QelWnd* w) override;
  void draw(QelWnd* w) override;

 private:
  int32_t mDragMode = 0;
  float mStart[4] = {0, 0, 0, 0};  // x, y, width, height at the press
  float mPressX = 0, mPressY = 0;
};

class QelWndFrameBtnHandler : public QelWnd::QelHandler {
 public:
  void onCommand(QelWnd* w, int32_t modifiers) override;
};
