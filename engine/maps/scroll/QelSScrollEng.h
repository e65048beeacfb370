#pragma once
// The scroll engine singleton, created right after the collision engine. It
// only points at the scroll context of the running scene, which the scene
// sets whenever it becomes the running scene.
#include "engine/core/object/QelSingleton.h"

struct QelScrollContext;
class QelScroll;

class QelSScrollEng : public QelTSingleton<QelSScrollEng> {
 public:
  QelSScrollEng() = default;
  ~QelSScrollEng() override = default;

  QelScrollContext* context() const { return mContext; }
  void setContext(QelScrollContext* context) { mContext = context; }
  // The running scene's stage scroll, or null.
  QelScroll* stageScroll() const;

 private:
  QelScrollContext* mContext = nullptr;
};
