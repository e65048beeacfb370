/*
 * Gives states empty enter and leave hooks, so overriding them is optional.
 */
#include "engine/maps/adjust/QelAdjustControlState.h"

QEL_DEFINE_DTI_ABSTRACT(QelAdjustControlState, QelObject)

void QelAdjustControlState::onEnter(QelAdjustControl&) {}
void QelAdjustControlState::onLeave(QelAdjustControl&) {}
