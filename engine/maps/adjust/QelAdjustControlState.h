#pragma once
// The abstract terrain state. A control holds one object per state index and
// delegates every sub-step to the current one: chooseState before the step,
// step itself, endStep after it; onLeave and onEnter when the index changes.
// A state serves one control for its whole life, so a state may keep
// per-control data. Every state class registers a type record so that
// QelAdjustControl::registerState can create it by type.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"

class QelAdjustControl;
class QelObjAdjust;
struct QelAdjustControlResult;

class QelAdjustControlState : public QelObject {
  QEL_DECLARE_DTI(QelAdjustControlState)
 public:
  using SPtr = QelTSharedPointer<QelAdjustControlState>;

  QelAdjustControlState() = default;
  ~QelAdjustControlState() override = default;

  // Nothing by default.
  virtual void onEnter(QelAdjustControl& control);
  virtual void onLeave(QelAdjustControl& control);
  // The state index for the coming sub-step.
  virtual int32_t chooseState(QelAdjustControl& control, const QelVec3& position, const QelVec3& movement,
                              bool collideBodies, bool solidPlatforms) = 0;
  // One sub-step; `out` replaces every field of the control's result.
  virtual void step(QelAdjustControlResult& out, QelAdjustControl& control, const QelVec3& position,
                    const QelVec3& movement, bool mirrorX, bool mirrorY, bool collideBodies,
                    bool solidPlatforms) = 0;
  // The state index after the sub-step.
  virtual int32_t endStep(QelAdjustControl& control, const QelAdjustControlResult& result) = 0;

  // Shared operations of the states, overridable by game modes.
  // Carry velocity of the floor under the actor.
  virtual void getFloorFlow(QelVec3& out, QelAdjustControl& control);
  // Resolves a movement against the solid bodies: x first, then y.
  virtual void moveThroughBodies(QelVec3& out, QelAdjustControl& control, const QelVec3& position,
                                 const QelVec3& movement, bool solidPlatforms, bool groundingAllowed,
                                 QelAdjustControlResult& result);
  virtual void moveThroughBodiesX(float& out, QelAdjustControl& control, const QelVec3& position, float movementX,
                                  bool solidPlatforms, bool groundingAllowed, QelAdjustControlResult& result,
                                  const QelObjAdjust* ignoredBody);
  virtual void moveThroughBodiesY(float& out, QelAdjustControl& control, const QelVec3& position, float movementY,
                                  bool solidPlatforms, bool groundingAllowed, QelAdjustControlResult& result,
                                  const QelObjAdjust* ignoredBody);
};
