/*
 * Keeps one group of depth entries per owner and turns all entries into depths on update.
 * Registering finds or creates the group and the entry inside it, so registering a sequence again
 * under the same owner overwrites its kind and key in place.
 */
#include "game/flow/cDispSortManager.h"

#include "engine/graphics/objseq/QelObjSeq.h"

QEL_DEFINE_DTI(cDispSortManager, QelObject)

cDispSortData* cDispSortManager::findSortData(QelObject* owner) const {
  for (const auto& g : mGroups)
    if (g->mOwner.get() == owner) return g.get();
  return nullptr;
}

cDispSortData* cDispSortManager::getSortData(QelObject* owner) {
  if (cDispSortData* g = findSortData(owner)) return g;
  cDispSortData::SPtr g(new cDispSortData);
  g->mOwner = owner;
  mGroups.push_back(g);
  return g.get();
}

cDispSortData* cDispSortManager::registObjSeq(QelObject* owner, QelObjSeq* seq, float key) {
  cDispSortData* g = getSortData(owner);
  g->getObjSeqData(seq)->set(cObjSeqSortData::kFixed, owner, key);
  return g;
}

cDispSortData* cDispSortManager::registObjSeqYSort(QelObject* owner, QelObjSeq* seq, float key, int32_t layer) {
  cDispSortData* g = getSortData(owner);
  g->getObjSeqData(seq)->set(cObjSeqSortData::kYSort, owner, key);
  if (seq) seq->setLayer(layer);
  return g;
}

cDispSortData* cDispSortManager::registTextSprite(QelObject* owner, cTextSprite* sprite) {
  cDispSortData* g = getSortData(owner);
  g->getTextSpriteData(sprite);
  return g;
}

void cDispSortManager::update() {
  if (mGroups.empty()) return;
  // Dead owners go first, so a sequence that outlives its owner gets no further depth from that
  // group.
  mGroups.remove_if([](const cDispSortData::SPtr& g) { return !g->mOwner; });
  for (const auto& g : mGroups) g->update();
}
