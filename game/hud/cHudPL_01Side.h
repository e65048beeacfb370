#pragma once
// The side-view cockpit of pilot set 1, for the vehicle and the pilot on
// foot: eight hit-point cells, a two-stage energy bar, the selected main and
// sub weapons, the third main weapon's stock, and the vehicle's two-column
// weapon menu. Its plate follows the pilot leaving and boarding the vehicle.
#include "game/hud/cHudPL.h"

class cHudPL_01Side : public cHudPL {
  QEL_DECLARE_DTI(cHudPL_01Side)
 public:
  using SPtr = QelTSharedPointer<cHudPL_01Side>;
  static constexpr int32_t kMainCount = 3, kSubCount = 7;
  // Menu rows.
  enum Row : uint8_t { kSubRow = 0, kMainRow = 1 };

  cHudPL_01Side() : cHudPL_01Side(0, 0, 0, 0) {}
  cHudPL_01Side(int32_t a, int32_t b, int32_t c, int32_t d) : cHudPL(a, b, c, d) {}

  const char* getCockpitFileName() override { return "Cokpit01.osb"; }
  void buildLayout() override;
  void updateGauges() override;
  void layoutWeaponMenu(bool open) override;
  void updateMenuMarkers() override;
  void refreshWeaponLists() override;
  void updateMenuCursor() override;
  int32_t getSideMainCount() override;
  int32_t getSideSubCount() override;
  void onWeaponMenuOpen() override;
  void onWeaponMenuClose() override;
  void selectNextWeapon() override;

  cHudPLSprite mEnergyBar2, mEnergyTrail2;
};
