#pragma once
// The pause menu of pilot set 2: the pilot's page, the vehicle's page and
// the area map, slid between like the first set's menu. Until game flag 305
// is set the vehicle is not yet available: its page is hidden on page 0,
// the pilot stays on page 1 and page 0 cannot be reached. The lock is
// decided when the menu is made.
#include <cstdint>

#include "game/pause_screen/cHudWorkLismeSub.h"
#include "game/pause_screen/cHudWorkOmelleSub.h"
#include "game/pause_screen/cHudWorkPauseMenuPages.h"

class cHudWorkPauseMenuLisme : public cHudWorkPauseMenuPages<cHudWorkLismeSub, cHudWorkOmelleSub> {
  QEL_DECLARE_DTI(cHudWorkPauseMenuLisme)
 public:
  // Owning the vehicle unlocks its page.
  static constexpr int32_t kVehicleFlag = 305;

  cHudWorkPauseMenuLisme() : cHudWorkPauseMenuLisme(0, 0, 1, 0) {}
  // b is the page order (0: the pilot's page first), c the page to open on.
  cHudWorkPauseMenuLisme(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkPauseMenuLisme() override;

  static cHudWorkPauseMenuBase* create(cHudWork* owner, int32_t a, int32_t b, int32_t c, int32_t d);
  // Registers the menu as the pause menu of pilot set 2.
  static void install();

 protected:
  // The vehicle's close request does not hold the page keys here.
  bool pageKeysOpen() const override { return !vehicleBusy(); }
  // The pilot's host also leaves the task tree once closed: the menu then
  // lets it go and ends its main action.
  bool coAwaitClosed(QEL_CO_PARAMS) override;

 private:
  // True once the pilot's host has left the task tree.
  bool pilotGone() const;
};
