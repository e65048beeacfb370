#pragma once
// The quit confirmation: a close request of the game window opens a message
// box in the game's language instead of closing it, and only its confirm
// button destroys the window, which ends the program through the engine's
// normal shutdown. While the box is shown it holds the keyboard, so the
// game's keys are inactive, the current scene stands still under a menu
// pause, and the resting mouse cursor is not hidden.
#include <cstdint>

#include "engine/core/task/QelTask.h"

class cAppCloseConfirm : public QelTask {
 public:
  using SPtr = QelTSharedPointer<cAppCloseConfirm>;

  // 0 Japanese, any other value English.
  explicit cAppCloseConfirm(uint32_t language) : mLanguage(language) {}
  // Shows the box and holds the pause until one of its buttons is handled;
  // a second request while one is shown does nothing.
  bool main(QEL_CO_PARAMS) override;

  // True from the moment a box is made until one of its buttons was handled.
  static bool isOpen();

  uint32_t mLanguage;
};

// The frame window's close hook: starts a confirmation in the current
// application's language (English without one) under the engine
// application's root task and answers false, so the window stays. Without
// the window toolkit no box can be shown and the answer is true.
bool openAppCloseConfirm();
