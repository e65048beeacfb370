#pragma once
// The guest's tank lists: main weapons and sub-weapons that mark the one the
// tank carries, the maneuvers with an on/off switch each, the passenger's
// single row and the two shortcut buttons.
#include <cstdint>

#include "game/pause_screen/lists/cHudWorkSubListSkarle.h"

// A weapon list whose items carry the tank's weapon numbers.
class cHudWorkSubListGPibboWeapon : public cHudWorkSubListSkarleTable {
  QEL_DECLARE_DTI(cHudWorkSubListGPibboWeapon)
 public:
  cHudWorkSubListGPibboWeapon() : cHudWorkSubListGPibboWeapon(0, 0, 0, 0) {}
  cHudWorkSubListGPibboWeapon(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkSubListSkarleTable(a, b, c, d) {}
  // The first row of an item of that number becomes the equipped row; a
  // number no row has changes nothing.
  void markEquippedByNumber(int32_t number);
  // The weapon number of the row's item; -1 for an empty slot.
  int32_t numberOfRow(int32_t row) const;

  const int32_t* mNumbers = nullptr;
};

class cHudWorkSubListGPibboWeaponMain : public cHudWorkSubListGPibboWeapon {
  QEL_DECLARE_DTI(cHudWorkSubListGPibboWeaponMain)
 public:
  cHudWorkSubListGPibboWeaponMain() : cHudWorkSubListGPibboWeaponMain(0, 0, 0, 0) {}
  cHudWorkSubListGPibboWeaponMain(int32_t a, int32_t b, int32_t c, int32_t d);
  static cHudWorkSubListGPibboWeaponMain* create(cHudWork* host);
};

class cHudWorkSubListGPibboWeaponSub : public cHudWorkSubListGPibboWeapon {
  QEL_DECLARE_DTI(cHudWorkSubListGPibboWeaponSub)
 public:
  cHudWorkSubListGPibboWeaponSub() : cHudWorkSubListGPibboWeaponSub(0, 0, 0, 0) {}
  cHudWorkSubListGPibboWeaponSub(int32_t a, int32_t b, int32_t c, int32_t d);
  static cHudWorkSubListGPibboWeaponSub* create(cHudWork* host);
};

// A maneuver row: its switch shows on or off except on the lit cursor row.
class cHudWorkSubListItemManeuver : public cHudWorkSubListItemBase {
  QEL_DECLARE_DTI(cHudWorkSubListItemManeuver)
 public:
  cHudWorkSubListItemManeuver() : cHudWorkSubListItemManeuver(0, 0, 0, 0) {}
  cHudWorkSubListItemManeuver(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkSubListItemBase(a, b, c, d) {}
  ~cHudWorkSubListItemManeuver() override;
  void setupSwitch(const char* package, uint32_t switchNode, int32_t layer);
  void setOn(bool isCursorRow, bool on);
  void attachToFrame(QelObjSeq* textOwner, QelObjSeq* iconOwner) override;
  void showSwitch(bool shown);

  QelObjSeq::SPtr mSwitchSeq;
  uint32_t mSwitchNode = 0;
  uint8_t mOn = 0;
};

class cHudWorkSubListGPibboManeuver : public cHudWorkSubListSkarleTable {
  QEL_DECLARE_DTI(cHudWorkSubListGPibboManeuver)
 public:
  cHudWorkSubListGPibboManeuver() : cHudWorkSubListGPibboManeuver(0, 0, 0, 0) {}
  cHudWorkSubListGPibboManeuver(int32_t a, int32_t b, int32_t c, int32_t d);
  static cHudWorkSubListGPibboManeuver* create(cHudWork* host);
  void createSequences() override;
  void updateCursor(bool refreshRows) override;
  // Flips the cursor row's switch; Terrun-Sys (row 0) has none: false.
  bool toggleCursorRow();
  void setSwitchByItem(int32_t item, bool on);
  cHudWorkSubListItemManeuver* maneuverRow(int32_t row) const;
};

class cHudWorkSubListGPibboPassenger : public cHudWorkSubListSkarleTable {
  QEL_DECLARE_DTI(cHudWorkSubListGPibboPassenger)
 public:
  cHudWorkSubListGPibboPassenger() : cHudWorkSubListGPibboPassenger(0, 0, 0, 0) {}
  cHudWorkSubListGPibboPassenger(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkSubListGPibboPassenger() override;
  static cHudWorkSubListGPibboPassenger* create(cHudWork* host);
  void createSequences() override;
  void getCursorPos(int32_t row, QelVec3& out) override;
  void updateCursor(bool refreshRows) override;

  QelObjSeq::SPtr mBaseCursorSeq;
};

// Row 0 ZL, row 1 ZR; the row items hold the ids on the buttons.
class cHudWorkSubListGPibboShortcut : public cHudWorkSubListSkarleShortcut {
  QEL_DECLARE_DTI(cHudWorkSubListGPibboShortcut)
 public:
  cHudWorkSubListGPibboShortcut() : cHudWorkSubListGPibboShortcut(0, 0, 0, 0) {}
  cHudWorkSubListGPibboShortcut(int32_t a, int32_t b, int32_t c, int32_t d);
  static cHudWorkSubListGPibboShortcut* create(cHudWork* host);
  void setPressed(bool on);
  // The other button takes this one's icon and id, this one the new item.
  void assignToRow(int32_t row, const SubListShortcutItem& item);
};
