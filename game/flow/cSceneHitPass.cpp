/*
 * Points the hit engine at one scene's hit context and runs the group checks on it; each call does
 * nothing while no engine instance exists.
 */
#include "game/flow/cSceneHitPass.h"

#include <cstdint>

#include "engine/maps/hit/QelSHitEng.h"
#include "game/flow/cSceneContext.h"

namespace cSceneHitPass {

void makeCurrent(cSceneContext& context) {
  if (QelSHitEng* hits = QelSHitEng::getInstance()) hits->setContext(&context.mHit);
}

void release(cSceneContext& context) {
  QelSHitEng* hits = QelSHitEng::getInstance();
  // The link is cleared only while it is still this context's, so releasing an old scene late does
  // not unhook the one made current since.
  if (hits && hits->getContext() == &context.mHit) hits->setContext(nullptr);
}

void clearGroups() {
  if (QelSHitEng* hits = QelSHitEng::getInstance()) hits->clearGroups();
}

void run() {
  QelSHitEng* hits = QelSHitEng::getInstance();
  if (!hits) return;
  // Attacking group, defending group.
  static constexpr uint32_t kPairs[][2] = {{0, 1}, {1, 0}, {0, 2}, {1, 2}, {2, 0}, {2, 1}};
  // All three groups are begun before the first check and ended after the last, because each group
  // takes part in four of the six pairs.
  for (uint32_t g = 0; g < 3; ++g) hits->beginGroup(g);
  for (const auto& p : kPairs) hits->checkGroupPair(p[0], p[1]);
  for (uint32_t g = 0; g < 3; ++g) hits->endGroup(g);
}

}  // namespace cSceneHitPass
