#pragma once
// The top-view cockpit of pilot set 1: hit points, the gun-level cells (each
// level unlocks one gun), the counter gauge, the shield-ready markers, the
// selected gun, sub weapon and counter weapon with the sub weapon's stock,
// the area counter in counted areas, and a three-column weapon menu.
#include "game/hud/cHudPL.h"

class cHudPL_01Top : public cHudPL {
  QEL_DECLARE_DTI(cHudPL_01Top)
 public:
  using SPtr = QelTSharedPointer<cHudPL_01Top>;
  static constexpr int32_t kGunCount = 8, kSubCount = 8, kCounterCount = 3;
  // The highest gun level a table has a cell for.
  static constexpr int32_t kTopGunLevel = 7;
  enum Row : uint8_t { kGunRow = 0, kSubRow = 1, kCounterRow = 2 };

  cHudPL_01Top() : cHudPL_01Top(0, 0, 0, 0) {}
  cHudPL_01Top(int32_t a, int32_t b, int32_t c, int32_t d) : cHudPL(a, b, c, d) {}

  const char* getCockpitFileName() override { return "Cokpit01.osb"; }
  void buildLayout() override;
  void updateGauges() override;
  void layoutWeaponMenu(bool open) override;
  void updateMenuMarkers() override;
  void refreshWeaponLists() override;
  void updateMenuCursor() override;
  int32_t getTopMainCount() override;
  int32_t getTopSubCount() override;
  int32_t getTopCounterCount() override;
  void onWeaponMenuOpen() override;
  void onWeaponMenuClose() override;
  void selectNextWeapon() override;

  cHudPLSprite mCountColon, mCountDigit;
  // The column the cursor last had in each row.
  uint8_t mRowColumns[3] = {};

 private:
  // The stock of a sub weapon, 0 for an index past the eight.
  int32_t stockOf(int32_t weapon) const;
  void showStock(int32_t pair, int32_t weapon, const QelVec3& at);
  uint8_t* selectionOf(int32_t row) const;
};
