#pragma once
// A push button with a caption and an optional icon. Pressing and releasing
// it with the left button (within 16 pixels of its edge) or pressing Return
// while it has the focus issues its command.
#include "engine/graphics/font/QelSFontEng.h"
#include "engine/graphics/wnd/QelWnd.h"

class QelWndButton : public QelWnd {
 public:
  QelWndButton(QelWnd* parent, const char* caption);
  ~QelWndButton() override;

  bool wndMain(QEL_CO_PARAMS) override;
  virtual void rebuild();
  virtual void linkToLayers();
  void setIconPart(const char* partName);
  // The red, green and blue of the transform's add colour: the highlight.
  void setHighlight(float a);
  float highlight() const { return mLocalAddColor[0]; }

  QelString mCaption;
  QelSFontEng::QelTextSprite::SPtr mCaptionSprite;
  QelSOSprite::SPtr mBodySprite;
  QelString mIconPart;
  uint8_t mHovered = 0;
  uint8_t mPressed = 0;
  uint8_t mEnabled = 1;
  uint8_t mIconFills = 0;
};

class QelWndButtonHandler : public QelWnd::QelHandler {
 public:
  void onLeftDown(QelWnd* w, const QelWindowEvent& e, float lx, float ly) override;
  void onLeftUp(QelWnd* w, const QelWindowEvent& e, float lx, float ly) override;
  void onMouseMove(QelWnd* w, const QelWindowEvent& e, float lx, float ly) override;
  void onMouseEnter(QelWnd* w, const QelWindowEvent& e, float lx, float ly) override;
  void onMouseLeave(QelWnd* w, const QelWindowEvent& e, float lx, float ly) override;
  void canFocus(QelWnd*, uint8_t& accept) override { accept = 1; }
  void onFocus(QelWnd* w) override;
  void onFocusLost(QelWnd* w) override;
  void onKey(QelWnd* w, const QelKeyEvent& e) override;
  void rebuild(QelWnd* w) override;
  void draw(QelWnd* w) override;
  // Whether a release at the local point would activate the button; sets
  // the highlight to match.
  static bool trackPointer(QelWndButton* b, float lx, float ly);
};
