/*
 * Defines the two parameter types' records, the sub-scene one under the plain one.
 */
#include "game/flow/cSceneDTI.h"

QEL_DEFINE_DTI(cSceneParams, QelObject)
QEL_DEFINE_DTI(cSceneSubParams, cSceneParams)
