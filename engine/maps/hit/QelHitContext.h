#pragma once
// The hit engine's state for one scene: who registered for which group this
// frame, where world boxes stop and which bits key the results. The scene
// context embeds one; the hit engine points at the running scene's.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/object/QelSharedInstance.h"

class QelHitParams;
class QelObjParams;

struct QelHitContext {
  using List = std::vector<QelTWeakPointer<QelHitParams>>;

  // Out of line: the lists hold weak handles of a class this header only
  // names.
  QelHitContext();
  ~QelHitContext();
  QelHitContext(const QelHitContext&) = delete;
  QelHitContext& operator=(const QelHitContext&) = delete;

  // Group number -> registrations of this frame. An entry appears the first
  // time its group is used and stays; only the lists are emptied.
  std::map<uint32_t, List> mAttackLists;
  std::map<uint32_t, List> mDefenceLists;
  // World matrices of hit rectangles stop below this node; null runs them up
  // to the root. Not owned.
  QelObjParams* mRefNode = nullptr;
  uint32_t mAttackMask = 0xf0000000u;
  uint32_t mDefenceMask = 0xf0000000u;
};
