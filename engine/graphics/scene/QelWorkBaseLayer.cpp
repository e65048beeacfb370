// The layer placement of works lives with the scene context it reaches.
#include "engine/core/task/QelWorkBase.h"
#include "engine/graphics/scene/QelSceneContext.h"

void QelWorkBase::attachToLayer(int32_t layer, QelObjParams* parent) {
  mLayerIndex = layer;
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* current = scenes != nullptr ? scenes->current() : nullptr;
  QelSceneTaskRoot* task = current != nullptr ? current->layerTask(layer) : nullptr;
  if (task != nullptr) task->addChild(this);
  if (parent == nullptr && task != nullptr) parent = &task->mParams;
  QelObjParams::mParent = parent;
}
