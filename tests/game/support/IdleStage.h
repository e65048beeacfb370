#pragma once
// A stage scene that is only a stage by type: its body waits for ever, so
// tests of works that ask the current scene whether it is a stage run on it
// without its loading and set-up.
#include "engine/core/task/QelCoroutine.h"
#include "game/scenes/cSceneStage.h"

class cIdleStage : public cSceneStage {
 public:
  using cSceneStage::cSceneStage;
  bool sceneMain(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
};
