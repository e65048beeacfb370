#pragma once
// The display sort of a scene: groups of draw-depth entries keyed by their
// owner object. Once a frame every registered sprite gets its depth from
// its draw layer, optionally its height on screen and a sort key; a smaller
// depth is drawn in front.
#include <list>

#include "game/flow/cDispSortData.h"

class cDispSortManager : public QelObject {
  QEL_DECLARE_DTI(cDispSortManager)
 public:
  using SPtr = QelTSharedPointer<cDispSortManager>;

  // The owner's group, created when missing. A null owner matches the first
  // group without an owner; such a group is dropped by the next update.
  cDispSortData* getSortData(QelObject* owner);
  cDispSortData* findSortData(QelObject* owner) const;
  cDispSortData* registObjSeq(QelObject* owner, QelObjSeq* seq, float key);
  cDispSortData* registObjSeqYSort(QelObject* owner, QelObjSeq* seq, float key, int32_t layer);
  cDispSortData* registTextSprite(QelObject* owner, cTextSprite* sprite);
  // Drops the groups of dead owners, then updates the others in order.
  void update();

  std::list<cDispSortData::SPtr> mGroups;
};
