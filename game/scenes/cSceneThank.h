#pragma once
// A thank-you picture with its music until the player presses Start or
// Decide; then the game starts over from the title. No scene of the game
// requests it: it is there to be created by its class name.
#include "game/flow/cScene.h"

class cSceneThank : public cScene {
  QEL_DECLARE_SCENE_DTI(cSceneThank)
 public:
  static constexpr const char* kPackage = "Thank.osb";
  static constexpr uint32_t kBGM = 0xf35d06a9, kBGMSub = 0x8000;
  static constexpr uint32_t kKeySound = 0xc9433d69, kKeySoundWord = 0x8002;
  static constexpr float kWaitFrames = 20.0f, kFadeFrames = 16.0f;
  static constexpr int32_t kMostRemoved = 4;

  cSceneThank(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
      : cScene(owner, window, params, previous) {}
  bool sceneMain(QEL_CO_PARAMS) override;
  bool dispThank(QEL_CO_PARAMS);
  // Start or Decide pressed this frame, through the application's keys.
  bool endKeyPressed() const;
};
