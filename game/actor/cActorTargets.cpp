#include "game/actor/cActorTargets.h"

#include <cmath>

#include "engine/core/math/QelMatrix.h"

namespace {
cPlayerFacingFn sFacing = nullptr;
}  // namespace

cPlayerFacingFn setPlayerFacingQuery(cPlayerFacingFn query) {
  const cPlayerFacingFn previous = sFacing;
  sFacing = query;
  return previous;
}

void getPlayerFacingVec(QelVec3& out, cWork* work) {
  QelVec3 facing;
  out = work != nullptr && sFacing != nullptr && sFacing(work, facing) ? facing : QelVec3();
}

float getDirectionDeg360(const QelVec3& v) {
  // The zero vector normalises to itself, whose arc tangent is 0.
  const float angle = wrap360(getVectorAngleDeg(v));
  // A direction a hair below +x rounds up to a full turn when 360 is added.
  return angle < 360.0f ? angle : 0.0f;
}
