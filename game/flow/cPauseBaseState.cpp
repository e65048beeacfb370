#include "game/flow/cPauseBaseState.h"

#include <algorithm>

#include "engine/graphics/scene/QelSceneContext.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneHitPass.h"
#include "game/actor/cWorkFunctions.h"
#include "game/scenes/cScenePauseManager.h"

QEL_DEFINE_DTI(cPauseBaseState, QelObject)
QEL_DEFINE_DTI(cPauseAreaMoveState, cPauseBaseState)

void cPauseBaseState::suspendLayers(int first, int last, std::initializer_list<int> except, bool on) {
  if (!getCurrentScene()) return;
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes ? scenes->current() : nullptr;
  if (!context) return;
  for (int layer = first; layer <= last; ++layer) {
    if (std::find(except.begin(), except.end(), layer) != except.end()) continue;
    if (QelSceneTaskRoot* task = context->layerTask(layer)) task->setSuspended(on);
  }
}

void qelStartPause(cPauseBaseState* state) {
  if (state->mActive) return;
  if (cScene* scene = getCurrentScene()) scene->getPauseManager()->pushPause(state);
  state->mActive = true;
}

void cPauseAreaMoveState::apply(bool on) {
  suspendLayers(0, 28, {1, 2, 3, 6, 17, 19}, on);
  mFreeze[2] = on;
  mFreeze[6] = on;
  cSceneHitPass::clearGroups();
}
