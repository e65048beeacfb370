#pragma once
// What the adjust states share inside the library: the box of a step, the
// kind lookups and the probe calls, so each state's step reads as its rule.
#include <cstdint>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/adjust/QelAdjustControlState.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"

namespace qeladjust {

constexpr float kMoveEpsilon = 0.001f;
constexpr float kSubPixel = 1.0f / 256;

// The hit box of a step: its centre offset (mirrored), size and the
// integer halves some rules use.
struct StepBox {
  float ox = 0, oy = 0;
  float w = 0, h = 0;
  float halfW = 0, halfH = 0;   // w / 2, h / 2
  float intHalfH = 0;           // h halved as an integer
  uint32_t ignore = 0;
};
StepBox stepBox(const QelAdjustControl& ctl, bool mirrorX, bool mirrorY);

const QelMapCodeManager* table();
bool matchKind(uint32_t kind, uint32_t code);
uint32_t kindBits(uint32_t kind);
float tileWidth();
float tileHeight();

// The map code at a point of the stage scroll, 0 without one.
uint32_t mapCode(const QelVec3& point);

// The probes' answers in one record.
struct Probe {
  float push = 0;
  bool centreHit = false, hit = false, near = false;
  uint32_t code = 0;
};
Probe wallRight(const QelVec3& point, uint32_t mask, float length);
Probe wallLeft(const QelVec3& point, uint32_t mask, float length);
Probe floor(const QelVec3& point, uint32_t mask, float width);
Probe floorEdge(const QelVec3& point, uint32_t mask, float width);
Probe ceiling(const QelVec3& point, uint32_t mask, float width);
// The centre height that puts the box bottom on the tile line at or above it.
float snapBottomToGrid(float centreY, float h);

// The live carrier of the control and its linked body, or null.
QelAdjustControl* carrier(const QelAdjustControl& ctl);
QelObjAdjust* linkedBody(const QelAdjustControl* ctl);
// True when the carrier's body moves toward -y this frame.
bool carrierMovesDown(const QelAdjustControl& ctl);

// The displacement the carrier's body imposes on the box centre `position`:
// its frame displacement, then a snap of the rider's position (offsets are
// the mirrored box offsets) to the attach side. Also kept in the result.
void getCarrierMove(QelVec3& out, const QelAdjustControl& ctl, float offsetX, float offsetY, const QelVec3& position,
                    QelAdjustControlResult& result);

void land(QelAdjustControl& ctl, const QelAdjustControlResult& result);

// The common beginning of the steps: the result cleared at the box centre
// and the movement with the carrier's and optionally the floor's carry and
// the body pass. `lowerForBodies` lowers y by a sub-pixel for the body pass
// only, so that a body under the feet is touched.
QelVec3 beginStep(QelAdjustControlState* state, QelAdjustControlResult& result, QelAdjustControl& ctl,
                  const QelVec3& position, const QelVec3& movement, const StepBox& box, bool withFlow,
                  bool collideBodies, bool solidPlatforms, bool grounding, bool lowerForBodies);
// Removes the offset again.
void endStep(QelAdjustControlResult& result, const StepBox& box);

// The vertical body sweep. The top view lets only platforms ground the box:
// its floors and other bodies pushing up just push.
float sweepBodiesY(QelAdjustControl& ctl, const QelVec3& position, float moveY, bool solidPlatforms, bool grounding,
                   QelAdjustControlResult& result, const QelObjAdjust* ignored, bool topView);

// The four-direction floor flow of the top views, from the last ground code.
QelVec3 fourWayFlow(const QelAdjustControl& ctl);

}  // namespace qeladjust
