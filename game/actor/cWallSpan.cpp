/*
 * Stretches a point along one axis by walking two ends apart through the stage map. Both public
 * functions share one body and differ only in the coordinate they hand it as a member pointer.
 */
#include "game/actor/cWallSpan.h"

#include <algorithm>
#include <cstdint>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/scroll/QelScroll.h"

namespace {

constexpr float kStep = 8.0f;
constexpr uint32_t kWallCode = 16;

// Walks one coordinate of the end by `dir` steps until the code there is
// solid or the coordinate has reached the edge `bound`.
void sweep(const QelScroll& scroll, QelVec3& end, float QelVec3::*axis, float dir, float bound) {
  // The code is read before the edge test, so a position on the edge is looked up too before the
  // sweep gives up.
  while (scroll.getMapCode(end) != kWallCode) {
    float& v = end.*axis;
    if (dir < 0.0f ? v <= bound : v >= bound) break;
    // The clamp keeps the last step on the map: going down from 20 the end visits 12, 4 and 0.
    v = dir < 0.0f ? std::max(v - kStep, bound) : std::min(v + kStep, bound);
  }
}

void extend(const QelVec3& point, cWallLine& line, float QelVec3::*axis) {
  line.mA = point;
  line.mB = point;
  const QelScroll* scroll = QelAdjustControl::stageScroll();
  if (scroll == nullptr) return;
  const QelTileLayerView& t = scroll->terrain();
  const float extent = axis == &QelVec3::x ? static_cast<float>(t.mColumns * t.mTileWidth)
                                           : static_cast<float>(t.mRows * t.mTileHeight);
  sweep(*scroll, line.mA, axis, -1.0f, 0.0f);
  sweep(*scroll, line.mB, axis, 1.0f, extent);
}

}  // namespace

void extendToWallsVertical(const QelVec3& point, cWallLine& line) { extend(point, line, &QelVec3::y); }

void extendToWallsHorizontal(const QelVec3& point, cWallLine& line) { extend(point, line, &QelVec3::x); }
