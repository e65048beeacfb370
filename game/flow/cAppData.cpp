/*
 * Defines the type information of cAppData, with QelObject as its base.
 */
#include "game/flow/cAppData.h"

QEL_DEFINE_DTI(cAppData, QelObject)
