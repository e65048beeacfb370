/*
 * Crawls along terrain by a table: each attached type has a rule naming its side, its reaction to
 * a contact and its way around an outer corner. In a frame update must come first; it clears the
 * frame flags, sets the angle of the type and writes the velocity. After the terrain adjustment
 * isActive probes the map at the new position, gathers flags and lets the check of the type choose
 * the next type. That type steers the following update.
 */
#include "game/actor/cSideTerrainMoveControl.h"

#include <algorithm>
#include <cmath>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cActWork.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cMoveControlUtil.h"

QEL_DEFINE_DTI(cSideTerrainMoveControl, cBaseAngleMoveControl)

namespace {

using Control = cSideTerrainMoveControl;

// Samples sit this far outside the box; a range walk samples this far apart.
constexpr float kProbeGap = 2.0f;
// sampleRange takes steps of this length but clamps the last one: from 90 to 110 it reads 90, 98,
// 106 and 110.
constexpr float kSampleStep = 8.0f;
// The contact flags of a terrain result that make a corner wrap land.
constexpr uint32_t kWrapContacts = 0xff;

// The attached side of a type: which axis it runs along and which way it
// faces out of the box.
struct Side {
  // When true the side runs along x and only outY counts; when false it runs along y and only outX
  // counts.
  bool alongX;
  float outX, outY;
};

// What a type does after the adjustment. While attached: turn back (floors
// only, 0 for none), or change on a contact. When the surface ends: two
// steps around the corner, sideways by the gap and then by the speed toward
// the lost surface, and the type that follows when something is met.
struct Rule {
  Side side;
  uint8_t turnTo;
  uint32_t contact;
  uint8_t onContact;
  // Axis 0 is x and 1 is y. For kFloorRight at speed 3, passing a ledge gives a step of -2 in y,
  // below the edge, then -3 in x, back toward the block. Contact there means the block's side is
  // now at the work's left, hence kLeftWallDown.
  int32_t firstAxis;
  float first;
  int32_t secondAxis;
  float secondSign;
  uint8_t wrapTo;
};

// Y grows upward, so the floor lies on the negative side of the box.
constexpr Side kFloor{true, 0.0f, -1.0f};
constexpr Side kRightWall{false, 1.0f, 0.0f};
constexpr Side kLeftWall{false, -1.0f, 0.0f};
constexpr Side kCeiling{true, 0.0f, 1.0f};

// Types 2 to 9 in order.
constexpr Rule kRules[] = {
    {kFloor, Control::kFloorLeft, Control::kFlagContactRight, Control::kRightWallUp, 1, -kProbeGap, 0, -1.0f,
     Control::kLeftWallDown},
    {kFloor, Control::kFloorRight, Control::kFlagContactLeft, Control::kLeftWallUp, 1, -kProbeGap, 0, 1.0f,
     Control::kRightWallDown},
    {kRightWall, 0, Control::kFlagContactCeiling, Control::kCeilingLeft, 0, kProbeGap, 1, -1.0f,
     Control::kFloorRight},
    {kRightWall, 0, Control::kFlagContactFloor, Control::kFloorLeft, 0, kProbeGap, 1, 1.0f, Control::kCeilingRight},
    {kLeftWall, 0, Control::kFlagContactCeiling, Control::kCeilingRight, 0, -kProbeGap, 1, -1.0f,
     Control::kFloorLeft},
    {kLeftWall, 0, Control::kFlagContactFloor, Control::kFloorRight, 0, -kProbeGap, 1, 1.0f, Control::kCeilingLeft},
    {kCeiling, 0, Control::kFlagContactRight, Control::kRightWallDown, 1, kProbeGap, 0, -1.0f, Control::kLeftWallUp},
    {kCeiling, 0, Control::kFlagContactLeft, Control::kLeftWallDown, 1, kProbeGap, 0, 1.0f, Control::kRightWallUp},
};

// Types without an attached side, which are kDetached, kFalling and those from kTypeCount up, give
// null. The table starts at kFloorRight, so kRightWallUp (4) reads row 2.
const Rule* ruleOf(uint8_t type) {
  return type >= Control::kFloorRight && type < Control::kTypeCount ? &kRules[type - Control::kFloorRight] : nullptr;
}

struct Box {
  float cx, cy, halfW, halfH, z;
};

// The hit box in map coordinates as centre and half sizes, with the box offsets added to the
// work's position.
Box boxOf(cActWork* work) {
  const QelAdjustHitBox& b = work->mAdjustControl->mHitBox;
  const QelVec3& p = work->mObjController.mPosition;
  return {p.x + static_cast<float>(b.mOffsetX), p.y + static_cast<float>(b.mOffsetY),
          static_cast<float>(b.mWidth) / 2.0f, static_cast<float>(b.mHeight) / 2.0f, p.z};
}

// `along` is the coordinate that runs with the surface and `fixed` the one across it, so the
// callers need no separate code for floors and walls.
uint32_t sampleAt(cActWork* work, bool alongX, float along, float fixed, float z) {
  return work->getMapCodeAt(alongX ? QelVec3{along, fixed, z} : QelVec3{fixed, along, z});
}

// Samples from `from` to `to` every kSampleStep, always sampling both ends.
uint32_t sampleRange(cActWork* work, bool alongX, float from, float to, float fixed, float z) {
  // An infinite end would keep the loop from finishing, so such a range reads as empty map.
  if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(fixed)) return 0;
  uint32_t codes = 0;
  for (float s = from;;) {
    codes |= sampleAt(work, alongX, s, fixed, z);
    // The test follows the sample, so a range of no length still reads its one point.
    if (!(s < to)) break;
    const float next = std::min(s + kSampleStep, to);
    // Far from the origin a float may not advance by the step.
    s = next > s ? next : to;
  }
  return codes;
}

}  // namespace

// The old type is kept for checkType1, which picks the landing direction from it. Writing mType
// directly would leave that direction stale.
void cSideTerrainMoveControl::setType(uint8_t type) {
  mPrevType = mType;
  mType = type;
}

void cSideTerrainMoveControl::startOnFloor(cActWork* work, float speed, bool leftward) {
  mActive = true;
  if (work != nullptr) {
    QelVec3 p = work->mObjController.mPosition;
    QelAdjustControlGetDataResult ground;
    const float height = QelAdjustControl::probeGround(p, ground);
    if (ground.mHit) {
      const QelAdjustHitBox& b = work->mAdjustControl->mHitBox;
      p.y = height + static_cast<float>(b.mOffsetY) + static_cast<float>(b.mHeight) / 2.0f;
      work->setControllerPosition(p);
    }
  }
  mSpeed = speed;
  // Both are set at once, so a fall that follows does not land by a type left over from an earlier
  // run.
  mType = mPrevType = leftward ? kFloorLeft : kFloorRight;
  // This replaces the whole flag word; flags an owner wants besides these two must be set after
  // the start.
  mFlags = kFlagCanTurn | kFlagFallOnLoss;
}

uint32_t cSideTerrainMoveControl::probeSurface(cActWork* work) {
  const Rule* rule = ruleOf(mType);
  if (rule == nullptr || work == nullptr) return 0;
  const Box b = boxOf(work);
  const Side& s = rule->side;
  // The whole side is read, so the work stays attached while any sample along it is solid. A floor
  // crawler with its centre at y 50 and half height 8 reads at y 40.
  if (s.alongX) return sampleRange(work, true, b.cx - b.halfW, b.cx + b.halfW, b.cy + s.outY * (b.halfH + kProbeGap), b.z);
  return sampleRange(work, false, b.cy - b.halfH, b.cy + b.halfH, b.cx + s.outX * (b.halfW + kProbeGap), b.z);
}

uint32_t cSideTerrainMoveControl::probeAhead(cActWork* work) {
  const Rule* rule = ruleOf(mType);
  if (rule == nullptr || work == nullptr) return 0;
  const Box b = boxOf(work);
  const Side& s = rule->side;
  const int32_t channel = s.alongX ? QelObjController::kPosX : QelObjController::kPosY;
  // The leading end follows the velocity now on the channel, not the type; a velocity of zero
  // counts as the positive way.
  const float sign = work->getTweenVelocity(channel) >= 0.0f ? 1.0f : -1.0f;
  if (s.alongX) return sampleAt(work, true, b.cx + sign * b.halfW, b.cy + s.outY * (b.halfH + kProbeGap), b.z);
  return sampleAt(work, false, b.cy + sign * b.halfH, b.cx + s.outX * (b.halfW + kProbeGap), b.z);
}

bool cSideTerrainMoveControl::update(cWork* work) {
  if (!mActive) {
    cBaseWorkMoveControl::update(work);
    return false;
  }
  // kFlagTurnAtEdges is among the cleared bits, so a turn at an edge needs it set again between
  // this update and isActive. kFlagCanTurn and kFlagFallOnLoss are kept.
  mFlags &= ~static_cast<uint32_t>(kFrameFlags);
  cActWork* act = cActWork::dtiCast(work);
  if (act == nullptr) return mActive;
  const uint32_t surface = probeSurface(act);
  if (isSolidShape(surface) && matchMapCodeKind(kMapKindPlatform, surface)) mFlags |= kFlagPlatformKind;
  switch (mType) {
    case 1: setTypeAngle1(); break;
    case 2: setTypeAngle2(); break;
    case 3: setTypeAngle3(); break;
    case 4: setTypeAngle4(); break;
    case 5: setTypeAngle5(); break;
    case 6: setTypeAngle6(); break;
    case 7: setTypeAngle7(); break;
    case 8: setTypeAngle8(); break;
    case 9: setTypeAngle9(); break;
    // The base setTypeAngle0 leaves mAngle alone, so a detached work keeps the heading of its last
    // type.
    default: setTypeAngle0(); break;
  }
  const QelVec3 v = getMoveVector();
  cMoveControlUtil::writePlanarVelocity(work, v.x, v.y);
  return true;
}

bool cSideTerrainMoveControl::isActive(cWork* work) {
  cActWork* act = cActWork::dtiCast(work);
  if (!mActive || act == nullptr) return false;
  // Flags are only added from here on; the clearing in update is what keeps those of the last
  // frame from being read as new.
  if (isSolidShape(probeSurface(act))) mFlags |= kFlagAttached;
  if (!isSolidShape(probeAhead(act))) mFlags |= kFlagNoGroundAhead;
  const uint32_t c = cMoveControlUtil::contacts(act);
  if ((c & cMoveControlUtil::kContactRight) != 0) mFlags |= kFlagContactRight;
  if ((c & cMoveControlUtil::kContactLeft) != 0) mFlags |= kFlagContactLeft;
  if ((c & cMoveControlUtil::kContactFloor) != 0) mFlags |= kFlagContactFloor;
  if ((c & cMoveControlUtil::kContactCeiling) != 0) mFlags |= kFlagContactCeiling;
  switch (mType) {
    case 1: return checkType1(act);
    case 2: return checkType2(act);
    case 3: return checkType3(act);
    case 4: return checkType4(act);
    case 5: return checkType5(act);
    case 6: return checkType6(act);
    case 7: return checkType7(act);
    case 8: return checkType8(act);
    case 9: return checkType9(act);
    default: return checkType0(act);
  }
}

bool cSideTerrainMoveControl::checkType0(cActWork* /*work*/) { return mActive; }

bool cSideTerrainMoveControl::checkType1(cActWork* /*work*/) {
  if ((mFlags & kFlagContactFloor) != 0) {
    // Land going on the way it was crawling before the fall.
    const bool leftward = mPrevType == kFloorLeft || mPrevType == kRightWallDown || mPrevType == kLeftWallUp ||
                          mPrevType == kCeilingLeft;
    // A previous type outside the list, such as kDetached, lands going right.
    setType(leftward ? kFloorLeft : kFloorRight);
  }
  return mActive;
}

// Types 2 to 9 differ only in their table row, so each check just names its own.
bool cSideTerrainMoveControl::checkType2(cActWork* work) { return checkSurface(work, kFloorRight); }
bool cSideTerrainMoveControl::checkType3(cActWork* work) { return checkSurface(work, kFloorLeft); }
bool cSideTerrainMoveControl::checkType4(cActWork* work) { return checkSurface(work, kRightWallUp); }
bool cSideTerrainMoveControl::checkType5(cActWork* work) { return checkSurface(work, kRightWallDown); }
bool cSideTerrainMoveControl::checkType6(cActWork* work) { return checkSurface(work, kLeftWallUp); }
bool cSideTerrainMoveControl::checkType7(cActWork* work) { return checkSurface(work, kLeftWallDown); }
bool cSideTerrainMoveControl::checkType8(cActWork* work) { return checkSurface(work, kCeilingRight); }
bool cSideTerrainMoveControl::checkType9(cActWork* work) { return checkSurface(work, kCeilingLeft); }

// `type` must be from 2 to 9, as the rule is used without a null test. A work still attached turns
// back or changes surface by contact; one that has lost its surface tries the corner.
bool cSideTerrainMoveControl::checkSurface(cActWork* work, uint8_t type) {
  const Rule& rule = *ruleOf(type);
  constexpr uint32_t kTurnBack = kFlagCanTurn | kFlagTurnAtEdges | kFlagNoGroundAhead;
  if ((mFlags & kFlagAttached) != 0) {
    // All three flags are needed, and turning back wins over a contact in the same frame. This is
    // the case of a box partly over a ledge: solid under its rear, nothing under its leading
    // corner.
    if (rule.turnTo != 0 && (mFlags & kTurnBack) == kTurnBack) setType(rule.turnTo);
    else if ((mFlags & rule.contact) != 0) setType(rule.onContact);
    return mActive;
  }
  // The surface ended: wrap around the outer corner within this frame.
  stepWithin(work, rule.firstAxis, rule.first);
  stepWithin(work, rule.secondAxis, rule.secondSign * mSpeed);
  // The corner steps set velocities without an end, so they are stopped before the next update
  // writes the speed for the new type.
  work->mObjController.stopMoveTweens();
  // Only the contacts left after the second step decide; the first merely brings the box level
  // with the new side.
  if ((work->mAdjustControl->mResult.flags & kWrapContacts) != 0) setType(rule.wrapTo);
  else setType((mFlags & kFlagFallOnLoss) != 0 ? kFalling : kDetached);
  return mActive;
}

void cSideTerrainMoveControl::stepWithin(cActWork* work, int32_t axis, float velocity) {
  const int32_t moved = axis == 0 ? QelObjController::kPosX : QelObjController::kPosY;
  const int32_t other = axis == 0 ? QelObjController::kPosY : QelObjController::kPosX;
  if (std::isfinite(velocity)) work->setTweenVelocity(moved, velocity, QelObjController::kForever);
  else work->mObjController.stopTween(moved);
  // The other axis is halted so that the crawl velocity does not mix into the step.
  work->mObjController.stopTween(other);
  // The position must move before the terrain adjustment, which then works on the new place.
  work->mObjController.update();
  QelAdjustControlResult result;
  work->mAdjustControl->update(result, work->isFacingLeft(), false, 1.0f, 1.0f);
}
