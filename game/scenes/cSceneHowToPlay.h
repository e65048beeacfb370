#pragma once
// The instruction pages, turned with the page keys until the player
// cancels. Opened from the in-game menu (mode 1) it shows the pages of the
// pilot being played and counts play time; from the title the default ones.
#include <cstdint>

#include "game/flow/cSceneDTI.h"
#include "game/scenes/cSceneMenuFrame.h"
#include "game/scenes/cSceneSub.h"

class cHudHowToPlay;

class cSceneHowToPlayParams : public cSceneParams {
  QEL_DECLARE_DTI(cSceneHowToPlayParams)
 public:
  using SPtr = QelTSharedPointer<cSceneHowToPlayParams>;
  int32_t mMode = 0;
};

class cSceneHowToPlay : public cSceneSub {
  QEL_DECLARE_SCENE_DTI(cSceneHowToPlay)
 public:
  static constexpr int32_t kModeInGame = 1;
  // Game flag 305: the second pilot's later pages.
  static constexpr int32_t kFlagLaterPages = 305;
  enum Step : int32_t { kStepLoad, kStepInit, kStepFadeIn, kStepPages, kStepFadeOut, kStepLeave };

  cSceneHowToPlay(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous);
  ~cSceneHowToPlay() override;

  bool sceneInit(QEL_CO_PARAMS) override;
  bool sceneMain(QEL_CO_PARAMS) override;
  bool coSceneLoad(QEL_CO_PARAMS);
  bool coSceneInit(QEL_CO_PARAMS);
  bool coFadeIn(QEL_CO_PARAMS);
  bool coFadeOut(QEL_CO_PARAMS);
  bool coSceneMain(QEL_CO_PARAMS);
  bool sceneUpdatePlayTime(QEL_CO_PARAMS);

  cSceneHowToPlayParams::SPtr mParams;
  int32_t mMode = 0;
  int32_t mPilot = 0;
  cMenuScene::HudList mHudList;
  int32_t mPageSet = 0;
  QelTSharedPointer<cHudHowToPlay> mHud;
  int32_t mStep = kStepLoad;
};

// Turns the pages of the screen by the page keys, stopping silently at
// both ends; whether it turned.
bool turnHowToPlayPage(cScene& scene, cHudHowToPlay& hud);
