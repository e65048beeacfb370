#pragma once
// Placeholders for the front-end scenes the game does not have yet. Each
// loads the placeholder package, shows the track named after its own class
// with its caption in the application's language,
// fades in, waits for its keys, fades out and goes on. The menu screens
// leave as every menu screen does: their record is popped and the scene
// below (the title) is resumed or built again.
#include "game/flow/cScene.h"

class cTextSprite;

class cSceneStandIn : public cScene {
 public:
  static constexpr const char* kPackage = "StandIn.osb";
  // The captions, labelled by class name, in the outline font (it covers
  // every language the table carries).
  static constexpr const char* kTextTable = "sys_standin.tb2";
  static constexpr float kCaptionSize = 16.0f;
  using cScene::cScene;

  bool sceneMain(QEL_CO_PARAMS) override;
  // The steps: loading, waiting for the player, leaving.
  virtual bool coSceneLoad(QEL_CO_PARAMS);
  virtual bool coStandIn(QEL_CO_PARAMS);
  virtual bool coLeave(QEL_CO_PARAMS);
  // Loads the captions' table and shows this scene's caption.
  bool coCaption(QEL_CO_PARAMS);

  // The picture and its caption, null until loaded.
  QelObjSeq* mPicture = nullptr;
  cTextSprite* mCaption = nullptr;
};

// The option, how-to-play and extra screens: Cancel leaves.
class cSceneMenuStandIn : public cSceneStandIn {
 public:
  using cSceneStandIn::cSceneStandIn;
  bool coStandIn(QEL_CO_PARAMS) override;
};

#define QEL_MENU_STAND_IN(Name)                                                   \
  class Name : public cSceneMenuStandIn {                                        \
    QEL_DECLARE_SCENE_DTI(Name)                                                   \
   public:                                                                        \
    Name(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous) \
        : cSceneMenuStandIn(owner, window, params, previous) {}                  \
  };

QEL_MENU_STAND_IN(cSceneHowToPlay)
QEL_MENU_STAND_IN(cSceneExtra)
#undef QEL_MENU_STAND_IN
