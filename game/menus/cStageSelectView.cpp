/*
 * Casts the current scene at run time, so callers need not know its class.
 */
#include "game/menus/cStageSelectView.h"

#include "game/actor/cWorkFunctions.h"
#include "game/flow/cScene.h"

cStageSelectView* getStageSelectView() { return dynamic_cast<cStageSelectView*>(getCurrentScene()); }
