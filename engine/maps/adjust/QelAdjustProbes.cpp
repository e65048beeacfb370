// The edge probes of the adjust states and the map queries of the actors,
// built on the stage scroll's code query and its four solid-exit probes.
#include <algorithm>
#include <cmath>

#include "engine/core/math/QelSaturate.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"

namespace {

// Measures how far a box edge or a ray is from solid tiles, and for some queries from bodies as
// well. The edge probes sample points along one edge, ask the scroll how far each must move to
// leave solid ground, and return the push of greatest magnitude. The ray queries walk the map
// instead, and some let a nearer body replace the tile contact. Masks name the kinds to skip, not
// the kinds to hit. Without a scroll and a code table the tile part finds nothing, yet the body
// part still runs.
constexpr float kSubPixel = 1.0f / 256;
// The samples of one edge probe, whatever length a caller passes.
constexpr int32_t kMaxSamples = 4096;
// Rows of one span query.
constexpr int32_t kMaxRows = 4096;

// The probes answer nothing without both a scroll and a map-code table.
QelScroll* terrain() {
  return QelMapCodeManager::getInstance() != nullptr ? QelAdjustControl::stageScroll() : nullptr;
}

uint32_t kindBits(uint32_t kind) {
  const QelMapCodeManager* codes = QelMapCodeManager::getInstance();
  return codes != nullptr ? codes->getKindBits(kind) : 0;
}

// Samples 0..n of a probe across `extent` centred on `centre`.
int32_t sampleCount(float extent, float tile, int32_t extra) {
  // The clamp bounds the sampling loop for a huge extent and turns a negative one into 0; callers
  // add 1 or 2, so the result can serve as a divisor.
  const int32_t tiles = qelTruncSat(std::ceil(extent / tile));
  return std::clamp(tiles, 0, kMaxSamples) + extra;
}

// Keeps the push of greatest magnitude; the first hit always counts.
bool better(bool hit, float push, float best) { return !hit || std::fabs(push) > std::fabs(best); }

// Samples a vertical edge centred on point.y and returns the signed x push that frees it; a wall
// toward plus x is left by going back, hence getSolidExitLeft. Length 40 with 16-pixel tiles gives
// n = (3 + 1) * 2 = 8, so nine samples 5 pixels apart, both ends included.
float wallProbe(const QelVec3& point, uint32_t mask, float length, bool& hit, uint32_t& code, bool towardPlusX) {
  hit = false;
  code = 0;
  QelScroll* s = terrain();
  if (s == nullptr) return 0;
  const int32_t n = sampleCount(length, QelAdjustControl::tileWidth(), 1) * 2;
  float best = 0;
  for (int32_t i = 0; i <= n; ++i) {
    const QelVec3 at{point.x, point.y - length / 2 + static_cast<float>(i) * length / static_cast<float>(n), 0};
    bool moved = false;
    const float push = towardPlusX ? s->getSolidExitLeft(at, mask, moved) : s->getSolidExitRight(at, mask, moved);
    if (!moved) continue;
    if (better(hit, push, best)) {
      best = push;
      code = s->getMapCode(at);
    }
    hit = true;
  }
  return best;
}

// The floor and ceiling sample rows; `floor` selects the upward exit, the
// near test and, with `slopes`, the reading inside the surface and the slope
// carry to the point.
float spanProbe(QelScroll* s, const QelVec3& point, uint32_t mask, float width, bool floor, bool slopes, bool& hit,
                bool& near, uint32_t& code) {
  const int32_t g = sampleCount(width, QelAdjustControl::tileWidth(), 2);
  float best = 0;
  for (int32_t m = 0; m <= g; ++m) {
    const QelVec3 at{point.x - width / 2 + static_cast<float>(m) * width / static_cast<float>(g), point.y, 0};
    bool moved = false;
    float push = floor ? s->getSolidExitUp(at, mask, moved) : s->getSolidExitDown(at, mask, moved);
    if (moved) {
      uint32_t c = 0;
      if (slopes) {
        // One sub-pixel under the pushed sample lies the tile that carries the surface. A non-zero
        // low nibble marks a slope, so its height at the sample is converted to the height at
        // point.x; a full block, shape 16, has nibble 0 and needs no change.
        c = s->getMapCode({at.x, at.y + push - kSubPixel, 0});
        if ((c & 0xF) != 0) push += QelAdjustControl::slopeRise(c & 0xFF, at.x - point.x);
      } else {
        c = s->getMapCode(at);
      }
      if (better(hit, push, best)) {
        best = push;
        code = c;
      }
      hit = true;
      if (floor) near = true;
    } else if (floor && !hit) {
      // A box resting exactly on a surface gets no push, so the tile just below decides whether
      // ground is near. This sets near but not hit, and it stops after the first hit, or it would
      // overwrite the code that goes with the kept push.
      const uint32_t below = s->getMapCode({at.x, at.y - kSubPixel, 0});
      if ((below & 0xFF) != 0 && (below & mask) == 0) {
        near = true;
        code = s->getMapCode(at);
      }
    }
  }
  return best;
}

bool isIgnored(uint32_t code, uint32_t mask) { return (code & mask) != 0; }

QelObjAdjust* findBody(const QelAdjustControl* controller, const QelVec3& centre, const QelVec3& size,
                       uint32_t mask) {
  QelScrollContext* ctx = QelAdjustControl::scrollContext();
  return ctx != nullptr ? ctx->findObjAdjust(controller, centre, size, mask) : nullptr;
}

// The body with the highest top among those overlapping the box.
QelObjAdjust* highestBody(const QelAdjustControl* controller, const QelVec3& centre, const QelVec3& size,
                          uint32_t mask) {
  // The ring is circular, so the walk ends when the root comes round again. Bodies owned by the
  // asking controller are passed over, which keeps an actor from standing on itself; of equal tops
  // the first stays.
  QelScrollContext* ctx = QelAdjustControl::scrollContext();
  if (ctx == nullptr) return nullptr;
  QelObjAdjustRoot* root = ctx->solidRing();
  QelObjAdjust* best = nullptr;
  for (QelObjAdjustLink* l = root->mNext; l != root; l = l->mNext) {
    auto* b = static_cast<QelObjAdjust*>(l);
    if (b->mOwner == controller || (b->mAttributes & mask) != 0 || !b->overlaps(centre, size)) continue;
    if (best == nullptr || b->mMaxY > best->mMaxY) best = b;
  }
  return best;
}

void fill(QelAdjustControlGetDataResult& r, bool hit, uint32_t code, QelObjAdjust* body, const QelVec3& contact,
          float distance) {
  r.mHit = hit;
  r.mCode = code;
  r.mBody = body;
  r.mContact = contact;
  r.mDistance = distance;
}

// The rows of a horizontal span: from the first toward the last a tile
// apart, the row reaching or passing the last clamped to it. Equal rows give
// that one row only when `equalRowCounts`.
template <class F>
void eachRow(float first, float last, bool equalRowCounts, F visit) {
  // Rows from 0 to 40 with 16-pixel tiles are 0, 16, 32 and 40, the 48 being clamped. A NaN bound
  // compares false both ways and leaves g at 0. A span longer than kMaxRows tiles stops short of
  // its last row.
  const float g = last > first ? 1.0f : (last < first ? -1.0f : 0.0f);
  if (g == 0) {
    if (equalRowCounts && std::isfinite(first)) visit(first);
    return;
  }
  const float step = g * QelAdjustControl::tileHeight();
  for (int32_t i = 0; i < kMaxRows; ++i) {
    float y = first + static_cast<float>(i) * step;
    const bool final = g > 0 ? y >= last : y <= last;
    if (final) y = last;
    if (visit(y) || final) return;
  }
}

// Casts a ray per row, then weighs the best contact against a body in the swept box. Distance is
// measured from the far end: start 0, step 4, count 8 and contact 20 give 20 - 32 = -12, the part
// of the move cut off. A miss returns startX, so mHit must be read.
float spanX(const QelAdjustControl* controller, float startX, float step, int32_t count, float firstRowY,
            float lastRowY, uint32_t ignoreMask, QelAdjustControlGetDataResult& result, bool firstHitOnly) {
  const float end = startX + step * static_cast<float>(count);
  QelAdjustControlGetDataResult best;
  float bestX = startX;
  eachRow(firstRowY, lastRowY, !firstHitOnly, [&](float y) {
    QelAdjustControlGetDataResult row;
    const float x = QelAdjustControl::getDataRayX({startX, y, 0}, ignoreMask, step, count, row);
    if (!row.mHit) return false;
    // The factor step makes one test serve both directions: going left with step -4, a hit at 20
    // replaces 12 because (20 - 12) * -4 is negative.
    if (!best.mHit || (x - bestX) * step < 0) {
      best = row;
      bestX = x;
    }
    return firstHitOnly;
  });
  uint32_t mask = ignoreMask;
  if (controller == nullptr || (controller->mOptions & QelAdjustControl::kOptionSolidPlatforms) == 0)
    mask |= kindBits(0);
  const QelVec3 centre{startX + step * static_cast<float>(count) / 2, (firstRowY + lastRowY) / 2, 0};
  const QelVec3 size{std::fabs(step * static_cast<float>(count)), std::fabs(lastRowY - firstRowY), 0};
  if (QelObjAdjust* b = findBody(controller, centre, size, mask)) {
    const float nearEdge = step < 0 ? b->mMaxX : b->mMinX;
    if (!best.mHit || (nearEdge - bestX) * step < 0) {
      fill(result, true, b->mAttributes, b, {nearEdge, centre.y, 0}, nearEdge - end);
      return nearEdge;
    }
  }
  if (!best.mHit) {
    fill(result, false, 0, nullptr, {startX, firstRowY, 0}, startX - end);
    return startX;
  }
  result = best;
  return bestX;
}

}  // namespace

QelScrollContext* QelAdjustControl::scrollContext() {
  QelSScrollEng* eng = QelSScrollEng::getInstance();
  return eng != nullptr ? eng->context() : nullptr;
}

QelScroll* QelAdjustControl::stageScroll() {
  QelSScrollEng* eng = QelSScrollEng::getInstance();
  return eng != nullptr ? eng->stageScroll() : nullptr;
}

float QelAdjustControl::tileWidth() {
  const QelMapCodeManager* codes = QelMapCodeManager::getInstance();
  return codes != nullptr ? static_cast<float>(std::max<uint32_t>(codes->mTileWidth, 1)) : 16.0f;
}

float QelAdjustControl::tileHeight() {
  const QelMapCodeManager* codes = QelMapCodeManager::getInstance();
  return codes != nullptr ? static_cast<float>(std::max<uint32_t>(codes->mTileHeight, 1)) : 16.0f;
}

float QelAdjustControl::probeWallRight(const QelVec3& point, uint32_t mask, float length, bool& hit, uint32_t& code) {
  return wallProbe(point, mask, length, hit, code, true);
}

float QelAdjustControl::probeWallLeft(const QelVec3& point, uint32_t mask, float length, bool& hit, uint32_t& code) {
  return wallProbe(point, mask, length, hit, code, false);
}

// Tries the middle of the box first and returns at once on a hit, so samples at the sides cannot
// lift the box off the ground under its centre. Only a free centre leads to the row of samples,
// with slope heights carried back to point.x.
float QelAdjustControl::probeFloor(const QelVec3& point, uint32_t mask, float width, bool& centreHit, bool& hit,
                                   bool& near, uint32_t& code) {
  centreHit = hit = near = false;
  code = 0;
  QelScroll* s = terrain();
  if (s == nullptr) return 0;
  bool moved = false;
  const float push = s->getSolidExitUp(point, mask, moved);
  if (moved) {
    centreHit = hit = near = true;
    code = s->getMapCode({point.x, point.y + push - kSubPixel, 0});
    return push;
  }
  return spanProbe(s, point, mask, width, true, true, hit, near, code);
}

// Does not favour the centre or carry slopes as probeFloor does: the largest push along the edge
// comes back as measured.
float QelAdjustControl::probeFloorEdge(const QelVec3& point, uint32_t mask, float width, bool& hit, bool& near,
                                       uint32_t& code) {
  hit = near = false;
  code = 0;
  QelScroll* s = terrain();
  if (s == nullptr) return 0;
  return spanProbe(s, point, mask, width, true, false, hit, near, code);
}

float QelAdjustControl::probeCeiling(const QelVec3& point, uint32_t mask, float width, bool& hit, uint32_t& code) {
  hit = false;
  code = 0;
  QelScroll* s = terrain();
  if (s == nullptr) return 0;
  bool near = false;
  return spanProbe(s, point, mask, width, false, false, hit, near, code);
}

// Correction that takes a slope's height from the sample to the point, dx being sample minus
// point. Shapes 1 to 15 rise toward plus x, 17 to 31 fall; the low nibble picks k, so shape 5
// gives 4 and shape 18, nibble 2, gives 2. On a rising slope a sample to the right stands higher
// than the point, so the value is negative.
float QelAdjustControl::slopeRise(uint32_t shape, float dx) {
  if (shape == 0 || shape == 16 || shape > 31) return 0;
  const uint32_t s = shape & 15;
  const float k = s == 1 ? 1.0f : (s <= 3 ? 2.0f : (s <= 7 ? 4.0f : 8.0f));
  const float rise = std::fabs(dx) * std::atan2(1.0f, k);
  const bool rising = shape < 16;
  return (dx >= 0) == rising ? -rise : rise;
}

// Cuts y to whole pixels, then takes the tile line at or below. With height 16, 37.5 gives 37 - 5
// = 32; below zero the magnitude is rounded up, so -20 gives (20 + 15) / 16 * 16 = 32, hence -32.
float QelAdjustControl::cellFloor(float y) {
  const int32_t h = std::max<int32_t>(1, static_cast<int32_t>(tileHeight()));
  if (y >= 0) {
    const int32_t t = qelTruncSat(y);
    return static_cast<float>(t - t % h);
  }
  // 64 bits wide, as adding h - 1 to a saturated 32-bit value would overflow.
  const int64_t t = qelTruncSat(-y);
  return -static_cast<float>((t + h - 1) / h * h);
}

float QelAdjustControl::cellTop(float y) { return cellFloor(y) + tileHeight() - kSubPixel; }

// Finds the ground for a point by the tile it is in: from open space it searches down, on a slope
// it takes the exit directly, inside a full block it climbs. Distance is contact minus point.y,
// negative for ground below. A miss returns point.y, so mHit must be read.
float QelAdjustControl::getDataRayY(const QelAdjustControl* controller, const QelVec3& point, uint32_t tilesDown,
                                    uint32_t tilesUp, bool checkBodies, uint32_t ignoreMask,
                                    QelAdjustControlGetDataResult& result) {
  const float h = tileHeight();
  bool hit = false;
  uint32_t code = 0;
  float contact = point.y;
  if (QelScroll* s = terrain()) {
    const uint32_t here = s->getMapCode(point);
    const uint32_t shape = here & 0xFF;
    const float line = cellFloor(point.y);
    bool moved = false;
    if (shape == 0 || isIgnored(here, ignoreMask)) {
      // Down from the point's own tile, which may hold a slope below it.
      const uint32_t tiles = std::min<uint32_t>(tilesDown, kMaxRows);
      for (uint32_t i = 0; i <= tiles && !hit; ++i) {
        const QelVec3 at{point.x, line - static_cast<float>(i) * h, 0};
        const uint32_t c = s->getMapCode(at);
        if ((c & 0xFF) == 0 || isIgnored(c, ignoreMask)) continue;
        hit = true;
        code = c;
        // at.y is the tile's bottom line, so a block's top is one height up: from 37.5 a 16-pixel
        // block one tile down has its line at 16 and its top at 32, a distance of -5.5.
        contact = (c & 0xFF) == 16 ? at.y + h : at.y + s->getSolidExitUp(at, ignoreMask, moved);
      }
    } else if (shape != 16) {
      hit = true;
      code = here;
      contact = point.y + s->getSolidExitUp(point, ignoreMask, moved);
    } else {
      // Inside a block stack: up to the first tile that is not a full block.
      uint32_t below = here;
      const uint32_t tiles = std::min<uint32_t>(tilesUp, kMaxRows);
      for (uint32_t i = 1; i <= tiles && !hit; ++i) {
        const QelVec3 at{point.x, line + static_cast<float>(i) * h, 0};
        const uint32_t c = s->getMapCode(at);
        if ((c & 0xFF) == 16 && !isIgnored(c, ignoreMask)) {
          below = c;
          continue;
        }
        // The bottom line of the first open tile is the top of the stack, coded as the last block
        // below; a slope on top supplies its own surface and code. If the blocks go on past
        // tilesUp there is no hit.
        hit = true;
        code = below;
        contact = at.y;
        if ((c & 0xFF) != 0 && !isIgnored(c, ignoreMask)) {
          code = c;
          contact = at.y + s->getSolidExitUp(at, ignoreMask, moved);
        }
      }
    }
  }
  QelObjAdjust* body = nullptr;
  if (checkBodies) {
    // A one-pixel column below the point: down to the tile contact, or over
    // the whole range when there is none.
    const float reach = hit ? point.y - contact : static_cast<float>(tilesDown + tilesUp) * h;
    // A contact at or above the point leaves no column to search, so bodies are then ignored.
    if (reach > 0) {
      if (QelObjAdjust* b = highestBody(controller, {point.x, point.y - reach / 2, 0}, {1, reach, 0}, ignoreMask)) {
        if (!hit || b->mMaxY > contact) {
          hit = true;
          body = b;
          code = b->mAttributes;
          contact = b->mMaxY;
        }
      }
    }
  }
  fill(result, hit, code, body, {point.x, contact, point.z}, contact - point.y);
  return contact;
}

// Looks for a ceiling. From open space or a slope it climbs to the next tile that counts and stops
// one sub-pixel below its bottom line: 48 becomes 48 - 1/256. From inside a full block it goes
// down to the first tile that is not one and takes that tile's top.
float QelAdjustControl::getDataSpanY(const QelAdjustControl* controller, const QelVec3& point, uint32_t tilesDown,
                                     uint32_t tilesUp, bool checkBodies, uint32_t ignoreMask,
                                     QelAdjustControlGetDataResult& result) {
  const float h = tileHeight();
  // Platforms are never ceilings.
  const uint32_t mask = ignoreMask | kindBits(0);
  bool hit = false;
  uint32_t code = 0;
  float contact = point.y;
  if (QelScroll* s = terrain()) {
    const uint32_t here = s->getMapCode(point);
    const float line = cellFloor(point.y);
    if ((here & 0xFF) != 16 || isIgnored(here, mask)) {
      const uint32_t tiles = std::min<uint32_t>(tilesUp, kMaxRows);
      for (uint32_t i = 1; i <= tiles && !hit; ++i) {
        const QelVec3 at{point.x, line + static_cast<float>(i) * h, 0};
        const uint32_t c = s->getMapCode(at);
        if ((c & 0xFF) == 0 || isIgnored(c, mask)) continue;
        hit = true;
        code = c;
        contact = at.y - kSubPixel;
      }
    } else {
      const uint32_t tiles = std::min<uint32_t>(tilesDown, kMaxRows);
      for (uint32_t i = 1; i <= tiles && !hit; ++i) {
        const QelVec3 at{point.x, line - static_cast<float>(i) * h, 0};
        const uint32_t c = s->getMapCode(at);
        if ((c & 0xFF) == 16 && !isIgnored(c, mask)) continue;
        hit = true;
        code = here;
        contact = cellTop(at.y);
      }
    }
  }
  QelObjAdjust* body = nullptr;
  if (checkBodies) {
    const float reach = static_cast<float>(tilesDown + tilesUp) * h;
    if (reach > 0) {
      if (QelObjAdjust* b = findBody(controller, {point.x, point.y + reach / 2, 0}, {1, reach, 0}, mask)) {
        // The nearer of the two contacts.
        if (!hit || b->mMinY < contact) {
          hit = true;
          body = b;
          code = b->mAttributes;
          contact = b->mMinY;
        }
      }
    }
  }
  fill(result, hit, code, body, {point.x, contact, point.z}, contact - point.y);
  return contact;
}

// Tests the start and the end as well as the steps between, so step 4 and count 8 make nine
// samples. A zero step tests the start once, a negative count nothing. The push is added to the
// sample, so the contact may lie between two steps.
float QelAdjustControl::getDataRayX(const QelVec3& point, uint32_t ignoreMask, float step, int32_t count,
                                    QelAdjustControlGetDataResult& result) {
  const float end = point.x + step * static_cast<float>(count);
  if (QelScroll* s = terrain()) {
    float x = point.x;
    // Bounded by the count as well, so a step too small to move x ends.
    for (int64_t i = 0; i <= int64_t{count} && (end - x) * step >= 0; ++i, x += step) {
      bool moved = false;
      const QelVec3 at{x, point.y, 0};
      const float push = step < 0 ? s->getSolidExitRight(at, ignoreMask, moved)
                                  : s->getSolidExitLeft(at, ignoreMask, moved);
      if (moved) {
        const float contact = x + push;
        // Reads the code slightly further along the ray, since a sample on the boundary may still
        // lie in the tile before the wall.
        fill(result, true, s->getMapCode({x + step / 256, point.y, 0}), nullptr, {contact, point.y, point.z},
             contact - end);
        return contact;
      }
      if (step == 0) break;
    }
  }
  fill(result, false, 0, nullptr, {point.x, point.y, point.z}, point.x - end);
  return point.x;
}

// Stops at the first row that hits in the given order, even if a later one is nearer; equal rows
// cast no ray, which leaves only the body search.
float QelAdjustControl::getDataSpanXFirst(const QelAdjustControl* controller, float startX, float step,
                                          int32_t count, float firstRowY, float lastRowY, uint32_t ignoreMask,
                                          QelAdjustControlGetDataResult& result) {
  return spanX(controller, startX, step, count, firstRowY, lastRowY, ignoreMask, result, true);
}

float QelAdjustControl::getDataSpanX(const QelAdjustControl* controller, float startX, float step, int32_t count,
                                     float firstRowY, float lastRowY, uint32_t ignoreMask,
                                     QelAdjustControlGetDataResult& result) {
  return spanX(controller, startX, step, count, firstRowY, lastRowY, ignoreMask, result, false);
}

// With 16-pixel tiles this is 15 tiles both ways; no kind is ignored and bodies are left out.
float QelAdjustControl::probeGround(const QelVec3& point, QelAdjustControlGetDataResult& result) {
  const uint32_t tiles = static_cast<uint32_t>(240.0f / tileHeight());
  return getDataRayY(nullptr, point, tiles, tiles, false, 0, result);
}
