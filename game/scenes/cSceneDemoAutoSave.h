#pragma once
// The save after an ending: a one-frame fade-in, the auto-save with its
// saving indicator, a one-frame fade-out, then the scene removes its own
// stack entry and resumes the cut-scene below it.
#include "game/scenes/cSceneSub.h"

class cSceneDemoAutoSave : public cSceneSub {
  QEL_DECLARE_SCENE_DTI(cSceneDemoAutoSave)
 public:
  cSceneDemoAutoSave(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
      : cSceneSub(owner, window, params, previous) {}
  bool sceneMain(QEL_CO_PARAMS) override;
};
