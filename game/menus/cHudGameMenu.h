#pragma once
// The host of the pilot's pause menu, made by the stage scene when the
// player opens the menu from play. It draws nothing: it makes the pause
// menu of the current pilot set, plays the opening sound, waits for the
// menu to finish and then publishes the page the menu ended on and its done
// flag, which the stage polls before letting it go.
#include <cstdint>
#include <vector>

#include "engine/core/text/QelString.h"
#include "game/actor/cHudWork.h"

class cHudWorkPauseMenuBase;

class cHudGameMenu : public cHudWork {
  QEL_DECLARE_DTI(cHudGameMenu)
 public:
  using SPtr = QelTSharedPointer<cHudGameMenu>;
  static constexpr uint32_t kOpenSound = 0xD8449A98u;
  static constexpr uint32_t kMenuSoundGroup = 0x8002;
  static constexpr int32_t kLayer = 20;

  cHudGameMenu();
  // a the pilot code, b a scene flag, c the page to open on, d 0. The pause
  // menu of pilot set a / 3 is made with the same integers. Without one the
  // host is done at once with page c.
  cHudGameMenu(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudGameMenu() override;

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionMain(QEL_CO_PARAMS);

  // The guest pilot's sub-screen packages for the language; none for the
  // other pilot sets.
  static void addResources(std::vector<QelString>& list, int32_t pilotSet, int32_t language);

  cHudWorkPauseMenuBase* pauseMenu() const;
  uint8_t page() const { return mPage; }
  bool isDone() const { return mDone != 0; }

 private:
  QelTSharedPointer<cHudWorkPauseMenuBase> mPauseMenu;
  uint8_t mPage = 0;
  uint8_t mDone = 0;
};
