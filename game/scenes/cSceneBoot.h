#pragma once
// The first scene of every run: loads the save file into the save-data image
// (or writes a new one on a first run), applies the saved language, window
// mode and size, and goes on to the controller calibration while the pad was
// never calibrated, else to the logos.
#include "game/flow/cScene.h"

class cSceneBoot : public cScene {
  QEL_DECLARE_SCENE_DTI(cSceneBoot)
 public:
  cSceneBoot(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
      : cScene(owner, window, params, previous), mSceneParams(params) {}

  bool sceneMain(QEL_CO_PARAMS) override;
  bool sceneSaveLoad(QEL_CO_PARAMS);
  bool sceneSaveCreate(QEL_CO_PARAMS);

  // Kept as given; the boot takes no parameters.
  cSceneParams* mSceneParams;
};
