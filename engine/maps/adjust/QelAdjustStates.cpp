// The engine states' transitions and steps.
#include "engine/maps/adjust/QelAdjustStates.h"

#include <cmath>

#include "engine/core/task/QelFrameState.h"
#include "engine/core/task/QelWorkBase.h"

#include "engine/maps/adjust/QelAdjustStepKit.h"

using namespace qeladjust;

// Moves an actor's box, one class for each way of moving. chooseState names the state index for
// the coming movement, step moves the box and fills the result, and endStep names the next index,
// in some states from the result's flags. Apart from Free, a step builds its box, calls beginStep,
// moves x and y with probes that push the box back out, and closes with qeladjust::endStep. 0x1
// and 0x2 report walls, 0x4 a floor push, 0x100 standing and 0x200 a body underfoot.
QEL_DEFINE_DTI(QelAdjustControlFree, QelAdjustControlState)
QEL_DEFINE_DTI(QelAdjustControlFly, QelAdjustControlState)
QEL_DEFINE_DTI(QelAdjustControlGround, QelAdjustControlState)
QEL_DEFINE_DTI(QelAdjustControlRise, QelAdjustControlState)
QEL_DEFINE_DTI(QelAdjustControlFall, QelAdjustControlState)
QEL_DEFINE_DTI(QelAdjustControl2ndFloorFall, QelAdjustControlState)

namespace {

enum : int32_t { kFree = 0, kFly = 1, kGround = 2, kRise = 3, kFall = 4, k2ndFloorFall = 5 };

// Walls and ceilings: platforms block only from above unless the control
// makes them solid.
uint32_t wallMask(const StepBox& box, bool solidPlatforms) {
  return box.ignore | (solidPlatforms ? 0u : kindBits(0));
}

// The horizontal wall probes shared by every side-view step.
void probeWalls(QelAdjustControlResult& result, QelVec3& c, float moveX, const StepBox& box, float wallY,
                float length, uint32_t mask) {
  // Expects c.x already moved and probes only the leading face; without sideways movement it does
  // nothing. The push is signed, so adding it backs the box out either way.
  Probe p;
  uint32_t flag = 0;
  if (moveX > kMoveEpsilon) {
    p = wallRight({c.x + box.halfW, wallY, c.z}, mask, length);
    flag = 0x1;
  } else if (moveX < -kMoveEpsilon) {
    p = wallLeft({c.x - box.halfW, wallY, c.z}, mask, length);
    flag = 0x2;
  }
  if (!p.hit) return;
  c.x += p.push;
  result.flags |= flag;
  result.wallCode = p.code;
}

// A ceiling probe at the box top; returns whether it ran.
bool probeCeilingAt(QelAdjustControlResult& result, QelVec3& c, float moveY, const StepBox& box, uint32_t mask) {
  // True means an upward move, not a hit: flyStep then skips its floor probe, and fallStep hides
  // platforms from its own.
  if (moveY <= kMoveEpsilon) return false;
  const Probe p = ceiling({c.x, c.y + box.halfH, c.z}, mask, box.w);
  if (p.hit) {
    c.y += p.push;
    result.flags |= 0x8;
    result.ceilingCode = p.code;
  }
  return true;
}

// The slope pre-probe of the falls: a slope met within the sub-step sets the
// wall height to where the box will stand on it.
float slopeWallHeight(const QelVec3& c, const QelVec3& probeAt, float moveY, const StepBox& box, uint32_t mask) {
  // probeAt lies |moveY| below the box bottom, so d is the slope's height relative to the unmoved
  // bottom. With moveY -4 a push of 6 gives d = 2 and the centre rises by 2 before snapping; a
  // push of 9 gives 5, outside the sub-step, and c.y is kept.
  const Probe p = floorEdge(probeAt, mask, box.w);
  const float d = p.push - std::fabs(moveY);
  if (p.hit && d < std::fabs(moveY) && (p.code & 0xF) != 0) return snapBottomToGrid(c.y + d, box.h);
  return c.y;
}

// The final floor probe of the falls: a platform whose surface was above the
// box bottom before the step was passed from below and does not catch it.
// Returns the code the probe read.
uint32_t fallFloor(QelAdjustControlResult& result, QelVec3& c, const StepBox& box, float bottom0, uint32_t mask) {
  // Runs once c.y has moved. If bottom0 is 100 and the bottom is now 96, a push of 8 means a
  // surface at 104, above where the box began, so the probe is repeated with platforms ignored; a
  // push of 4 means 100 and the platform holds.
  Probe p = floor({c.x, c.y - box.halfH, c.z}, mask, box.w);
  if (p.hit && matchKind(0, p.code) && bottom0 < c.y + p.push - box.intHalfH)
    p = floor({c.x, c.y - box.halfH, c.z}, mask | kindBits(0), box.w);
  if (p.hit) {
    c.y += p.push;
    result.flags |= 0x4;
  }
  if (p.near) {
    result.flags |= 0x100;
    result.groundCode = p.code;
  }
  return p.code;
}

// Soft ground under the box bottom: true at the first sample of the soft
// kind, with its code.
bool softGroundUnder(const QelVec3& c, const StepBox& box, uint32_t& code) {
  // Width 24 over 16-pixel tiles gives g = 4, five samples from edge to edge. After false, code is
  // merely the last sample's and says nothing about soft ground.
  const float g = std::ceil(box.w / tileWidth()) + 2;
  const float bottom = c.y - box.halfH - kSubPixel;
  for (int m = 0; m <= static_cast<int>(g); ++m) {
    code = mapCode({c.x - box.halfW + static_cast<float>(m) * box.w / g, bottom, c.z});
    if (matchKind(16, code)) return true;
  }
  return false;
}

}  // namespace

// Free: no box, no probes.

int32_t QelAdjustControlFree::chooseState(QelAdjustControl&, const QelVec3&, const QelVec3&, bool, bool) {
  return kFree;
}

void QelAdjustControlFree::step(QelAdjustControlResult& result, QelAdjustControl&, const QelVec3& position,
                                const QelVec3& movement, bool, bool, bool, bool) {
  result = QelAdjustControlResult();
  result.position = position + movement;
}

int32_t QelAdjustControlFree::endStep(QelAdjustControl&, const QelAdjustControlResult&) { return kFree; }

// Fly: walls, ceilings and floors, never standing.

int32_t QelAdjustControlFly::chooseState(QelAdjustControl&, const QelVec3&, const QelVec3&, bool, bool) {
  return kFly;
}

void QelAdjustControlFly::step(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position,
                               const QelVec3& movement, bool mirrorX, bool mirrorY, bool collideBodies,
                               bool solidPlatforms) {
  flyStep(result, ctl, position, movement, mirrorX, mirrorY, collideBodies, solidPlatforms, true);
}

// Settles x against walls before moving y, so the ceiling or floor is probed at the corrected
// column. With tileProbes false the movement applies without tile tests. A floor sets groundCode
// but not 0x100, which is why it does not count as standing.
void QelAdjustControlFly::flyStep(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position,
                                  const QelVec3& movement, bool mirrorX, bool mirrorY, bool collideBodies,
                                  bool solidPlatforms, bool tileProbes) {
  const StepBox box = stepBox(ctl, mirrorX, mirrorY);
  const QelVec3 m = beginStep(this, result, ctl, position, movement, box, true, collideBodies, solidPlatforms,
                              false, false);
  QelVec3 c = result.position;
  c.x += m.x;
  if (tileProbes) probeWalls(result, c, m.x, box, c.y, box.h, wallMask(box, solidPlatforms));
  c.y += m.y;
  if (tileProbes && !probeCeilingAt(result, c, m.y, box, wallMask(box, solidPlatforms)) && m.y < -kMoveEpsilon) {
    const Probe p = floor({c.x, c.y - box.halfH, c.z}, box.ignore, box.w);
    // A platform catches only a box that reached it from above within this
    // step's fall and a quarter tile.
    const bool taken = !matchKind(0, p.code) || std::fabs(p.push) <= std::fabs(m.y) + tileHeight() * 0.25f;
    // With a fall of 2 and 16-pixel tiles the limit is 2 + 4 = 6, so a platform needing a push of
    // 10 is passed; other floors are taken at any push.
    if (p.hit && taken) {
      c.y += p.push;
      result.flags |= 0x4;
      result.groundCode = p.code;
    }
  }
  result.position = c;
  qeladjust::endStep(result, box);
}

int32_t QelAdjustControlFly::endStep(QelAdjustControl&, const QelAdjustControlResult&) { return kFly; }

// Ground: snapped to the floor under the feet, stepping over small rises.

int32_t QelAdjustControlGround::chooseState(QelAdjustControl&, const QelVec3&, const QelVec3& movement, bool, bool) {
  if (movement.y > kMoveEpsilon) return kRise;
  if (movement.y < -kMoveEpsilon) return kFall;
  return kGround;
}

void QelAdjustControlGround::step(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position,
                                  const QelVec3& movement, bool mirrorX, bool mirrorY, bool collideBodies,
                                  bool solidPlatforms) {
  groundStep(result, ctl, position, movement, mirrorX, mirrorY, collideBodies, solidPlatforms, {});
}

// Looks for the floor twice: the edge probe gives the height for the wall probe, and the floor
// probe, after x is settled, decides where the box stands. s shifts the probe point from the feet,
// and d is the floor's height relative to them: with s = -8, a push of 11 means 3 above and a push
// of 6 means 2 below.
void QelAdjustControlGround::groundStep(QelAdjustControlResult& result, QelAdjustControl& ctl,
                                        const QelVec3& position, const QelVec3& movement, bool mirrorX, bool mirrorY,
                                        bool collideBodies, bool solidPlatforms, const QelAdjustSoftGround& soft) {
  const StepBox box = stepBox(ctl, mirrorX, mirrorY);
  QelVec3 m = beginStep(this, result, ctl, position, movement, box, true, collideBodies, solidPlatforms, true, true);
  const uint32_t floorMask = box.ignore | soft.mBits;
  QelVec3 c = result.position;
  c.x += m.x;
  float wallBase = c.y;
  const bool onBody = (result.flags & 0x200) != 0;
  float s;
  if (!onBody) {
    // Standing inside soft ground the box is neither snapped down nor caught
    // by a floor below its feet.
    s = soft.mBits != 0 && matchKind(16, mapCode(position)) ? 0.0f : -tileHeight() / 2;
    const Probe p = floorEdge({c.x, c.y - box.halfH + s, c.z}, floorMask, box.w);
    const float d = p.push - std::fabs(s);
    if (p.hit && std::fabs(s) > d) wallBase = snapBottomToGrid(c.y + d, box.h);
  } else {
    s = m.y;
    const Probe p = floorEdge({c.x, c.y - box.halfH + s, c.z}, floorMask, box.w);
    const float d = p.push - std::fabs(s);
    if (p.hit && d >= 0 && std::fabs(m.y) > d) wallBase = snapBottomToGrid(c.y + d, box.h);
  }
  // mStepHeight raises the wall probe and shortens it by as much: base 100, step 4 and top 116
  // give height 104 and length 12.
  const float r = wallBase + ctl.mStepHeight;
  const float top = c.y + box.intHalfH;
  probeWalls(result, c, m.x, box, r, top - r, wallMask(box, solidPlatforms) | soft.mBits);

  Probe p = floor({c.x, c.y - box.halfH + s, c.z}, floorMask, box.w);
  float d = p.push - std::fabs(s);
  // Keeps a distant platform from drawing the box: with m.y 0 and 16-pixel tiles, one more than 4
  // up or down is dropped and the probe looks for other ground.
  if (p.hit && matchKind(0, p.code) && std::fabs(d) > std::fabs(m.y) + tileHeight() * 0.25f) {
    p = floor({c.x, c.y - box.halfH + s, c.z}, floorMask | kindBits(0), box.w);
    d = p.push - std::fabs(s);
  }
  bool standing = p.near;
  // A null timer turns sinking off. The time starts again at 0 after each sink and whenever the
  // box is off soft ground, so separate visits do not add up; without a work object a step counts
  // as 1.
  if (soft.mSinkTime != nullptr) {
    uint32_t code = 0;
    if (softGroundUnder(c, box, code)) {
      const float threshold = matchKind(19, code) ? 3.0f : 6.0f;
      *soft.mSinkTime += ctl.mWork != nullptr ? qelFrameStep() * ctl.mWork->getWorldTimeScale() : 1.0f;
      if (*soft.mSinkTime >= threshold) {
        *soft.mSinkTime = 0;
        // Has effect only if the box does not land, since landing moves it by d instead of m.y.
        m.y -= 1;
      }
      standing = true;
    } else {
      *soft.mSinkTime = 0;
    }
  }
  // Within half a tile the floor wins: with s = -8, d = 3 lifts the box and d = -2 draws it down,
  // as on a descending slope, while d = 8 is too high unless the centre hit.
  const bool lands = p.centreHit || (p.hit && (onBody ? d >= s : std::fabs(s) > d));
  if (lands) {
    c.y += d;
    result.flags |= 0x4;
  } else {
    c.y += m.y;
  }
  if (standing) {
    result.flags |= 0x100;
    result.groundCode = p.code;
    // A body moving down leaves the box on the tile floor it also touches.
    if ((result.flags & 0x200) != 0 && carrierMovesDown(ctl)) ctl.dropTrack();
  }
  result.position = c;
  qeladjust::endStep(result, box);
}

// Losing the floor does not end this state; chooseState leaves it once the movement turns
// vertical.
int32_t QelAdjustControlGround::endStep(QelAdjustControl&, const QelAdjustControlResult&) { return kGround; }

// Rise: vertical first, held under ceilings.

void QelAdjustControlRise::onEnter(QelAdjustControl& ctl) { ctl.setTrack(nullptr, 0); }

int32_t QelAdjustControlRise::chooseState(QelAdjustControl&, const QelVec3&, const QelVec3& movement, bool, bool) {
  return movement.y < -kMoveEpsilon ? kFall : kRise;
}

void QelAdjustControlRise::step(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position,
                                const QelVec3& movement, bool mirrorX, bool mirrorY, bool collideBodies,
                                bool solidPlatforms) {
  riseStep(result, ctl, position, movement, mirrorX, mirrorY, collideBodies, solidPlatforms, {});
}

// Moves y before x, so walls are probed at the height the ceiling allows. The mask includes
// platforms unless they are solid, so neither the ceiling nor the floor probe here catches one.
void QelAdjustControlRise::riseStep(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position,
                                    const QelVec3& movement, bool mirrorX, bool mirrorY, bool collideBodies,
                                    bool solidPlatforms, const QelAdjustSoftGround& soft) {
  const StepBox box = stepBox(ctl, mirrorX, mirrorY);
  const QelVec3 m = beginStep(this, result, ctl, position, movement, box, false, collideBodies, solidPlatforms,
                              true, false);
  const uint32_t mask = wallMask(box, solidPlatforms) | soft.mBits;
  QelVec3 c = result.position;
  c.y += m.y;
  probeCeilingAt(result, c, m.y, box, mask);
  float wallY = c.y;
  if ((ctl.mResult.flags & 0x100) != 0) {
    // Leaving the floor: a rise within half a tile still follows the ground.
    const Probe p = floorEdge({c.x + m.x, c.y - box.halfH, c.z}, mask, box.w);
    if (p.hit && p.push < tileHeight() / 2) {
      // Follows rising ground, then snaps the bottom to the grid and probes walls at that height,
      // or the slope's own tile could stop the box.
      c.y += p.push;
      result.flags |= 0x4;
      if (p.near) {
        result.flags |= 0x100;
        result.groundCode = p.code;
      }
      c.y = snapBottomToGrid(c.y, box.h);
      wallY = c.y;
    }
  }
  c.x += m.x;
  probeWalls(result, c, m.x, box, wallY, box.h, mask);
  result.position = c;
  qeladjust::endStep(result, box);
}

int32_t QelAdjustControlRise::endStep(QelAdjustControl& ctl, const QelAdjustControlResult& result) {
  if ((result.flags & 0x100) == 0) return kRise;
  land(ctl, result);
  return kGround;
}

// Fall: onto floors, slopes and platforms from above.

void QelAdjustControlFall::onEnter(QelAdjustControl& ctl) { ctl.setTrack(nullptr, 0); }

int32_t QelAdjustControlFall::chooseState(QelAdjustControl&, const QelVec3&, const QelVec3& movement, bool, bool) {
  return movement.y > kMoveEpsilon ? kRise : kFall;
}

void QelAdjustControlFall::step(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position,
                                const QelVec3& movement, bool mirrorX, bool mirrorY, bool collideBodies,
                                bool solidPlatforms) {
  fallStep(result, ctl, position, movement, mirrorX, mirrorY, collideBodies, solidPlatforms, {});
}

// Fixes the wall height before moving x, since a slope ahead could otherwise act as a wall, then
// moves y and probes the floor. top0 and bottom0 hold the box as it was before the step: one
// bounds the wall probe, the other lets fallFloor recognise platforms passed from below.
void QelAdjustControlFall::fallStep(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position,
                                    const QelVec3& movement, bool mirrorX, bool mirrorY, bool collideBodies,
                                    bool solidPlatforms, const QelAdjustSoftGround& soft) {
  const StepBox box = stepBox(ctl, mirrorX, mirrorY);
  const QelVec3 m = beginStep(this, result, ctl, position, movement, box, false, collideBodies, solidPlatforms,
                              true, false);
  const uint32_t ceilingMask = wallMask(box, solidPlatforms) | soft.mBits;
  uint32_t floorMask = box.ignore | soft.mBits;
  QelVec3 c = result.position;
  const float top0 = c.y + box.intHalfH, bottom0 = c.y - box.intHalfH;
  float wallY = c.y;
  if (m.y < -kMoveEpsilon) {
    wallY = slopeWallHeight(c, {c.x + m.x, c.y - box.halfH + m.y, c.z}, m.y, box, floorMask);
  } else {
    // On the way up platforms are added to the floor mask, so they do not lift the box.
    if (probeCeilingAt(result, c, m.y, box, ceilingMask)) floorMask = ceilingMask;
    // Hovering over a slope: the box is lifted onto it.
    const Probe p = floorEdge({c.x + m.x, c.y - box.halfH, c.z}, floorMask, box.w);
    if (p.hit && (p.code & 0xF) != 0 && p.push < tileHeight() / 2) {
      c.y += p.push;
      wallY = snapBottomToGrid(c.y, box.h);
      result.flags |= 0x8;
      if (p.near) {
        result.flags |= 0x100;
        result.groundCode = p.code;
      }
    }
  }
  c.x += m.x;
  // Reaches from the old top to the bottom at wallY: with c.y 100 and intHalfH 16 it is 32 long,
  // and with wallY at 105 it is 116 - 89 = 27.
  probeWalls(result, c, m.x, box, wallY, top0 - (wallY - box.intHalfH), ceilingMask);
  c.y += m.y;
  uint32_t floorCode = 0;
  if (m.y < -kMoveEpsilon) floorCode = fallFloor(result, c, box, bottom0, floorMask);
  // Soft ground does not stop the fall, yet a box that touches it stands.
  uint32_t softCode = 0;
  // 0x100 makes endStep choose Ground even without a floor push. groundCode is the floor probe's
  // code, or 0 if the box was not falling.
  if (soft.mBits != 0 && softGroundUnder(c, box, softCode)) {
    result.flags |= 0x100;
    result.groundCode = floorCode;
  }
  result.position = c;
  qeladjust::endStep(result, box);
}

int32_t QelAdjustControlFall::endStep(QelAdjustControl& ctl, const QelAdjustControlResult& result) {
  // Standing on tiles or on a body, 0x100 or 0x200, ends the fall; Rise accepts only 0x100.
  if ((result.flags & 0x300) == 0) return kFall;
  ctl.mCapturedFloors.clear();
  land(ctl, result);
  return kGround;
}

// 2ndFloorFall: a fall that passes the platform the box stood on.

void QelAdjustControl2ndFloorFall::onEnter(QelAdjustControl& ctl) {
  // Copied before the track is cleared, so it holds the floors from when the drop began; onLeave
  // empties it again.
  ctl.mCapturedFloors = ctl.mFloors;
  ctl.setTrack(nullptr, 0);
  mDropping = 1;
}

void QelAdjustControl2ndFloorFall::onLeave(QelAdjustControl& ctl) { ctl.mCapturedFloors.clear(); }

int32_t QelAdjustControl2ndFloorFall::chooseState(QelAdjustControl&, const QelVec3&, const QelVec3& movement, bool,
                                                  bool) {
  return movement.y > kMoveEpsilon ? kRise : k2ndFloorFall;
}

void QelAdjustControl2ndFloorFall::step(QelAdjustControlResult& result, QelAdjustControl& ctl,
                                        const QelVec3& position, const QelVec3& movement, bool mirrorX, bool mirrorY,
                                        bool collideBodies, bool solidPlatforms) {
  const StepBox box = stepBox(ctl, mirrorX, mirrorY);
  const QelVec3 m = beginStep(this, result, ctl, position, movement, box, false, collideBodies, solidPlatforms,
                              true, false);
  QelVec3 c = result.position;
  const float top0 = c.y + box.intHalfH, bottom0 = c.y - box.intHalfH;
  const float wallY = slopeWallHeight(c, {c.x, c.y - box.halfH + m.y, c.z}, m.y, box, box.ignore);
  c.x += m.x;
  probeWalls(result, c, m.x, box, wallY, top0 - (wallY - box.intHalfH), wallMask(box, solidPlatforms));
  c.y += m.y;
  if (m.y < -kMoveEpsilon) {
    // Fixed before mDropping may be cleared below, so platforms catch the box from the next step
    // on, not in this one.
    const uint32_t mask = box.ignore | (mDropping == 1 ? kindBits(0) : 0u);
    // The code under the box, platforms included: once it is no platform the
    // drop is over and the next platform catches the box.
    const Probe under =
        floor({c.x, c.y - box.halfH - std::fabs(m.x), c.z}, box.ignore, box.w + std::fabs(m.x));
    // The probe was lowered and widened by |m.x|, so it still finds the platform during a fast
    // sideways drop.
    if (!matchKind(0, under.code)) mDropping = 0;
    fallFloor(result, c, box, bottom0, mask);
  } else {
    probeCeilingAt(result, c, m.y, box, wallMask(box, solidPlatforms));
  }
  result.position = c;
  qeladjust::endStep(result, box);
}

int32_t QelAdjustControl2ndFloorFall::endStep(QelAdjustControl& ctl, const QelAdjustControlResult& result) {
  if ((result.flags & 0x300) == 0) return k2ndFloorFall;
  land(ctl, result);
  return kGround;
}
