#pragma once
// Starts the cockpit HUD of a player kind. The cockpit HUD elements are not
// built yet: the booter keeps what it was last asked to start, which is all
// the players' side relies on.
#include <cstdint>

class cHudPLBooter {
 public:
  // Which of the six cockpit layouts, the player's form and the boot flag.
  struct cBootParam {
    int32_t mHudEntry = 0;
    int32_t mForm = 0;
    int32_t mFlag = 0;
  };

  static void boot(const cBootParam& param);
  // The last parameters booted, and how many boots there were.
  static const cBootParam& lastBooted();
  static uint32_t bootCount();
};
