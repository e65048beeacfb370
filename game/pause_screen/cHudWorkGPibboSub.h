#pragma once
// The guest tank's page of the pilot-set-3 pause menu: lists of the main
// weapons, sub-weapons, maneuvers and the passenger, the monitor and the
// two shortcut buttons. The host keeps a copy of the tank's weapons, button
// items and maneuver switches, loaded when it opens and written back to the
// game record when its closing has ended. Choosing the passenger calls the
// wormhole and closes the menu.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "game/pause_screen/cHudWorkListPageBase.h"

class cEventHobbWormholeState;
class cHudWorkSubListGPibboWeaponMain;
class cHudWorkSubListGPibboWeaponSub;
class cHudWorkSubListGPibboManeuver;
class cHudWorkSubListGPibboPassenger;
class cHudWorkSubListGPibboShortcut;
class cHudWorkSubGPibboMonitor;

extern template class cHudWorkListPageBase<cHudWorkSubGPibboMonitor, 6>;

class cHudWorkGPibboSub : public cHudWorkListPageBase<cHudWorkSubGPibboMonitor, 6> {
  QEL_DECLARE_DTI(cHudWorkGPibboSub)
 public:
  using SPtr = QelTSharedPointer<cHudWorkGPibboSub>;
  enum Panel : int32_t { kMain = 0, kSub = 1, kPassenger = 2, kNone = 3, kShortcut = 4, kManeuver = 5 };
  static constexpr uint32_t kSoundWormholeEnd = 0x07628593u;
  // The ability-word bits of maneuvers 1 to 3: Hover, Dive, R-Jump.
  static constexpr uint32_t kManeuverBits[4] = {0, 0x4, 0x1, 0x2};

  cHudWorkGPibboSub() : cHudWorkGPibboSub(0, 0, 0, 0) {}
  cHudWorkGPibboSub(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkGPibboSub() override;
  static cHudWorkGPibboSub* create(cHudWork* pauseMenu);

  void resetFocus() override { refreshLists(); }
  // The guest's tank has no talk.
  bool isBusy() override { return false; }
  bool coActionMain(QEL_CO_PARAMS) override;
  bool coActionChange(QEL_CO_PARAMS);
  bool coActionEndHobb(QEL_CO_PARAMS);

  // The neighbour on that side (0 left, 1 right, 2 up, 3 down).
  int32_t nextPanel(int32_t focused, int32_t direction) const;
  bool assignShortcut(int32_t button);
  void loadState();
  void saveState();
  bool canCallWormhole();
  void refreshLists();

  QelTSharedPointer<cHudWorkSubListGPibboWeaponMain> mMainList;
  QelTSharedPointer<cHudWorkSubListGPibboWeaponSub> mSubList;
  QelTSharedPointer<cHudWorkSubListGPibboManeuver> mManeuverList;
  QelTSharedPointer<cHudWorkSubListGPibboPassenger> mPassengerList;
  QelTSharedPointer<cHudWorkSubListGPibboShortcut> mShortcutList;
  int32_t mMainWeapon = 0;
  int32_t mSubWeapon = 0;
  int32_t mShortcutItems[2] = {};
  uint8_t mManeuverOn[4] = {1, 0, 0, 0};
  uint8_t mCloseRequest = 0;

 protected:
  void loadCopy() override;
  void writeBack() override { saveState(); }

 private:
  cEventHobbWormholeState* wormhole() const;
  void beginChange(int32_t panel, int32_t entry);
  int32_t mChangePanel = 0, mChangeEntry = 0;
  bool mCopyHeld = false;
  // The wormhole was chosen and not yet asked for.
  bool mWormholePending = false;
};
