#pragma once
// Fixed hit rectangles declared in code, for works that are not hit through
// their sprite animation. The owner fills and changes the two arrays freely
// and hands them to its hit-parameter set every frame.
#include <vector>

#include "engine/maps/hit/QelHitParams.h"

class cHitParams;

class cHitRectList {
 public:
  cHitRectList();
  ~cHitRectList();
  cHitRectList(const cHitRectList&) = delete;
  cHitRectList& operator=(const cHitRectList&) = delete;

  // Appends one set of the attack rectangles and one of the defence
  // rectangles (none for an empty array) following `node`. The sets point
  // at copies that the parameters keep until they empty their sets, so the
  // owner may change or grow the arrays before the hit pass runs.
  void registHitRect(cHitParams& params, QelObjParams* node);

  std::vector<QelHitRect> mAttackRects;
  std::vector<QelHitRect> mDefenceRects;
};
