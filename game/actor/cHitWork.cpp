#include "game/actor/cHitWork.h"

QEL_DEFINE_DTI(cHitWork, cWork)
