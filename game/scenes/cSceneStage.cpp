#include "game/scenes/cSceneStage.h"

QEL_DEFINE_SCENE_DTI(cSceneStage, cScene)
