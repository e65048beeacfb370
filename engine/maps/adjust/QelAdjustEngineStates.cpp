// What every adjust state shares: the carry of floors and carriers, and the
// resolution of a movement against solid bodies.
#include <cmath>

#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustStates.h"
#include "engine/maps/adjust/QelAdjustStepKit.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "engine/maps/scroll/QelScroll.h"

namespace qeladjust {

// Collects the box as floats for one step. The mirror flags change the offsets but not the size.
// halfH keeps the half pixel of an odd height and intHalfH drops it: a height of 33 gives 16.5 and
// 16.
StepBox stepBox(const QelAdjustControl& ctl, bool mirrorX, bool mirrorY) {
  const QelAdjustHitBox& hb = ctl.mHitBox;
  const QelVec3 offset = ctl.mirroredOffset(mirrorX, mirrorY);
  StepBox b;
  b.ox = offset.x;
  b.oy = offset.y;
  b.w = static_cast<float>(hb.mWidth);
  b.h = static_cast<float>(hb.mHeight);
  b.halfW = b.w / 2;
  b.halfH = b.h / 2;
  b.intHalfH = static_cast<float>(hb.mHeight / 2);
  b.ignore = hb.ignoreMask();
  return b;
}

// Null when there is no code table; matchKind then matches nothing and kindBits gives 0, so
// callers of those two need no check of their own.
const QelMapCodeManager* table() { return QelMapCodeManager::getInstance(); }

bool matchKind(uint32_t kind, uint32_t code) {
  const QelMapCodeManager* t = table();
  return t != nullptr && t->matchKind(kind, code);
}

uint32_t kindBits(uint32_t kind) {
  const QelMapCodeManager* t = table();
  return t != nullptr ? t->getKindBits(kind) : 0;
}

float tileWidth() { return QelAdjustControl::tileWidth(); }

float tileHeight() { return QelAdjustControl::tileHeight(); }

uint32_t mapCode(const QelVec3& point) {
  const QelScroll* scroll = QelAdjustControl::stageScroll();
  return scroll != nullptr ? scroll->getMapCode(point) : 0;
}

Probe wallRight(const QelVec3& point, uint32_t mask, float length) {
  Probe p;
  p.push = QelAdjustControl::probeWallRight(point, mask, length, p.hit, p.code);
  return p;
}

Probe wallLeft(const QelVec3& point, uint32_t mask, float length) {
  Probe p;
  p.push = QelAdjustControl::probeWallLeft(point, mask, length, p.hit, p.code);
  return p;
}

Probe floor(const QelVec3& point, uint32_t mask, float width) {
  Probe p;
  p.push = QelAdjustControl::probeFloor(point, mask, width, p.centreHit, p.hit, p.near, p.code);
  return p;
}

Probe floorEdge(const QelVec3& point, uint32_t mask, float width) {
  Probe p;
  p.push = QelAdjustControl::probeFloorEdge(point, mask, width, p.hit, p.near, p.code);
  return p;
}

Probe ceiling(const QelVec3& point, uint32_t mask, float width) {
  Probe p;
  p.push = QelAdjustControl::probeCeiling(point, mask, width, p.hit, p.code);
  return p;
}

// Returns the box centre that puts the bottom on a tile line. With tiles of 16 and h 20, a centre
// of 50 has its bottom at 40, which goes to 48 and gives 58; a bottom of -40 goes down to -48.
float snapBottomToGrid(float centreY, float h) {
  // Whole pixels toward zero, then away from zero to the next tile line.
  const float th = tileHeight();
  float bottom = std::trunc(centreY - h / 2);
  const float rest = std::fmod(bottom, th);
  if (rest != 0) bottom += bottom > 0 ? th - rest : -th - rest;
  return bottom + h / 2;
}

QelAdjustControl* carrier(const QelAdjustControl& ctl) { return ctl.getCarrier(); }

// Accepts a null control. A body that exists but is not linked counts as absent, so getCarrierMove
// takes no movement from it.
QelObjAdjust* linkedBody(const QelAdjustControl* ctl) {
  QelObjAdjust* body = ctl != nullptr ? ctl->mObjAdjust.get() : nullptr;
  return body != nullptr && body->isLinked() ? body : nullptr;
}

bool carrierMovesDown(const QelAdjustControl& ctl) {
  const QelAdjustControl* c = carrier(ctl);
  const QelObjAdjust* body = c != nullptr ? c->mObjAdjust.get() : nullptr;
  return body != nullptr && body->mLastMove.y < 0;
}

void land(QelAdjustControl& ctl, const QelAdjustControlResult& result) {
  if (ctl.mOnLand != nullptr) ctl.mOnLand(&ctl, result);
}

// Works out how far the carrier takes the box centre. The attached axis is placed on the body's
// edge whatever the body moved by; the other axes follow its last move. On side 3 with a body top
// of 100, offsetY 16 and a centre at 114, out.y is 116 - 114 = 2. With no side set, the whole last
// move is passed on.
void getCarrierMove(QelVec3& out, const QelAdjustControl& ctl, float offsetX, float offsetY, const QelVec3& position,
                    QelAdjustControlResult& result) {
  out = {};
  QelObjAdjust* body = linkedBody(carrier(ctl));
  if (body == nullptr) return;
  QelVec3 p = position + body->mLastMove;
  switch (ctl.mAttachSide) {
    case 1: p.x = body->mMinX + offsetX; break;
    case 2: p.x = body->mMaxX + offsetX; break;
    case 3: p.y = body->mMaxY + offsetY; break;
    case 4: p.y = body->mMinY + offsetY; break;
    default: break;
  }
  out = {p.x - position.x, p.y - position.y, p.z - position.z};
  result.carriedMove = out;
}

// Sums up request, carrier move and floor flow, then adds the bodies' correction. The sum is
// returned and not applied: result.position stays the unmoved box centre until the caller adds it,
// and endStep turns the centre back into a position. `result` must not be ctl.mResult itself,
// because the reset would clear the ground code and flags that the flow and the body sweep still
// read from there.
QelVec3 beginStep(QelAdjustControlState* state, QelAdjustControlResult& result, QelAdjustControl& ctl,
                  const QelVec3& position, const QelVec3& movement, const StepBox& box, bool withFlow,
                  bool collideBodies, bool solidPlatforms, bool grounding, bool lowerForBodies) {
  result = QelAdjustControlResult();
  result.position = {position.x + box.ox, position.y + box.oy, position.z};
  QelVec3 carried;
  getCarrierMove(carried, ctl, box.ox, box.oy, result.position, result);
  QelVec3 m = movement + carried;
  if (withFlow) {
    QelVec3 flow;
    state->getFloorFlow(flow, ctl);
    m = m + flow;
  }
  if (collideBodies) {
    QelVec3 probe = m;
    // Only the probe is lowered, so that a box resting exactly on a body still reaches it; m
    // itself keeps its height.
    if (lowerForBodies) probe.y -= kSubPixel;
    QelVec3 moved;
    state->moveThroughBodies(moved, ctl, result.position, probe, solidPlatforms, grounding, result);
    m = m + moved;
  }
  return m;
}

void endStep(QelAdjustControlResult& result, const StepBox& box) {
  result.position.x -= box.ox;
  result.position.y -= box.oy;
}

// Flow along both axes, which may combine into a diagonal. On each axis the first kind tested
// wins, so a code matching both 1 and 2 flows toward -x.
QelVec3 fourWayFlow(const QelAdjustControl& ctl) {
  const uint32_t g = ctl.mResult.groundCode;
  const float s = (g & 0x40000) != 0 ? 2.5f : 1.85f;
  QelVec3 flow;
  flow.x = matchKind(1, g) ? -s : matchKind(2, g) ? s : 0.0f;
  flow.y = matchKind(8, g) ? s : matchKind(9, g) ? -s : 0.0f;
  return flow;
}

namespace {

// Kinds 3 and 4 are tested by the x pass, 5 and 6 by the y pass.
bool isOneWayBodyKind(uint32_t attributes) {
  return matchKind(3, attributes) || matchKind(4, attributes) || matchKind(5, attributes) ||
         matchKind(6, attributes);
}

bool oneWayBodies() {
  const QelMapCodeManager* t = table();
  return t != nullptr && t->mOneWayBodies != 0;
}

// Side-view flow speed: kind 1's parameter as a number.
float conveyorSpeed() {
  const QelMapCodeManager* t = table();
  if (t == nullptr) return 0;
  QelString param;
  t->getConveyorParam(param);
  // The parameter may be stored as text or as a number; the first type flag that matches decides
  // how it is read, and any other type means no flow.
  if ((param.flags() & QelString::kText) != 0) return param.parseFloat();
  if ((param.flags() & QelString::kInt) != 0) return static_cast<float>(param.toInt64());
  if ((param.flags() & QelString::kFloat) != 0) return param.floatValue();
  return 0;
}

}  // namespace

// Returns the correction alone, without moveY. Each push goes into mv as well as total, so the
// next body is measured against the already corrected movement. The floor list is rebuilt on the
// way.
float sweepBodiesY(QelAdjustControl& ctl, const QelVec3& position, float moveY, bool solidPlatforms, bool grounding,
                   QelAdjustControlResult& result, const QelObjAdjust* ignored, bool topView) {
  // The copy must come before clearFloors, which empties the list; otherwise the floors of the
  // last sub-step would be lost.
  ctl.mPrevFloors = ctl.mFloors;
  ctl.clearFloors();
  QelScrollContext* ctx = QelAdjustControl::scrollContext();
  if (ctx == nullptr) {
    ctl.dropTrack();
    return 0;
  }
  const StepBox box = stepBox(ctl, false, false);
  const QelVec3 size{box.w, box.h, 0};
  const bool oneWay = oneWayBodies();
  const uint32_t prevFlags = ctl.mResult.flags;
  float mv = moveY, total = 0;
  float highestFloorTop = -INFINITY;
  bool anyFloor = false;
  // While this holds, sand and ceilings no longer shift the box, so a floor met earlier in the
  // sweep wins over them.
  auto floorAboveFeet = [&] { return anyFloor && highestFloorTop > position.y + mv - box.h; };
  auto shift = [&](float by) {
    mv += by;
    total += by;
  };
  // Every supporting body sets 0x40, but standing on it (0x200) also needs `ground` and
  // `grounding`. An actor attached to a carrier's side or underside does not collect the body as a
  // floor, so it keeps its carrier.
  auto standOn = [&](QelObjAdjust* body, QelAdjustControl* owner, bool ground) {
    anyFloor = true;
    highestFloorTop = std::fmax(highestFloorTop, body->mMaxY);
    result.flags |= 0x40;
    if (!ground || !grounding) return;
    result.flags |= 0x200;
    if (owner != nullptr && (carrier(ctl) == nullptr || ctl.mAttachSide == 3)) ctl.addFloor(owner, true);
  };
  QelObjAdjust* start = nullptr;
  float distance = 0, relative = 0;
  while (QelObjAdjust* body =
             ctx->getObjAdjustDistY(&ctl, position, size, mv, box.ignore, distance, relative, start)) {
    start = body;
    QelAdjustControl* owner = QelAdjustControl::ownerOf(body);
    const uint32_t attr = body->mAttributes;
    // Tested before the attributes and without using distance. The shift may be negative, which
    // makes the box follow a sinking floor: with a top of 100, halfH 16, position.y 120 and mv -2,
    // it is 100 - 102 = -2.
    if (owner != nullptr && ctl.isKnownFloor(owner)) {
      // The floor the box stood on keeps it on its top, however it moved.
      shift(body->mMaxY - (position.y + mv - box.halfH));
      standOn(body, owner, !topView);
      continue;
    }
    if ((attr & 0xFF) == 0) continue;
    // Sand does not push the box out; the box moves along with it instead.
    if (owner != nullptr && ctl.isSandOwner(owner)) {
      if (!floorAboveFeet()) shift(body->mLastMove.y);
      continue;
    }
    if (oneWay) {
      if (body == ignored) continue;
      // Kind 5 lets upward movement through and kind 6 downward; a body of both kinds blocks both
      // ways. The requested moveY decides, so pushes from earlier bodies cannot flip the
      // direction.
      const bool up = matchKind(5, attr), down = matchKind(6, attr);
      if (up && !down && moveY > kMoveEpsilon) continue;
      if (down && !up && moveY < -kMoveEpsilon) continue;
    }
    if (!solidPlatforms && matchKind(0, attr)) {
      // Floors captured on entering 2ndFloorFall are skipped so the actor can drop through them.
      if ((owner != nullptr && ctl.isCapturedFloor(owner)) || distance <= 0) continue;
      // Compares the feet before the move with the top before the body's own move. Feet at 100
      // still land on a platform that has just risen from 100 to 102.
      const bool wasAbove = position.y - box.halfH >= body->mMaxY - body->mLastMove.y;
      // An actor that was already standing may also be lifted onto a platform that is not sinking,
      // if the lift is below mStepHeight.
      const bool steps = (prevFlags & 0x300) != 0 && body->mLastMove.y >= 0 && distance < ctl.mStepHeight;
      if (!wasAbove && !steps) continue;
      shift(distance);
      standOn(body, owner, true);
      continue;
    }
    if (distance > 0) {
      shift(distance);
      standOn(body, owner, !topView);
    } else if (distance < 0 && !floorAboveFeet()) {
      shift(distance);
      result.flags |= 0x80;
      result.ceilingCode = attr;
    }
  }
  // The carrier is chosen after the loop because the choice needs the complete floor list; the
  // ground code then comes from the chosen body, not from the last one met.
  if ((result.flags & 0x200) != 0) {
    ctl.selectFloorCarrier(position, &result);
    const QelAdjustControl* c = carrier(ctl);
    result.groundCode = c != nullptr && c->mObjAdjust ? c->mObjAdjust->mAttributes : 0;
  } else {
    ctl.dropTrack();
  }
  return total;
}

}  // namespace qeladjust

using namespace qeladjust;

void QelAdjustControl::registerEngineStates() {
  // With replace false, a state already held at an index stays there.
  registerState(kFree, QelAdjustControlFree::staticDTI(), false);
  registerState(kFly, QelAdjustControlFly::staticDTI(), false);
  registerState(kGround, QelAdjustControlGround::staticDTI(), false);
  registerState(kRise, QelAdjustControlRise::staticDTI(), false);
  registerState(kFall, QelAdjustControlFall::staticDTI(), false);
  registerState(k2ndFloorFall, QelAdjustControl2ndFloorFall::staticDTI(), false);
}

// Uses the ground code the control held before this step, so ground first met now starts to carry
// later. Kind 1 wins over kind 2.
void QelAdjustControlState::getFloorFlow(QelVec3& out, QelAdjustControl& ctl) {
  out = {};
  const uint32_t g = ctl.mResult.groundCode;
  if (matchKind(1, g)) out.x = -conveyorSpeed();
  else if (matchKind(2, g)) out.x = conveyorSpeed();
}

void QelAdjustControlState::moveThroughBodies(QelVec3& out, QelAdjustControl& ctl, const QelVec3& position,
                                              const QelVec3& movement, bool solidPlatforms, bool grounding,
                                              QelAdjustControlResult& result) {
  out = {};
  const QelObjAdjust* ignored = nullptr;
  QelScrollContext* ctx = QelAdjustControl::scrollContext();
  if (ctx != nullptr && oneWayBodies()) {
    // A one-way body the box is already inside lets it out on its own.
    const StepBox box = stepBox(ctl, false, false);
    // The search box is a pixel smaller each way, so a box that merely touches a body's edge does
    // not count as inside it.
    const QelObjAdjust* b = ctx->findObjAdjust(&ctl, position, {box.w - 1, box.h - 1, 0}, box.ignore);
    if (b != nullptr && isOneWayBodyKind(b->mAttributes)) ignored = b;
  }
  QelVec3 p = position;
  moveThroughBodiesX(out.x, ctl, p, movement.x, solidPlatforms, grounding, result, ignored);
  p.x += out.x;
  moveThroughBodiesY(out.y, ctl, p, movement.y, solidPlatforms, grounding, result, ignored);
}

// `out` receives the correction, not the corrected movement. A movement of 5 against a body
// reporting -2 gives out = -2 and flag 0x10, and later bodies are tested with 3.
void QelAdjustControlState::moveThroughBodiesX(float& out, QelAdjustControl& ctl, const QelVec3& position,
                                               float moveX, bool solidPlatforms, bool, QelAdjustControlResult& result,
                                               const QelObjAdjust* ignored) {
  out = 0;
  QelScrollContext* ctx = QelAdjustControl::scrollContext();
  if (ctx == nullptr) return;
  const StepBox box = stepBox(ctl, false, false);
  const QelVec3 size{box.w, box.h, 0};
  const bool oneWay = oneWayBodies();
  float mv = moveX, total = 0;
  QelObjAdjust* start = nullptr;
  float distance = 0, relative = 0;
  while (QelObjAdjust* body =
             ctx->getObjAdjustDistX(&ctl, position, size, mv, box.ignore, distance, relative, start)) {
    start = body;
    const uint32_t attr = body->mAttributes;
    if ((attr & 0xFF) == 0) continue;
    QelAdjustControl* owner = QelAdjustControl::ownerOf(body);
    if (owner != nullptr && ctl.isSandOwner(owner)) {
      mv += body->mLastMove.x;
      total += body->mLastMove.x;
      continue;
    }
    const bool left = matchKind(3, attr), right = matchKind(4, attr);
    if (oneWay) {
      if (body == ignored) continue;
      // Kind 3 lets movement toward -x through and kind 4 movement toward +x; movement within
      // kMoveEpsilon is still blocked.
      if (left && !right && moveX < -kMoveEpsilon) continue;
      if (right && !left && moveX > kMoveEpsilon) continue;
    }
    // A kind 0 platform does not block sideways unless it is also of kind 3 or 4.
    if (!solidPlatforms && matchKind(0, attr) && !left && !right) continue;
    mv += distance;
    total += distance;
    if (distance > 0) result.flags |= 0x20;
    else if (distance < 0) result.flags |= 0x10;
    // With several walls in one sweep, the last one met leaves its attribute here.
    result.wallCode = attr;
  }
  out = total;
}

void QelAdjustControlState::moveThroughBodiesY(float& out, QelAdjustControl& ctl, const QelVec3& position,
                                               float moveY, bool solidPlatforms, bool grounding,
                                               QelAdjustControlResult& result, const QelObjAdjust* ignored) {
  // The final false turns top view off, so solid bodies pushing the box up can count as ground.
  out = sweepBodiesY(ctl, position, moveY, solidPlatforms, grounding, result, ignored, false);
}
