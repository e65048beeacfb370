#pragma once
// The scroll engine singleton, created right after the collision engine. It
// points at the scroll context of the running scene, which the scene sets
// whenever it becomes the running scene, and, while it exists, builds the
// scrolls that object sequences attach to their nodes.
#include "engine/core/object/QelSingleton.h"
#include "engine/graphics/objseq/QelSubScrollMaker.h"

struct QelScrollContext;
class QelScroll;

class QelSScrollEng : public QelTSingleton<QelSScrollEng>, public QelSubScrollMaker {
 public:
  QelSScrollEng();
  ~QelSScrollEng() override;

  QelScrollContext* context() const { return mContext; }
  void setContext(QelScrollContext* context) { mContext = context; }
  // The running scene's stage scroll, or null.
  QelScroll* stageScroll() const;

  // A scroll of the sequence window (512 pixels) at depth 0.
  Made makeSubScroll(QelResScroll& res, QelObjParams* parent, QelSceneGraph* graph) override;

 private:
  QelScrollContext* mContext = nullptr;
};
