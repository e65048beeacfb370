#pragma once
// The controller calibration: it asks for the game pad's buttons slot by
// slot (the screen lights the one asked for), takes the first newly pressed
// raw button of the current pad for each, and lets the player skip forward
// with Right, step back with Left and stop with Escape on the keyboard. The
// bindings then go into the image's settings, are applied and saved. The
// boot starts it on a first run, the title from its controller entry.
#include <cstdint>

#include "game/flow/cScene.h"
#include "game/flow/cSceneDTI.h"
#include "game/scenes/cSceneMenuFrame.h"

class cHudCalibration;

class cSceneCalibration : public cSceneMenu {
  QEL_DECLARE_SCENE_DTI(cSceneCalibration)
 public:
  enum Step : int32_t { kStepLoad, kStepInit, kStepFadeIn, kStepCalibrate, kStepFadeOut, kStepLeave };
  // The slots asked for, in order; -1 entries are gaps.
  static const int32_t kOrder[24];
  // The pad read without an application.
  static constexpr int32_t kDefaultDevice = 16;

  cSceneCalibration(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous);
  ~cSceneCalibration() override;

  bool sceneMain(QEL_CO_PARAMS) override;
  bool coSceneLoad(QEL_CO_PARAMS);
  bool coSceneInit(QEL_CO_PARAMS);
  bool coCalibration(QEL_CO_PARAMS);

  int32_t getCurrentDeviceId() const;

  QelTSharedPointer<cHudCalibration> mHud;
  int32_t mStep = kStepLoad;
  // The slot the screen asks for, -1 when done.
  int32_t mShownSlot = -1;

 private:
  // Stores the bindings in the image, sets the calibrated byte and applies them.
  void storeBindings(const int32_t* bindings);
  void showSlot(int32_t position, const int32_t* order);

 protected:
  cHudWork* menuHud() const override;
};
