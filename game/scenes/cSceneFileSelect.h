#pragma once
// The save-slot screen that leads into the game: eighteen slots on two
// pages of nine, a new game on an empty slot or the saved one continued,
// copying one slot onto another and deleting one, each confirmed in popups
// and followed by a save of the file. Started with the guest pilot's id it
// starts guest games. Its body is the menu scenes' chain of steps: load,
// build, fade in, choose, fade out, then start the game or leave.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "game/flow/cScene.h"
#include "game/flow/cSceneDTI.h"
#include "game/menus/cHudFileSelect.h"
#include "game/scenes/cSceneMenuFrame.h"

class cHudPopupWindow;
class cHudWork;

// The pilot the screen serves: 2 the guest pilot, anything else the main ones.
class cSceneFileSelectParams : public cSceneParams {
  QEL_DECLARE_DTI(cSceneFileSelectParams)
 public:
  using SPtr = QelTSharedPointer<cSceneFileSelectParams>;
  uint8_t mPilot = 0;
};

class cSceneFileSelect : public cSceneMenu {
  QEL_DECLARE_SCENE_DTI(cSceneFileSelect)
 public:
  static constexpr int32_t kSlotCount = 18, kRowsPerPage = 9;
  static constexpr int32_t kMainRows = 11;
  static constexpr int32_t kCopyRow = 9, kDeleteRow = 10;
  static constexpr int32_t kGuestPilot = 2;
  // Logical keys (the page keys are the menus').
  static constexpr int32_t kKeyLeft = 22, kKeyRight = 23, kKeyUp = 24, kKeyDown = 25, kKeyDecide = 36,
                           kKeyCancel = 37;
  enum Decision : int32_t { kNone = 0, kStart = 1, kBack = 2 };
  enum PopupStyle : int32_t { kQuestion = 0, kMessage = 1 };
  // The step of the chain running.
  enum Step : int32_t { kStepLoad, kStepInit, kStepFadeIn, kStepSelect, kStepFadeOut, kStepLeave };

  cSceneFileSelect(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous);
  ~cSceneFileSelect() override;

  bool sceneMain(QEL_CO_PARAMS) override;

  bool coSceneLoad(QEL_CO_PARAMS);
  bool coSceneInit(QEL_CO_PARAMS);
  bool coSelectFile(QEL_CO_PARAMS);
  bool coSelectCopy(QEL_CO_PARAMS);
  bool coSelectDelete(QEL_CO_PARAMS);
  struct AnswerArgs : QelCoArgs {
    explicit AnswerArgs(int32_t* result) : result(result) {}
    // Owned by the caller, which waits for the call.
    int32_t* result;
  };
  // The start asked for and answered: 1 confirmed, 0 cancelled.
  bool coStartGame(QEL_CO_PARAMS);
  struct SlotArgs : QelCoArgs {
    explicit SlotArgs(int32_t slot) : slot(slot) {}
    int32_t slot;
  };
  bool coDataSlotDelete(QEL_CO_PARAMS);
  struct PopupArgs : QelCoArgs {
    PopupArgs(const char* label, int32_t style, int32_t* result, int32_t choice)
        : label(label), style(style), result(result), choice(choice) {}
    const char* label;
    int32_t style;
    int32_t* result;
    int32_t choice;
  };
  bool coPopupWindow(QEL_CO_PARAMS);
  bool coPopupWindowCopyConfirm(QEL_CO_PARAMS);

  // One key's move of the cursor over `rowCount` rows; whether it moved.
  bool moveCursor(int32_t rowCount);
  void updatePageArrows(int32_t direction);
  static bool isSlotUsed(int32_t slot);
  void startGame(int32_t slot);
  // Puts a slot's bytes (cDataManager::slotBytes) back and shows the rows again.
  void restoreSlot(int32_t slot, const std::vector<uint8_t>& bytes);
  // Drops the popup the scene holds, with its end request.
  void dropPopup();

  // Stands apart from mHudList, which holds the wallpaper.
  cHudFileSelect::SPtr mHud;
  QelTSharedPointer<cHudPopupWindow> mPopup;
  int32_t mRow = 0;
  int32_t mSlot = 0;
  int32_t mSlotCount = kSlotCount;
  int32_t mDecision = kNone;
  int32_t mStep = kStepLoad;
  uint8_t mPlayer = 0;
  uint8_t mGuestMode = 0;
  // The label the popup shows last; empty without one.
  std::string mPopupLabel;

 protected:
  cHudWork* menuHud() const override;

 private:
  // Opens a popup of the style with the label; the scene holds it.
  void openPopup(int32_t style, const char* label, int32_t choice);
  bool popupIs(const char* action) const;
  void nextPopupText(const char* label);
  void showSlot(int32_t slot);
};
