#pragma once
// Object sequences attach scrolls to nodes, but scrolls belong to the maps
// library, which builds on this one. The scroll engine registers itself as
// the maker while it exists; without a maker no node gets a scroll.
#include "engine/core/task/QelTask.h"

class QelObjParams;
class QelResScroll;
class QelSceneGraph;

class QelSubScrollMaker {
 public:
  struct Made {
    QelTask::SPtr task;
    QelObjParams* params = nullptr;  // the scroll's transform
  };

  // The registered maker, or null.
  static QelSubScrollMaker* get();
  // Null unregisters.
  static void set(QelSubScrollMaker* maker);

  // A scroll built from the resource's bytes with the window of scrolls on
  // sequence nodes, its transform hanging from `parent`, drawing into
  // `graph`; an empty task when the bytes make no scroll.
  virtual Made makeSubScroll(QelResScroll& res, QelObjParams* parent, QelSceneGraph* graph) = 0;

 protected:
  ~QelSubScrollMaker() = default;
};
