// The scroll context's queries over its ring of solid bodies.
#include <cmath>

#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/body/QelObjAdjust.h"

namespace {

constexpr float kEdge = 1.0f / 256;

// Calls `visit` on every body after `start` (or from the first) that is
// neither the asker's nor masked out, until it returns true.
template <class F>
QelObjAdjust* eachBody(QelObjAdjustRoot* root, QelObjAdjust* start, const void* asker, uint32_t mask, F visit) {
  QelObjAdjustLink* end = root;
  for (QelObjAdjustLink* l = start != nullptr ? start->mNext : root->mNext; l != end; l = l->mNext) {
    auto* b = static_cast<QelObjAdjust*>(l);
    if (b->mOwner == asker || (b->mAttributes & mask) != 0) continue;
    if (visit(b)) return b;
  }
  return nullptr;
}

// The push out of a body along one axis for a box edge pair moved by `move`
// relative to the body (`relative`): through its low side when moving up the
// axis, its high side when moving down it, the shorter of the two when still
// (the high side on a tie).
float axisPush(float relative, float low, float high, float centre, float half) {
  const float throughLow = low - (centre + half) - kEdge;
  const float throughHigh = high - (centre - half);
  if (relative > 0) return throughLow;
  if (relative < 0) return throughHigh;
  return std::fabs(throughLow) < std::fabs(throughHigh) ? throughLow : throughHigh;
}

}  // namespace

QelObjAdjustRoot* QelScrollContext::solidRing() {
  if (!mSolidRing) mSolidRing = new QelObjAdjustRoot();
  return static_cast<QelObjAdjustRoot*>(mSolidRing.get());
}

QelObjAdjust* QelScrollContext::findObjAdjust(const void* asker, const QelVec3& centre, const QelVec3& size,
                                              uint32_t mask) {
  return eachBody(solidRing(), nullptr, asker, mask, [&](QelObjAdjust* b) { return b->overlaps(centre, size); });
}

QelObjAdjust* QelScrollContext::getObjAdjustPushOut(const void* asker, QelObjAdjust* start, const QelVec3& c,
                                                    const QelVec3& s, const QelVec3& d, uint32_t mask, QelVec3& push) {
  push = {};
  const QelVec3 moved = c + d;
  QelObjAdjust* b = eachBody(solidRing(), start, asker, mask, [&](QelObjAdjust* o) { return o->overlaps(moved, s); });
  if (b == nullptr) return nullptr;
  const float rx = d.x - b->mLastMove.x, ry = d.y - b->mLastMove.y;
  const float a = axisPush(rx, b->mMinX, b->mMaxX, moved.x, s.x / 2);
  const float v = axisPush(ry, b->mMinY, b->mMaxY, moved.y, s.y / 2);
  if (a == 0 && v == 0) return b;
  if (a == 0) {
    push.y = v;
  } else if (v == 0) {
    push.x = a;
  } else if (std::fabs(v) <= std::fabs(a)) {
    push.y = v;
  } else {
    // A box that falls onto a body lands on it even when the sideways push
    // would be shorter.
    const bool apartInY = c.y + s.y / 2 < b->mMinY || c.y - s.y / 2 >= b->mMaxY;
    const bool overInX = c.x + s.x / 2 >= b->mMinX && c.x - s.x / 2 < b->mMaxX;
    if (apartInY && overInX && ry < 0 && v < -ry) push.y = v;
    else push.x = a;
  }
  return b;
}

namespace {

template <class Axis>
QelObjAdjust* axisDistance(QelObjAdjustRoot* root, const void* asker, const QelVec3& c, const QelVec3& s, float move,
                           uint32_t mask, float& distance, float& relative, QelObjAdjust* start, Axis axis) {
  distance = 0;
  QelVec3 moved = c;
  axis.pos(moved) += move;
  return eachBody(root, start, asker, mask, [&](QelObjAdjust* b) {
    if (!b->overlaps(moved, s)) return false;
    relative = move - axis.pos(b->mLastMove);
    const float half = axis.pos(s) / 2;
    if (relative > 0) distance = axis.low(b) - (axis.pos(moved) + half) - kEdge;
    else if (relative < 0) distance = axis.high(b) - (axis.pos(moved) - half);
    return relative != 0;
  });
}

struct XAxis {
  static float& pos(QelVec3& v) { return v.x; }
  static float pos(const QelVec3& v) { return v.x; }
  static float low(const QelObjAdjust* b) { return b->mMinX; }
  static float high(const QelObjAdjust* b) { return b->mMaxX; }
};
struct YAxis {
  static float& pos(QelVec3& v) { return v.y; }
  static float pos(const QelVec3& v) { return v.y; }
  static float low(const QelObjAdjust* b) { return b->mMinY; }
  static float high(const QelObjAdjust* b) { return b->mMaxY; }
};

}  // namespace

QelObjAdjust* QelScrollContext::getObjAdjustDistX(const void* asker, const QelVec3& centre, const QelVec3& size,
                                                  float move, uint32_t mask, float& distance, float& relative,
                                                  QelObjAdjust* start) {
  return axisDistance(solidRing(), asker, centre, size, move, mask, distance, relative, start, XAxis{});
}

QelObjAdjust* QelScrollContext::getObjAdjustDistY(const void* asker, const QelVec3& centre, const QelVec3& size,
                                                  float move, uint32_t mask, float& distance, float& relative,
                                                  QelObjAdjust* start) {
  return axisDistance(solidRing(), asker, centre, size, move, mask, distance, relative, start, YAxis{});
}

uint32_t QelScrollContext::getObjAdjustAttr(const void* asker, const QelVec3& point) {
  QelObjAdjust* b = eachBody(solidRing(), nullptr, asker, 0, [&](QelObjAdjust* o) { return o->overlaps(point, {}); });
  return b != nullptr ? b->mAttributes : 0;
}
