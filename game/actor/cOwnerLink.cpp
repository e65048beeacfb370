/*
 * Hangs a work under its owner in the task tree, or returns it to its layer, after checking the
 * owner's ancestors for a loop.
 */
#include "game/actor/cOwnerLink.h"

#include "game/actor/cWork.h"

void linkToOwner(cWork* work, cWork* owner) {
  if (work == nullptr || work == owner) return;
  if (owner == nullptr) {
    work->attachToLayer(work->mLayerIndex, nullptr);
    return;
  }
  for (const QelTaskNode* up = owner->getParent(); up != nullptr; up = up->getParent())
    if (up == work) return;
  owner->addChild(work);
}
