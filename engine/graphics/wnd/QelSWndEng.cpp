/*
 * Runs the window tree: it hands input to windows, updates them and lets their handlers link
 * sprites into pass lists, which drawRoot later renders from the root view. Within a frame pointer
 * events come first, then keys, then text, then task updates, then each window's update and draw.
 * Handlers may detach windows or move the focus at any point, so windows are held by shared
 * pointers during calls and looked up again between events. Hover, focus and root view are plain
 * pointers, which forget and the destructor clear. The skin texture must be built before parts can
 * be registered.
 */
#include "engine/graphics/wnd/QelSWndEng.h"

#include <cstring>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/device/QelTextureSet.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"
#include "engine/graphics/wnd/QelWndHandler.h"
#include "engine/graphics/wnd/QelWndView.h"
#include "engine/platform/input/QelSInputEng.h"

using G = QelSGraEng;

namespace {

// Callers address values by position, for example metric(46) for the text size, so inserting a
// value shifts the meaning of those behind it. Colours take four consecutive places.
constexpr float kSkinMetrics[QelSWndEng::kMetricCount] = {
    30.0f, 20.0f,                                          // title bar height, (unused)
    0.15f, 0.15f, 0.25f, 1.0f,  0.11f, 0.11f, 0.13f, 1.0f,  // title bar colour, (unused)
    0.15f, 0.15f, 0.25f, 1.0f,  0.55f, 0.55f, 0.65f, 0.5f,  // button face, (unused)
    0.55f, 0.55f, 0.65f, 1.0f,  0.15f, 0.15f, 0.25f, 1.0f,  // (unused)
    0.04f, 0.04f, 0.06f, 1.0f,                              // tree item row
    0.3f,  0.4f,  0.5f,  1.0f,                              // frame and focus borders
    0.11f, 0.11f, 0.13f, 1.0f,                              // clear colour of views
    0.0f,  0.25f, 0.45f, 1.0f,                              // selected tree item row
    0.4f,  0.5f,  0.6f,  1.0f,                              // (unused)
    16.0f,                                                  // base text size
};

// Whether the node still hangs under the root (a handler may have detached it).
bool inTree(QelTaskNode* n, QelTaskNode* root) {
  // The root itself counts as inside; a detached branch ends at null and gives false.
  for (; n != nullptr; n = n->getParent())
    if (n == root) return true;
  return false;
}

// The windows of the tree in pre-order, held while the caller works on them.
std::vector<QelWnd::SPtr> preOrder(QelTaskNode* from, QelTaskNode* end) {
  // The end node is excluded. The list is a snapshot: it keeps windows alive but not attached, so
  // update checks with inTree.
  std::vector<QelWnd::SPtr> out;
  for (QelTaskNode* n = from; n != end; n = n->getNext())
    if (auto* w = dynamic_cast<QelWnd*>(n)) out.emplace_back(w);
  return out;
}

void backBufferSize(float& width, float& height) {
  width = height = 0;
  if (QelSGraEng* g = QelSGraEng::getInstance()) {
    width = static_cast<float>(g->device().mParams.backBufferWidth);
    height = static_cast<float>(g->device().mParams.backBufferHeight);
  }
}

}  // namespace

QelSWndEng::QelSWndEng() : mRootTask(new QelTask()) {
  std::memcpy(mMetrics, kSkinMetrics, sizeof mMetrics);
}

QelSWndEng::~QelSWndEng() {
  // Captured, hovered and focused windows are let go before the tree, so a window calling back
  // while it leaves finds none of them set.
  mCaptured = nullptr;
  mHovered = mFocus = nullptr;
  mRootView = nullptr;
  // The windows go first: they still reach this engine as they leave.
  mRootTask = nullptr;
  mParts.clear();
  mSkinPacker = nullptr;
  mSkinTextureSet = nullptr;
  mSkinTexture = nullptr;
}

void QelSWndEng::buildSkinTexture() {
  mSkinTexture = new G::QelResTexture();
  mSkinTextureSet = new G::QelTextureSet();
  mSkinTextureSet->setTexture(hashName("diffuse"), mSkinTexture.get());
  mSkinPacker = new QelRectAllocator(kSkinSize, kSkinSize);
  QelGraCmd::QelCmdBuffer::push(G::CmdCreateTex(mSkinTexture.get(), 1, 0, kSkinSize, kSkinSize, 1));
  const int32_t bytes = static_cast<int32_t>(kSkinSize * kSkinSize * 4);
  // The whole texture is zeroed first, so the space between parts is transparent instead of
  // undefined.
  QelSharedBuffer::SPtr zero(new QelSharedBuffer(bytes));
  std::memset(zero->data(), 0, static_cast<size_t>(bytes));
  QelGraCmd::QelCmdBuffer::push(G::CmdWriteTex(mSkinTexture->handle(), zero.get(), 0, 0, 0,
                                               static_cast<int32_t>(kSkinSize), static_cast<int32_t>(kSkinSize)));
  // Registration needs both the packer and the texture, so it comes after they are made and after
  // the creation command is queued.
  for (const QelWndSkinPart& p : qelWndBuiltinParts()) registerIconPart(p.name, p.rgba.data(), p.width, p.height);

  if (QelSSceneGraphEng* sg = QelSSceneGraphEng::getInstance(); sg == nullptr || sg->defaultRenderingPass() == nullptr)
    return;  // without the default pass there is nothing a view could draw with
  QelWndView* view = new QelWndView(nullptr);
  QelWnd::SPtr hold(view);
  view->addHandler(new QelWndRootHandler());
  mRootTask->addChild(view);
  // The task tree owns the view and this is a plain pointer. It stays null when the function
  // returned above, which update and bringToFront allow for.
  mRootView = view;
  if (QelSceneGraph::QelPassContext* ctx = view->passContext()) {
    const float clear[4] = {0.1f, 0.1f, 0.1f, 0.0f};
    std::memcpy(ctx->mClearColor, clear, sizeof clear);
  }
}

QelSWndEng::Rect* QelSWndEng::registerIconPart(const char* name, const uint8_t* rgba, uint32_t width,
                                               uint32_t height) {
  if (rgba == nullptr) return nullptr;
  // Works on a copy because the input is const. Swapping bytes 0 and 2 turns a red RGBA texel 255,
  // 0, 0, 255 into BGRA 0, 0, 255, 255.
  std::vector<uint8_t> bgra(rgba, rgba + size_t(width) * height * 4);
  for (size_t i = 0; i + 3 < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
  return registerPart(name, bgra.data(), width, height);
}

QelSWndEng::Rect* QelSWndEng::registerPart(const char* name, const uint8_t* bgra, uint32_t width, uint32_t height) {
  // Gives null before the skin is built, for empty input and when the texture has no room left.
  if (!mSkinPacker || !mSkinTexture || bgra == nullptr || width == 0 || height == 0) return nullptr;
  QelTSharedPointer<Rect> rect = mSkinPacker->allocate(width, height);
  if (!rect) return nullptr;
  const int32_t bytes = static_cast<int32_t>(width * height * 4);
  QelSharedBuffer::SPtr texels(qelNewSharedBuffer(bgra, bytes));
  QelGraCmd::QelCmdBuffer::push(G::CmdWriteTex(mSkinTexture->handle(), texels.get(), 0, rect->x, rect->y,
                                               static_cast<int32_t>(width), static_cast<int32_t>(height)));
  // The map owns the rectangle. Registering the name again releases the earlier one, so pointers
  // returned for it should not be kept.
  mParts[hashName(name)] = rect;
  return rect.get();
}

QelSWndEng::Rect* QelSWndEng::findIconPart(const char* name) const {
  auto it = mParts.find(hashName(name));
  return it != mParts.end() ? it->second.get() : nullptr;
}

// Hover and focus do not keep a window alive, so a window must be forgotten before it is freed.
// The capture is a shared handle and is left alone.
void QelSWndEng::forget(QelWnd* w) {
  if (mHovered == w) mHovered = nullptr;
  if (mFocus == w) mFocus = nullptr;
}

void QelSWndEng::update() {
  float sw = 0, sh = 0;
  backBufferSize(sw, sh);
  // The root view is laid out again when the back buffer size changes, not every frame.
  if (sw != mScreenWidth || sh != mScreenHeight) {
    mScreenWidth = sw;
    mScreenHeight = sh;
    if (mRootView != nullptr) mRootView->setRect(0, 0, sw, sh);
  }
  std::vector<QelWindowEvent> pointer;
  std::vector<QelTextEvent> text;
  std::vector<QelKeyEvent> keys;
  if (QelSInputEng* input = QelSInputEng::getInstance()) input->takeEvents(pointer, text, keys);
  // Pointer events go first, so a click that moves the focus decides who gets this frame's keys.
  for (const QelWindowEvent& e : pointer) dispatchPointer(e);

  if (mRootView != nullptr) {
    QelWnd::SPtr root(mRootView);
    // The root view's handlers see every key, whatever has the focus; focusTarget therefore leaves
    // the root out, or it would get them twice.
    for (const QelKeyEvent& k : keys) root->eachHandler([&](QelWnd::QelHandler* h) { h->onKey(root.get(), k); });
  }
  // A handler may detach the focus window or move the focus: it is checked
  // again before every event, and held while one is delivered.
  auto focusTarget = [this]() -> QelWnd::SPtr {
    QelWnd* f = mFocus;
    if (f == nullptr || f == mRootView || !f->isWorldVisible()) return nullptr;
    return QelWnd::SPtr(f);
  };
  bool open = true;
  for (const QelKeyEvent& k : keys) {
    QelWnd::SPtr f = focusTarget();
    if (!f) {
      // Once the focus is missing or hidden during the keys, the remaining keys and the frame's
      // text are dropped, even if a later event would restore it.
      open = false;
      break;
    }
    f->eachHandler([&](QelWnd::QelHandler* h) { h->onKey(f.get(), k); });
  }
  for (size_t i = 0; open && i < text.size(); ++i) {
    QelWnd::SPtr f = focusTarget();
    if (!f) break;
    const QelTextEvent& t = text[i];
    f->eachHandler([&](QelWnd::QelHandler* h) {
      switch (t.kind) {
        case kQelTextComposing: h->onComposition(f.get(), t); break;
        case kQelTextCompositionEnded: h->onCompositionEnd(f.get(), t); break;
        case kQelTextEntered: h->onText(f.get(), t); break;
        case kQelTextDelete: h->onDeleteKey(f.get(), t); break;
        case kQelTextBackspace: h->onBackspaceKey(f.get(), t); break;
        default: break;
      }
    });
  }

  QelTaskNode::updateTree(mRootTask.get());
  for (const QelWnd::SPtr& w : preOrder(mRootTask->getNext(), mRootTask.get())) {
    // An earlier window's handler may have detached this one since the snapshot was taken.
    if (!inTree(w.get(), mRootTask.get())) continue;
    // Update precedes draw within one window, and parents come before children, so a parent's
    // sprites are linked first.
    w->eachHandler([&w](QelWnd::QelHandler* h) { h->update(w.get()); });
    w->eachHandler([&w](QelWnd::QelHandler* h) { h->draw(w.get()); });
  }
}

void QelSWndEng::dispatchPointer(const QelWindowEvent& e) {
  float lx = 0, ly = 0;
  if (mCaptured) {
    // While captured, the window gets moves and the release of the button that was pressed, even
    // outside its area. Wheel events and presses of other buttons are swallowed. The local handle
    // keeps it alive through its handlers.
    QelWnd::SPtr c = mCaptured;
    c->toLocal(e.x, e.y, lx, ly);
    const int32_t k = e.kind;
    if (k == kQelEvMove) {
      c->eachHandler([&](QelWnd::QelHandler* h) { h->onMouseMove(c.get(), e, lx, ly); });
    } else if ((k == kQelEvLeftUp && mPressedButton == 1) || (k == kQelEvMiddleUp && mPressedButton == 3) ||
               (k == kQelEvRightUp && mPressedButton == 5)) {
      c->eachHandler([&](QelWnd::QelHandler* h) {
        if (k == kQelEvLeftUp) h->onLeftUp(c.get(), e, lx, ly);
        else if (k == kQelEvMiddleUp) h->onMiddleUp(c.get(), e, lx, ly);
        else h->onRightUp(c.get(), e, lx, ly);
      });
      // The capture ends after the release handlers. The event then goes on to the hit test, so
      // the hover catches up with what now lies under the pointer; the switch below ignores the
      // release itself.
      mCaptured = nullptr;
    }
    if (mCaptured) return;
  }

  // The front-most window is the last one in pre-order.
  QelWnd::SPtr target;
  for (QelTaskNode* n = mRootTask->getLast(); n != mRootTask.get() && !target; n = n->getPrev()) {
    auto* w = dynamic_cast<QelWnd*>(n);
    if (w == nullptr) continue;
    float wx = 0, wy = 0;
    w->toLocal(e.x, e.y, wx, wy);
    QelWnd* hit = nullptr;
    // The first handler to name a window wins, and it may name one other than w. A window whose
    // handlers name none lets the pointer through to those behind it.
    w->eachHandler([&](QelWnd::QelHandler* h) {
      if (hit == nullptr) h->hitTest(w, e.x, e.y, wx, wy, hit);
    });
    target = hit;
  }

  if (target.get() != mHovered) {
    if (mHovered != nullptr) {
      QelWnd::SPtr old(mHovered);
      old->toLocal(e.x, e.y, lx, ly);
      old->eachHandler([&](QelWnd::QelHandler* h) { h->onMouseLeave(old.get(), e, lx, ly); });
    }
    // Set between leave and enter, so the enter handlers already see the new hover. Without a
    // target the hover becomes null.
    mHovered = target.get();
    if (target) {
      target->toLocal(e.x, e.y, lx, ly);
      target->eachHandler([&](QelWnd::QelHandler* h) { h->onMouseEnter(target.get(), e, lx, ly); });
    }
  }
  if (!target) return;

  QelWnd* t = target.get();
  // Computed afresh: with an unchanged hover nothing above has done it for this window.
  t->toLocal(e.x, e.y, lx, ly);
  using H = QelWnd::QelHandler;
  auto each = [&](void (H::*op)(QelWnd*, const QelWindowEvent&, float, float)) {
    t->eachHandler([&](H* h) { (h->*op)(t, e, lx, ly); });
  };
  // A press captures the pointer; the left button's handlers see the press
  // before the activation, the other buttons' after it.
  auto press = [&](int32_t button, void (H::*op)(QelWnd*, const QelWindowEvent&, float, float)) {
    // The numbers 1, 3 and 5 are those the release test above compares. The capture is set before
    // the handlers run, so they already find it in place.
    mPressedButton = button;
    mCaptured = target;
    if (button == 1) each(op);
    activate(t);
    if (button != 1) each(op);
  };
  switch (e.kind) {
    case kQelEvMove: each(&H::onMouseMove); break;
    case kQelEvLeftDown: press(1, &H::onLeftDown); break;
    case kQelEvMiddleDown: press(3, &H::onMiddleDown); break;
    case kQelEvRightDown: press(5, &H::onRightDown); break;
    case kQelEvWheel: each(&H::onWheel); break;
    case kQelEvDragEnter: each(&H::onDragEnter); break;
    case kQelEvDragOver: each(&H::onDragOver); break;
    case kQelEvDragLeave: each(&H::onDragLeave); break;
    case kQelEvDrop: each(&H::onDrop); break;
    default: break;  // a release without capture
  }
}

void QelSWndEng::drawRoot() {
  QelSSceneGraphEng* sg = QelSSceneGraphEng::getInstance();
  // Uses what the handlers linked during update, so it belongs after it; without a root view or
  // pass list nothing is drawn.
  if (sg == nullptr || mRootView == nullptr || mRootView->passList() == nullptr) return;
  if (QelSceneGraph::QelSORenderer* r = sg->renderer(QelSceneGraph::QelSO::kPassList))
    r->draw(nullptr, mRootView->passList());
}

QelWnd* QelSWndEng::bringToFront(QelWnd* w) {
  if (w == nullptr || w == mRootView || mRootView == nullptr) return w;
  QelWnd* top = w;
  while (top->parentWnd() != nullptr && top->parentWnd() != mRootView) top = top->parentWnd();
  // A window outside the tree has nothing to come in front of.
  if (top->parentWnd() != mRootView) return top;
  // Adding the window again moves it behind its siblings in pre-order, which is the front. The
  // flag is 1 just during the call, so code running inside it can tell a move from a new arrival.
  top->mReattach = 1;
  mRootView->addChild(top);
  top->mReattach = 0;
  return top;
}

void QelSWndEng::changeFocus(QelWnd* w) {
  if (w == mFocus) return;
  QelWnd::SPtr old(mFocus), now(w);
  // The focus changes before either window is told, so both see the new state. The early return
  // above spares an unchanged focus a lost and gained pair.
  mFocus = w;
  if (old) old->eachHandler([&](QelWnd::QelHandler* h) { h->onFocusLost(old.get()); });
  if (now) now->eachHandler([&](QelWnd::QelHandler* h) { h->onFocus(now.get()); });
}

void QelSWndEng::activate(QelWnd* w) {
  if (w == nullptr) return;
  QelWnd::SPtr hold(w);
  QelWnd::SPtr top(bringToFront(w));
  // The top window remembers its last focused window. Activating a part that cannot take the focus
  // gives it back to that one, or clears it if none is remembered.
  if (w->canFocus()) {
    changeFocus(w);
    top->rememberFocus(w);
  } else {
    changeFocus(top->rememberedFocus());
  }
  // The range ends at the node after the top window's last descendant, so its whole branch is
  // told, not just the window that was hit.
  for (const QelWnd::SPtr& each : preOrder(top.get(), top->getLast()->getNext()))
    each->eachHandler([&each](QelWnd::QelHandler* h) { h->onActivate(each.get()); });
}

void QelSWndEng::setFocus(QelWnd* w) {
  if (w == nullptr) {
    changeFocus(nullptr);
    return;
  }
  // Takes the first focusable window of the branch, starting with w itself. If there is none the
  // focus stays where it was.
  for (const QelWnd::SPtr& each : preOrder(w, w->getLast()->getNext())) {
    if (each->canFocus()) {
      activate(each.get());
      return;
    }
  }
}
