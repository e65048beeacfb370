/*
 * Hands a work's code-declared rectangles to its hit-parameter set by copying them and adding sets
 * that point at the copies, and answers the outline switch by comparing name hashes.
 */
#include "game/actor/cHitRectList.h"

#include <cstdint>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitRectDebug.h"

cHitRectList::cHitRectList() = default;
cHitRectList::~cHitRectList() = default;

namespace {

// Two pairs of name hashes a debugging build could store; the game leaves
// them empty.
uint32_t gStoredPairs[2][2] = {};

void addSet(cHitParams& params, std::vector<QelHitRectSet>& sets, const std::vector<QelHitRect>& rects,
            QelObjParams* node) {
  if (rects.empty()) return;
  // The set stores a raw pointer, so it has to aim at this kept copy; aimed at the caller's array,
  // it would dangle once that array grew.
  std::vector<QelHitRect>& copy = params.mRectCopies.emplace_back(rects);
  sets.emplace_back(node, static_cast<uint32_t>(copy.size()), copy.data());
}
}  // namespace

bool isHitRectDebugOn() {
  static const uint32_t kPair[2] = {hashName("HitRect"), hashName("DebugDraw")};
  for (const uint32_t* pair : gStoredPairs)
    if (pair[0] == kPair[0] && pair[1] == kPair[1]) return true;
  return false;
}

void cHitRectList::registHitRect(cHitParams& params, QelObjParams* node) {
  addSet(params, params.mAttackRects, mAttackRects, node);
  addSet(params, params.mDefenceRects, mDefenceRects, node);
}
