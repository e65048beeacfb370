/*
 * Runs a titled frame window that can be moved and resized, with a close button and a client view
 * as children. The frame handler sorts a local point into a zone on the press, keeps that zone as
 * the drag mode, and computes each new rectangle from the one stored at the press. setRect then
 * leads back to rebuild, which lays out shadow, title bar, border and title text. The visible
 * border lies about 12 pixels inside the window's rectangle, and that outer margin is where the
 * resize zones are.
 */
#include "engine/graphics/wnd/QelWndFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/wnd/QelSWndEng.h"
#include "engine/graphics/wnd/QelWndButton.h"
#include "engine/graphics/wnd/QelWndHandler.h"
#include "engine/graphics/wnd/QelWndView.h"
#include "engine/platform/input/QelInputTypes.h"

namespace {

// Width of the resize margin along each side. The border in rebuild is inset to match, so changing
// one means changing the other.
constexpr float kEdge = 12.0f;
// Also the size at which the shadow strips between the corners, W - 100 and H - 100 long, shrink
// to 0; a smaller frame would make them negative.
constexpr float kMinSize = 100.0f;

float titleHeight() {
  QelSWndEng* eng = QelSWndEng::getInstance();
  return eng != nullptr ? eng->metric(0) : 30.0f;
}

}  // namespace

QelWndFrame::QelWndFrame(QelWnd* parent, const char* title)
    : QelWnd(parent), mTitle(title), mTitleSprite(new QelSFontEng::QelTextSprite()), mFrameSprite(new QelSOSprite()) {
  const float T = titleHeight();
  mTitleSprite->sprite->mParams.mParent = this;
  mFrameSprite->mParams.mParent = this;
  addHandler(new QelWndFrameHandler());
  // Runs before the client view exists, which is why rebuild checks for it.
  eachHandler([this](QelHandler* h) { h->rebuild(this); });

  auto* close = new QelWndButton(this, "");
  // Joins the button's own handlers, so the button works as usual and its command reaches this one
  // as well.
  close->addHandler(new QelWndFrameBtnHandler());
  close->setRect(close->x(), close->y(), T - 2, T - 2);
  close->setIconPart("QelWndPartsClose");
  close->mAnchorX = kAnchorHigh;
  close->mAnchorY = kAnchorHigh;
  close->mOffsetX = T / 2;
  close->mOffsetY = T / 2;
  // QelWndFrameBtnHandler looks at this name when the command arrives.
  close->mName = "Close";
  mCloseButton = close;

  auto* view = new QelWndView(this);
  view->mStretchX = view->mStretchY = 1;
  // Left, right, bottom, top. The top margin also clears the title bar: 43 for a title height of
  // 30.
  const float margins[4] = {13, 13, 13, T + 13};
  std::memcpy(view->mMargins, margins, sizeof margins);
  mClientView = view;
  // The anchors, stretch flags and margins were set after the children were attached, so the
  // layout has to run again to apply them.
  updateLayout();
}

QelWndFrame::~QelWndFrame() = default;

bool QelWndFrame::wndMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// --- Frame handler -----------------------------------------------------------------------

int32_t QelWndFrameHandler::hitZone(QelWndFrame* f, float x, float y) {
  // Zones: 0 none, 1 title bar, 2 bottom left, 3 left, 4 top left, 5 top, 6 top right, 7 right, 8
  // bottom right, 9 bottom. In a 300 by 200 frame the point (145, -95) is past 138 on the right
  // and below -88, so it gives 8.
  const float W = f->mWidth, H = f->mHeight;
  const bool right = x > W / 2 - kEdge, left = x < kEdge - W / 2;
  const bool top = y > H / 2 - kEdge, bottom = y < kEdge - H / 2;
  int32_t zone = 0;
  if (right) zone = top ? 6 : bottom ? 8 : 7;
  else if (left) zone = bottom ? 2 : top ? 4 : 3;
  else if (top) zone = 5;
  else if (bottom) zone = 9;
  else if (y > H / 2 - kEdge - titleHeight()) zone = 1;
  // A frame of fixed size can still be moved by its title bar, but its edges do nothing.
  if (zone != 1 && f->mResizable == 0) zone = 0;
  return zone;
}

void QelWndFrameHandler::onLeftDown(QelWnd* w, const QelWindowEvent& e, float lx, float ly) {
  auto* f = static_cast<QelWndFrame*>(w);
  mDragMode = hitZone(f, lx, ly);
  // Moves are worked out from this rectangle and the press point, not from the previous move, so
  // rounding and clamping do not add up during a drag.
  const float start[4] = {f->x(), f->y(), f->mWidth, f->mHeight};
  std::memcpy(mStart, start, sizeof start);
  mPressX = e.x;
  mPressY = e.y;
}

void QelWndFrameHandler::onLeftUp(QelWnd*, const QelWindowEvent&, float, float) { mDragMode = 0; }

void QelWndFrameHandler::onMouseMove(QelWnd* w, const QelWindowEvent& e, float lx, float ly) {
  auto* f = static_cast<QelWndFrame*>(w);
  QelSWndEng* eng = QelSWndEng::getInstance();
  float sw = 0, sh = 0;
  if (eng != nullptr) eng->screenSize(sw, sh);
  // The origin is the screen's centre, so a screen 800 wide limits x to -400 to 400. A pointer
  // beyond the screen drags no further than its edge.
  const float px = std::clamp(e.x, -sw / 2, sw / 2), py = std::clamp(e.y, -sh / 2, sh / 2);
  if (mDragMode == 0) {
    // Cursor kind by zone: 0 arrow, 2 west-east, 3 and 5 diagonals, 4 north-south.
    static const int32_t kCursor[10] = {-1, 0, 3, 2, 5, 4, 3, 2, 5, 4};
    const int32_t kind = kCursor[hitZone(f, lx, ly)];
    if (kind >= 0 && eng != nullptr) eng->setCursor(kind);
    return;
  }
  float x = mStart[0], y = mStart[1], width = mStart[2], height = mStart[3];
  if (mDragMode == 1) {
    x = mStart[0] + (px - mPressX);
    // Keeps the top edge on the screen: with a screen 600 high and a frame 200 high, the centre
    // stops at y = 200.
    y = std::min(mStart[1] + (py - mPressY), sh / 2 - height / 2);
  } else {
    const int32_t m = mDragMode;
    const bool leftSide = m == 2 || m == 3 || m == 4, rightSide = m == 6 || m == 7 || m == 8;
    const bool bottomSide = m == 2 || m == 8 || m == 9, topSide = m == 4 || m == 5 || m == 6;
    const float dx = px - mPressX, dy = py - mPressY;
    // Even sizes keep the centre on whole pixels.
    auto even = [](float v) { return std::max(kMinSize, 2 * std::trunc(v / 2)); };
    if (leftSide || rightSide) {
      width = even(leftSide ? mStart[2] - dx : mStart[2] + dx);
      // The centre moves by half the accepted change in width, so the opposite edge stays put even
      // at the minimum size. Dragging the left edge of a 300 wide frame at x = 0 by -21 gives 321,
      // cut to 320, and x = -10; the right edge stays at 150.
      x = leftSide ? mStart[0] - (width - mStart[2]) / 2 : mStart[0] + (width - mStart[2]) / 2;
    }
    if (bottomSide || topSide) {
      // A corner zone runs this as well as the width step; a plain edge keeps the other size from
      // the press.
      height = even(bottomSide ? mStart[3] - dy : mStart[3] + dy);
      y = bottomSide ? mStart[1] - (height - mStart[3]) / 2 : mStart[1] + (height - mStart[3]) / 2;
    }
  }
  f->setRect(x, y, width, height);
}

void QelWndFrameHandler::rebuild(QelWnd* w) {
  auto* f = static_cast<QelWndFrame*>(w);
  QelSWndEng* eng = QelSWndEng::getInstance();
  const float W = f->mWidth, H = f->mHeight, T = titleHeight();
  // Border lines, relative to the frame's centre: for a width of 300, L is -137 and R is 138.
  const float L = 13 - W / 2, R = W / 2 - 12, B = 13 - H / 2, U = H / 2 - 12;
  const float* m = eng != nullptr ? eng->metrics() : nullptr;
  // The client view is cleared with the skin's colour, four floats from metric 34.
  if (f->mClientView != nullptr && f->mClientView->passContext() != nullptr && m != nullptr)
    std::memcpy(f->mClientView->passContext()->mClearColor, m + 34, 4 * sizeof(float));
  std::vector<QelSOSprite::PartQuad> quads;
  QelSOSprite::PartQuad q;
  auto add = [&](const char* part, float cx, float cy, float qw, float qh, const float* colour) {
    if (qelWndPartQuad(part, cx, cy, qw, qh, colour, q)) quads.push_back(q);
  };
  if (f->mShadow != 0) {
    const float black[4] = {0, 0, 0, 1};
    // Eight pieces that meet without gaps. For a width of 300 the top row covers -162 to -122,
    // -122 to 78 and 78 to 238. The offsets -22 and 23 make this work, so they depend on the
    // corner sizes 40 and 160.
    add("QelWndPartsShadowLT", L - 5, U + 5, 40, 40, black);
    add("QelWndPartsShadowT", -22, U + 5, W - 100, 40, black);
    add("QelWndPartsShadowRT", R + 20, U + 5, 160, 40, black);
    add("QelWndPartsShadowR", R + 20, 23, 160, H - 100, black);
    add("QelWndPartsShadowRB", R + 20, B - 20, 160, 160, black);
    add("QelWndPartsShadowB", -22, B - 20, W - 100, 160, black);
    add("QelWndPartsShadowLB", L - 5, B - 20, 40, 160, black);
    add("QelWndPartsShadowL", L - 5, 23, 40, H - 100, black);
  }
  if (m != nullptr) {
    // Reaches from U down to U - T - 2, just under the top border line.
    add("QelWndPartsFace", 0, U - T / 2 - 1, W - 24, T + 2, m + 2);
    add("QelWndPartsFace", L, 0, 1, H - 24, m + 30);
    add("QelWndPartsFace", R, 0, 1, H - 24, m + 30);
    add("QelWndPartsFace", 0, B, W - 24, 1, m + 30);
    add("QelWndPartsFace", 0, U, W - 24, 1, m + 30);
  }
  if (f->mIconPart.c_str()[0] != '\0') {
    const float white[4] = {1, 1, 1, 1};
    // Covers L + 4 to L + 26, which leaves it clear of the title text at L + 30.
    add(f->mIconPart.c_str(), L + 15, U - T / 2 - 1, 22, 22, white);
  }
  f->mFrameSprite->setCellQuads(quads, eng != nullptr ? eng->skinTextureSet() : nullptr);

  QelSFontEng::QelTextSprite& title = *f->mTitleSprite;
  title.style.size = T / 2;
  title.style.wrapWidth = W - 54;
  title.style.heightLimit = T;
  if (QelSFontEng* fonts = QelSFontEng::getInstance()) fonts->layoutVectorText(&title, 0, 0, f->mTitle, 1);
  // Sets the text's origin half a text size above the middle of the title bar: 7.5 pixels for a
  // title height of 30. It uses style.size, so the size must be set first.
  title.sprite->mParams.mLocalMatrix.setTranslation({L + 30, U - T / 2 + title.style.size / 2, 0});
}

void QelWndFrameHandler::draw(QelWnd* w) {
  auto* f = static_cast<QelWndFrame*>(w);
  QelSceneGraph* g = f->sceneGraph();
  if (g == nullptr) return;
  g->linkToPassList(f->mFrameSprite.get(), f->mLayer);
  g->linkToPassList(f->mTitleSprite->sprite.get(), f->mLayer);
}

void QelWndFrameBtnHandler::onCommand(QelWnd* w, int32_t) {
  // The button is w, so its parent is the frame to close. close() still asks the frame's handlers,
  // which may refuse.
  if (w->mName.compare("Close") && w->parentWnd() != nullptr) w->parentWnd()->close();
}
