#include "game/flow/cSceneDTI.h"

QEL_DEFINE_DTI(cSceneParams, QelObject)
