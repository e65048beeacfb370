#pragma once
// The top-view cockpit of pilot set 2: hit points, the counter gauge, its
// single main and counter weapons and the pilot set's stock. The side-view
// cockpit of the same set keeps one as its companion, which stands in its
// place while the pilot is on foot.
#include "game/hud/cHudPL.h"

class cHudPL_02Top : public cHudPL {
  QEL_DECLARE_DTI(cHudPL_02Top)
 public:
  using SPtr = QelTSharedPointer<cHudPL_02Top>;
  enum Row : uint8_t { kMainRow = 0, kCounterRow = 1 };

  cHudPL_02Top() : cHudPL_02Top(0, 0, 0, 0) {}
  cHudPL_02Top(int32_t a, int32_t b, int32_t c, int32_t d) : cHudPL(a, b, c, d) {}

  const char* getCockpitFileName() override { return "Cokpit01_Pl02.osb"; }
  void buildLayout() override;
  void updateGauges() override;
  void layoutWeaponMenu(bool open) override;
  void updateMenuMarkers() override;
  void refreshWeaponLists() override;
  void updateMenuCursor() override;
  // A companion never opens its menu: the side cockpit it stands in for
  // answers the weapon key, and it stands in only on foot, where the menu
  // is locked anyway.
  bool isWeaponMenuLocked(uint8_t form) override { return mCompanion || cHudPL::isWeaponMenuLocked(form); }
  void onWeaponMenuOpen() override;
  void onWeaponMenuClose() override;

  bool mCompanion = false;
};
