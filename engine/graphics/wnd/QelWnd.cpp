/*
 * Links a window into the task tree and the transform tree, and passes each event on to its
 * handlers. main starts two coroutines, wndMain for a subclass's own steps and updateTask for the
 * tasks in mWindowTasks, then goes on looping for the keep-on-top flag. A size change runs layout
 * before rebuild, and onDetach clears the parent links that attachTo set.
 */
#include "engine/graphics/wnd/QelWnd.h"

#include <cstring>

#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/wnd/QelSWndEng.h"
#include "engine/graphics/wnd/QelWndHandler.h"
#include "engine/graphics/wnd/QelWndView.h"

QelWnd::QelWnd(QelWnd* parent) : mSprite(new QelSOSprite()), mWindowTasks(new QelTask()) {
  mSprite->mParams.mParent = this;
  if (parent == nullptr) {
    QelSWndEng* eng = QelSWndEng::getInstance();
    parent = eng != nullptr ? eng->rootView() : nullptr;
  }
  if (parent != nullptr) attachTo(parent);
  // The size starts at 0 by 0, so this counts as a change, but no handler is listed yet. A
  // subclass that needs a first rebuild has to run it itself.
  setRect(0, 0, 500, 500);
  addHandler(new QelWndHandler());
}

QelWnd::~QelWnd() {
  // Children leave with notification while this is still a window.
  removeAllChildren();
  mWindowTasks = nullptr;
}

void QelWnd::attachTo(QelWnd* parent) {
  // From here the parent's child list holds the window.
  parent->addChild(this);
  mParentWnd = parent;
  QelObjParams::mParent = parent;
  // A window with its own scene keeps its graph; any other draws into its parent's.
  if (mOwnScene == 0) mSceneGraph = parent->mSceneGraph;
}

bool QelWnd::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&QelWnd::wndMain, nullptr, 0);
  startCoroutine(&QelWnd::updateTask, nullptr, 0);
  for (;;) {
    if (mKeepOnTop != 0)
      if (QelSWndEng* eng = QelSWndEng::getInstance()) eng->bringToFront(this);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool QelWnd::wndMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool QelWnd::updateTask(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (mWindowTasks) QelTaskNode::updateTree(mWindowTasks.get());
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void QelWnd::onDetach() {
  mParentWnd = nullptr;
  QelObjParams::mParent = nullptr;
  // A re-attach drops the parent links only: the engine keeps its state for the window and no
  // handler is told.
  if (mReattach != 0) return;
  if (QelSWndEng* eng = QelSWndEng::getInstance()) eng->forget(this);
  eachHandler([this](QelHandler* h) { h->onDetach(this); });
}

void QelWnd::addHandler(QelHandler* handler) {
  if (handler != nullptr) mHandlers.emplace_back(handler);
}

void QelWnd::setRect(float x, float y, float width, float height) {
  mLocalMatrix.setTranslation({x, y, 0});
  // A pure move ends here, with no layout or rebuild.
  if (width == mWidth && height == mHeight) return;
  mWidth = width;
  mHeight = height;
  updateLayout();
  eachHandler([this](QelHandler* h) { h->rebuild(this); });
}

void QelWnd::updateLayout() {
  // The first node past the subtree, so siblings are not laid out.
  QelTaskNode* end = getLast()->getNext();
  for (QelTaskNode* n = this; n != end; n = n->getNext()) {
    auto* w = dynamic_cast<QelWnd*>(n);
    if (w == nullptr) continue;
    // Layout may resize a child, which lays out its own subtree again: the
    // walk stays valid because layout never moves windows in the tree.
    w->eachHandler([w](QelHandler* h) { h->layout(w); });
  }
}

void QelWnd::toLocal(float sx, float sy, float& lx, float& ly) {
  // Only the translation is undone: with the window's centre at (100, 50), the point (110, 45)
  // becomes (10, -5).
  const QelMatrix& m = getWorldMatrix();
  lx = sx - m[12];
  ly = sy - m[13];
}

void QelWnd::setFace(const char* partName, const float color[4]) {
  mFacePart = partName;
  std::memcpy(mFaceColor, color, sizeof mFaceColor);
  eachHandler([this](QelHandler* h) { h->rebuild(this); });
}

void QelWnd::notifyCommand(int32_t modifiers) {
  eachHandler([this, modifiers](QelHandler* h) { h->onCommand(this, modifiers); });
}

bool QelWnd::canFocus() {
  uint8_t accept = 0;
  eachHandler([this, &accept](QelHandler* h) { h->canFocus(this, accept); });
  return accept != 0;
}

void QelWnd::close() {
  // Starts as a refusal, so a window without handlers stays open.
  uint8_t allow = 0;
  eachHandler([this, &allow](QelHandler* h) { h->canClose(this, allow); });
  if (allow == 0) return;
  // Detaching gives up the parent's hold on the window; this one keeps it alive until the call
  // returns.
  SPtr hold(this);
  detach(true);
}
