#pragma once
// The title screen: the title menu with its music. The menu keys move the
// cursor, Decide starts the entry's screen after a short pause and the
// menu's fade-out; nobody choosing anything for kIdleTime brings the opening
// demo back in the title's place.
#include <cstdint>

#include "game/flow/cScene.h"

class cHudTitleMenu;

class cSceneTitle : public cScene {
  QEL_DECLARE_SCENE_DTI(cSceneTitle)
 public:
  // Entry ids; kNone also when the idle time ran out.
  enum EntryId : int32_t {
    kGameStart = 0, kOptions = 1, kHowToPlay = 2, kExtra = 3, kCalibration = 4, kQuit = 5, kNone = 255,
  };
  static constexpr int32_t kMaxEntries = 6;
  static constexpr float kIdleTime = 4020.0f;
  static constexpr float kCursorDelay = 16.0f;
  static constexpr float kChosenPause = 30.0f;
  static constexpr int32_t kMenuLayer = 18;
  static constexpr uint32_t kMenuFadePriority = 512;
  static constexpr int32_t kTitleBGMCue = 0x6DA5F55E;
  static constexpr int32_t kTitleBGMId = 0x8000;
  static constexpr uint32_t kDecideSound = 0xC9433D69u;
  static constexpr uint32_t kCursorSound = 0x7381C107u;
  static constexpr uint32_t kMenuSoundWord = 0x8002;

  cSceneTitle(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous);
  ~cSceneTitle() override;

  static const char* getTitleOsbName(int32_t language);

  bool sceneMain(QEL_CO_PARAMS) override;
  void createMenu();
  bool sceneDisp(QEL_CO_PARAMS);
  bool coCursor(QEL_CO_PARAMS);
  bool coBootSceneGame(QEL_CO_PARAMS);
  bool coBootOption(QEL_CO_PARAMS);
  bool coBootCalibration(QEL_CO_PARAMS);
  bool coBootHowToPlay(QEL_CO_PARAMS);
  bool coBootExtra(QEL_CO_PARAMS);
  bool coBootQuitGame(QEL_CO_PARAMS);
  bool coBootOPDemo(QEL_CO_PARAMS);

  cHudTitleMenu* menu() const;
  // The menu's cursor is shown only while the menu takes input.
  bool isCursorShown() const;

  int32_t mCursor = 0;
  int32_t mCount = 0;
  int32_t mEntryIds[kMaxEntries] = {};
  int32_t mChosenId = kNone;
  bool mChosen = false;

 private:
  // One frame of the menu keys: Decide chooses the entry under the cursor
  // (true), the menu keys move the cursor.
  bool decided();
  void setCursorShown(bool shown);
  // Pushes the screen over the title, whose record stays below it.
  void pushOver(const char* name);

  QelTSharedPointer<cHudTitleMenu> mMenu;
};
