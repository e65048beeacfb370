#pragma once
// What the menu scenes share besides their step chains: the layer and fade
// priority of their screens, the menu sounds, fading a HUD list, the
// wallpaper and the popups, leaving for the scene below, the play time
// counted while a menu is open over a game, the settings save with the soft
// reset refused meanwhile, and the fades and save of the settings scenes.
#include <cstdint>
#include <list>

#include "engine/core/object/QelObject.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskBackup.h"

class cApplication;
class cHudPopupWindow;
class cHudWork;

namespace cMenuScene {

constexpr int32_t kHudLayer = 18, kPopupLayer = 31, kFadePriority = 512;
constexpr uint32_t kMenuSoundWord = 0x8002, kResultSoundWord = 0x8001;
constexpr uint32_t kDecideSound = 0xC9433D69, kCancelSound = 0x90ECAD97, kCursorSound = 0x7381C107,
                   kRefusedSound = 0x98FA71CF, kPageSound = 0xA4611583, kDeletedSound = 0x0955FF44,
                   kCopiedSound = 0x8F602FA0;
// Logical keys.
constexpr int32_t kKeyPageLeft = 16, kKeyPageRight = 17, kKeyGameMenu = 39;
constexpr uint32_t kPlayTimePriority = 144;
// A save of changed slots keeps its message on the screen this long at least.
constexpr float kSaveShowFrames = 60.0f;
// 100 hours at 60 frames a second.
constexpr float kMaxPlayTime = 21600000.0f;
constexpr const char* kPopupTable = "sys_popup_msg.tb2";
constexpr const char* kOptionTable = "sys_option.tb2";

using HudList = std::list<QelTSharedPointer<cHudWork>>;

// Starts the fade of every work of the list, then of the main work when it
// is not in the list.
void startFades(const HudList& list, cHudWork* main, bool in);
// Attaches the work to the screen's layer and adds it to the list.
void addHud(cScene& scene, HudList& list, cHudWork* hud);
// The menus' wallpaper, attached and added to the list.
void addWallpaper(cScene& scene, HudList& list);
// A popup of the style on the label of the popup table, attached over the
// screen and opening on the choice; null when it cannot be made.
QelTSharedPointer<cHudPopupWindow> makePopup(cScene& scene, int32_t style, const char* label, int32_t choice);
// Ends the popup and lets it go.
void killPopup(QelTSharedPointer<cHudPopupWindow>& popup);
// Pops the scene's record and resumes the one below with the scene's type.
void leave(cScene& scene);
// The game manager's play time (frames) grows by the step, up to the limit.
void addPlayTime(cApplication* app, float step);
float playTime(cApplication* app);

}  // namespace cMenuScene

// The settings save of the option, extra and calibration scenes: the game
// manager's system part into the image, then the file; the soft reset is
// refused until the write is done, or the holder ends.
class cMenuSettingsSave {
 public:
  cMenuSettingsSave() = default;
  cMenuSettingsSave(const cMenuSettingsSave&) = delete;
  cMenuSettingsSave& operator=(const cMenuSettingsSave&) = delete;
  ~cMenuSettingsSave();

  void start(cApplication* app);
  bool done() const { return mRun.done(); }
  // The soft reset allowed again and the write's status (cTaskBackup's).
  uint32_t finish();

 private:
  cTaskBackupRun mRun;
  cApplication* mApp = nullptr;
  bool mRefused = false;
};

// The file select, option, extra and calibration scenes: their screen's
// works fade in and out with the scene manager's fade, led by the main work,
// and they save the same way.
class cSceneMenu : public cScene {
 public:
  using cScene::cScene;

  // The list and the main work fade in with the manager; done when the main
  // work is.
  bool coFadeIn(QEL_CO_PARAMS);
  // The list and the main work fade out, then the manager.
  bool coFadeOut(QEL_CO_PARAMS);
  // The settings save; its status lands in mLastSaveStatus.
  bool coSaveData(QEL_CO_PARAMS);
  // Saves the image the scene has already changed (slots copied, deleted or
  // cleared) while a message shows, for kSaveShowFrames at least however
  // quick the write; a failed write keeps the image marked changed. The
  // status lands in mLastSaveStatus.
  bool coSave(QEL_CO_PARAMS);

  cMenuScene::HudList mHudList;
  // How the last save ended (cTaskBackup's status).
  uint32_t mLastSaveStatus = 0;

 protected:
  // The work the fades wait for; null when there is none.
  virtual cHudWork* menuHud() const = 0;
};
