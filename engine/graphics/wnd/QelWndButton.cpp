/*
 * Draws a push button and turns pointer and key events into its command. The handler keeps
 * mHovered and mPressed and sets the highlight, while wndMain fades that highlight once both flags
 * are clear. rebuild makes the quads and the caption from the skin metrics, and linkToLayers puts
 * the finished sprites on the pass list. The focus border is part of the quads, so a change of
 * focus needs a rebuild.
 */
#include "engine/graphics/wnd/QelWndButton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/wnd/QelSWndEng.h"
#include "engine/graphics/wnd/QelWndHandler.h"
#include "engine/platform/input/QelInputTypes.h"
#include "engine/platform/input/QelSInputEng.h"

namespace {
// Highlight levels, and the amount lost per step of wndMain: the lit level fades out in about ten
// steps, the pressed level in about twenty.
constexpr float kPressed = 0.4f, kLit = 0.2f, kFade = 0.02f;
// How far outside its edge a release still counts as on the button.
constexpr float kReleaseSlack = 16.0f;
}  // namespace

QelWndButton::QelWndButton(QelWnd* parent, const char* caption)
    : QelWnd(parent), mCaption(caption), mCaptionSprite(new QelSFontEng::QelTextSprite()), mBodySprite(new QelSOSprite()) {
  mBodySprite->mParams.mParent = this;
  mCaptionSprite->sprite->mParams.mParent = this;
  addHandler(new QelWndButtonHandler());
  // The base constructor set the size before this handler was listed, so the first build happens
  // here. A call from a constructor does not reach a subclass's override of rebuild.
  rebuild();
}

QelWndButton::~QelWndButton() = default;

void QelWndButton::setHighlight(float a) {
  mLocalAddColor[0] = mLocalAddColor[1] = mLocalAddColor[2] = a;
}

bool QelWndButton::wndMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // While hovered or pressed the level stays as the handler set it.
    if (mHovered == 0 && mPressed == 0)
      for (int i = 0; i < 3; ++i) mLocalAddColor[i] = std::max(0.0f, mLocalAddColor[i] - kFade);
    if (mEnabled != 0) {
      mLocalColor[0] = mLocalColor[1] = mLocalColor[2] = mLocalColor[3] = 1.0f;
    } else {
      mLocalColor[0] = mLocalColor[1] = mLocalColor[2] = 0.6f;
      mLocalColor[3] = 1.0f;
      // Runs on every step, so a highlight set by hovering over a disabled button does not last.
      setHighlight(0);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void QelWndButton::setIconPart(const char* partName) {
  mIconPart = partName;
  // Stretches the icon over the whole button; with 0 it keeps the size of its part.
  mIconFills = 1;
  eachHandler([this](QelHandler* h) { h->rebuild(this); });
}

void QelWndButton::rebuild() {
  QelSWndEng* eng = QelSWndEng::getInstance();
  const float w = mWidth, h = mHeight;
  std::vector<QelSOSprite::PartQuad> quads;
  QelSOSprite::PartQuad q;
  const float white[4] = {1, 1, 1, 1};
  const float* face = eng != nullptr ? eng->metrics() + 10 : white;
  if (qelWndPartQuad("QelWndPartsFace", 0, 0, w, h, face, q)) quads.push_back(q);
  if (mIconPart.c_str()[0] != '\0' && eng != nullptr) {
    // An unknown part name leaves the button without an icon.
    if (QelSWndEng::Rect* r = eng->findIconPart(mIconPart.c_str())) {
      // At its own size the icon is 2 smaller than the part's rectangle each way: a part 24 wide
      // is drawn 22 wide.
      const float iw = mIconFills ? w : static_cast<float>(r->width) - 2;
      const float ih = mIconFills ? h : static_cast<float>(r->height) - 2;
      if (qelWndPartQuad(mIconPart.c_str(), 0, 0, iw, ih, white, q)) quads.push_back(q);
    }
  }
  if (eng != nullptr && eng->focusWindow() == this) {
    const float* border = eng->metrics() + 30;
    // Centre x, centre y, width and height of the left, right, bottom and top lines. For a width
    // of 100 the left line is centred at -49 and the right one at 50.
    const float lines[4][4] = {{1 - w / 2, 0, 1, h}, {w / 2, 0, 1, h}, {0, 1 - h / 2, w, 1}, {0, h / 2, w, 1}};
    for (const auto& l : lines)
      if (qelWndPartQuad("QelWndPartsFace", l[0], l[1], l[2], l[3], border, q)) quads.push_back(q);
  }
  mBodySprite->setCellQuads(quads, eng != nullptr ? eng->skinTextureSet() : nullptr);
  mCaptionSprite->style.size = (eng != nullptr ? eng->metric(46) : 16.0f) * mTextScale;
  if (QelSFontEng* fonts = QelSFontEng::getInstance()) fonts->layoutVectorText(mCaptionSprite.get(), 1, 1, mCaption, 1);
}

void QelWndButton::linkToLayers() {
  QelSceneGraph* g = sceneGraph();
  if (g == nullptr) return;
  g->linkToPassList(mBodySprite.get(), mLayer);
  // One layer above the body, which keeps the two apart in the pass list.
  g->linkToPassList(mCaptionSprite->sprite.get(), mLayer + 1);
}

// --- Handler --------------------------------------------------------------------------

bool QelWndButtonHandler::trackPointer(QelWndButton* b, float lx, float ly) {
  // The local point is measured from the button's centre, so a button 100 wide accepts x from -66
  // to 66.
  const bool near = std::fabs(lx) <= b->mWidth / 2 + kReleaseSlack && std::fabs(ly) <= b->mHeight / 2 + kReleaseSlack;
  if (b->mEnabled != 0 && near) {
    b->setHighlight(kPressed);
    return true;
  }
  b->setHighlight(0);
  return false;
}

void QelWndButtonHandler::onLeftDown(QelWnd* w, const QelWindowEvent&, float, float) {
  auto* b = static_cast<QelWndButton*>(w);
  // Set for a disabled button too; trackPointer then refuses the release, so no command follows.
  b->mPressed = 1;
  if (b->mEnabled != 0) b->setHighlight(kPressed);
}

void QelWndButtonHandler::onMouseMove(QelWnd* w, const QelWindowEvent&, float lx, float ly) {
  auto* b = static_cast<QelWndButton*>(w);
  // Dragging off the button clears the highlight and dragging back restores it, since the press
  // lasts until the release.
  if (b->mPressed != 0) trackPointer(b, lx, ly);
}

void QelWndButtonHandler::onLeftUp(QelWnd* w, const QelWindowEvent& e, float lx, float ly) {
  auto* b = static_cast<QelWndButton*>(w);
  // A release counts only if the press began on this button.
  if (b->mPressed == 0) return;
  b->mPressed = 0;
  if (trackPointer(b, lx, ly)) {
    b->setHighlight(kLit);
    // Comes last because a command handler may close the window the button is in, as the frame's
    // close button does; nothing here uses the button afterwards.
    b->notifyCommand(e.modifiers);
  } else {
    b->setHighlight(0);
  }
}

void QelWndButtonHandler::onMouseEnter(QelWnd* w, const QelWindowEvent&, float, float) {
  auto* b = static_cast<QelWndButton*>(w);
  b->mHovered = 1;
  b->setHighlight(kLit);
}

void QelWndButtonHandler::onMouseLeave(QelWnd* w, const QelWindowEvent&, float, float) {
  // The highlight is left alone here, so it fades in wndMain instead of vanishing at once.
  static_cast<QelWndButton*>(w)->mHovered = 0;
}

void QelWndButtonHandler::onFocus(QelWnd* w) {
  w->eachHandler([w](QelWnd::QelHandler* h) { h->rebuild(w); });
}

void QelWndButtonHandler::onFocusLost(QelWnd* w) {
  w->eachHandler([w](QelWnd::QelHandler* h) { h->rebuild(w); });
}

void QelWndButtonHandler::onKey(QelWnd* w, const QelKeyEvent& e) {
  auto* b = static_cast<QelWndButton*>(w);
  // Return stays unconsumed when the button is disabled.
  if (e.slot != kQelSlotReturn || b->mEnabled == 0) return;
  if (QelSInputEng* input = QelSInputEng::getInstance()) input->consumeKey(e.slot);
  b->setHighlight(kLit);
  b->notifyCommand(e.modifiers);
}

void QelWndButtonHandler::rebuild(QelWnd* w) { static_cast<QelWndButton*>(w)->rebuild(); }

void QelWndButtonHandler::draw(QelWnd* w) { static_cast<QelWndButton*>(w)->linkToLayers(); }
