/*
 * Defines the DTI of cEventHitMgr, with QelObject as its base.
 */
#include "game/events/cEventHitMgr.h"

QEL_DEFINE_DTI(cEventHitMgr, QelObject)
