#pragma once
// The window of the engine's toolkit: a task in the window tree with a
// rectangle, an anchored layout inside its parent, a sprite for its face, the
// scene graph it draws into, and an ordered list of handlers that give it
// behaviour. Coordinates are pixels with y upwards; a window's position is
// its centre relative to its parent's centre.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelTask.h"
#include "engine/core/text/QelString.h"
#include "engine/graphics/scene/QelSOSprite.h"
#include "engine/graphics/scene/QelSceneGraph.h"

struct QelWindowEvent;
struct QelKeyEvent;
struct QelTextEvent;

class QelWnd : public QelTask, public QelObjParams {
 public:
  using SPtr = QelTSharedPointer<QelWnd>;
  class QelHandler;
  enum Anchor : int32_t { kAnchorNone = 0, kAnchorLow = 1, kAnchorCentre = 2, kAnchorHigh = 3 };

  // Null attaches the window to the window engine's root view (no parent
  // while there is none yet).
  explicit QelWnd(QelWnd* parent);
  ~QelWnd() override;

  const QelKVRTypeInfo* getKVRTypeInfo() const override { return QelTask::getKVRTypeInfo(); }

  bool main(QEL_CO_PARAMS) override;
  virtual bool wndMain(QEL_CO_PARAMS);
  bool updateTask(QEL_CO_PARAMS);
  // Forgets the window in the engine (unless it is only being re-attached)
  // and tells every handler.
  void onDetach() override;

  void addHandler(QelHandler* handler);
  // Calls f on every handler in list order; a handler added meanwhile is
  // called too, and each one is held while it runs.
  template <class F>
  void eachHandler(F&& f);

  void setRect(float x, float y, float width, float height);
  // The layout step of every handler of this window and of its subtree.
  void updateLayout();
  void toLocal(float sx, float sy, float& lx, float& ly);
  void setFace(const char* partName, const float color[4]);
  void notifyCommand(int32_t modifiers);
  bool canFocus();
  // Asks every handler; detaches the window with its subtree when allowed.
  void close();

  QelWnd* parentWnd() const { return mParentWnd; }
  float x() const { return mLocalMatrix[12]; }
  float y() const { return mLocalMatrix[13]; }
  QelSceneGraph* sceneGraph() const { return mSceneGraph.get(); }
  void setSceneGraph(QelSceneGraph* graph) { mSceneGraph = graph; }
  QelTask* windowTasks() const { return mWindowTasks.get(); }
  const std::vector<QelTSharedPointer<QelHandler>>& handlers() const { return mHandlers; }

  void rememberFocus(QelWnd* w) { mFocusMemory = w; }
  QelWnd* rememberedFocus() const { return mFocusMemory.get(); }

  QelSOSprite::SPtr mSprite;
  float mWidth = 0, mHeight = 0;
  // Left, bottom, right, top in screen coordinates.
  float mClip[4] = {0, 0, 0, 0};
  float mVisibleRect[4] = {0, 0, 0, 0};
  QelString mName;
  uint8_t mStretchX = 0, mStretchY = 0;
  // Left, right, bottom, top.
  float mMargins[4] = {0, 0, 0, 0};
  int32_t mAnchorX = kAnchorNone, mAnchorY = kAnchorNone;
  float mOffsetX = 0, mOffsetY = 0;
  uint8_t mKeepOnTop = 0;
  float mTextScale = 1.0f;
  QelString mFacePart;
  float mFaceColor[4] = {1, 1, 1, 1};
  uint8_t mOwnScene = 0;
  uint8_t mReattach = 0;
  int32_t mLayer = 0;

 protected:
  // Attaching to a parent: child task, child transform, the parent's graph.
  void attachTo(QelWnd* parent);

 private:
  QelWnd* mParentWnd = nullptr;
  QelTWeakPointer<QelWnd> mFocusMemory;
  QelTask::SPtr mWindowTasks;
  std::vector<QelTSharedPointer<QelHandler>> mHandlers;
  QelSceneGraph::SPtr mSceneGraph;
};

// The unit of window behaviour: the toolkit calls each operation on every
// handler of a window, in list order. Every operation does nothing by
// default, except canClose, which answers yes.
class QelWnd::QelHandler : public QelTSharedInstance<QelWnd::QelHandler> {
 public:
  using SPtr = QelTSharedPointer<QelHandler>;
  virtual ~QelHandler() = default;

  virtual void update(QelWnd*) {}
  virtual void layout(QelWnd*) {}
  // Sets `out` to the window the point hits, if any.
  virtual void hitTest(QelWnd*, float /*sx*/, float /*sy*/, float /*lx*/, float /*ly*/, QelWnd*& /*out*/) {}
  virtual void onLeftUp(QelWnd*, const QelWindowEvent&, float, float) {}
  virtual void onLeftDown(QelWnd*, const QelWindowEvent&, float, float) {}
  virtual void onMiddleUp(QelWnd*, const QelWindowEvent&, float, float) {}
  virtual void onMiddleDown(QelWnd*, const QelWindowEvent&, float, float) {}
  virtual void onRightUp(QelWnd*, const QelWindowEvent&, float, float) {}
  virtual void onRightDown(QelWnd*, const QelWindowEvent&, float, float) {}
  virtual void onMouseMove(QelWnd*, const QelWindowEvent&, float, float) {}
  virtual void onMouseEnter(QelWnd*, const QelWindowEvent&, float, float) {}
  virtual void onMouseLeave(QelWnd*, const QelWindowEvent&, float, float) {}
  virtual void onWheel(QelWnd*, const QelWindowEvent&, float, float) {}
  virtual void onDragEnter(QelWnd*, const QelWindowEvent&, float, float) {}
  virtual void onDragOver(QelWnd*, const QelWindowEvent&, float, float) {}
  virtual void onDragLeave(QelWnd*, const QelWindowEvent&, float, float) {}
  virtual void onDrop(QelWnd*, const QelWindowEvent&, float, float) {}
  virtual void rebuild(QelWnd*) {}
  virtual void draw(QelWnd*) {}
  virtual void onActivate(QelWnd*) {}
  // Sets `accept` to 1 to take the focus.
  virtual void canFocus(QelWnd*, uint8_t& /*accept*/) {}
  virtual void onFocus(QelWnd*) {}
  virtual void onFocusLost(QelWnd*) {}
  virtual void onComposition(QelWnd*, const QelTextEvent&) {}
  virtual void onCompositionEnd(QelWnd*, const QelTextEvent&) {}
  virtual void onText(QelWnd*, const QelTextEvent&) {}
  virtual void onDeleteKey(QelWnd*, const QelTextEvent&) {}
  virtual void onBackspaceKey(QelWnd*, const QelTextEvent&) {}
  virtual void onKey(QelWnd*, const QelKeyEvent&) {}
  virtual void onCommand(QelWnd*, int32_t /*modifiers*/) {}
  virtual void canClose(QelWnd*, uint8_t& allow) { allow = 1; }
  virtual void onDetach(QelWnd*) {}
};

template <class F>
void QelWnd::eachHandler(F&& f) {
  for (size_t i = 0; i < mHandlers.size(); ++i) {
    QelHandler::SPtr h = mHandlers[i];
    f(h.get());
  }
}
