#pragma once
// The modal question box: a dimmed backdrop over the whole screen and a
// frame with a title, an icon, the message and the buttons "No" and "Yes".
// Either button removes the whole box; callers add handlers of their own to
// the buttons and read the answer from the pressed button's name. The object
// only gives access to the box: the windows live in the window tree, so it
// may be destroyed at any time.
#include <vector>

#include "engine/graphics/font/QelSFontEng.h"
#include "engine/graphics/wnd/QelWnd.h"

class QelWndFrame;

class QelMessageBoxViewHandler : public QelWnd::QelHandler {
 public:
  QelMessageBoxViewHandler(QelWnd* backdrop, QelWndFrame* frame, QelString& message);
  void rebuild(QelWnd* w) override;
  void draw(QelWnd* w) override;

  // The "No" button, then the "Yes" button.
  std::vector<QelWnd*> mButtons;
  QelSOSprite::SPtr mIconSprite;
  QelSFontEng::QelTextSprite::SPtr mMessageSprite;
  int32_t mIconKind = 1;
  float mScale = 1.0f;
};

// On each button of a box: either one removes the box, and Left, Right and
// Tab (Shift+Tab backwards) move the keyboard focus between them.
class QelMessageBoxBtnHandler : public QelWnd::QelHandler {
 public:
  QelMessageBoxBtnHandler(QelWnd* backdrop, QelMessageBoxViewHandler* box) : mBackdrop(backdrop), mBox(box) {}
  void onCommand(QelWnd* w, int32_t modifiers) override;
  void onKey(QelWnd* w, const QelKeyEvent& e) override;

 private:
  QelWnd* mBackdrop;
  QelTWeakPointer<QelMessageBoxViewHandler> mBox;
};

class QelMessageBox {
 public:
  QelMessageBox(QelString title, QelString message);
  virtual ~QelMessageBox();

  QelMessageBoxViewHandler* viewHandler() const { return mViewHandler.get(); }
  // The captions of boxes built from now on (UTF-8; empty gives none).
  static void setYesCaption(const char* text);
  static void setNoCaption(const char* text);

 private:
  QelTSharedPointer<QelMessageBoxViewHandler> mViewHandler;
};
