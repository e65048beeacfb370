// The engine's states and the operations they share. Until the states are
// built, a control holds no state: every sub-step keeps its position, and
// the shared operations move nothing.
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/adjust/QelAdjustControlState.h"

void QelAdjustControl::registerEngineStates() {}

void QelAdjustControlState::getFloorFlow(QelVec3& out, QelAdjustControl&) { out = {}; }

void QelAdjustControlState::moveThroughBodies(QelVec3& out, QelAdjustControl&, const QelVec3&, const QelVec3&, bool,
                                              bool, QelAdjustControlResult&) {
  out = {};
}

void QelAdjustControlState::moveThroughBodiesX(float& out, QelAdjustControl&, const QelVec3&, float, bool, bool,
                                               QelAdjustControlResult&, const QelObjAdjust*) {
  out = 0;
}

void QelAdjustControlState::moveThroughBodiesY(float& out, QelAdjustControl&, const QelVec3&, float, bool, bool,
                                               QelAdjustControlResult&, const QelObjAdjust*) {
  out = 0;
}
