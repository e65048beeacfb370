#pragma once
// The side-view cockpit of the guest pilot set, for its vehicle (which uses
// the vehicle weapons of pilot set 1) and the guest on foot: hit points, the
// energy bar (the selected guest weapon's gauge while on foot, with its
// shortage look), the dash cells, and a weapon menu of the form's columns.
// The guest's weapons are kept by the guest information.
#include "game/hud/cHudPL.h"

class cHudPL_03Side : public cHudPL {
  QEL_DECLARE_DTI(cHudPL_03Side)
 public:
  using SPtr = QelTSharedPointer<cHudPL_03Side>;
  enum Row : uint8_t { kSubRow = 0, kMainRow = 1 };

  cHudPL_03Side() : cHudPL_03Side(0, 0, 0, 0) {}
  cHudPL_03Side(int32_t a, int32_t b, int32_t c, int32_t d) : cHudPL(a, b, c, d) {}

  const char* getCockpitFileName() override { return "Cokpit01_Pl03.osb"; }
  const char* getIconFileName() override { return "Item_Pl03.osb"; }
  void buildLayout() override;
  void updateGauges() override;
  void layoutWeaponMenu(bool open) override;
  void updateMenuMarkers() override;
  void refreshWeaponLists() override;
  void updateMenuCursor() override;
  int32_t getSideMainCount() override;
  int32_t getSideSubCount() override;
  // The guest's side-view weapons offered on foot.
  int32_t getTopSubCount() override;
  // The guest on foot may open the menu, with its own key.
  bool isWeaponMenuLocked(uint8_t) override { return false; }
  int32_t getWeaponMenuKey() override;
  void onWeaponMenuOpen() override;
  void onWeaponMenuClose() override;
  void selectNextWeapon() override;

  cHudPLSprite mEnergyBar2, mEnergyTrail2;
  cHudPLSprite mDashCells[6];
  float mDashTimers[6] = {};
  cHudPLWeaponEntry mGuestMainList[9], mGuestSubList[9];
  int32_t mPendingGuestWeapon = -1;

 private:
  bool isGuestForm() const { return mForm == kFormSidePilot; }
  // The energy value of the form: the game manager's energy, or the
  // selected guest weapon's gauge on foot.
  int32_t energyValue();
  void resetEnergy();
  // Makes the icons follow selections changed by the player's own
  // controls; `sound` plays the cursor cue for a change within a form.
  void syncIcons(bool sound);
};
