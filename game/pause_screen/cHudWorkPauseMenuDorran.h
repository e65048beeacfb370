#pragma once
// The pause menu of pilot set 1: the pilot's host, the vehicle's host and the
// area map on three pages slid between by the page keys.
#include <cstdint>

#include "game/pause_screen/cHudWorkPauseMenuPages.h"
#include "game/pause_screen/cHudWorkPlSub.h"
#include "game/pause_screen/cHudWorkVantorSub.h"

class cHudWorkPauseMenuDorran : public cHudWorkPauseMenuPages<cHudWorkPlSub, cHudWorkVantorSub> {
  QEL_DECLARE_DTI(cHudWorkPauseMenuDorran)
 public:
  cHudWorkPauseMenuDorran() : cHudWorkPauseMenuDorran(0, 0, 1, 0) {}
  // b is the page order (0: the pilot's page first), c the page to open on.
  cHudWorkPauseMenuDorran(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkPauseMenuDorran() override;

  static cHudWorkPauseMenuBase* create(cHudWork* owner, int32_t a, int32_t b, int32_t c, int32_t d);
  // Registers the menu as the pause menu of pilot set 1.
  static void install();

 private:
  // Resets each selection whose owning flag is not set.
  void repairSelections();
};
