#pragma once
// The extras menu: its one mode tells about the guest pilot, shows the
// guest's instruction pages and, once the player confirms, hands over to
// the file select in guest mode. Its back row saves the settings and leaves.
#include <cstdint>
#include <vector>

#include "game/flow/cScene.h"
#include "game/flow/cSceneDTI.h"
#include "game/scenes/cSceneMenuFrame.h"

class cHudExtra;
class cHudHowToPlay;

class cSceneExtra : public cSceneMenu {
  QEL_DECLARE_SCENE_DTI(cSceneExtra)
 public:
  enum Mode : int32_t { kModeList = 0, kModeGuest = 1 };
  enum Step : int32_t { kStepLoad, kStepInit, kStepFadeIn, kStepSelect, kStepSave, kStepFadeOut, kStepLeave };
  // What the guest mode offers: the pilot and the set of its pages.
  struct Pilot {
    uint8_t pilot;
    int32_t pageSet;
  };
  static constexpr uint8_t kGuestPilot = 2;
  static constexpr int32_t kGuestPages = 3;

  cSceneExtra(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous);
  ~cSceneExtra() override;

  bool sceneMain(QEL_CO_PARAMS) override;
  bool coSceneLoad(QEL_CO_PARAMS);
  bool coSceneInit(QEL_CO_PARAMS);
  bool coSelect(QEL_CO_PARAMS);
  bool coSelectMain(QEL_CO_PARAMS);
  bool coSelectExPlayerMode(QEL_CO_PARAMS);
  struct PopupArgs : QelCoArgs {
    PopupArgs(int32_t style, const char* label, int32_t* choice) : style(style), label(label), choice(choice) {}
    int32_t style;
    const char* label;
    // Owned by the caller, which waits for the call.
    int32_t* choice;
  };
  // The shared popup opened, answered, closed and released.
  bool coPopup(QEL_CO_PARAMS);

  int32_t showMenu();

  int32_t mCursor = 0;
  int32_t mMode = kModeList;
  QelTSharedPointer<cHudExtra> mHud;
  std::vector<Pilot> mPilots;
  int32_t mPilotIndex = 0;
  QelTWeakPointer<cHudHowToPlay> mPages;
  int32_t mChoice = 0;
  bool mLeave = false;
  // Set once the file select has been asked for.
  bool mStarted = false;
  int32_t mStep = kStepLoad;
  // How many page screens were made; each new visit of the mode makes one.
  int32_t mPagesMade = 0;

 protected:
  cHudWork* menuHud() const override;
};
