/*
 * Carries out a pause by suspending layer tasks directly and noting frozen layers in mFreeze.
 * qelStartPause queues a state on the scene's pause manager, and the state's apply sends its layer
 * set through applyLayers, with the same masks for on and off.
 */
#include "game/flow/cPauseBaseState.h"

#include "engine/graphics/scene/QelSceneContext.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneHitPass.h"
#include "game/actor/cWorkFunctions.h"
#include "game/scenes/cScenePauseManager.h"

QEL_DEFINE_DTI(cPauseBaseState, QelObject)
QEL_DEFINE_DTI(cPauseAreaMoveState, cPauseBaseState)

void cPauseBaseState::suspendLayers(uint32_t mask, bool on) {
  if (mask == 0 || !getCurrentScene()) return;
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes ? scenes->current() : nullptr;
  if (!context) return;
  for (int layer = 0; layer < kLayers; ++layer)
    if ((mask >> layer) & 1u)
      if (QelSceneTaskRoot* task = context->layerTask(layer)) task->setSuspended(on);
}

void cPauseBaseState::applyLayers(const cPauseLayerSet& layers, bool on) {
  suspendLayers(layers.suspended, on);
  // Layers outside the mask keep their entries, for on and off alike.
  for (int layer = 0; layer < kLayers; ++layer)
    if ((layers.frozen >> layer) & 1u) mFreeze[layer] = on;
  if (layers.clearsHits) cSceneHitPass::clearGroups();
}

void qelStartPause(cPauseBaseState* state) {
  // This check keeps an active state from being queued twice.
  if (state->mActive) return;
  if (cScene* scene = getCurrentScene()) scene->getPauseManager()->pushPause(state);
  state->mActive = true;
}

void cPauseAreaMoveState::apply(bool on) {
  // Layers 2 and 6 are left out of the suspended range and frozen instead, while 1, 3, 17 and 19
  // are neither.
  static constexpr cPauseLayerSet kLayersStopped{pauseLayerRange(0, 28, {1, 2, 3, 6, 17, 19}), pauseLayers({2, 6}), true};
  applyLayers(kLayersStopped, on);
}
