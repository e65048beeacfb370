#pragma once
#include <cstdint>

#include "game/flow/cScene.h"
#include "game/flow/cWorkGroup.h"

// The scene's group of every live event-boss gimmick, in the order they
// joined; the boss fight state walks it to find the gimmicks of its fight.
class cGmkBaseEventBossShareParams : public cSceneShareParams {
  QEL_DECLARE_DTI(cGmkBaseEventBossShareParams)
 public:
  using SPtr = QelTSharedPointer<cGmkBaseEventBossShareParams>;
  // The scene's share-parameter key of the group.
  static constexpr int32_t kShareKey = 8;

  ~cGmkBaseEventBossShareParams() override { mGroup.removeAll(); }

  static cGmkBaseEventBossShareParams* dtiCast(QelObjectBase* object) {
    return object ? castFrom(object) : nullptr;
  }
  // The current scene's group, made on first use; null without a scene.
  static cGmkBaseEventBossShareParams* current();

  cWorkGroup mGroup;
};
