#pragma once
// A stand-in for the pilots' pause menus until the pause sub-screen is
// built: it opens the map page of the current area and closes it again on
// the pause or the cancel key, leaving the page as it was asked for.
#include <cstdint>

#include "game/pause_screen/cHudWorkPauseMenuBase.h"

class cHudMiniMap;

class cHudPauseMenuStandIn : public cHudWorkPauseMenuBase {
  QEL_DECLARE_DTI(cHudPauseMenuStandIn)
 public:
  static constexpr int32_t kKeyPause = 35, kKeyCancel = 37;
  cHudPauseMenuStandIn();
  cHudPauseMenuStandIn(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudPauseMenuStandIn() override;

  static cHudWorkPauseMenuBase* create(cHudWork* owner, int32_t a, int32_t b, int32_t c, int32_t d);
  // Registers the stand-in as the pause menu of every pilot set.
  static void install();

  bool coMain(QEL_CO_PARAMS) override;

  cHudMiniMap* map() const;

 private:
  QelTSharedPointer<cHudMiniMap> mMap;
};
