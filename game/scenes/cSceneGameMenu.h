#pragma once
// The menu the player opens during play: resume, instructions, retry,
// options, save and exit to the title, over a wallpaper with a help line.
// The stage pushes it over itself and reads the result from the parameter
// record when it returns; instructions and options push their own scenes
// over the menu. The play time runs while the menu is open.
#include <cstdint>

#include "game/flow/cSceneDTI.h"
#include "game/scenes/cSceneGameParams.h"
#include "game/scenes/cSceneMenuFrame.h"
#include "game/scenes/cSceneSub.h"

class cHudInfoText;
class cHudPauseMenu;
class cHudPopupWindow;

class cSceneGameMenu : public cSceneSub {
  QEL_DECLARE_SCENE_DTI(cSceneGameMenu)
 public:
  enum Outcome : int32_t { kNone = 0, kClosed = 1, kRetry = 2, kExit = 3 };
  static constexpr int32_t kRows = 6;
  static constexpr uint32_t kResumeSound = 0xd8449a98, kSavedSound = 0x363a1e80;
  static constexpr const char* kInfoLabels[kRows] = {"MENU_RESUME",  "MENU_HOW_TO_PLAY", "MENU_RETRY",
                                                      "MENU_OPTIONS", "MENU_SAVE",        "MENU_EXIT"};

  cSceneGameMenu(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous);
  ~cSceneGameMenu() override;

  bool sceneMain(QEL_CO_PARAMS) override;
  bool sceneUpdatePlayTime(QEL_CO_PARAMS);
  bool coSceneLoad(QEL_CO_PARAMS);
  bool coSceneInit(QEL_CO_PARAMS);
  bool coFadeIn(QEL_CO_PARAMS);
  bool coFadeOut(QEL_CO_PARAMS);
  bool coSceneMain(QEL_CO_PARAMS);
  bool coSceneHowToPlay(QEL_CO_PARAMS);
  bool coSceneRetry(QEL_CO_PARAMS);
  bool coSceneOption(QEL_CO_PARAMS);
  bool coSceneFileSave(QEL_CO_PARAMS);
  bool coSceneExitGame(QEL_CO_PARAMS);
  struct ConfirmArgs : QelCoArgs {
    ConfirmArgs(const char* label, int32_t* answer) : label(label), answer(answer) {}
    const char* label;
    // Owned by the caller, which waits for the call.
    int32_t* answer;
  };
  bool coConfirmWindow(QEL_CO_PARAMS);
  bool coSave(QEL_CO_PARAMS);

  cSceneGameMenuParams::SPtr mParams;
  cMenuScene::HudList mHudList;
  QelTSharedPointer<cHudPauseMenu> mMenuHud;
  QelTSharedPointer<cHudInfoText> mInfoHud;
  int32_t mCursor = 0;
  int32_t mOutcome = kNone;
  bool mClosed = false;
  // The popup open and its last label; null and empty without one.
  QelTSharedPointer<cHudPopupWindow> mPopup;
  const char* mPopupLabel = "";
  // Set once the menu is in and reads its keys.
  bool mReady = false;

 private:
  void openPopup(int32_t style, const char* label);
  bool popupIs(const char* action) const;
  void dropPopup();
  void showInfo();
};
