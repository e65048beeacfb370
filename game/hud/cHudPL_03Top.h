#pragma once
// The top-view cockpit of the guest: hit points, the selected weapon's
// gauge with its shortage look, the counter gauge, the dash cells, the area
// counter and a three-column weapon menu whose weapons the guest
// information keeps.
#include "game/hud/cHudPL.h"

class cHudPL_03Top : public cHudPL {
  QEL_DECLARE_DTI(cHudPL_03Top)
 public:
  using SPtr = QelTSharedPointer<cHudPL_03Top>;
  enum Row : uint8_t { kSubRow = 0, kMainRow = 1, kCounterRow = 2 };
  static constexpr int32_t kWeapons = 5;

  cHudPL_03Top() : cHudPL_03Top(0, 0, 0, 0) {}
  cHudPL_03Top(int32_t a, int32_t b, int32_t c, int32_t d) : cHudPL(a, b, c, d) {}

  const char* getCockpitFileName() override { return "Cokpit01_Pl03.osb"; }
  const char* getIconFileName() override { return "Item_Pl03.osb"; }
  void buildLayout() override;
  void updateGauges() override;
  void layoutWeaponMenu(bool open) override;
  void updateMenuMarkers() override;
  void refreshWeaponLists() override;
  void updateMenuCursor() override;
  int32_t getTopSubCount() override;
  int32_t getWeaponMenuKey() override { return 31; }
  void onWeaponMenuOpen() override;
  void onWeaponMenuClose() override;
  void selectNextWeapon() override;

  cHudPLSprite mCountColon, mCountDigit;
  cHudPLSprite mEnergyBar2, mEnergyTrail2;
  cHudPLSprite mDashCells[6];
  float mDashTimers[6] = {};
  int32_t mPendingGuestWeapon = -1;

 private:
  // The guest's top weapon, or 0 for one past the table.
  int32_t topWeapon() const;
  void setTopWeapon(int32_t weapon);
  void resetEnergy();
};
