/*
 * Walks the queued pauses from the front, passing each to applyEntry and stopping at the first
 * active one, so later entries stay untouched until it ends.
 */
#include "game/scenes/cScenePauseManager.h"

#include "engine/graphics/scene/QelSceneContext.h"

QEL_DEFINE_DTI(cPauseStackData, QelObject)
QEL_DEFINE_DTI(cScenePauseManager, QelObject)

void cScenePauseManager::pushPause(cPauseBaseState* state) {
  cPauseStackData::SPtr entry(new cPauseStackData);
  entry->mState = state;
  mStack.push_back(entry);
}

bool cScenePauseManager::applyEntry(cPauseStackData& entry) {
  cPauseBaseState* state = entry.mState.get();
  if (!state) return false;
  const bool active = state->mActive;
  if (active == entry.mApplied) return active;
  entry.mApplied = active;
  state->apply(active);
  // The freeze table is read after apply, which may change it.
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  if (QelSceneContext* context = scenes ? scenes->current() : nullptr) {
    // Also runs when a pause is lifted: layers whose freeze flag is clear after apply return to
    // scale 1.
    for (int layer = 0; layer < cPauseBaseState::kLayers; ++layer)
      if (QelSceneTaskRoot* task = context->layerTask(layer))
        task->mParams.mLocalTimeScale = state->mFreeze[layer] ? 0.0f : 1.0f;
  }
  return active;
}

bool cScenePauseManager::update() {
  for (auto it = mStack.begin(); it != mStack.end();) {
    // Held across apply, which may start or end other pauses.
    cPauseStackData::SPtr entry = *it;
    if (applyEntry(*entry)) return true;
    // Drops an entry whose state is null or inactive; the list iterator stays valid even if apply
    // queued more.
    it = mStack.erase(it);
  }
  return false;
}
