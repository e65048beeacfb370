#pragma once
// The side-view cockpit of pilot set 2, for the vehicle and the pilot on
// foot: hit points, the energy as two rows of cells, the selected weapons
// and the two-column weapon menu. While the pilot is on foot it moves out
// of view and its companion top-view cockpit takes its place.
#include "game/hud/cHudPL.h"
#include "game/hud/cHudPL_02Top.h"

class cHudPL_02Side : public cHudPL {
  QEL_DECLARE_DTI(cHudPL_02Side)
 public:
  using SPtr = QelTSharedPointer<cHudPL_02Side>;
  enum Row : uint8_t { kSubRow = 0, kMainRow = 1 };
  // Where the cockpit out of place waits, left of the view.
  static constexpr float kAwayX = -416.0f;

  cHudPL_02Side() : cHudPL_02Side(0, 0, 0, 0) {}
  cHudPL_02Side(int32_t a, int32_t b, int32_t c, int32_t d);
  // The companion sits beside this cockpit on the HUD layer, not under it:
  // it is ended here and on detaching, or it would stay drawn beside the
  // next cockpit.
  ~cHudPL_02Side() override;
  void onDetach() override;

  const char* getCockpitFileName() override { return "Cokpit01_Pl02.osb"; }
  void buildLayout() override;
  void updateGauges() override;
  void layoutWeaponMenu(bool open) override;
  void updateMenuMarkers() override;
  void refreshWeaponLists() override;
  void updateMenuCursor() override;
  int32_t getSideSubCount() override { return 3; }
  void onWeaponMenuOpen() override;
  void onWeaponMenuClose() override;
  void selectNextWeapon() override;

  cHudPL_02Top::SPtr mTopCompanion;
  bool mOnFoot = false;

 private:
  void endCompanion();
};
