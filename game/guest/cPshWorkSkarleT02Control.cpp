#include "game/guest/cPshWorkSkarleT02Control.h"

#include "game/actor/cWork.h"

QEL_DEFINE_DTI(cPshWorkSkarleT02Control, QelObject)

void cPshWorkSkarleT02Control::setTarget(cWork* target) { mTarget = target; }
