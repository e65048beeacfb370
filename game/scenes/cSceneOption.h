#pragma once
// The settings screen: the controller's button assignment, the keyboard
// keys, which button decides, the language, full screen or window, the
// window size, and deleting all save data. It copies the settings from the
// image when it starts, edits its copies, applies them and saves the file
// when it is left; the keyboard keys and the display mode are applied at
// once. Opened from the in-game menu (mode 1) it offers only the
// controller, keyboard and decide rows, and counts play time.
#include <cstdint>
#include <map>

#include "engine/platform/input/cKeyConfigInput.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneDTI.h"
#include "game/scenes/cSceneMenuFrame.h"

class cHudOption;
class cHudPopupWindow;

class cSceneOptionParams : public cSceneParams {
  QEL_DECLARE_DTI(cSceneOptionParams)
 public:
  using SPtr = QelTSharedPointer<cSceneOptionParams>;
  int32_t mMode = 0;
};

class cSceneOption : public cSceneMenu {
  QEL_DECLARE_SCENE_DTI(cSceneOption)
 public:
  static constexpr int32_t kModeInGame = 1;
  enum Menu : int32_t {
    kMenuList = 0, kMenuController, kMenuKeyboard, kMenuDecide, kMenuLanguage, kMenuDisplay, kMenuResolution,
    kMenuDeleteAll,
  };
  enum Step : int32_t { kStepLoad, kStepInit, kStepFadeIn, kStepSelect, kStepSave, kStepFadeOut, kStepLeave };
  static constexpr int32_t kActions = 8;
  static constexpr int32_t kKeyboardRows = 16, kKeyboardShown = 10, kKeyboardResetRow = 14, kKeyboardBackRow = 15;

  cSceneOption(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous);
  ~cSceneOption() override;

  bool sceneMain(QEL_CO_PARAMS) override;
  bool coSceneLoad(QEL_CO_PARAMS);
  bool coSceneInit(QEL_CO_PARAMS);
  bool sceneUpdatePlayTime(QEL_CO_PARAMS);
  bool coSelect(QEL_CO_PARAMS);
  bool coSelectMain(QEL_CO_PARAMS);
  struct CommonArgs : QelCoArgs {
    CommonArgs(int32_t* value, int32_t count) : value(value), count(count) {}
    // Owned by the caller, which waits for the call.
    int32_t* value;
    int32_t count;
  };
  bool coSelectCommon(QEL_CO_PARAMS);
  struct ValueArgs : QelCoArgs {
    ValueArgs(const void* items, int32_t count, int32_t* field, const char* title)
        : items(items), count(count), field(field), title(title) {}
    const void* items;
    int32_t count;
    // A field of the scene.
    int32_t* field;
    const char* title;
  };
  bool coSelectValue(QEL_CO_PARAMS);
  bool coSelectDecideBtn(QEL_CO_PARAMS);
  bool coSelectLanguage(QEL_CO_PARAMS);
  bool coSelectDisplayMode(QEL_CO_PARAMS);
  bool coSelectScreenSize(QEL_CO_PARAMS);
  bool coDeleteSaveConfirm(QEL_CO_PARAMS);
  bool coDeleteSave(QEL_CO_PARAMS);
  // The assignment menus.
  bool coSelectKeyConfig(QEL_CO_PARAMS);
  struct RowArgs : QelCoArgs {
    explicit RowArgs(int32_t row) : row(row) {}
    int32_t row;
  };
  bool coKeyConfigInput(QEL_CO_PARAMS);
  bool coSelectKeyboardConfig(QEL_CO_PARAMS);

  void loadSettings();
  void applySettings();
  void showOptionList();
  void initButtonLabels();
  void updateButtonLabels();
  void resetButtonAssign();
  void updateKeyboardRows();
  static bool bindingsDiffer(const int32_t* a, const int32_t* b);
  // The label of a key id (none for 0, 34 and ids outside the key table).
  static const char* keyLabel(int32_t id);
  // The slot a keyboard row edits, -1 for the reset and back rows.
  static int32_t keyboardRowSlot(int32_t row);
  // The label of a keyboard row, null outside the list.
  static const char* keyboardRowLabel(int32_t row);
  // The row of a stored screen size: above 3 counts as 2.
  static int32_t screenSizeRow(int32_t size) { return size >= 0 && size <= 3 ? size : 2; }

  int32_t mMode = 0;
  int32_t mCursor = 0;
  int32_t mButtons[kActions] = {};
  int32_t mReservedFlag = 0;
  int32_t mDecideType = 0;
  int32_t mLanguage = 0;
  int32_t mDisplayMode = 0;
  int32_t mScreenSize = 0;
  int32_t mMenuId = kMenuList;
  QelTSharedPointer<cHudOption> mHud;
  QelTSharedPointer<cHudPopupWindow> mPopup;
  std::map<int32_t, const char*> mButtonLabels;
  bool mLeave = false;
  int32_t mStep = kStepLoad;
  // The keyboard menu's list and rows while it runs.
  cKeyConfigInput::KeyList mKeyList;
  int32_t mKeyCursor = 0, mKeyFirst = 0, mKeyVisible = 0;
  // The label the popup shows last; empty without one.
  const char* mPopupLabel = "";

 private:
  void openPopup(int32_t style, const char* label);
  bool popupIs(const char* action) const;
  void dropPopup();
  void showMenuCursor(bool shown);
  void setTitle(const char* label);
  void storeKeyboard(const int32_t* bindings);

 protected:
  cHudWork* menuHud() const override;
};
