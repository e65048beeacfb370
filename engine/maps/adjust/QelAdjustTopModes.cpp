// The top-view ground and the ship's fly.
#include "engine/maps/adjust/QelAdjustTopModes.h"

#include "engine/core/task/QelWorkBase.h"
#include "engine/maps/adjust/QelAdjustStepKit.h"

using namespace qeladjust;

// Resolves a top-view step one axis at a time, and switches the ship's tile probes off during a
// demo. The ground step starts from the movement beginStep has combined, corrects x, then y, and
// takes the box offset off again. It finally gathers conveyor bits under the box corners into the
// ground code, which fourWayFlow reads on a later step, so conveyors act with a delay.
QEL_DEFINE_DTI(cTRV2TopAdjustControlGround, QelAdjustControlGround)
QEL_DEFINE_DTI(cTRV2ShipAdjustControlFly, QelAdjustControlFly)

int32_t cTRV2TopAdjustControlGround::chooseState(QelAdjustControl&, const QelVec3&, const QelVec3&, bool, bool) {
  // The answer ignores movement and surroundings, so this state never asks to rise or fall.
  return 2;
}

void cTRV2TopAdjustControlGround::getFloorFlow(QelVec3& out, QelAdjustControl& ctl) { out = fourWayFlow(ctl); }

void cTRV2TopAdjustControlGround::moveThroughBodiesY(float& out, QelAdjustControl& ctl, const QelVec3& position,
                                                     float moveY, bool solidPlatforms, bool grounding,
                                                     QelAdjustControlResult& result, const QelObjAdjust* ignored) {
  out = sweepBodiesY(ctl, position, moveY, solidPlatforms, grounding, result, ignored, true);
}

void cTRV2TopAdjustControlGround::step(QelAdjustControlResult& result, QelAdjustControl& ctl,
                                       const QelVec3& position, const QelVec3& movement, bool mirrorX, bool mirrorY,
                                       bool collideBodies, bool solidPlatforms) {
  const StepBox box = stepBox(ctl, mirrorX, mirrorY);
  // This must run before result is read, since it clears the record and sets its position to the
  // box centre.
  const QelVec3 m = beginStep(this, result, ctl, position, movement, box, true, collideBodies, solidPlatforms,
                              true, false);
  QelVec3 c = result.position;
  uint32_t lastCode = 0;
  // Platforms block like walls here: only the box's own ignore bits count.
  c.x += m.x;
  // Movement within 0.001 of zero is still applied but not probed, so a box at rest gets no wall
  // flag on this axis.
  if (m.x > kMoveEpsilon || m.x < -kMoveEpsilon) {
    const bool right = m.x > 0;
    const Probe p = right ? wallRight({c.x + box.halfW, c.y, c.z}, box.ignore, box.h)
                          : wallLeft({c.x - box.halfW, c.y, c.z}, box.ignore, box.h);
    lastCode = p.code;
    if (p.hit) {
      c.x += p.push;
      result.flags |= right ? 0x1 : 0x2;
      result.wallCode = p.code;
    }
  }
  c.y += m.y;
  if (m.y > kMoveEpsilon) {
    // Probing from the corrected x keeps a wall already resolved sideways from also counting as a
    // vertical hit.
    const Probe p = ceiling({c.x, c.y + box.halfH, c.z}, box.ignore, box.w);
    lastCode = p.code;
    if (p.hit) {
      c.y += p.push;
      result.flags |= 0x8;
      result.wallCode = p.code;
    }
  } else if (m.y < -kMoveEpsilon) {
    const Probe p = floorEdge({c.x, c.y - box.halfH, c.z}, box.ignore, box.w);
    // The vertical probe's code replaces the horizontal one, even when nothing was hit.
    lastCode = p.code;
    if (p.near) {
      c.y += p.push;
      result.flags |= 0x4;
      result.wallCode = p.code;
    }
  }
  result.flags |= 0x100;
  result.groundCode = lastCode;
  if ((result.flags & 0x200) != 0 && carrierMovesDown(ctl)) ctl.dropTrack();
  result.position = c;
  // The qualified name is needed because the class's own endStep hides the namespace function.
  qeladjust::endStep(result, box);

  // Conveyors under any corner of the box reach the next frame's flow.
  const float cx = result.position.x + static_cast<float>(ctl.mHitBox.mOffsetX);
  const float cy = result.position.y + static_cast<float>(ctl.mHitBox.mOffsetY);
  const QelVec3 corners[4] = {{cx + box.halfW, cy + box.halfH, c.z},
                              {cx - box.halfW, cy + box.halfH, c.z},
                              {cx + box.halfW, cy - box.halfH, c.z},
                              {cx - box.halfW, cy - box.halfH, c.z}};
  static constexpr uint32_t kKinds[4] = {1, 2, 8, 9};
  static constexpr uint32_t kBits[4] = {0x20000000u, 0x40000000u, 0x2000000u, 0x4000000u};
  for (const QelVec3& corner : corners) {
    const uint32_t k = mapCode(corner);
    for (int i = 0; i < 4; ++i) {
      // A corner adds at most one of these bits, but corners combine: kinds 1 and 8 under two
      // corners give 0x22000000.
      if (matchKind(kKinds[i], k)) {
        result.groundCode |= kBits[i];
        break;
      }
    }
    result.groundCode |= k & 0x40000;
  }
}

void cTRV2ShipAdjustControlFly::getFloorFlow(QelVec3& out, QelAdjustControl& ctl) { out = fourWayFlow(ctl); }

void cTRV2ShipAdjustControlFly::step(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position,
                                     const QelVec3& movement, bool mirrorX, bool mirrorY, bool collideBodies,
                                     bool solidPlatforms) {
  const auto* owner = dynamic_cast<const QelAdjustDemoOwner*>(ctl.mWork);
  // A null cast result means no demo, so tile probes stay on.
  const bool demo = owner != nullptr && owner->isDemoInControl();
  flyStep(result, ctl, position, movement, mirrorX, mirrorY, collideBodies, solidPlatforms, !demo);
}
