#include "game/actor/cHitRectList.h"

#include "game/actor/cHitParams.h"

cHitRectList::cHitRectList() = default;
cHitRectList::~cHitRectList() = default;

namespace {
void addSet(cHitParams& params, std::vector<QelHitRectSet>& sets, const std::vector<QelHitRect>& rects,
            QelObjParams* node) {
  if (rects.empty()) return;
  std::vector<QelHitRect>& copy = params.mRectCopies.emplace_back(rects);
  sets.emplace_back(node, static_cast<uint32_t>(copy.size()), copy.data());
}
}  // namespace

void cHitRectList::registHitRect(cHitParams& params, QelObjParams* node) {
  addSet(params, params.mAttackRects, mAttackRects, node);
  addSet(params, params.mDefenceRects, mDefenceRects, node);
}
