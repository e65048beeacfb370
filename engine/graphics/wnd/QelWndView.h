#pragma once
// The window that shows a scene of its own: it owns a scene graph and a pass
// list made from the default rendering pass, and every frame aims the pass's
// camera so that its scene, one unit per pixel, fills exactly the window's
// rectangle on the back buffer.
#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/graphics/wnd/QelWnd.h"

class QelWndView : public QelWnd {
 public:
  // Needs the default rendering pass (made in the first frame).
  explicit QelWndView(QelWnd* parent);
  ~QelWndView() override;

  // The context of the "Diffuse" pass, or null when the pass list has none.
  QelSceneGraph::QelPassContext* passContext() const { return mPassContext.get(); }
  QelSceneGraph::QelSOPassList* passList() const { return mPassList.get(); }

 private:
  QelSceneGraph::QelPassContext::SPtr mPassContext;
  QelSceneGraph::QelSOPassList::SPtr mPassList;
};

class QelWndViewHandler : public QelWnd::QelHandler {
 public:
  void update(QelWnd* w) override;
  void draw(QelWnd* w) override;
};
