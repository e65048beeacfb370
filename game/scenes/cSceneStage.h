#pragma once
// The scene in which a stage is played. For now only what the players ask
// of it: whether warps may be requested, and the type test.
#include <cstdint>

#include "game/flow/cScene.h"

class cSceneStage : public cScene {
  QEL_DECLARE_SCENE_DTI(cSceneStage)
 public:
  cSceneStage(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
      : cScene(owner, window, params, previous) {}

  // The object as a stage scene (this class or one derived from it), else null.
  static cSceneStage* dtiCast(QelObjectBase* object) {
    return qelKindOf(object, &sDTI) ? static_cast<cSceneStage*>(object) : nullptr;
  }

  // Non-zero while no warp may be requested (0 = warps allowed).
  uint8_t mWarpForbidden = 0;
};
