#include "game/actor/cPlWarpController.h"

QEL_DEFINE_DTI(cPlWarpController, QelObject)
